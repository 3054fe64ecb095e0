#include "ui/ui_stdio.h"

#include <cstring>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "core/board_traits.h"
#include "core/notation.h"
#include "core/plain_file.h"
#include "search/clock.h"
#include "search/search_result.h"
#include "ui/command_loop.h"
#include "ui/speech.h"
#include "ui/working_files.h"

namespace {

constexpr std::size_t MoveTextSize = 24;
// How a thinking line tells a mate from a score.
constexpr int ThinkingMateBase = 100000;

}  // namespace

int ThinkingScore(Score whiteScore, bool whiteToMove) {
    const int own = MoverScore(whiteToMove, whiteScore);
    if (own <= MateThreshold && own >= -MateThreshold) return own;
    const int moves = MateInMoves(own);
    return moves > 0 ? ThinkingMateBase + moves : -ThinkingMateBase + moves;
}

ChessUI_stdio::ChessUI_stdio(std::FILE* in, std::FILE* out) : input(in), output(out) {
    DeleteWorkingFile(GameLogName);
}

void ChessUI_stdio::AnnounceResult(GameResult result) {
    switch (result) {
        case Draw: std::fprintf(output, "Game over.\ngame is a draw\n"); break;
        case WhiteWins: std::fprintf(output, "White wins.\ncomputer mates\n"); break;
        case BlackWins: std::fprintf(output, "Black wins.\ncomputer mates\n"); break;
        default:
            std::fprintf(output, "The game is over, and I don't know why!\n* {Game unfinished}\n");
            break;
    }
}

void ChessUI_stdio::ShowMessage(const char* text) { std::fprintf(output, "%s\n", text); }

// The GUI takes the move back on this line instead of waiting for a reply.
void ChessUI_stdio::IllegalMoveNotice() { std::fprintf(output, "Illegal move: %s\n", settings.commandWord); }

void ChessUI_stdio::StatisticsNotice(const SearchResult& result) {
    report.reportNodes = static_cast<unsigned long>(static_cast<std::uint32_t>(result.nodes));
}

void ChessUI_stdio::MateNotice(int movesToMate) { std::fprintf(output, "Mate in %d\n", movesToMate); }

void ChessUI_stdio::ThinkingNotice(bool thinking, const SearchProgress& progress) {
    search = &progress;
    if (thinking) {
        searchStart = ReadClockTicks();
        pendingBest = false;
    } else {
        FlushPendingBest();
    }
}

// A best move is shown with its line, which the root search announces right
// after it; a move whose line found no room is shown alone.
void ChessUI_stdio::BestMoveNotice(ChessBoard& board, Move move, int level) {
    RootNotice(move, level);
    FlushPendingBest();
    if (!postThinking) return;
    pendingBest = true;
    pendingBoard = &board;
    pendingMove = move;
    pendingLevel = level;
}

void ChessUI_stdio::RootMoveNotice(ChessBoard&, Move move, int level) {
    FlushPendingBest();
    RootNotice(move, level);
}

// Intended: like the other root notices it deletes the game log, so after a
// deeper search the log restarts.
void ChessUI_stdio::BestPathNotice(ChessBoard& board, const BestPath& path) {
    DeleteWorkingFile(GameLogName);
    if (!pendingBest) return;
    pendingBest = false;
    const int count = std::clamp(path.depth, 0, MaxPathMoves - 1) + 1;
    ThinkingLine(board, pendingLevel, pendingMove.score, path.m, count);
}

void ChessUI_stdio::FlushPendingBest() {
    if (!pendingBest) return;
    pendingBest = false;
    ThinkingLine(*pendingBoard, pendingLevel, pendingMove.score, &pendingMove, 1);
}

void ChessUI_stdio::ThinkingLine(ChessBoard& board, int level, Score score, const Move* line, int count) {
    const long centiseconds = (ReadClockTicks() - searchStart) / ClockTicksPerHundredth();
    const unsigned long nodes = search != nullptr
                                    ? static_cast<unsigned long>(static_cast<std::uint32_t>(search->Nodes()))
                                    : report.reportNodes;
    const std::string text = CoordinateLine(board, line, count);
    std::fprintf(output, "\n%d %d %ld %lu %s\n", level, ThinkingScore(score, board.WhiteToMove()), centiseconds,
                 nodes, text.c_str());
}

void ChessUI_stdio::RootNotice(Move move, int level) {
    // A deeper search restarts the game log from the move it finds.
    DeleteWorkingFile(GameLogName);
    if (!postThinking) return;
    report.reportDepth = level;
    report.reportScore = move.score;
}

void ChessUI_stdio::ShowMove(ChessBoard& board, Move move, std::int32_t timeSpent) {
    CheckSpeechBeforeMove();
    const ConsoleReport& r = report;
    // GUIs take this line for a thinking line, whose time is whole centiseconds.
    std::fprintf(output, "\n%d %d %ld %lu ", r.reportDepth, r.reportScore, long(r.lastMoveSeconds * HundredthsPerSecond + 0.5),
                 r.reportNodes);
    char text[MoveTextSize];
    FormatChessMove(board, move, text);
    report.lastMoveSeconds = double(timeSpent) / HundredthsPerSecond;

    const bool whiteMoves = board.WhiteToMove();
    const bool enginesMove = settings.EngineMoves(whiteMoves);
    if (enginesMove) {
        if (speech.speechOn) SpeakMove(text);  // said before the GUI sees the move
        // Every GUI reads coordinates; the game log keeps the engine's own text.
        char coordinates[MoveTextSize];
        FormatCoordinateMove(move, whiteMoves, coordinates);
        std::fprintf(output, "\n\nmove %s\n\n", coordinates);
    }
    AppendToGameLog(whiteMoves, text);
}

void ChessUI_stdio::AppendToGameLog(bool whiteMoved, const char* text) {
    // Only a regular file of that name is appended to: a link planted in the
    // folder is not followed, a FIFO is not waited on.
    const int fd = OpenPlainFile(GameLogName, PlainAccess::Append);
    if (fd < 0) {
        std::fprintf(stderr, "*** Warning:  Cannot append to file '%s'\n", GameLogName);
        return;
    }
    char line[MoveTextSize + 32];
    const int length = whiteMoved ? std::snprintf(line, sizeof line, "%4u. %-20s", report.logMoveNumber++, text)
                                  : std::snprintf(line, sizeof line, "%s\n", text);
    // A line that does not fit on the disk is not left half written.
    if (length < 0 || std::size_t(length) >= sizeof line || !AppendPlainBytes(fd, line, std::size_t(length)))
        std::fprintf(stderr, "*** Warning:  Cannot append to file '%s'\n", GameLogName);
    ::close(fd);
}

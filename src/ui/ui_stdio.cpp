#include "ui/ui_stdio.h"

#include <cstring>
#include <unistd.h>

#include "core/notation.h"
#include "core/plain_file.h"
#include "ui/command_loop.h"
#include "ui/speech.h"
#include "ui/working_files.h"

ConsoleReport consoleReport;

namespace {

constexpr std::size_t MoveTextSize = 24;

bool IsCapturingPromotion(Move move) {
    const int kind = move.dest & 0xF0;
    return kind == SpecialPromoteCaptureEast || kind == SpecialPromoteCaptureWest;
}

}  // namespace

void GuiMoveText(Move move, const char* text, char* buffer, std::size_t size) {
    std::snprintf(buffer, size, "%s", text);
    if (!IsCapturingPromotion(move)) return;
    // "e7xRd8Q": the letter after the 'x' names the captured piece.
    if (char* cross = std::strchr(buffer, 'x'); cross != nullptr && cross[1] >= 'A' && cross[1] <= 'Z')
        std::memmove(cross + 1, cross + 2, std::strlen(cross + 2) + 1);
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
void ChessUI_stdio::IllegalMoveNotice() { std::fprintf(output, "Illegal move: %s\n", winboard.commandWord); }

void ChessUI_stdio::SearchStatistics(std::int32_t, std::int32_t visited, std::int32_t,
                                     std::int32_t, int, const std::int32_t*, const std::int32_t*) {
    consoleReport.reportNodes = static_cast<unsigned long>(static_cast<std::uint32_t>(visited));
}

void ChessUI_stdio::MateNotice(int movesToMate) { std::fprintf(output, "Mate in %d\n", movesToMate); }

void ChessUI_stdio::BestMoveNotice(ChessBoard& board, Move move, int level) {
    RootNotice(board, move, level);
}

void ChessUI_stdio::RootMoveNotice(ChessBoard& board, Move move, int level) {
    RootNotice(board, move, level);
}

// Intended: the line itself is not shown, but like the other root notices it
// deletes the game log, so after a deeper search the log restarts.
void ChessUI_stdio::BestPathNotice(ChessBoard&, const BestPath&) { DeleteWorkingFile(GameLogName); }

void ChessUI_stdio::RootNotice(ChessBoard& board, Move move, int level) {
    // A deeper search restarts the game log from the move it finds.
    DeleteWorkingFile(GameLogName);
    char text[MoveTextSize];
    FormatChessMove(board, move, text);
    if (!postThinking) return;
    ConsoleReport& r = consoleReport;
    r.reportDepth = level;
    r.reportScore = move.score;
    // One line per level: the first notice of each deeper level.
    if (level > r.lastReportDepth)
        std::fprintf(output, "\n%d %d %0.2lf %lu %s ", r.reportDepth, r.reportScore,
                     r.lastMoveSeconds, r.reportNodes, text);
    r.lastReportDepth = level;
}

void ChessUI_stdio::ShowMove(ChessBoard& board, Move move, std::int32_t timeSpent) {
    CheckSpeechBeforeMove();
    ConsoleReport& r = consoleReport;
    std::fprintf(output, "\n%d %d %0.2lf %lu ", r.reportDepth, r.reportScore, r.lastMoveSeconds,
                 r.reportNodes);
    char text[MoveTextSize];
    FormatChessMove(board, move, text);
    r.lastMoveSeconds = timeSpent / 100.0;

    const bool whiteMoves = board.WhiteToMove();
    const bool enginesMove = whiteMoves ? winboard.engineIsWhite : winboard.engineIsBlack;
    if (enginesMove) {
        if (speech.speechOn) SpeakMove(text);  // said before the GUI sees the move
        char guiText[MoveTextSize];
        GuiMoveText(move, text, guiText, sizeof guiText);
        std::fprintf(output, "\n\nmove %s\n\n", guiText);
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
    const int length = whiteMoved ? std::snprintf(line, sizeof line, "%4u. %-20s", consoleReport.logMoveNumber++, text)
                                  : std::snprintf(line, sizeof line, "%s\n", text);
    // A line that does not fit on the disk is not left half written.
    if (length < 0 || std::size_t(length) >= sizeof line || !AppendPlainBytes(fd, line, std::size_t(length)))
        std::fprintf(stderr, "*** Warning:  Cannot append to file '%s'\n", GameLogName);
    ::close(fd);
}

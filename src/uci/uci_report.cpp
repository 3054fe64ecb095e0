#include "uci/uci_report.h"

#include <algorithm>
#include <cstdlib>

#include "core/notation.h"
#include "search/clock.h"
#include "search/computer_player.h"
#include "uci/uci_engine.h"

std::string UciScore(Score whiteScore, bool whiteToMove) {
    const int own = whiteToMove ? int(whiteScore) : -int(whiteScore);
    if (own <= MateThreshold && own >= -MateThreshold) return "cp " + std::to_string(own);
    // A side mated at ply p scores WhiteWinScore - 10 p for the winner; ply 1
    // is the side to move's own move.
    const int ply = std::max(1, (WhiteWinScore - std::abs(own)) / 10);
    return "mate " + std::to_string(own > 0 ? (ply + 1) / 2 : -(ply / 2));
}

void UciReport::BeginSearch(const ComputerChessPlayer& searching) {
    player = &searching;
    startTicks = ReadClockTicks();
    pending = false;
}

std::int32_t UciReport::ElapsedMilliseconds() const {
    return (ReadClockTicks() - startTicks) * 10 / ClockTicksPerHundredth();
}

std::string UciReport::InfoLine(ChessBoard& board, int depth, Score score, const Move* line, int count,
                                bool scored) const {
    const std::int64_t nodes = player ? player->visitedNodes : 0;
    const std::int64_t time = ElapsedMilliseconds();
    std::string text = "info depth " + std::to_string(depth) +
                       (scored ? " score " + UciScore(score, board.whiteToMove) : std::string()) +
                       " nodes " + std::to_string(nodes) + " nps " +
                       std::to_string(time > 0 ? nodes * 1000 / time : 0) + " time " + std::to_string(time);
    const std::string pv = CoordinateLine(board, line, count);
    if (!pv.empty()) text += " pv " + pv;
    return text;
}

void UciReport::FlushPending() {
    if (!pending) return;
    pending = false;
    link.WriteLine(InfoLine(*pendingBoard, pendingLevel, pendingMove.score, &pendingMove, 1));
}

void UciReport::ShowMessage(const char* text) {
    FlushPending();
    if (*text != '\0') link.WriteLine(std::string("info string ") + text);
}

void UciReport::BookMoveNotice() { ShowMessage("opening book move"); }

void UciReport::LearnedMoveNotice(Score storedScore) {
    ShowMessage(("learned experience move, stored score " + std::to_string(storedScore)).c_str());
}

void UciReport::RootLineOverflowNotice() { ShowMessage("no room for the line of another root move"); }

void UciReport::RootMoveNotice(ChessBoard&, Move, int) { FlushPending(); }

void UciReport::BestMoveNotice(ChessBoard& board, Move move, int level) {
    FlushPending();
    pending = true;
    pendingBoard = &board;
    pendingMove = move;
    pendingLevel = level;
}

void UciReport::BestPathNotice(ChessBoard& board, const BestPath& path) {
    if (!pending) return;
    pending = false;
    const int count = std::min(path.depth, MaxPathMoves - 1) + 1;
    link.WriteLine(InfoLine(board, pendingLevel, pendingMove.score, path.m, count));
}

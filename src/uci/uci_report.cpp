#include "uci/uci_report.h"

#include <algorithm>

#include "core/notation.h"
#include "search/clock.h"
#include "search/computer_player.h"
#include "search/transposition.h"
#include "uci/uci_engine.h"

std::string UciScore(Score whiteScore, bool whiteToMove) {
    const int own = whiteToMove ? int(whiteScore) : -int(whiteScore);
    if (own <= MateThreshold && own >= -MateThreshold) return "cp " + std::to_string(own);
    return "mate " + std::to_string(MateInMoves(own));
}

void UciReport::BeginSearch(const ComputerChessPlayer& searching) {
    player = &searching;
    startTicks = ReadClockTicks();
    pending = false;
    rootLevel = 0;
}

std::int32_t UciReport::ElapsedMilliseconds() const {
    return (ReadClockTicks() - startTicks) * 10 / ClockTicksPerHundredth();
}

namespace {

// A search's currmove lines start once it has run this long: GUIs show them
// for long searches, and short ones would only flood the pipe.
constexpr std::int32_t CurrentMoveAfter = 1000;

// The deepest ply the search reached, quiescence included.
int SelectiveDepth(const ComputerChessPlayer& player) {
    for (int ply = StatPlies - 1; ply >= 0; --ply)
        if (player.visitedPerPly[ply] > 0) return ply + 1;
    return 0;
}

}  // namespace

std::string UciReport::InfoLine(ChessBoard& board, int depth, Score score, const Move* line, int count,
                                bool scored, int multipv) const {
    const std::int64_t nodes = player ? player->AllThreadsNodes() : 0;
    const std::int64_t time = ElapsedMilliseconds();
    std::string text = "info depth " + std::to_string(depth);
    if (nodes > 0) text += " seldepth " + std::to_string(std::max(depth, SelectiveDepth(*player)));
    if (multipv > 0) text += " multipv " + std::to_string(multipv);
    if (scored) text += " score " + UciScore(score, board.whiteToMove);
    text += " nodes " + std::to_string(nodes) + " nps " + std::to_string(time > 0 ? nodes * 1000 / time : 0);
    if (nodes > 0) text += " hashfull " + std::to_string(player->Table().UsedPermille());
    text += " time " + std::to_string(time);
    const std::string pv = CoordinateLine(board, line, count);
    if (!pv.empty()) text += " pv " + pv;
    return text;
}

void UciReport::WriteBestLines(ChessBoard& board, int depth, Move played) {
    const MoveList& moves = player->rootMoves;
    const int shown = std::min<int>(player->multiPV, moves.num);
    int order[MaxMultiPV];
    int count = 0;
    for (int i = 0; i < moves.num && count < shown; ++i)
        if (SameMove(moves.m[i], played)) order[count++] = i;
    for (int i = 0; i < moves.num && count < shown; ++i)
        if (!SameMove(moves.m[i], played)) order[count++] = i;
    for (int rank = 0; rank < count; ++rank) {
        const Move move = moves.m[order[rank]];
        const BestPath* line = nullptr;
        for (int i = 0; i < player->numRemembered && !line; ++i)
            if (SameMove(player->remembered[i].m[0], move)) line = &player->remembered[i];
        if (line)
            link.WriteLine(InfoLine(board, depth, move.score, line->m, std::min(line->depth, MaxPathMoves - 1) + 1,
                                    true, rank + 1));
        else
            link.WriteLine(InfoLine(board, depth, move.score, &move, 1, true, rank + 1));
    }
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

void UciReport::RootMoveNotice(ChessBoard& board, Move move, int level) {
    FlushPending();
    if (level != rootLevel) {
        // The first root move of an iteration: the one before it is done.
        rootLevel = level;
        if (player->multiPV > 1 && player->lastCompletedDepth == level - 1)
            WriteBestLines(board, level - 1, player->rootMoves.m[0]);
    }
    if (ElapsedMilliseconds() < CurrentMoveAfter) return;
    int number = 1;
    while (number < player->rootMoves.num && !SameMove(player->rootMoves.m[number - 1], move)) ++number;
    link.WriteLine("info depth " + std::to_string(level) + " currmove " + CoordinateLine(board, &move, 1) +
                   " currmovenumber " + std::to_string(number));
}

void UciReport::BestMoveNotice(ChessBoard& board, Move move, int level) {
    FlushPending();
    // Several best lines come once an iteration is done, not one by one.
    if (player->multiPV > 1) return;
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

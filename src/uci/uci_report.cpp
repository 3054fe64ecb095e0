#include "uci/uci_report.h"

#include <algorithm>

#include "core/board_traits.h"
#include "core/notation.h"
#include "search/clock.h"
#include "uci/uci_engine.h"

std::string UciScore(Score whiteScore, bool whiteToMove) {
    const int own = MoverScore(whiteToMove, whiteScore);
    if (own <= MateThreshold && own >= -MateThreshold) return "cp " + std::to_string(own);
    return "mate " + std::to_string(MateInMoves(own));
}

void UciReport::ThinkingNotice(bool thinking, const SearchProgress& progress) {
    search = &progress;
    if (!thinking) return;
    startTicks = ReadClockTicks();
    pending = false;
    rootLevel = 0;
}

std::int32_t UciReport::ElapsedMilliseconds() const {
    return TicksToMilliseconds(std::int64_t(ReadClockTicks()) - startTicks);
}

namespace {

// A search's currmove lines start once it has run this long: GUIs show them
// for long searches, and short ones would only flood the pipe.
constexpr std::int32_t CurrentMoveAfter = 1000;

}  // namespace

std::string UciReport::InfoLine(ChessBoard& board, int depth, Score score, const Move* line, int count,
                                bool scored, int multipv) const {
    const std::int64_t nodes = search ? search->Nodes() : 0;
    const std::int64_t time = ElapsedMilliseconds();
    std::string text = "info depth " + std::to_string(depth);
    if (nodes > 0) text += " seldepth " + std::to_string(std::max(depth, search->SelectiveDepth()));
    if (multipv > 0) text += " multipv " + std::to_string(multipv);
    if (scored) text += " score " + UciScore(score, board.whiteToMove);
    text += " nodes " + std::to_string(nodes) + " nps " + std::to_string(time > 0 ? nodes * MillisecondsPerSecond / time : 0);
    if (nodes > 0) text += " hashfull " + std::to_string(search->TableUsedPermille());
    text += " time " + std::to_string(time);
    const std::string pv = CoordinateLine(board, line, count);
    if (!pv.empty()) text += " pv " + pv;
    return text;
}

void UciReport::WriteBestLines(ChessBoard& board, int depth, Move played) {
    const MoveList& moves = search->RootMoves();
    const int shown = std::min<int>(search->Lines(), moves.num);
    int order[MaxMultiPV];
    int count = 0;
    for (int i = 0; i < moves.num && count < shown; ++i)
        if (SameMove(moves.m[i], played)) order[count++] = i;
    for (int i = 0; i < moves.num && count < shown; ++i)
        if (!SameMove(moves.m[i], played)) order[count++] = i;
    for (int rank = 0; rank < count; ++rank) {
        const Move move = moves.m[order[rank]];
        if (const BestPath* line = search->RootLine(move))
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
        if (search->Lines() > 1 && search->CompletedDepth() == level - 1)
            WriteBestLines(board, level - 1, search->RootMoves().m[0]);
    }
    if (ElapsedMilliseconds() < CurrentMoveAfter) return;
    int number = 1;
    const MoveList& moves = search->RootMoves();
    while (number < moves.num && !SameMove(moves.m[number - 1], move)) ++number;
    link.WriteLine("info depth " + std::to_string(level) + " currmove " + CoordinateLine(board, &move, 1) +
                   " currmovenumber " + std::to_string(number));
}

void UciReport::BestMoveNotice(ChessBoard& board, Move move, int level) {
    FlushPending();
    // Several best lines come once an iteration is done, not one by one.
    if (search->Lines() > 1) return;
    pending = true;
    pendingBoard = &board;
    pendingMove = move;
    pendingLevel = level;
}

void UciReport::BestPathNotice(ChessBoard& board, const BestPath& path) {
    if (!pending) return;
    pending = false;
    // path.depth is the index of the last move, so depth 0 means one move; the cap keeps the count
    // within MaxPathMoves.
    const int count = std::min(path.depth, MaxPathMoves - 1) + 1;
    link.WriteLine(InfoLine(board, pendingLevel, pendingMove.score, path.m, count));
}

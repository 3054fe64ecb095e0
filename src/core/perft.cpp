/*
 * Counts leaf positions by playing each generated move, recursing for the other side and taking
 * the move back. The divided count runs the same walk but handles the root itself, so it can
 * report a subtotal for every root move.
 */
#include "core/perft.h"

#include "core/make_move.h"

namespace {

template <Side S>
std::uint64_t PerftSide(ChessBoard& board, int depth) {
    // At depth 3, two plies are played and the third is only counted.
    if (depth <= 1) return std::uint64_t(board.CountLegalMoves<S>());
    MoveList list;
    const int count = board.GenMoves<S>(list, nullptr);
    std::uint64_t leaves = 0;
    // One undo record serves the whole loop because each move is unmade before the next is made.
    UnmoveInfo info;
    for (int i = 0; i < count; ++i) {
        board.MakeMove<S>(list.m[i], info, false, false);
        leaves += PerftSide<Opponent(S)>(board, depth - 1);
        board.UnmakeMove<S>(list.m[i], info);
    }
    return leaves;
}

template <Side S>
std::uint64_t DivideSide(ChessBoard& board, int depth, PerftReport report, void* context) {
    MoveList list;
    const int count = board.GenMoves<S>(list, nullptr);
    std::uint64_t total = 0;
    UnmoveInfo info;
    for (int i = 0; i < count; ++i) {
        std::uint64_t leaves = 1;
        if (depth > 1) {
            board.MakeMove<S>(list.m[i], info, false, false);
            leaves = PerftSide<Opponent(S)>(board, depth - 1);
            board.UnmakeMove<S>(list.m[i], info);
        }
        // Called after the move is taken back, so the receiver sees the root position.
        report(context, board, list.m[i], leaves);
        total += leaves;
    }
    return total;
}

}  // namespace

std::uint64_t Perft(ChessBoard& board, int depth) {
    if (depth <= 0) return 1;
    return WithSide(board.whiteToMove, [&]<Side S>() { return PerftSide<S>(board, depth); });
}

std::uint64_t PerftDivide(ChessBoard& board, int depth, PerftReport report, void* context) {
    if (depth <= 0) return 1;
    return WithSide(board.whiteToMove, [&]<Side S>() { return DivideSide<S>(board, depth, report, context); });
}

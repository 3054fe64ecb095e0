#include "search/move_order.h"

#include "eval/material.h"
#include "search/search_state.h"
#include "core/board_traits.h"

namespace {

// Small terms on top of the material balance, as gains for the mover.
constexpr int BestLineReplyBonus = 45;
constexpr int CheckBonus = 45;
constexpr int RecaptureBonus = 210;
constexpr int PawnCapturePenalty = 3;
constexpr int PawnAttackedPenalty = 1;
constexpr int DevelopingBonus = 5;

}  // namespace

template <Side S>
int HistoryIndex(Move move) {
    const int to = move.LandingSquare(S);
    // Queen-side castling shares index 0 with any unknown code, on purpose.
    if (move.IsSpecial() && (to == 0 || (move.IsCastle() && to < move.From()))) return 0;
    // The largest index is 64 * 63 + 63 = 4095, the last of the HistorySize entries.
    return 64 * SquareNumber(move.From()) + SquareNumber(to);
}

template <Side S>
OrderingScorer<S>::OrderingScorer(const SearchState& state, int ply, bool followExpected, Move hashMove)
    : expectedKey(followExpected && ply <= state.expectedLine.depth && ply < PathPlyLimit
                      ? MoveKey(state.expectedLine.m[ply])
                      : NoMoveKey),
      tableKey(MoveKey(hashMove)),
      replyKey(ply >= 1 && ply < PathPlyLimit && state.plyPath[ply - 1].depth >= ply
                   ? MoveKey(state.plyPath[ply - 1].m[ply])
                   : NoMoveKey),
      history(state.History<S>()) {}

template <Side S>
Score OrderingScorer<S>::ScoreOutcome(Move move, std::uint8_t prevDest, const MoveOutcome& after) const {
    using T = SideTraits<S>;
    using Mover = SideTraits<S>;

    const unsigned key = MoveKey(move);
    if (key == expectedKey) return Score(Mover::Sign * ExpectedMoveScore);
    if (key == tableKey) return Score(Mover::Sign * TableMoveScore);

    // The mover's gain on top of the material balance after the move.
    int gain = 0;
    if (key == replyKey) gain += BestLineReplyBonus;
    if (after.givesCheck) gain += CheckBonus;
    if (move.dest == prevDest) gain += RecaptureBonus;
    if (!move.IsSpecial()) {
        const int s = move.From(), d = move.dest;
        gain -= after.moverKind;
        if (after.moverKind == Pawn) {
            if (d - s == T::CaptureEast || d - s == T::CaptureWest) gain -= PawnCapturePenalty;
        } else if (after.enemyPawnGuards) {
            gain -= PawnAttackedPenalty;
        }
        // From the mover's first three ranks (a1..h3, or a6..h8).
        const bool homeRanks = S == Side::White ? s <= MakeSquare(7, 2) : s >= MakeSquare(0, 5);
        // A move along a rank changes the square by at most 7, so 10 demands a step forward.
        if (homeRanks && Mover::Sign * (d - s) >= 10) gain += DevelopingBonus;
    }
    // An entry of 2800 adds 175, less than a recapture earns.
    gain += history[HistoryIndex<S>(move)] >> 4;

    const Score material = MaterialScore(after.wmaterial, after.bmaterial);
    // Black's gain is subtracted because its best move has the lowest score: material 100 with
    // gain 45 gives 55.
    return WrapScore(material + Mover::Sign * gain);
}

template <Side S>
Score OrderingScorer<S>::ScoreMove(const ChessBoard& board, Move move, std::uint8_t prevDest) const {
    using T = SideTraits<S>;
    MoveOutcome after{board.wmaterial, board.bmaterial, (board.flags & SideTraits<S>::EnemyInCheck) != 0, 0, false};
    if (!move.IsSpecial()) {
        const int d = move.dest;
        constexpr PieceCode EnemyPawn = SideTraits<Opponent(S)>::PawnCode & 0xFFFF;
        after.moverKind = KindOf(board.board[d]);
        // An enemy pawn that could take on d stands one of the mover's own capture steps away.
        after.enemyPawnGuards = ((board.board[d + T::CaptureEast] | board.board[d + T::CaptureWest]) & EnemyPawn) != 0;
    }
    return ScoreOutcome(move, prevDest, after);
}

template <Side S>
void UpdateHistory(std::int16_t* history, Move move) {
    std::int16_t& entry = history[HistoryIndex<S>(move)];
    // The test precedes the addition, so 2799 may still become 2834.
    if (entry < HistoryLimit) entry = std::int16_t(entry + HistoryStep);
}

void AgeHistory(SearchState& state) {
    for (int i = 0; i < HistorySize; ++i) {
        state.whiteHistory[i] = std::int16_t(state.whiteHistory[i] / 2);
        state.blackHistory[i] = std::int16_t(state.blackHistory[i] / 2);
    }
}

// The templates are defined here, so other source files link against these instantiations.
template int HistoryIndex<Side::White>(Move);
template int HistoryIndex<Side::Black>(Move);
template class OrderingScorer<Side::White>;
template class OrderingScorer<Side::Black>;
template void UpdateHistory<Side::White>(std::int16_t*, Move);
template void UpdateHistory<Side::Black>(std::int16_t*, Move);

/*
 * Turns the pawns of both sides into one summary and remembers it by pawn layout. A lookup hashes
 * the two pawn sets to a single slot, and the slot is refilled when the sets stored in it differ.
 * Filling scans White's pawns, then Black's, into the same entry.
 */
#include "eval/pawn_structure.h"

#include "eval/eval_side.h"
#include "eval/pawn_terms.h"

namespace {

constexpr int PawnTableBits = 12;

template <Side S> void AddShapes(const ChessBoard& board, PawnStructure& entry) {
    constexpr int side = SideTraits<S>::SideIndex;
    const SquareSet pawns = board.pieceSquares[SideTraits<S>::IndexBase + Pawn];
    entry.pawns[side] = pawns;
    int sum = 0;
    for (SquareSet left = pawns; left; left &= left - 1) {
        const SquareIndex s = FirstSquare(left);
        const PawnShape shape = PawnShapeOf<S>(board, s);
        sum += shape.value;
        if (shape.passed) entry.passed[side] |= SquareBit(s);
        if (shape.guarded) entry.guarded[side] |= SquareBit(s);
    }
    entry.shapeSum += S == Side::White ? sum : -sum;
}

// One table per thread, so that two searches never share an entry. A zeroed
// entry is the correct one for a board without pawns.
thread_local PawnStructure pawnTable[1 << PawnTableBits];

}  // namespace

PawnStructure ComputePawnStructure(const ChessBoard& board) {
    // Must start zeroed, since AddShapes only adds to the sum and sets bits.
    PawnStructure entry{};
    AddShapes<Side::White>(board, entry);
    AddShapes<Side::Black>(board, entry);
    return entry;
}

const PawnStructure& FindPawnStructure(const ChessBoard& board) {
    const SquareSet white = board.pieceSquares[WhiteIndexBase + Pawn];
    const SquareSet black = board.pieceSquares[BlackIndexBase + Pawn];
    const std::uint64_t mixed = white * 0x9E3779B97F4A7C15u ^ black * 0xC2B2AE3D27D4EB4Fu;
    // The top 12 bits pick one of 4096 slots; a product's high bits depend on more of the input
    // than its low ones.
    PawnStructure& entry = pawnTable[mixed >> (64 - PawnTableBits)];
    // Comparing both full sets means a shared slot costs a recomputation, not a wrong score.
    if (entry.pawns[0] != white || entry.pawns[1] != black) entry = ComputePawnStructure(board);
    return entry;
}

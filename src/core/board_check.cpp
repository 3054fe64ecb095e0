#include "core/board_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/hash.h"

const char* FindBoardInconsistency(const ChessBoard& board, bool checkBits) {
    std::int16_t inventory[PieceIndexCount] = {};
    int material[2] = {0, 0};
    // No stored king offset can equal -1, as those fields are unsigned, so a colour without a king
    // on the cells ends in a mismatch.
    int kingSquare[2] = {-1, -1};
    SquareSet pieceSquares[PieceIndexCount] = {};
    SquareSet sideSquares[2] = {};
    for (int square = 0; square < BoardCells; ++square) {
        const PieceCode piece = board.board[square];
        if (!IsPlayingSquare(square)) {
            if (piece != OffBoard) return "border";
            continue;
        }
        if (piece == Empty) continue;
        const int colour = (piece & WhiteMask) ? 0 : 1;
        ++inventory[PieceIndex(piece)];
        pieceSquares[PieceIndex(piece)] |= SquareBit(square);
        sideSquares[colour] |= SquareBit(square);
        material[colour] += MaterialValue[KindOf(piece)];
        if (KindOf(piece) == King) kingSquare[colour] = square;
    }
    for (int i = 0; i < PieceIndexCount; ++i)
        if (inventory[i] != board.inventory[i]) return "inventory";
    if (material[0] != board.wmaterial) return "wmaterial";
    if (material[1] != board.bmaterial) return "bmaterial";
    if (kingSquare[0] != board.wkOffset) return "wkOffset";
    if (kingSquare[1] != board.bkOffset) return "bkOffset";
    if (ComputeHashCode(board) != board.hashCode) return "hashCode";
    for (int i = 0; i < PieceIndexCount; ++i)
        if (pieceSquares[i] != board.pieceSquares[i]) return "pieceSquares";
    if (sideSquares[0] != board.sideSquares[0] || sideSquares[1] != board.sideSquares[1]) return "sideSquares";
    // At ply 0 this demands a negative value: a position loaded with a half-move clock of 0 stores
    // -1, which passes.
    if (board.lastCapOrPawn >= board.currentPlyNumber) return "lastCapOrPawn";
    // The king offsets have been matched with the cells by now, so the attack tests start from the
    // right squares.
    if (checkBits && (board.WhiteInCheck() != board.IsAttackedByBlack(board.wkOffset) ||
                      board.BlackInCheck() != board.IsAttackedByWhite(board.bkOffset)))
        return "check bits";
    return nullptr;
}

const char* FindHistoryInconsistency(const ChessBoard& board) {
    thread_local ChessBoard replay;  // one scratch board for every call on a thread
    if (!board.ReplayHistory(replay)) return nullptr;
    constexpr std::uint16_t CastlingBits = WKMoved | WKRMoved | WQRMoved | BKMoved | BKRMoved | BQRMoved;
    if (!std::equal(board.board, board.board + BoardCells, replay.board) ||
        board.whiteToMove != replay.whiteToMove || (board.flags & CastlingBits) != (replay.flags & CastlingBits))
        return "position";
    if (board.hashCode != replay.hashCode) return "hashCode";
    if (board.lastCapOrPawn != replay.lastCapOrPawn) return "lastCapOrPawn";
    if (!std::equal(board.repetitionTable, board.repetitionTable + RepetitionTableSize, replay.repetitionTable))
        return "repetition table";
    return nullptr;
}

void BoardFault(const char* what, const char* field) {
    std::fprintf(stderr, "Inconsistent %s: %s\n", what, field);
    std::abort();
}

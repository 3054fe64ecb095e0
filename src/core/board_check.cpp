#include "core/board_check.h"

#include "core/hash.h"

const char* FindBoardInconsistency(const ChessBoard& board, bool checkBits) {
    std::int16_t inventory[PieceIndexCount] = {};
    int material[2] = {0, 0};
    int kingSquare[2] = {-1, -1};
    for (int square = 0; square < BoardCells; ++square) {
        const PieceCode piece = board.board[square];
        if (!IsPlayingSquare(square)) {
            if (piece != OffBoard) return "border";
            continue;
        }
        if (piece == Empty) continue;
        const int colour = (piece & WhiteMask) ? 0 : 1;
        ++inventory[PieceIndex(piece)];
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
    if (checkBits && (board.WhiteInCheck() != board.IsAttackedByBlack(board.wkOffset) ||
                      board.BlackInCheck() != board.IsAttackedByWhite(board.bkOffset)))
        return "check bits";
    return nullptr;
}

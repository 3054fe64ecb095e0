// Any bytes as a FEN record. A refused record must say why and leave the
// initial position; an accepted one must be a position the engine can play
// on: consistent hash, every legal move written within its bound, made and
// taken back exactly.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/board.h"
#include "core/fen.h"
#include "core/hash.h"
#include "core/notation.h"
#include "core/perft.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool SameBoard(const ChessBoard& a, const ChessBoard& b) {
    return a.IsSamePosition(b) && a.hashCode == b.hashCode && a.wmaterial == b.wmaterial &&
           a.bmaterial == b.bmaterial && a.wkOffset == b.wkOffset && a.bkOffset == b.bkOffset &&
           a.prevMove.source == b.prevMove.source && a.prevMove.dest == b.prevMove.dest &&
           a.lastCapOrPawn == b.lastCapOrPawn && a.currentPlyNumber == b.currentPlyNumber &&
           std::memcmp(a.inventory, b.inventory, sizeof a.inventory) == 0;
}

template <Side S> void PlayEveryMove(ChessBoard& board) {
    const ChessBoard before(board);
    MoveList list;
    board.GenMoves<S>(list, nullptr);
    for (int i = 0; i < list.num; ++i) {
        char text[24];
        std::memset(text, 'X', sizeof text);
        FormatChessMove(board, list.m[i], text);
        Require(std::memchr(text, '\0', 14) != nullptr);  // at most 13 characters
        Require(SameBoard(board, before));

        Move move = list.m[i];
        UnmoveInfo info;
        board.MakeMove<S>(move, info, true, true);
        Require(board.hashCode == ComputeHashCode(board));
        board.UnmakeMove<S>(move, info);
        Require(SameBoard(board, before));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view fen(reinterpret_cast<const char*>(data), size);
    ChessBoard board;
    std::string error;
    if (!SetBoardFromFen(board, fen, error)) {
        Require(!error.empty());
        Require(SameBoard(board, ChessBoard()));
        return 0;
    }
    Require(board.hashCode == ComputeHashCode(board));
    if (board.WhiteToMove())
        PlayEveryMove<Side::White>(board);
    else
        PlayEveryMove<Side::Black>(board);
    Perft(board, 2);
    return 0;
}

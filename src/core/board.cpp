// Construction, copying, the initial position and the small accessors.
#include "core/board.h"

#include <algorithm>
#include <new>

#include "core/fatal.h"
#include "core/hash.h"

namespace {

// Both arrays come back uninitialised, so each constructor fills them before they are read. With
// nothrow a failed allocation gives a null pointer, which is reported through FatalError with the
// caller's text.
void AllocateArrays(ChessBoard& board, const char* failureText) {
    board.gameHistory = new (std::nothrow) Move[MaxGameHistory];
    board.repetitionTable = new (std::nothrow) std::uint8_t[RepetitionTableSize];
    if (board.gameHistory == nullptr || board.repetitionTable == nullptr) FatalError(failureText);
}

}  // namespace

ChessBoard::ChessBoard() {
    AllocateArrays(*this, "Out of memory in ChessBoard::ChessBoard()");
    // Init leaves gameHistory alone, so the new entries get their first values here.
    for (int i = 0; i < MaxGameHistory; ++i) gameHistory[i] = NullMove;
    Init();
}

ChessBoard::ChessBoard(const ChessBoard& other) {
    AllocateArrays(*this, "Out of memory in ChessBoard copy constructor");
    CopyPositionFrom(other);
    std::copy(other.gameHistory, other.gameHistory + MaxGameHistory, gameHistory);
    // CopyPositionFrom skips the remembered start, so it is cloned here and each board owns the
    // one it deletes. The recursion ends after one level, because a remembered board has no start
    // of its own.
    if (other.historyStart != nullptr) {
        historyStart = new (std::nothrow) ChessBoard(*other.historyStart);
        if (historyStart == nullptr) FatalError("Out of memory in ChessBoard copy constructor");
    }
}

ChessBoard::~ChessBoard() {
    delete historyStart;
    delete[] gameHistory;
    delete[] repetitionTable;
    historyStart = nullptr;
    gameHistory = nullptr;
    repetitionTable = nullptr;
}

// Writes into arrays this board already owns, so both must be allocated first. gameHistory and
// historyStart keep the receiver's values even though currentPlyNumber is taken over.
void ChessBoard::CopyPositionFrom(const ChessBoard& other) {
    std::copy(other.board, other.board + BoardCells, board);
    flags = other.flags;
    wmaterial = other.wmaterial;
    bmaterial = other.bmaterial;
    wkOffset = other.wkOffset;
    bkOffset = other.bkOffset;
    whiteToMove = other.whiteToMove;
    std::copy(other.inventory, other.inventory + PieceIndexCount, inventory);
    prevMove = other.prevMove;
    currentPlyNumber = other.currentPlyNumber;
    lastCapOrPawn = other.lastCapOrPawn;
    hashCode = other.hashCode;
    std::copy(other.repetitionTable, other.repetitionTable + RepetitionTableSize, repetitionTable);
    std::copy(other.pieceSquares, other.pieceSquares + PieceIndexCount, pieceSquares);
    sideSquares[0] = other.sideSquares[0];
    sideSquares[1] = other.sideSquares[1];
}

void ChessBoard::RecountPieceSquares() {
    std::fill(pieceSquares, pieceSquares + PieceIndexCount, SquareSet(0));
    sideSquares[0] = sideSquares[1] = 0;
    for (int square = 0; square < BoardCells; ++square) {
        const PieceCode piece = board[square];
        // Border cells hold OffBoard, not Empty, so the playing-square test has to keep them out
        // of the sets.
        if (!IsPlayingSquare(square) || piece == Empty) continue;
        pieceSquares[PieceIndex(piece)] |= SquareBit(square);
        sideSquares[(piece & WhiteMask) ? 0 : 1] |= SquareBit(square);
    }
}

void ChessBoard::RememberHistoryStart() {
    if (historyStart == nullptr) {
        historyStart = new (std::nothrow) ChessBoard;
        if (historyStart == nullptr) FatalError("Out of memory in ChessBoard::RememberHistoryStart()");
    }
    historyStart->CopyPositionFrom(*this);
}

void ChessBoard::Init() {
    static constexpr PieceCode BackRank[8] = {WRook, WKnight, WBishop, WQueen,
                                              WKing, WBishop, WKnight, WRook};
    delete historyStart;
    historyStart = nullptr;

    // The whole array starts as border and the loop then overwrites the 64 playing squares; what
    // remains stops ray scans at the edge.
    std::fill(board, board + BoardCells, OffBoard);
    for (int file = 0; file < 8; ++file) {
        board[MakeSquare(file, 0)] = BackRank[file];
        board[MakeSquare(file, 1)] = WPawn;
        for (int rank = 2; rank < 6; ++rank) board[MakeSquare(file, rank)] = Empty;
        board[MakeSquare(file, 6)] = BPawn;
        // Each black piece's code is the white one moved up by eight indices.
        board[MakeSquare(file, 7)] = PieceCodeByIndex[PieceIndex(BackRank[file]) + 8];
    }

    flags = 0;
    wmaterial = bmaterial = 433;
    wkOffset = SqE1;
    bkOffset = SqE8;
    whiteToMove = true;

    std::fill(inventory, inventory + PieceIndexCount, std::int16_t(0));
    for (int base : {WhiteIndexBase, BlackIndexBase}) {
        inventory[base + Pawn] = 8;
        inventory[base + Knight] = inventory[base + Bishop] = inventory[base + Rook] = 2;
        inventory[base + Queen] = inventory[base + King] = 1;
    }

    prevMove = NullMove;
    currentPlyNumber = 0;
    lastCapOrPawn = -1;
    // Reads the cells, so it must follow their set-up, as must the hash below.
    RecountPieceSquares();

    std::fill(repetitionTable, repetitionTable + RepetitionTableSize, std::uint8_t(0));
    hashCode = ComputeHashCode(*this);
    // The starting position counts as seen once. Slots are taken modulo the table size, so hashes
    // 5 and 7006 share slot 5.
    repetitionTable[hashCode % RepetitionTableSize] = 1;
}

Move ChessBoard::GetPastMove(int index) const {
    // At ply 3 the valid indices are 0 to 2; beyond 1500 plies the array size is the limit and
    // 1499 the last index.
    if (gameHistory == nullptr || index < 0 || index >= currentPlyNumber || index >= MaxGameHistory)
        return NullMove;
    return gameHistory[index];
}

// Flags take part, so equal squares with different castling or check bits count as different.
// prevMove, the counters and the hash are not compared.
bool ChessBoard::IsSamePosition(const ChessBoard& other) const {
    if (flags != other.flags || whiteToMove != other.whiteToMove) return false;
    for (int rank = 0; rank < 8; ++rank)
        for (int file = 0; file < 8; ++file)
            if (board[MakeSquare(file, rank)] != other.board[MakeSquare(file, rank)]) return false;
    return true;
}

// The unsigned sum wraps modulo 2^32 and does not depend on the order in which squares are
// visited. Zero is never returned, as that sum becomes 0xFFFFFFFF.
std::uint32_t ComputeHashCode(const ChessBoard& board) {
    std::uint32_t sum = 0;
    for (int rank = 0; rank < 8; ++rank)
        for (int file = 0; file < 8; ++file) {
            const int square = MakeSquare(file, rank);
            sum += PieceSquareHash(board.board[square], square);
        }
    return sum == 0 ? 0xFFFFFFFFu : sum;
}

// Basic chess types shared by every subsystem: squares of the 12 x 12 mailbox,
// piece codes, moves and move lists, sides and scores.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

// ---------------------------------------------------------------------------
// Squares. The 8 x 8 board sits inside a two-cell border, so every knight jump
// and every single step from a playing square stays inside the array and every
// sliding scan ends on a border cell without an index test.
using SquareIndex = int;

constexpr int BoardCells = 144;
constexpr int BoardWidth = 12;

constexpr SquareIndex MakeSquare(int file, int rank) { return (file + 2) + BoardWidth * (rank + 2); }
constexpr int FileOf(SquareIndex sq) { return sq % BoardWidth - 2; }   // 0 = a-file
constexpr int RankOf(SquareIndex sq) { return sq / BoardWidth - 2; }   // 0 = rank 1
constexpr bool IsPlayingSquare(int sq) {
    return sq >= 26 && sq <= 117 && sq % BoardWidth >= 2 && sq % BoardWidth <= 9;
}
// a1..h8 to 0..63 rank by rank; border cells map to 0.
constexpr int Square64(int sq) { return IsPlayingSquare(sq) ? FileOf(sq) + 8 * RankOf(sq) : 0; }

// Sets of playing squares, one bit per square in the order of Square64.
using SquareSet = std::uint64_t;

namespace square_set_detail {
constexpr std::array<SquareSet, BoardCells> BuildBits() {
    std::array<SquareSet, BoardCells> bits{};
    for (int sq = 0; sq < BoardCells; ++sq)
        if (IsPlayingSquare(sq)) bits[sq] = SquareSet(1) << Square64(sq);
    return bits;
}
constexpr std::array<std::uint8_t, 64> BuildSquares() {
    std::array<std::uint8_t, 64> squares{};
    for (int i = 0; i < 64; ++i) squares[i] = std::uint8_t(MakeSquare(i % 8, i / 8));
    return squares;
}
constexpr std::array<std::uint8_t, BoardCells> BuildIndices() {
    std::array<std::uint8_t, BoardCells> indices{};
    for (int sq = 0; sq < BoardCells; ++sq) indices[sq] = std::uint8_t(Square64(sq));
    return indices;
}
inline constexpr std::array<SquareSet, BoardCells> Bits = BuildBits();
inline constexpr std::array<std::uint8_t, BoardCells> Indices = BuildIndices();
inline constexpr std::array<std::uint8_t, 64> Squares = BuildSquares();
}  // namespace square_set_detail

// Square64 by table, for any cell 0..143: the hot paths' division-free form.
constexpr int SquareNumber(int sq) { return square_set_detail::Indices[sq]; }
// The set holding the one square (empty for a border cell).
constexpr SquareSet SquareBit(int sq) { return square_set_detail::Bits[sq]; }
// The number of squares of a set. The sets counted on the hot path hold a
// square or two at most, and the generic x86-64 build has no popcount
// instruction, so a loop over the squares beats the library's routine.
constexpr int SquareCount(SquareSet set) {
    int count = 0;
    for (; set; set &= set - 1) ++count;
    return count;
}
// The lowest square of a non-empty set: rank 1 first, file a first.
inline int FirstSquare(SquareSet set) { return square_set_detail::Squares[std::countr_zero(set)]; }

enum : SquareIndex {
    SqA1 = 26, SqB1, SqC1, SqD1, SqE1, SqF1, SqG1, SqH1,
    SqA8 = 110, SqB8, SqC8, SqD8, SqE8, SqF8, SqG8, SqH8,
};

// Direction offsets.
constexpr int North = 12, South = -12, East = 1, West = -1;
constexpr int NorthEast = 13, NorthWest = 11, SouthEast = -11, SouthWest = -13;

// ---------------------------------------------------------------------------
// Piece codes: the low 16 bits hold one bit per piece kind and colour, bits
// 16..20 a piece index that addresses counters and tables.
using PieceCode = std::uint32_t;

constexpr PieceCode Empty = 0;
constexpr PieceCode OffBoard = 0x8000;
constexpr PieceCode WPawn = 0x80001, WKnight = 0x90002, WBishop = 0xA0004, WRook = 0xB0008,
                    WQueen = 0xC0010, WKing = 0xD0020;
constexpr PieceCode BPawn = 0x100100, BKnight = 0x110200, BBishop = 0x120400, BRook = 0x130800,
                    BQueen = 0x141000, BKing = 0x152000;

constexpr PieceCode WhiteMask = 0x003F;
constexpr PieceCode BlackMask = 0x3F00;

enum PieceKind : int { Pawn = 0, Knight = 1, Bishop = 2, Rook = 3, Queen = 4, King = 5 };

constexpr int PieceIndex(PieceCode p) { return int((p >> 16) & 0x1F); }
constexpr int KindOf(PieceCode p) { return PieceIndex(p) & 7; }

constexpr int PieceIndexCount = 22;
constexpr int WhiteIndexBase = 8;   // WPawn's piece index; + kind gives the others
constexpr int BlackIndexBase = 16;  // BPawn's piece index

// By piece kind; the king's 35 is part of every material sum.
constexpr std::int16_t MaterialValue[6] = {10, 31, 33, 50, 90, 35};

// Filled once before any board exists; serves promotions (index base + kind).
extern PieceCode PieceCodeByIndex[PieceIndexCount];

// ---------------------------------------------------------------------------
// Sides. Each White/Black pair of operations is one template on the side;
// SideTraits (core/board_traits.h) holds the mirrored constants.
enum class Side { White, Black };

constexpr Side Opponent(Side s) { return s == Side::White ? Side::Black : Side::White; }

// ---------------------------------------------------------------------------
// Moves. Four bytes, copied by value as one word.
constexpr std::uint8_t GivesCheckFlag = 0x80;

enum SpecialMove : std::uint8_t {
    SpecialPromote = 0x80,              // + kind of the new piece
    SpecialPromoteCaptureEast = 0x90,   // + kind
    SpecialPromoteCaptureWest = 0xA0,   // + kind
    SpecialCastleKingside = 0xB0,
    SpecialCastleQueenside = 0xC0,
    SpecialEnPassantEast = 0xD0,
    SpecialEnPassantWest = 0xE0,
};
constexpr int LastPlayingSquare = 117;  // any dest above this is special

struct Move {
    std::uint8_t source = 0;  // bits 0..6 square, bit 7 GivesCheckFlag
    std::uint8_t dest = 0;    // square 26..117 or a special code
    std::int16_t score = 0;

    constexpr int From() const { return source & 0x7F; }
    constexpr bool GivesCheck() const { return (source & GivesCheckFlag) != 0; }
    constexpr bool IsSpecial() const { return dest > LastPlayingSquare; }
    // dest 0 or 0xF0..0xFF: nothing to play.
    constexpr bool IsReal() const { return dest != 0 && dest < 0xF0; }
    constexpr bool IsPromotion() const {
        const int code = dest & 0xF0;
        return code == SpecialPromote || code == SpecialPromoteCaptureEast || code == SpecialPromoteCaptureWest;
    }
    constexpr bool IsCastle() const {
        const int code = dest & 0xF0;
        return code == SpecialCastleKingside || code == SpecialCastleQueenside;
    }
    // The square the moving piece lands on: dest, or for a special code the
    // pawn's square ahead of its source for the mover's colour, or the king's
    // for castling; 0 for a special code that is no move.
    constexpr int LandingSquare(Side mover) const {
        if (!IsSpecial()) return dest;
        const int from = From(), forward = mover == Side::White ? North : South;
        switch (dest & 0xF0) {
            case SpecialPromote: return from + forward;
            case SpecialPromoteCaptureEast:
            case SpecialEnPassantEast: return from + forward + 1;
            case SpecialPromoteCaptureWest:
            case SpecialEnPassantWest: return from + forward - 1;
            case SpecialCastleKingside: return from + 2;
            case SpecialCastleQueenside: return from - 2;
            default: return 0;
        }
    }
};
static_assert(sizeof(Move) == 4);

constexpr Move NullMove{};

// Equality on the square bits of source and the whole dest byte; the score
// and the check mark do not take part.
constexpr bool SameMove(Move a, Move b) {
    return ((a.source ^ b.source) & 0x7F) == 0 && a.dest == b.dest;
}

// A side has at most one king, nine queens, two rooks, two bishops and two
// knights worth of mobility beyond pawns (promotions trade a pawn's 12 moves
// for at most 27), so no position yields more than 9*27 + 2*14 + 2*13 + 2*8 +
// 8 + 2 = 323 pseudo-legal moves; the list holds them all.
constexpr int MaxMoves = 324;

// The game's times (think times, the learning tree's records) are kept in
// hundredths of a second.
constexpr std::int32_t HundredthsPerSecond = 100;

// Only m[0] .. m[num - 1] are ever read. The slots sit in an anonymous union
// so that making a list, which every search node does, sets num alone
// instead of zeroing all of them; Add writes whole moves.
struct MoveList {
    std::uint16_t num;
    union {
        Move m[MaxMoves];
    };

    MoveList() : num(0) {}

    void Add(int source, int dest) { m[num++] = Move{std::uint8_t(source), std::uint8_t(dest), 0}; }
    void Add(Move move) { m[num++] = move; }
};
static_assert(std::is_trivially_copyable_v<MoveList>);

bool MoveListContains(const MoveList& list, Move move);

// ---------------------------------------------------------------------------
// Scores are 16-bit from White's point of view and wrap on overflow; these
// make the wrap explicit instead of relying on signed overflow.
using Score = std::int16_t;

constexpr Score WrapScore(int value) { return Score(std::uint16_t(unsigned(value) & 0xFFFFu)); }
constexpr Score AddScore(Score a, int b) { return WrapScore(int(a) + b); }
constexpr Score NegateScore(Score a) { return WrapScore(-int(a)); }

// A side mated at ply p scores WhiteWinScore - MateStep * p for the winner; any
// score beyond MateThreshold either way is a mate.
constexpr Score WhiteWinScore = 30000;
constexpr Score MateThreshold = 29000;
constexpr Score Infinity = 32000;  // the worst score for a side
constexpr int MateStep = 10;  // what a mate loses for each ply it lies further away

// The winner's score for a mate at ply (its sign is the winner's side).
constexpr int MateScoreAt(int ply) { return WhiteWinScore - MateStep * ply; }

// For a mate score of either sign: the ply of the mate, at least 1.
constexpr int MatePly(int score) {
    const int distance = score > 0 ? WhiteWinScore - score : WhiteWinScore + score;
    return distance / MateStep > 1 ? distance / MateStep : 1;
}

// For a mate score own (beyond MateThreshold) from the side to move's point of
// view: the moves to mate, negative when the side to move is the one mated.
// Ply 1 is the side to move's own move.
constexpr int MateInMoves(int own) {
    const int ply = MatePly(own);
    return own > 0 ? (ply + 1) / 2 : -(ply / 2);
}

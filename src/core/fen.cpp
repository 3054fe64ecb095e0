#include "core/fen.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/board_traits.h"
#include "core/hash.h"

namespace {

// The views point into the given text and are usable only as long as it lives. A run of blanks and
// tabs counts as one separator, so no field is ever empty.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') ++pos;
        // Trailing blanks bring the scan to the end with start equal to pos, and nothing is added.
        if (pos > start) fields.push_back(text.substr(start, pos - start));
    }
    return fields;
}

// Empty doubles as the answer for an unknown letter, which Placement reports; digits and slashes
// are dealt with before this is called.
PieceCode PieceFromLetter(char letter) {
    switch (letter) {
        case 'P': return WPawn;
        case 'N': return WKnight;
        case 'B': return WBishop;
        case 'R': return WRook;
        case 'Q': return WQueen;
        case 'K': return WKing;
        case 'p': return BPawn;
        case 'n': return BKnight;
        case 'b': return BBishop;
        case 'r': return BRook;
        case 'q': return BQueen;
        case 'k': return BKing;
        default: return Empty;
    }
}

// Both parts count from 0, so file 4 and rank 2 give "e3".
std::string SquareName(int square) {
    return std::string{char('a' + FileOf(square)), char('1' + RankOf(square))};
}

// The whole text must be the number: "12x" fails because parsing stops before the x, and empty or
// overflowing text fails through the status. value may have been written even when the range test
// fails, so use it only after true.
bool ReadNumber(std::string_view text, int low, int high, int& value) {
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

class FenReader {
public:
    FenReader(ChessBoard& board, std::string& message) : b(board), error(message) {}

    bool Read(std::string_view fen) {
        const std::vector<std::string_view> fields = SplitFields(fen);
        // With 4 fields the Counters step is skipped, and lastCapOrPawn keeps what Init gave it.
        if (fields.size() != 6 && fields.size() != 4)
            return Fail("a FEN has 6 fields (or 4 without the move counters), this one has " +
                        std::to_string(fields.size()));
        // Init comes before the fields because the steps write only part of the board: Placement
        // leaves the border cells alone, and a "-" for en passant leaves prevMove as it is.
        b.Init();
        // The order matters, and && stops at the first failure. Castling and en passant look at
        // the placed cells, en passant also needs the side to move, and Finish needs the king
        // squares found by PieceCounts.
        return Placement(fields[0]) && PieceCounts() && SideToMove(fields[1]) && CastlingRights(fields[2]) &&
               EnPassant(fields[3]) && (fields.size() == 4 || Counters(fields[4], fields[5])) && Finish();
    }

private:
    // Messages that start with a character are built by append: operator+ on
    // a character draws a false overflow warning from GCC under link-time
    // optimisation.
    bool Fail(const std::string& message) {
        error = "bad FEN: " + message;
        // The message was built in full before the call, so resetting the board here cannot alter
        // text taken from it. The constant false lets a step write return Fail(...).
        b.Init();
        return false;
    }

    bool Placement(std::string_view text) {
        // FEN lists the eighth rank first, so rank counts down from 7 while file counts up.
        int rank = 7, file = 0;
        // Digits only move file forward and write nothing, so the squares they skip must be empty
        // beforehand.
        for (int file2 = 0; file2 < 8; ++file2)
            for (int rank2 = 0; rank2 < 8; ++rank2) b.board[MakeSquare(file2, rank2)] = Empty;
        for (const char c : text) {
            if (c == '/') {
                if (file != 8) return RankLengthFail(rank, file);
                // The eighth slash takes rank to -1, even if no text follows it.
                if (--rank < 0) return Fail("more than 8 ranks");
                file = 0;
            } else if (c >= '1' && c <= '8') {
                // In "4p4" file goes 4, 5, 9, and the last digit is refused.
                file += c - '0';
                if (file > 8) return RankLengthFail(rank, file);
            } else {
                const PieceCode piece = PieceFromLetter(c);
                if (piece == Empty) return Fail(std::string("unknown piece letter '").append(1, c).append("'"));
                // This test must precede the write, as file 8 is off the board. Passing file + 1,
                // which is 9, makes the message say "more than 8".
                if (file >= 8) return RankLengthFail(rank, file + 1);
                b.board[MakeSquare(file++, rank)] = piece;
            }
        }
        if (file != 8) return RankLengthFail(rank, file);
        // Eight ranks need seven slashes, which bring rank to 0. Text with three ranks stops at
        // rank 5 and is reported as 8 - 5 = 3.
        if (rank != 0) return Fail("8 ranks expected, found " + std::to_string(8 - rank));
        return true;
    }

    // rank counts from 0 and is printed from 1. Reading stops at the first square too many, so the
    // true length of an overlong rank is not known.
    bool RankLengthFail(int rank, int files) {
        return Fail("rank " + std::to_string(rank + 1) + " has " + (files > 8 ? "more than 8" : std::to_string(files)) +
                    " squares");
    }

    // Beyond the rules of FEN: a position that play cannot reach with more
    // pieces than its side owns would overflow the move list.
    bool PieceCounts() {
        // The loop below adds to these totals, so what Init stored in them has to go first.
        std::fill(b.inventory, b.inventory + PieceIndexCount, std::int16_t(0));
        b.wmaterial = b.bmaterial = 0;
        for (int rank = 0; rank < 8; ++rank)
            for (int file = 0; file < 8; ++file) {
                const int square = MakeSquare(file, rank);
                const PieceCode piece = b.board[square];
                if (piece == Empty) continue;
                ++b.inventory[PieceIndex(piece)];
                (piece & WhiteMask ? b.wmaterial : b.bmaterial) += MaterialValue[KindOf(piece)];
                // With two kings the last one found stays here, and with none the offset from Init
                // does; the test for exactly one king refuses both cases.
                if (KindOf(piece) == King) (piece & WhiteMask ? b.wkOffset : b.bkOffset) = std::uint16_t(square);
                if (KindOf(piece) == Pawn && (rank == 0 || rank == 7))
                    return Fail("pawn on " + SquareName(square) + ", on the first or last rank");
            }
        for (const int base : {WhiteIndexBase, BlackIndexBase}) {
            const char* colour = base == WhiteIndexBase ? "white" : "black";
            const std::int16_t* count = b.inventory + base;
            if (count[King] != 1)
                return Fail(std::string(colour) + " has " + std::to_string(count[King]) + " kings, not exactly one");
            // A bishop never leaves the colour of its squares: a second one
            // on the same colour is a promoted pawn.
            const int promoted = std::max(0, count[Queen] - 1) + std::max(0, count[Rook] - 2) +
                                 std::max(0, BishopsOn(base, 0) - 1) + std::max(0, BishopsOn(base, 1) - 1) +
                                 std::max(0, count[Knight] - 2);
            // Each piece beyond the starting set must have cost a pawn. Three queens make promoted
            // 2: with 6 pawns left 8 - 6 = 2 allows it, with 7 pawns only 1 is allowed and the
            // position is refused.
            if (count[Pawn] > 8 || promoted > 8 - count[Pawn])
                return Fail(std::string(colour) + " has more pieces than promotions of its pawns allow");
        }
        return true;
    }

    // Counts the bishops of one side on squares of one colour, which the inventory cannot tell
    // apart. colour is the parity of file + rank: c1 gives 2 + 0, so 0, and f1 gives 5 + 0, so 1.
    int BishopsOn(int base, int colour) const {
        const PieceCode bishop = PieceCodeByIndex[base + Bishop];
        int bishops = 0;
        for (int rank = 0; rank < 8; ++rank)
            for (int file = 0; file < 8; ++file)
                bishops += b.board[MakeSquare(file, rank)] == bishop && (file + rank) % 2 == colour;
        return bishops;
    }

    bool SideToMove(std::string_view text) {
        if (text != "w" && text != "b") return Fail("side to move must be 'w' or 'b', not '" + std::string(text) + "'");
        b.whiteToMove = text == "w";
        return true;
    }

    bool CastlingRights(std::string_view text) {
        // A plain assignment, so flags left by Init, check bits included, are dropped; Finish adds
        // the check bits later. All four rook bits start set, and each letter clears its own.
        b.flags = WKRMoved | WQRMoved | BKRMoved | BQRMoved;
        if (text == "-") {
            b.flags |= WKMoved | BKMoved;
            return true;
        }
        struct Right {
            char letter;
            std::uint16_t rookBit;
            int king, rook;
            PieceCode kingCode, rookCode;
        };
        // Each row ties a letter to the bit it clears and to the king and rook that must stand on
        // their home squares.
        static constexpr Right Rights[4] = {{'K', WKRMoved, SqE1, SqH1, WKing, WRook},
                                            {'Q', WQRMoved, SqE1, SqA1, WKing, WRook},
                                            {'k', BKRMoved, SqE8, SqH8, BKing, BRook},
                                            {'q', BQRMoved, SqE8, SqA8, BKing, BRook}};
        for (std::size_t i = 0; i < text.size(); ++i) {
            const Right* right = std::find_if(std::begin(Rights), std::end(Rights),
                                              [&](const Right& r) { return r.letter == text[i]; });
            if (right == std::end(Rights))
                return Fail(std::string("unknown castling letter '").append(1, text[i]).append("'"));
            // Searching from i + 1 finds a repeated letter at its first occurrence, so "KK" fails
            // at once.
            if (text.find(text[i], i + 1) != std::string_view::npos)
                return Fail(std::string("castling letter '").append(1, text[i]).append("' given twice"));
            if (b.board[right->king] != right->kingCode || b.board[right->rook] != right->rookCode)
                return Fail(std::string("castling right '").append(1, right->letter).append("' needs the king on ") +
                            SquareName(right->king) + " and a rook on " + SquareName(right->rook));
            b.flags &= std::uint16_t(~right->rookBit);
        }
        // A side left without any right gets its king bit too, just as "-" would give it. After
        // "KQ" both black rook bits are still set, so BKMoved is added.
        if ((b.flags & (WKRMoved | WQRMoved)) == (WKRMoved | WQRMoved)) b.flags |= WKMoved;
        if ((b.flags & (BKRMoved | BQRMoved)) == (BKRMoved | BQRMoved)) b.flags |= BKMoved;
        return true;
    }

    // The en-passant square becomes the double step that made it.
    bool EnPassant(std::string_view text) {
        if (text == "-") return true;
        return WithSide(b.whiteToMove, [&]<Side S>() { return EnPassantFor<S>(text); });
    }

    // With S to move, the square an enemy pawn has just passed.
    template <Side S> bool EnPassantFor(std::string_view text) {
        using T = SideTraits<S>;
        constexpr int Rank = T::EnPassantRank + T::Forward / BoardWidth;  // one ahead of S's capturing pawns
        constexpr int EnemyForward = -T::Forward;  // the direction the enemy pawn went
        if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || text[1] != char('1' + Rank))
            return Fail("en-passant square '" + std::string(text) + "' is not a square on rank " +
                        std::to_string(Rank + 1));
        const int passed = MakeSquare(text[0] - 'a', Rank);
        if (b.board[passed + EnemyForward] != SideTraits<Opponent(S)>::PawnCode || b.board[passed] != Empty ||
            b.board[passed - EnemyForward] != Empty)
            return Fail("en-passant square " + std::string(text) + " without the " +
                        (T::IsWhite ? "black" : "white") + " pawn on " + SquareName(passed + EnemyForward) +
                        " that has just passed it");
        b.prevMove.source = std::uint8_t(passed - EnemyForward);
        b.prevMove.dest = std::uint8_t(passed + EnemyForward);
        return true;
    }

    bool Counters(std::string_view halfMoves, std::string_view fullMoves) {
        int clock = 0, moveNumber = 0;
        // The ceiling also keeps the result within 16 bits: a clock of 12 is stored as -13, and
        // 9999 as -10000.
        if (!ReadNumber(halfMoves, 0, 9999, clock))
            return Fail("half-move clock '" + std::string(halfMoves) + "' is not a number from 0 to 9999");
        // The move number is checked but not stored; Finish starts the plies at 0.
        if (!ReadNumber(fullMoves, 1, 9999, moveNumber))
            return Fail("move number '" + std::string(fullMoves) + "' is not a number from 1 to 9999");
        // The history starts here, at ply 0: the last capture or pawn move
        // lies clock plies before it.
        b.lastCapOrPawn = std::int16_t(-1 - clock);
        return true;
    }

    bool Finish() {
        b.RecountPieceSquares();
        const bool whiteInCheck = b.IsAttackedByBlack(b.wkOffset);
        const bool blackInCheck = b.IsAttackedByWhite(b.bkOffset);
        if (b.whiteToMove ? blackInCheck : whiteInCheck)
            return Fail(std::string("the side not to move (") + (b.whiteToMove ? "black" : "white") +
                        ") is in check");
        if (!ReachableCheck()) return false;
        if (whiteInCheck) b.flags |= WInCheck;
        if (blackInCheck) b.flags |= BInCheck;
        if (b.prevMove.IsReal() && (whiteInCheck || blackInCheck)) b.prevMove.source |= GivesCheckFlag;
        b.currentPlyNumber = 0;
        b.hashCode = ComputeHashCode(b);
        std::fill(b.repetitionTable, b.repetitionTable + RepetitionTableSize, std::uint8_t(0));
        // Counted as if the side not to move had just moved here.
        b.repetitionTable[b.hashCode % RepetitionTableSize] =
            WithSide(b.whiteToMove, []<Side S>() { return SideTraits<Opponent(S)>::RepetitionStep; });
        b.RememberHistoryStart();  // repetitions are counted by replaying from here
        return true;
    }

    // One piece giving check, with what ReachableCheck needs to decide whether a single move could
    // have caused it.
    struct Checker {
        int square;
        int kind;
        bool passesStart;  // a line check that runs across the square the last double step left
    };

    // The pieces that give check to the side to move. start is the square a
    // pawn's double step has just left, or 0.
    std::vector<Checker> Checkers(int start) const {
        return WithSide(b.whiteToMove, [&]<Side S>() { return CheckersOf<S>(start); });
    }

    template <Side S> std::vector<Checker> CheckersOf(int start) const {
        using T = SideTraits<S>;
        const int king = T::OwnKingSquare(b);
        const PieceCode enemy = T::EnemyMask;
        auto kindAt = [&](int square) { return (b.board[square] & enemy) != 0 ? KindOf(b.board[square]) : -1; };
        std::vector<Checker> checkers;
        for (const int jump : {25, 23, 14, 10, -10, -14, -23, -25})
            if (kindAt(king + jump) == Knight) checkers.push_back({king + jump, Knight, false});
        // Enemy pawns capture toward the king from the side they come from.
        for (const int step : {T::CaptureEast, T::CaptureWest})
            if (kindAt(king + step) == Pawn) checkers.push_back({king + step, Pawn, false});
        for (const int dir : {North, South, East, West, NorthEast, NorthWest, SouthEast, SouthWest}) {
            const bool diagonal = dir != North && dir != South && dir != East && dir != West;
            bool passes = false;
            int square = king + dir;
            for (; b.board[square] == Empty; square += dir) passes = passes || square == start;
            const int kind = kindAt(square);
            if (kind == Queen || kind == (diagonal ? Bishop : Rook)) checkers.push_back({square, kind, passes});
        }
        return checkers;
    }

    // No single move gives check from three pieces, or from two that do not
    // attack along lines (one of a double check is always discovered); a
    // double step just played gives only the checks it can give.
    bool ReachableCheck() {
        const bool doubleStep = b.prevMove.IsReal();
        // This runs before Finish puts the check flag into prevMove.
        const std::vector<Checker> checkers = Checkers(doubleStep ? b.prevMove.From() : 0);
        if (checkers.size() > 2)
            return Fail("the side to move is in check from " + std::to_string(checkers.size()) +
                        " pieces, which no move can give");
        // Pawn and Knight are the kinds up to Knight, so a pair passes as soon as one of the two
        // is a bishop, rook or queen.
        if (checkers.size() == 2 && checkers[0].kind <= Knight && checkers[1].kind <= Knight)
            return Fail("the side to move is in check from two pieces of which neither attacks along a line");
        // After e7 to e5, a check may come from the pawn on e5 itself, or along a line through e7
        // that the pawn opened, as from a bishop on d8 to a king on h4. A check from elsewhere
        // must have existed before the double step.
        for (const Checker& checker : checkers)
            if (doubleStep && checker.square != b.prevMove.dest && !checker.passesStart)
                return Fail("en-passant square given, but the check from " + SquareName(checker.square) +
                            " does not come from that double step");
        return true;
    }

    ChessBoard& b;
    std::string& error;
};

}  // namespace

// On success error is empty. On failure it holds the message and the board is as Init leaves it;
// the position it held before is lost either way.
bool SetBoardFromFen(ChessBoard& board, std::string_view fen, std::string& error) {
    error.clear();
    return FenReader(board, error).Read(fen);
}

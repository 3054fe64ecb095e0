#include "ui/move_text.h"

#include "core/board_traits.h"
#include "ui/human_player.h"

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool SameTextNoCase(std::string_view a, std::string_view b) { return TextCompareNoCase(a, b) == 0; }

// A square written as a file letter and a rank digit and nothing more; 0 otherwise.
int SquareFromText(std::string_view text) {
    if (text.size() != 2) return 0;
    const char file = Upper(text[0]), rank = text[1];
    if (file < 'A' || file > 'H' || rank < '1' || rank > '8') return 0;
    return MakeSquare(file - 'A', rank - '1');
}

// A piece named by its letter (kind 0..5), or a pawn named by its square.
struct NamedPiece {
    bool valid = false;
    int kind = Pawn;
    int square = 0;  // 0 when named by letter
};

NamedPiece NamePiece(std::string_view text, bool kingAllowed) {
    // Indexed by piece kind, so the letters must stay in the order of the kinds from Pawn to King.
    static constexpr char Letters[] = "PNBRQK";
    NamedPiece named;
    // One character is always a piece letter: "b" means a bishop, not the b-file.
    if (text.size() == 1) {
        for (int kind = Pawn; kind <= King; ++kind)
            if (Upper(text[0]) == Letters[kind] && (kind != King || kingAllowed)) {
                named.valid = true;
                named.kind = kind;
            }
        return named;
    }
    // The kind keeps its default, Pawn, so "e2" names a pawn on e2 whatever stands there; the
    // match against the board comes later.
    named.square = SquareFromText(text);
    named.valid = named.square != 0;
    return named;
}

template <Side S> PieceCode PieceOfKind(int kind) {
    return PieceCodeByIndex[SideTraits<S>::IndexBase + kind];
}

// Rows 2 and 9 hold ranks 1 and 8. Testing both serves either colour, since a pawn only ever
// arrives at its own last row.
bool OnEdgeRow(int square) { return square / BoardWidth == 2 || square / BoardWidth == 9; }

bool IsQueenPromotion(Move move) { return move.IsPromotion() && (move.dest & 0x0F) == Queen; }

// A pawn reaching the first or last row is taken only as a queen.
bool PromotionAllowed(PieceCode mover, int dest, Move move) {
    // A pawn reaching e8 has four legal moves, one for each promotion piece. Keeping the queen
    // alone leaves "e8" with a single match; the caller receives only squares, so this choice of
    // piece is not passed on.
    return KindOf(mover) != Pawn || !OnEdgeRow(dest) || IsQueenPromotion(move);
}

template <Side S>
void MatchPieceMoveFor(ChessBoard& board, NamedPiece piece, int target, MoveList& matches) {
    MoveList legal;
    board.GenMoves<S>(legal, nullptr);
    const PieceCode named = PieceOfKind<S>(piece.kind);
    for (int i = 0; i < legal.num; ++i) {
        int source, dest;
        DecodeMoveSquares(legal.m[i], board, source, dest);
        if (board.board[source] != named || dest != target) continue;
        // "e2-e4" fits only the pawn on e2, while "N-f3" fits every knight that can reach f3 and
        // is ambiguous when two can.
        if (piece.square != 0 && source != piece.square) continue;
        if (PromotionAllowed(named, dest, legal.m[i])) matches.Add(legal.m[i]);
    }
}

template <Side S>
void MatchCaptureFor(ChessBoard& board, NamedPiece attacker, NamedPiece victim, MoveList& matches) {
    MoveList legal;
    board.GenMoves<S>(legal, nullptr);
    const PieceCode mover = PieceOfKind<S>(attacker.kind);
    const PieceCode captured = PieceOfKind<Opponent(S)>(victim.kind);
    for (int i = 0; i < legal.num; ++i) {
        int source, dest;
        DecodeMoveSquares(legal.m[i], board, source, dest);
        // An en-passant capture lands on an empty square and so never matches here; the words "ep"
        // and "e.p." reach it.
        if (board.board[source] != mover || board.board[dest] != captured) continue;
        if (attacker.square != 0 && source != attacker.square) continue;
        if (victim.square != 0 && dest != victim.square) continue;
        if (PromotionAllowed(mover, dest, legal.m[i])) matches.Add(legal.m[i]);
    }
}

}  // namespace

int TextCompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes above 127 sort after ASCII whether or not char is signed.
        const int ca = static_cast<unsigned char>(Upper(a[i]));
        const int cb = static_cast<unsigned char>(Upper(b[i]));
        if (ca != cb) return ca - cb;
    }
    // When one text begins the other, the shorter sorts first: "oo" against "ooo" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void MatchPieceMove(ChessBoard& board, std::string_view piece, std::string_view target,
                    MoveList& matches) {
    const NamedPiece named = NamePiece(piece, true);
    const int square = SquareFromText(target);
    // An unreadable half adds nothing to matches, which ParseMoveText then treats like a move that
    // is not legal.
    if (!named.valid || square == 0) return;
    WithSide(board.WhiteToMove(), [&]<Side S>() { MatchPieceMoveFor<S>(board, named, square, matches); });
}

void MatchCapture(ChessBoard& board, std::string_view attacker, std::string_view victim,
                  MoveList& matches) {
    const NamedPiece mover = NamePiece(attacker, true);
    const NamedPiece captured = NamePiece(victim, false);  // a king is never taken
    if (!mover.valid || !captured.valid) return;
    WithSide(board.WhiteToMove(), [&]<Side S>() { MatchCaptureFor<S>(board, mover, captured, matches); });
}

bool NamesMoveSquares(std::string_view word) {
    if (const auto dash = word.find('-'); dash != std::string_view::npos)
        return NamePiece(word.substr(0, dash), true).valid && SquareFromText(word.substr(dash + 1)) != 0;
    if (const auto cross = word.find('x'); cross != std::string_view::npos) {
        const NamedPiece attacker = NamePiece(word.substr(0, cross), true);
        // A king passes as victim here, unlike in MatchCapture: "e4xK" has the shape of a move
        // although it can match none.
        const NamedPiece victim = NamePiece(word.substr(cross + 1), true);
        // "NxB" names no square and gives false, even though ParseMoveText can resolve it.
        return attacker.valid && victim.valid && (attacker.square != 0 || victim.square != 0);
    }
    return SquareFromText(word) != 0;
}

bool FindEnPassant(ChessBoard& board, int& source, int& dest) {
    MoveList legal;
    GenLegalMoves(board, legal);
    for (int i = 0; i < legal.num; ++i) {
        const int code = legal.m[i].dest;
        // When two pawns can capture en passant, the first in the generator's order is taken.
        if (code == SpecialEnPassantEast || code == SpecialEnPassantWest) {
            DecodeMoveSquares(legal.m[i], board, source, dest);
            return true;
        }
    }
    return false;
}

bool ParseMoveText(std::string_view word, ChessBoard& board, int& source, int& dest) {
    const int kingHome = WithSide(board.WhiteToMove(), []<Side S>() { return SideTraits<S>::KingHome; });
    if (SameTextNoCase(word, "oo") || SameTextNoCase(word, "o-o")) {
        source = kingHome;
        dest = kingHome + 2;
        return true;
    }
    if (SameTextNoCase(word, "ooo") || SameTextNoCase(word, "o-o-o")) {
        source = kingHome;
        dest = kingHome - 2;
        return true;
    }
    if (SameTextNoCase(word, "ep") || SameTextNoCase(word, "e.p."))
        return FindEnPassant(board, source, dest);

    MoveList matches;
    if (const auto dash = word.find('-'); dash != std::string_view::npos)
        MatchPieceMove(board, word.substr(0, dash), word.substr(dash + 1), matches);
    else if (const auto cross = word.find('x'); cross != std::string_view::npos)
        MatchCapture(board, word.substr(0, cross), word.substr(cross + 1), matches);
    else
        MatchPieceMove(board, "P", word, matches);
    if (matches.num != 1) return false;
    DecodeMoveSquares(matches.m[0], board, source, dest);
    return true;
}

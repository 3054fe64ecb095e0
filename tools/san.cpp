#include "san.h"

#include <cctype>

#include "core/board_traits.h"
#include "core/notation.h"

namespace {

bool IsCapture(const ChessBoard& board, Move move) {
    if (!move.IsSpecial()) return board.board[move.dest] != Empty;
    const int special = move.dest & 0xF0;
    return special == SpecialPromoteCaptureEast || special == SpecialPromoteCaptureWest ||
           special == SpecialEnPassantEast || special == SpecialEnPassantWest;
}

// The parts of a legal move that SAN is made of.
struct MoveParts {
    char letter;       // 'N', 'B', 'R', 'Q', 'K'; '\0' for a pawn
    std::string from;  // "g1"
    std::string to;    // "f3"
    char promotion;    // 'Q', 'R', 'B', 'N' or '\0'
    bool capture;
};

MoveParts PartsOf(const ChessBoard& board, Move move) {
    static const char Letters[] = {'\0', 'N', 'B', 'R', 'Q', 'K'};
    char text[8];
    FormatCoordinateMove(move, board.whiteToMove, text);
    MoveParts parts;
    parts.letter = Letters[KindOf(board.board[move.From()])];
    parts.from.assign(text, 2);
    parts.to.assign(text + 2, 2);
    parts.promotion = text[4] ? char(std::toupper(static_cast<unsigned char>(text[4]))) : '\0';
    parts.capture = IsCapture(board, move);
    return parts;
}

// How much of the origin tells this move apart from the other legal moves of
// the same kind of piece to the same square: nothing, the file, the rank or
// the whole square.
std::string Disambiguation(const ChessBoard& board, const MoveList& legal, Move move, const MoveParts& parts) {
    bool rival = false, sameFile = false, sameRank = false;
    for (int i = 0; i < legal.num; ++i) {
        const Move other = legal.m[i];
        if (other.From() == move.From() || other.IsCastle()) continue;
        const MoveParts o = PartsOf(board, other);
        if (o.letter != parts.letter || o.to != parts.to) continue;
        rival = true;
        sameFile |= o.from[0] == parts.from[0];
        sameRank |= o.from[1] == parts.from[1];
    }
    if (!rival) return "";
    if (!sameFile) return parts.from.substr(0, 1);
    if (!sameRank) return parts.from.substr(1, 1);
    return parts.from;
}

// "+" or "#" when the move checks or mates.
const char* CheckMark(ChessBoard& board, Move move) {
    return WithSide(board.whiteToMove, [&]<Side S>() {
        UnmoveInfo info;
        MoveList replies;
        board.MakeMove<S>(move, info, true, true);
        const bool check = (board.flags & SideTraits<S>::EnemyInCheck) != 0;
        board.GenMoves<Opponent(S)>(replies, nullptr);
        board.UnmakeMove<S>(move, info);
        return !check ? "" : replies.num == 0 ? "#" : "+";
    });
}

// The written forms of a move that name it, without capture, promotion and
// separator signs (the text read is boiled down the same way).
bool NamedBy(const ChessBoard& board, Move move, const std::string& compact) {
    if (move.IsCastle()) {
        char text[8];
        FormatCoordinateMove(move, board.whiteToMove, text);
        return compact == (move.dest == SpecialCastleKingside ? "OO" : "OOO") || compact == text;
    }
    const MoveParts parts = PartsOf(board, move);
    std::string promotion;
    if (parts.promotion) promotion.push_back(parts.promotion);
    std::string form = parts.from;
    form.append(parts.to).append(promotion);
    if (compact == form) return true;  // coordinates
    if (parts.letter == '\0') {
        form.clear();
        if (parts.capture) form.push_back(parts.from[0]);
        form.append(parts.to).append(promotion);
        return compact == form;
    }
    for (const std::string& origin : {std::string(), parts.from.substr(0, 1), parts.from.substr(1, 1), parts.from}) {
        form.assign(1, parts.letter);
        form.append(origin).append(parts.to);
        if (compact == form) return true;
    }
    return false;
}

// The text without marks and signs: "Nxe5+" becomes "Ne5", "exd6 e.p." "ed6",
// "0-0-0" "OOO", "e8=q" "e8Q".
std::string Compact(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    for (std::string_view suffix : {"e.p.", "ep"}) {
        if (text.size() > suffix.size() + 1 && text.substr(text.size() - suffix.size()) == suffix &&
            std::isdigit(static_cast<unsigned char>(text[text.size() - suffix.size() - 1]))) {
            text.remove_suffix(suffix.size());
        }
    }
    std::string compact;
    for (char c : text) {
        if (c == 'x' || c == ':' || c == '-' || c == '=' || c == '+' || c == '#' || c == '!' || c == '?' ||
            std::isspace(static_cast<unsigned char>(c)))
            continue;
        compact += c == '0' && (compact.empty() || compact[0] == 'O') ? 'O' : c;
    }
    // A promotion letter may be written small after the square.
    const std::size_t n = compact.size();
    if (n >= 3 && std::isdigit(static_cast<unsigned char>(compact[n - 2])) &&
        std::string_view("qrbn").find(compact[n - 1]) != std::string_view::npos)
        compact[n - 1] = char(std::toupper(static_cast<unsigned char>(compact[n - 1])));
    return compact;
}

}  // namespace

void LegalMoves(ChessBoard& board, MoveList& list) {
    WithSide(board.whiteToMove, [&]<Side S>() { board.GenMoves<S>(list, nullptr); });
}

std::string SanText(ChessBoard& board, Move move) {
    std::string text;
    if (move.IsCastle()) {
        text = move.dest == SpecialCastleKingside ? "O-O" : "O-O-O";
    } else {
        MoveList legal;
        LegalMoves(board, legal);
        const MoveParts parts = PartsOf(board, move);
        if (parts.letter == '\0') {
            if (parts.capture) text.append(1, parts.from[0]).append(1, 'x');
            text.append(parts.to);
            if (parts.promotion) text.append(1, '=').append(1, parts.promotion);
        } else {
            text.append(1, parts.letter).append(Disambiguation(board, legal, move, parts));
            if (parts.capture) text.append(1, 'x');
            text.append(parts.to);
        }
    }
    return text.append(CheckMark(board, move));
}

bool FindSanMove(ChessBoard& board, std::string_view text, Move& move) {
    const std::string compact = Compact(text);
    if (compact.empty()) return false;
    MoveList legal;
    LegalMoves(board, legal);
    int matches = 0;
    for (int i = 0; i < legal.num; ++i) {
        if (NamedBy(board, legal.m[i], compact)) {
            move = legal.m[i];
            ++matches;
        }
    }
    return matches == 1;
}

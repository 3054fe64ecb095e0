#include "core/notation.h"

#include <cstdio>
#include <cstring>

#include "core/board_traits.h"

namespace {

// Needs a playing square, as nothing is range checked here, and room for three characters. Cell 54
// gives file 4 and rank 2, hence e3.
void SquareText(int square, char* out) {
    out[0] = char('a' + FileOf(square));
    out[1] = char('1' + RankOf(square));
    out[2] = '\0';
}

char Uppercase(char letter) { return (letter >= 'a' && letter <= 'z') ? char(letter - 'a' + 'A') : letter; }

template <Side S>
void AppendOutcome(ChessBoard& board, Move move, char* buffer) {
    UnmoveInfo info;
    MoveList replies;
    board.MakeMove<S>(move, info, true, true);
    const bool check = (board.flags & SideTraits<S>::EnemyInCheck) != 0;
    const bool canMove = board.GenMoves<Opponent(S)>(replies, nullptr) > 0;
    board.UnmakeMove<S>(move, info);
    if (check)
        std::strcat(buffer, canMove ? "+" : " mate");
    else if (!canMove)
        std::strcat(buffer, " stale");
}

}  // namespace

char PieceRepresentation(PieceCode piece) {
    switch (piece) {
        case Empty: return '.';
        case OffBoard: return '*';
        case WPawn: return 'P';
        case WKnight: return 'N';
        case WBishop: return 'B';
        case WRook: return 'R';
        case WQueen: return 'Q';
        case WKing: return 'K';
        case BPawn: return 'p';
        case BKnight: return 'n';
        case BBishop: return 'b';
        case BRook: return 'r';
        case BQueen: return 'q';
        case BKing: return 'k';
        default: return '?';
    }
}

char PromPieceRepresentation(int kind) {
    switch (kind) {
        case Knight: return 'N';
        case Bishop: return 'B';
        case Rook: return 'R';
        case Queen: return 'Q';
        default: return '?';
    }
}

void FormatChessMove(ChessBoard& board, Move move, char* buffer) {
    const bool white = board.whiteToMove;
    const int source = move.From();
    const int dest = move.dest;
    // Not a move of this board at all (a null move, say): nothing to try.
    if (!IsPlayingSquare(source) || (dest <= LastPlayingSquare && !IsPlayingSquare(dest))) {
        std::strcpy(buffer, "~??");
        return;
    }
    const PieceCode piece = board.board[source];

    char from[4];
    if (piece & (WPawn | BPawn) & 0xFFFF) {
        SquareText(source, from);
    } else {
        from[0] = Uppercase(PieceRepresentation(piece));
        from[1] = '\0';
        if (board.inventory[PieceIndex(piece)] >= 2) SquareText(source, from + 1);
    }

    char to[3];
    const int landing = WithSide(white, [&]<Side S>() { return move.LandingSquare(S); });
    if (landing != 0) SquareText(landing, to);

    switch (dest <= LastPlayingSquare ? 0 : dest & 0xF0) {
        case 0:
            std::sprintf(buffer, "%s%c%s", from, board.board[dest] != Empty ? 'x' : '-', to);
            break;
        case SpecialPromote:
            std::sprintf(buffer, "%s-%s%c", from, to, PromPieceRepresentation(dest & 0x0F));
            break;
        case SpecialPromoteCaptureEast:
        case SpecialPromoteCaptureWest:
            std::sprintf(buffer, "%sx%c%s%c", from, Uppercase(PieceRepresentation(board.board[landing])), to,
                         PromPieceRepresentation(dest & 0x0F));
            break;
        case SpecialCastleKingside: std::strcpy(buffer, "O-O"); break;
        case SpecialCastleQueenside: std::strcpy(buffer, "O-O-O"); break;
        case SpecialEnPassantEast:
        case SpecialEnPassantWest: std::sprintf(buffer, "%sx%s", from, to); break;
        default: std::strcpy(buffer, "~??"); return;
    }

    WithSide(white, [&]<Side S>() { AppendOutcome<S>(board, move, buffer); });
}

void FormatCoordinateMove(Move move, bool whiteToMove, char* buffer) {
    const int source = move.From();
    const int dest = move.dest;
    const int landing = WithSide(whiteToMove, [&]<Side S>() { return move.LandingSquare(S); });
    if (!IsPlayingSquare(source) || !IsPlayingSquare(landing)) {
        std::strcpy(buffer, "0000");
        return;
    }
    SquareText(source, buffer);
    SquareText(landing, buffer + 2);
    if (move.IsPromotion()) {
        const char letter = PromPieceRepresentation(dest & 0x0F);
        buffer[4] = letter == '?' ? '?' : char(letter - 'A' + 'a');
        buffer[5] = '\0';
    }
}

// On success the caller gets the generator's own move, check mark included; otherwise move is left
// untouched.
bool FindCoordinateMove(ChessBoard& board, const char* text, Move& move) {
    MoveList list;
    WithSide(board.whiteToMove, [&]<Side S>() { board.GenMoves<S>(list, nullptr); });
    char candidate[8];
    for (int i = 0; i < list.num; ++i) {
        FormatCoordinateMove(list.m[i], board.whiteToMove, candidate);
        if (std::strcmp(candidate, text) == 0) {
            move = list.m[i];
            return true;
        }
    }
    return false;
}

namespace {

// Each ply keeps its own list and undo record on the stack, so the moves are taken back in reverse
// order as the recursion returns.
template <Side S> void AppendLine(ChessBoard& board, const Move* moves, int count, std::string& text) {
    if (count <= 0) return;
    MoveList legal;
    board.GenMoves<S>(legal, nullptr);
    const Move* found = nullptr;
    for (int i = 0; i < legal.num && !found; ++i)
        if (SameMove(legal.m[i], moves[0])) found = &legal.m[i];
    if (!found) return;
    Move move = *found;  // the legal list's copy carries the right check mark
    char buffer[8];
    FormatCoordinateMove(move, S == Side::White, buffer);
    if (!text.empty()) text += ' ';
    text += buffer;
    UnmoveInfo info;
    board.MakeMove<S>(move, info, true, true);
    AppendLine<Opponent(S)>(board, moves + 1, count - 1, text);
    board.UnmakeMove<S>(move, info);
}

}  // namespace

std::string CoordinateLine(ChessBoard& board, const Move* moves, int count) {
    std::string text;
    WithSide(board.whiteToMove, [&]<Side S>() { AppendLine<S>(board, moves, count, text); });
    return text;
}

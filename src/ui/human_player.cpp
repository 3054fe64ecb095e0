/*
 * Turns two squares from the interface into a move and accepts it only if the move generator lists
 * it. ChooseMove repeats InputMove until that succeeds; MakeMoveFromSquares puts the special codes
 * for castling, en passant and promotion into move.dest, because the generated moves carry them
 * there. DecodeMoveSquares goes the other way and needs the board as it was before the move.
 */
#include "ui/human_player.h"

#include "core/board_traits.h"
#include "search/clock.h"

namespace {

// Row (index / 12) of the squares a side's pawns promote on.
template <Side S>
constexpr int LastRow = 2 + SideTraits<S>::PromotionRank + SideTraits<S>::Forward / BoardWidth;

// The king's two-step from its home square, for either colour whoever is to move.
template <Side K>
void MarkCastling(const ChessBoard& board, int source, int dest, Move& move) {
    using T = SideTraits<K>;
    // A rook or queen making the same two-step from this square keeps its plain destination.
    if (source != T::KingHome || (board.board[source] & T::KingCode & 0xFFFF) == 0) return;
    if (dest == T::KingHome + 2) move.dest = SpecialCastleKingside;
    if (dest == T::KingHome - 2) move.dest = SpecialCastleQueenside;
}

template <Side S>
void MarkPawnMove(const ChessBoard& board, int source, int dest, Move& move, ChessUI& ui) {
    constexpr int Forward = SideTraits<S>::Forward;
    const bool lastRow = dest / BoardWidth == LastRow<S>;
    const int step = dest - source;
    const PieceCode target = board.board[dest];
    // East is one index up for both colours: with 12 squares to a row, +13 for White and -11 for
    // Black.
    if (step == Forward + 1 || step == Forward - 1) {
        const bool east = step == Forward + 1;
        // A diagonal step to an empty square can only be en passant; when none is possible,
        // ChooseMove does not find the code among the legal moves.
        if (target == Empty) {
            move.dest = east ? SpecialEnPassantEast : SpecialEnPassantWest;
        } else if (lastRow) {
            // The interface is asked only when an enemy piece stands there; any other capture is
            // illegal, so a queen fills the code without a question.
            const int kind = (target & SideTraits<S>::EnemyMask) != 0 ? ui.ChoosePromotion(dest, SideTraits<S>::Code)
                                                                      : int(Queen);
            move.dest = std::uint8_t((east ? SpecialPromoteCaptureEast : SpecialPromoteCaptureWest) + kind);
        }
    } else if (lastRow) {
        const int kind = target != Empty ? int(Queen) : ui.ChoosePromotion(dest, SideTraits<S>::Code);
        move.dest = std::uint8_t(SpecialPromote + kind);
    }
}

template <Side S>
void DecodeFor(Move move, int& source, int& dest) {
    source = move.From();
    dest = move.LandingSquare(S);
    if (move.IsSpecial() && dest == 0) source = 0;  // a code that is no move
}

}  // namespace

bool MakeMoveFromSquares(Move& move, ChessBoard& board, int source, int dest, ChessUI& ui) {
    if (source < SqA1 || source > SqH8 || dest < SqA1 || dest > SqH8) return false;
    // The range above still includes border squares, such as those between h1 and a2.
    if (board.GetSquareContents(source) == OffBoard || board.GetSquareContents(dest) == OffBoard)
        return false;
    move = Move{std::uint8_t(source), std::uint8_t(dest), 0};
    MarkCastling<Side::White>(board, source, dest, move);
    MarkCastling<Side::Black>(board, source, dest, move);
    // A pawn of either colour: the legality test sorts out the wrong one.
    if ((board.board[source] & (WPawn | BPawn) & 0xFFFF) != 0) {
        WithSide(board.WhiteToMove(), [&]<Side S>() { MarkPawnMove<S>(board, source, dest, move, ui); });
    }
    return true;
}

int GenLegalMoves(ChessBoard& board, MoveList& list) {
    return WithSide(board.WhiteToMove(), [&]<Side S>() { return board.GenMoves<S>(list, nullptr); });
}

void DecodeMoveSquares(Move move, const ChessBoard& board, int& source, int& dest) {
    WithSide(board.WhiteToMove(), [&]<Side S>() { DecodeFor<S>(move, source, dest); });
}

bool HumanChessPlayer::ChooseMove(ChessBoard& board, Move& move, std::int32_t& timeSpent) {
    // Taken once, so the time spent on refused moves counts too.
    const std::int32_t start = ReadClock();
    for (;;) {
        int source = 0, dest = 0;
        if (!userInterface.InputMove(board, source, dest)) {
            timeSpent = ReadClock() - start;
            return false;
        }
        // A command may have changed the board, so the legal moves are taken afresh.
        MoveList legal;
        GenLegalMoves(board, legal);
        // A 12 x 12 board ends at index 143, so none of these values is a playing square; they
        // reach the caller without a legality test.
        if (dest == 0 || (dest >= 0xF0 && dest <= 0xFF)) {
            move = Move{std::uint8_t(source), std::uint8_t(dest), 0};
            timeSpent = ReadClock() - start;
            return true;
        }
        Move built;
        if (MakeMoveFromSquares(built, board, source, dest, userInterface) &&
            MoveListContains(legal, built)) {
            move = built;
            timeSpent = ReadClock() - start;
            return true;
        }
        userInterface.IllegalMoveNotice();
    }
}

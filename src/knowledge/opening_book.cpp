#include "knowledge/opening_book.h"

#include "core/board_traits.h"
#include "core/random.h"
#include "knowledge/book_builder.h"
#include "knowledge/book_lines.h"

constinit const std::array<std::uint32_t, BookWordCount> OpeningBook::bookData =
    book_builder::BuildBook<BookWordCount>(BookLines);

// The builder sets this bit and the lookups here test it, so the two values must agree.
static_assert(OpeningBook::AvoidMark == book_builder::AvoidMark);

namespace {

// The board the book replays games on, kept for the program's life.
ChessBoard& ScratchBoard() {
    static ChessBoard scratch;
    return scratch;
}

// A pawn's move to the last rank is a queen promotion; a diagonal step to an
// empty square is en passant.
template <Side S>
void DecodePawnMove(int source, int destSquare, const ChessBoard& position, Move& move) {
    using T = SideTraits<S>;
    const int step = destSquare - source;
    if (RankOf(destSquare) == T::PromotionRank + T::Forward / BoardWidth) {
        if (step == T::Forward) move.dest = SpecialPromote + int(Queen);
        else if (step == T::CaptureEast) move.dest = SpecialPromoteCaptureEast + int(Queen);
        else if (step == T::CaptureWest) move.dest = SpecialPromoteCaptureWest + int(Queen);
    } else if (step != T::Forward && step != 2 * T::Forward &&
               position.GetSquareContents(destSquare) == Empty) {
        // Only the diagonal onto an empty square gets here; an ordinary capture keeps its plain
        // destination.
        move.dest = step == T::CaptureEast ? SpecialEnPassantEast : SpecialEnPassantWest;
    }
}

}  // namespace

Move OpeningBook::DecodeBookMove(std::uint32_t code, const ChessBoard& position) {
    // For example, 0x10C1C gives source 12, destination 28 and, with bit 16 set, score -100.
    const int source = int((code >> 8) & 0x7F);
    const int destSquare = int(code & 0x7F);
    Move move;
    move.source = std::uint8_t(source);
    move.dest = std::uint8_t(destSquare);
    const PieceCode piece = position.GetSquareContents(source);
    if (piece == WKing || piece == BKing) {
        if (destSquare - source == 2) move.dest = SpecialCastleKingside;
        else if (destSquare - source == -2) move.dest = SpecialCastleQueenside;
    } else if (piece == WPawn) {
        DecodePawnMove<Side::White>(source, destSquare, position, move);
    } else if (piece == BPawn) {
        DecodePawnMove<Side::Black>(source, destSquare, position, move);
    }
    move.score = (code & AvoidMark) != 0 ? -100 : 0;
    return move;
}

bool OpeningBook::FollowBookMove(Move played, int& node, const ChessBoard& position) {
    const int count = int(bookData[node]);
    int entry = node + 1;
    for (int i = 0; i < count; ++i) {
        if (SameMove(DecodeBookMove(bookData[entry + 1], position), played)) {
            // The child starts right after the code: an entry at 1 has its code at 2 and its child
            // node at 3.
            node = entry + 2;
            return true;
        }
        entry += int(bookData[entry]);
    }
    return false;
}

bool OpeningBook::FindBookNode(const ChessBoard& game, int& node) {
    ChessBoard& scratch = ScratchBoard();
    scratch.Init();
    node = 0;
    for (int i = 0; i < game.GetCurrentPlyNumber(); ++i) {
        Move move = game.GetPastMove(i);
        if (!FollowBookMove(move, node, scratch)) return false;
        UnmoveInfo info;
        WithSide(scratch.WhiteToMove(), [&]<Side S>() { scratch.MakeMove<S>(move, info, true, true); });
    }
    return true;
}

bool OpeningBook::PickBookMove(int node, Move& out, const ChessBoard& position, ChessRandom& random) {
    MoveList offered;
    const int count = int(bookData[node]);
    int entry = node + 1;
    for (int i = 0; i < count; ++i) {
        if ((bookData[entry + 1] & AvoidMark) == 0)
            offered.Add(DecodeBookMove(bookData[entry + 1], position));
        entry += int(bookData[entry]);
    }
    if (offered.num == 0) return false;
    out = offered.m[random.Draw(offered.num)];
    return true;
}

/*
 * Compares the texts written for moves and pieces with fixed strings. FormatChessMove needs the
 * board before the move is made, since captures, check, mate and stalemate show in its text, and
 * it must leave that board as it was. FormatCoordinateMove gets no board, just the move and the
 * mover's colour. Both write into a buffer owned by the caller.
 */
#include <gtest/gtest.h>

#include "board_test_support.h"

namespace {

using namespace board_test;

struct TextCase {
    const char* fen;
    const char* before;  // moves played first
    const char* move;    // coordinate form
    const char* text;
};

TEST(Notation, MoveTexts) {
    // Queens and kings are written without their start square, knights, rooks and pawns with it. A
    // captured rook is named, as in e7xRd8Q+, but a captured pawn is not. In the castling row that
    // ends in a plus, the rook arriving on f1 gives the check to f8.
    const TextCase cases[] = {
        {InitialFen, "", "g1f3", "Ng1-f3"},
        {InitialFen, "", "e2e4", "e2-e4"},
        {InitialFen, "f2f3 e7e5 g2g4", "d8h4", "Q-h4 mate"},
        {"4k3/8/8/7p/8/8/8/3QK3 w - - 0 1", "", "d1h5", "Qxh5+"},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "", "d1h5", "Q-h5+"},
        {"4k3/8/8/8/8/8/5p2/4K3 w - - 0 1", "", "e1f2", "Kxf2"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "", "e1f1", "K-f1"},
        {"4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", "e5d6", "e5xd6"},
        {"3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1", "", "e7e8q", "e7-e8Q+"},
        {"3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1", "", "e7e8r", "e7-e8R+"},
        {"3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1", "", "e7e8b", "e7-e8B"},
        {"3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1", "", "e7e8n", "e7-e8N"},
        {"3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1", "", "e7d8q", "e7xRd8Q+"},
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "", "e1g1", "O-O+"},
        {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "", "e8c8", "O-O-O"},
        {"k7/8/8/1Q6/8/8/8/4K3 w - - 0 1", "", "b5b6", "Q-b6 stale"},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "", "a1a7", "Ra1-a7"},
    };
    for (const TextCase& c : cases) {
        ChessBoard board;
        LoadFen(board, c.fen);
        PlayMoves(board, c.before);
        Move move;
        ASSERT_TRUE(FindCoordinateMove(board, c.move, move)) << c.fen << " " << c.move;
        // Taken after the lookup, so a difference found below can only come from the formatting.
        const BoardSnapshot before(board);
        char text[24];
        FormatChessMove(board, move, text);
        EXPECT_STREQ(text, c.text) << c.fen << " " << c.move;
        EXPECT_EQ(before.Difference(board), nullptr) << "the trial move was not taken back";
    }
}

// Both a null move and a destination code that stands for no move must give the placeholder text
// instead of a made-up square.
TEST(Notation, NoMove) {
    ChessBoard board;
    char text[24];
    FormatChessMove(board, NullMove, text);
    EXPECT_STREQ(text, "~??");
    Move strange{SqE1, 0xF5, 0};
    FormatChessMove(board, strange, text);
    EXPECT_STREQ(text, "~??");
    FormatCoordinateMove(NullMove, true, text);
    EXPECT_STREQ(text, "0000");
}

// Special codes hold no target square, so it is worked out from the start square and the colour:
// the same West en-passant code from d4 means c3 for Black, but would mean c5 for White. Promotion
// codes are a base plus the piece kind.
TEST(Notation, CoordinateTexts) {
    char text[8];
    FormatCoordinateMove(Move{SqE1, SpecialCastleKingside, 0}, true, text);
    EXPECT_STREQ(text, "e1g1");
    FormatCoordinateMove(Move{SqE8, SpecialCastleQueenside, 0}, false, text);
    EXPECT_STREQ(text, "e8c8");
    FormatCoordinateMove(Move{std::uint8_t(MakeSquare(4, 6)), std::uint8_t(int(SpecialPromote) + Queen), 0}, true, text);
    EXPECT_STREQ(text, "e7e8q");
    FormatCoordinateMove(Move{std::uint8_t(MakeSquare(1, 1)), std::uint8_t(int(SpecialPromoteCaptureEast) + Knight), 0}, false, text);
    EXPECT_STREQ(text, "b2c1n");
    // The check mark shares the source byte with the square and has to be masked off, or d4 would
    // be misread.
    FormatCoordinateMove(Move{std::uint8_t(MakeSquare(3, 3) | GivesCheckFlag), SpecialEnPassantWest, 0}, false, text);
    EXPECT_STREQ(text, "d4c3");
}

// Codes that match no piece give a question mark, and so do kinds a pawn cannot promote to.
TEST(Notation, PieceLetters) {
    const std::pair<PieceCode, char> letters[] = {
        {Empty, '.'},  {OffBoard, '*'}, {WPawn, 'P'}, {WKnight, 'N'}, {WBishop, 'B'}, {WRook, 'R'},
        {WQueen, 'Q'}, {WKing, 'K'},    {BPawn, 'p'}, {BKnight, 'n'}, {BBishop, 'b'}, {BRook, 'r'},
        {BQueen, 'q'}, {BKing, 'k'},    {0x0001, '?'}, {0x12345, '?'}};
    for (const auto& [piece, letter] : letters) EXPECT_EQ(PieceRepresentation(piece), letter) << piece;
    const char prom[] = {'?', 'N', 'B', 'R', 'Q', '?', '?'};
    for (int kind = 0; kind < 7; ++kind) EXPECT_EQ(PromPieceRepresentation(kind), prom[kind]) << kind;
}

}  // namespace

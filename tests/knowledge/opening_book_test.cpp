#include "knowledge/opening_book.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/notation.h"
#include "core/random.h"
#include "knowledge/book_lines.h"
#include "test_games.h"

namespace {

using knowledge_test::Play;

// A node is a count word followed by that many entries. An entry is its own size in words, a move
// code, and then the child node in place, so an index into this array identifies a node.
const auto& Words = OpeningBook::bookData;

std::string SquareText(int square) {
    return {char('a' + FileOf(square)), char('1' + RankOf(square))};
}

// The source square sits in bits 8 to 14 and the destination in bits 0 to 6; a code with the avoid
// mark gets a trailing exclamation mark, as in b1-a3!.
std::string CodeText(std::uint32_t code) {
    std::string text = SquareText(int((code >> 8) & 0x7F)) + "-" + SquareText(int(code & 0x7F));
    return (code & OpeningBook::AvoidMark) != 0 ? text + "!" : text;
}

// Walks the words as a tree, independently of how they were made: counts the
// tree's shape and writes its lines back in the form they are kept in.
struct BookWalk {
    int moves = 0, nodes = 0, lines = 0, longest = 0, avoided = 0;
    bool sizesAgree = true;
    std::vector<std::uint32_t> path, previousLine;
    std::string text;

    // Returns the number of words of the node at `at`.
    int Node(int at) {
        ++nodes;
        const int count = int(Words[at]);
        // A node without entries ends a line, and path then holds that line from the first move
        // on.
        if (count == 0) EmitLine();
        int entry = at + 1;
        for (int i = 0; i < count; ++i) {
            ++moves;
            if ((Words[entry + 1] & OpeningBook::AvoidMark) != 0) ++avoided;
            path.push_back(Words[entry + 1]);
            // The stored size covers the size word, the code and the child, so an entry with a
            // leaf child is 3 words long. The operator &= evaluates its right side even after a
            // mismatch; a short-circuiting && would stop the recursion and spoil the counts.
            sizesAgree &= int(Words[entry]) == 2 + Node(entry + 2);
            path.pop_back();
            entry += int(Words[entry]);
        }
        return entry - at;
    }

    void EmitLine() {
        ++lines;
        longest = std::max(longest, int(path.size()));
        // Only the part after the prefix shared with the previous line is written. After e2-e4
        // e7-e5, the line e2-e4 d7-d5 has from = 1 and comes out as (from ply 1) 1... d7-d5.
        std::size_t from = 0;
        while (from < previousLine.size() && from < path.size() && previousLine[from] == path[from]) ++from;
        std::string line;
        if (from > 0) line.append("(from ply ").append(std::to_string(from)).append(") ");
        for (std::size_t ply = from; ply < path.size(); ++ply) {
            const std::string number = std::to_string(ply / 2 + 1);
            if (ply % 2 == 0) line.append(number).append(". ");
            else if (ply == from) line.append(number).append("... ");
            line.append(CodeText(path[ply])).push_back(' ');
        }
        if (!line.empty()) line.back() = '\n';
        text.append(line);
        previousLine = path;
    }
};

// The root's entries as (code text, the texts of its replies).
std::vector<std::pair<std::string, std::vector<std::string>>> RootEntries() {
    std::vector<std::pair<std::string, std::vector<std::string>>> entries;
    int entry = 1;
    for (std::uint32_t i = 0; i < Words[0]; ++i) {
        std::vector<std::string> replies;
        // The child node starts after the size and code words; the replies' own subtrees are
        // skipped by their sizes.
        const int child = entry + 2;
        int reply = child + 1;
        for (std::uint32_t j = 0; j < Words[child]; ++j) {
            replies.push_back(CodeText(Words[reply + 1]));
            reply += int(Words[reply]);
        }
        entries.emplace_back(CodeText(Words[entry + 1]), replies);
        entry += int(Words[entry]);
    }
    return entries;
}

std::string Coordinates(const ChessBoard& board, Move move) {
    char text[8];
    FormatCoordinateMove(move, board.WhiteToMove(), text);
    return text;
}

// How often each move is picked at the node the game reached.
std::map<std::string, int> PickCounts(const ChessBoard& game, int draws, ChessRandom random) {
    int node = -1;
    EXPECT_TRUE(OpeningBook::FindBookNode(game, node));
    std::map<std::string, int> counts;
    for (int i = 0; i < draws; ++i) {
        Move move;
        if (!OpeningBook::PickBookMove(node, move, game, random)) return counts;
        ++counts[Coordinates(game, move)];
    }
    return counts;
}

TEST(OpeningBookTest, WordsHoldExactlyTheKeptLines) {
    BookWalk walk;
    EXPECT_EQ(walk.Node(0), BookWordCount);  // the root's entries end at the last word
    EXPECT_TRUE(walk.sizesAgree);
    EXPECT_EQ(walk.moves, 657);
    // Each move leads to exactly one node and the root has no move, hence 657 + 1.
    EXPECT_EQ(walk.nodes, 658);
    EXPECT_EQ(walk.lines, 71);
    EXPECT_EQ(walk.longest, 41);
    EXPECT_EQ(walk.avoided, 27);
    // Every code uses only the square bits and the avoid mark.
    for (int i = 0; i < BookWordCount; ++i) EXPECT_LT(Words[i], 1u << 17) << i;
    EXPECT_EQ(walk.text, std::string(BookLines + 1));
}

TEST(OpeningBookTest, RootOffersThreeMovesAndAnswersEightAvoidedOnes) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"e2-e4", {"e7-e5", "d7-d5", "g8-f6", "e7-e6", "c7-c6", "c7-c5", "d7-d6"}},
        {"d2-d4", {"d7-d5", "f7-f5", "g8-f6"}},
        {"c2-c4", {"e7-e5"}},
        {"b1-a3!", {"d7-d5"}}, {"g1-h3!", {"e7-e5"}}, {"a2-a4!", {"e7-e5"}}, {"h2-h4!", {"e7-e5"}},
        {"b2-b4!", {"e7-e5"}}, {"g2-g4!", {"d7-d5"}}, {"a2-a3!", {"e7-e5"}}, {"h2-h3!", {"e7-e5"}},
    };
    EXPECT_EQ(RootEntries(), expected);
}

TEST(OpeningBookTest, InitialPositionOffersEachMainFirstMoveAThirdOfTheTime) {
    ChessBoard game;
    int node = -1;
    ASSERT_TRUE(OpeningBook::FindBookNode(game, node));
    EXPECT_EQ(node, 0);
    const auto counts = PickCounts(game, 3000, ChessRandom(20240601));
    ASSERT_EQ(counts.size(), 3u);  // no avoided first move is ever offered
    for (const char* move : {"e2e4", "d2d4", "c2c4"}) {
        ASSERT_TRUE(counts.count(move)) << move;
        EXPECT_GT(counts.at(move), 850) << move;
        EXPECT_LT(counts.at(move), 1150) << move;
    }
}

TEST(OpeningBookTest, FollowsGamesThroughTheTree) {
    struct Case {
        const char* game;
        std::map<std::string, int> picks;  // keys only: the moves offered
    };
    const Case cases[] = {
        {"a2a3", {{"e7e5", 0}}},                     // avoided by the book, answered all the same
        {"e2e4 e7e5 g1f3 f7f6", {{"f3e5", 0}}},      // an avoided reply, refuted
        {"e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1", {{"f8e7", 0}}},  // castling matched
        {"e2e4 e7e5 g1f3 b8c6", {{"f1b5", 0}, {"d2d4", 0}}},
    };
    for (const Case& c : cases) {
        ChessBoard game;
        Play(game, c.game);
        auto counts = PickCounts(game, 200, ChessRandom(7));
        for (auto& [move, count] : counts) count = 0;
        EXPECT_EQ(counts, c.picks) << c.game;
    }
}

TEST(OpeningBookTest, EndOfLineIsInTheBookButOffersNothing) {
    ChessBoard game;
    Play(game, "b1a3 d7d5");
    int node = -1;
    ASSERT_TRUE(OpeningBook::FindBookNode(game, node));
    EXPECT_EQ(Words[node], 0u);
    Move move;
    ChessRandom random(1);
    EXPECT_FALSE(OpeningBook::PickBookMove(node, move, game, random));
}

TEST(OpeningBookTest, GameThatLeavesTheBookStaysOutOfIt) {
    ChessBoard game;
    Play(game, "e2e4");
    int node = -1;
    // The position after e2-e4 is found, so the failures below come from a7-a6, which stays in the
    // game's history as the loop plays on.
    EXPECT_TRUE(OpeningBook::FindBookNode(game, node));
    // a7-a6 is no book reply; neither this position nor any later one is found,
    // even when the game comes back to moves the book knows.
    for (const char* move : {"a7a6", "d2d4", "d7d5", "e4d5"}) {
        Play(game, move);
        EXPECT_FALSE(OpeningBook::FindBookNode(game, node)) << move;
    }
}

TEST(OpeningBookTest, DecodesCodesOnThePositionBeforeTheMove) {
    auto code = [](const char* from, const char* to, bool avoid = false) {
        const std::uint32_t c = std::uint32_t(MakeSquare(to[0] - 'a', to[1] - '1')) |
                                std::uint32_t(MakeSquare(from[0] - 'a', from[1] - '1')) << 8;
        return avoid ? c | OpeningBook::AvoidMark : c;
    };
    ChessBoard initial;
    ChessBoard pawns;  // promotions on e8 and d1, en passant squares beside e5 and d4
    std::string error;
    // White is to move here, yet Black's pawn codes from d2 and d4 are decoded on the same board,
    // so the expected results do not depend on whose turn it is. Nor do they depend on legality:
    // e7-f8 is expected as a promotion with capture though f8 is empty.
    ASSERT_TRUE(SetBoardFromFen(pawns, "3r4/4P3/3n4/4P3/3p4/8/3p4/K6k w - - 0 1", error)) << error;
    struct Case {
        const ChessBoard& board;
        std::uint32_t code;
        int dest;
        Score score;
    };
    const Case cases[] = {
        {initial, code("e1", "g1"), SpecialCastleKingside, 0},
        {initial, code("e8", "c8"), SpecialCastleQueenside, 0},
        {initial, code("e2", "e4", true), MakeSquare(4, 3), -100},
        {initial, code("g1", "f3"), MakeSquare(5, 2), 0},
        {pawns, code("e7", "e8"), SpecialPromote + 4, 0},
        {pawns, code("e7", "f8"), SpecialPromoteCaptureEast + 4, 0},
        {pawns, code("e7", "d8"), SpecialPromoteCaptureWest + 4, 0},
        {pawns, code("d2", "d1"), SpecialPromote + 4, 0},
        {pawns, code("d2", "e1"), SpecialPromoteCaptureEast + 4, 0},
        {pawns, code("d2", "c1"), SpecialPromoteCaptureWest + 4, 0},
        {pawns, code("e5", "f6"), SpecialEnPassantEast, 0},
        {pawns, code("e5", "d6"), MakeSquare(3, 5), 0},  // a capture of the knight
        {pawns, code("d4", "e3"), SpecialEnPassantEast, 0},
        {pawns, code("d4", "c3"), SpecialEnPassantWest, 0},
    };
    for (const Case& c : cases) {
        const Move move = OpeningBook::DecodeBookMove(c.code, c.board);
        // The source is the plain square from the code, while dest can be a special value that
        // replaces the square, as for castling.
        EXPECT_EQ(move.source, (c.code >> 8) & 0x7F) << CodeText(c.code);
        EXPECT_EQ(move.dest, c.dest) << CodeText(c.code);
        EXPECT_EQ(move.score, c.score) << CodeText(c.code);
    }
    // The book knows queen promotions only: a rook promotion matches nothing.
    Move rook;
    ASSERT_TRUE(FindCoordinateMove(pawns, "e7e8r", rook));
    EXPECT_FALSE(SameMove(rook, OpeningBook::DecodeBookMove(code("e7", "e8"), pawns)));
    Move queen;
    ASSERT_TRUE(FindCoordinateMove(pawns, "e7e8q", queen));
    EXPECT_TRUE(SameMove(queen, OpeningBook::DecodeBookMove(code("e7", "e8"), pawns)));
}

}  // namespace

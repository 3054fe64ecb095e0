#include "knowledge/learning_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/random.h"
#include "test_games.h"

namespace {

using namespace knowledge_test;
using enum SearchedMoveOutcome;

constexpr int Rec = 36;

using LearnTreeTest = LearnTreeFixture;

TEST_F(LearnTreeTest, FirstSearchedMoveCreatesThePathAndTheExactRecord) {
    EXPECT_EQ(Store("e2e4", "e7e5", 500, 123456, -15), StoredAnew);
    const Bytes bytes = ReadFile(file);
    ASSERT_EQ(bytes.size(), 2u * Rec);
    // Record 0: the path record for e2-e4, holding the stored reply.
    ChessBoard initial;
    EXPECT_TRUE(SameMove(ReadMove(bytes, 0), Legal(initial, "e2e4")));
    for (Field f : {ThinkTime, NetResult, EvalCount, UseCount, Spare0, Spare1}) EXPECT_EQ(Read32(bytes, 0, f), 0) << f;
    EXPECT_EQ(Read32(bytes, 0, FirstReply), 1);
    EXPECT_EQ(Read32(bytes, 0, NextAlternative), -1);
    // Record 1, byte for byte: e7 (102) to e5 (78), score -15, think time 500,
    // no result, no links, 123456 evaluations, used once.
    const Bytes expected = {102, 78, 0xF1, 0xFF, 0xF4, 0x01, 0, 0, 0, 0, 0, 0,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x40, 0xE2, 0x01, 0,
                            1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(bytes.begin() + Rec, bytes.end()), expected);
}

TEST_F(LearnTreeTest, InitialPositionWithNoFileCreatesItEmptyAndStoresNothing) {
    EXPECT_EQ(Store("", "e2e4", 500, 100), NotStored);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST_F(LearnTreeTest, LaterSearchesUpdateOnlyWithMoreEffort) {
    ASSERT_EQ(Store("e2e4", "e7e5", 500, 1000), StoredAnew);
    struct Step {
        std::int32_t think, evals;
        std::int32_t storedThink, storedEvals, uses;
    };
    const Step steps[] = {
        {500, 2000, 500, 2000, 2},   // more evaluations: updated
        {500, 1500, 500, 2000, 2},   // fewer: unchanged, still "already stored"
        {900, 2000, 500, 2000, 2},   // more time alone does not count once evaluations are known
        {300, 2001, 300, 2001, 3},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(Store("e2e4", "e7e5", s.think, s.evals, 7), AlreadyStored);
        const Bytes bytes = ReadFile(file);
        ASSERT_EQ(bytes.size(), 2u * Rec);
        EXPECT_EQ(Read32(bytes, 1, ThinkTime), s.storedThink);
        EXPECT_EQ(Read32(bytes, 1, EvalCount), s.storedEvals);
        EXPECT_EQ(Read32(bytes, 1, UseCount), s.uses);
    }
    // A path record (no evaluations) becomes a stored move once a search with
    // more think time files the same move.
    EXPECT_EQ(Store("", "e2e4", 0, 50), AlreadyStored);
    EXPECT_EQ(Read32(ReadFile(file), 0, UseCount), 0);
    EXPECT_EQ(Store("", "e2e4", 400, 50, 12), AlreadyStored);
    const Bytes bytes = ReadFile(file);
    EXPECT_EQ(Read32(bytes, 0, ThinkTime), 400);
    EXPECT_EQ(Read32(bytes, 0, UseCount), 1);
    EXPECT_EQ(ReadMove(bytes, 0).score, 12);
}

TEST_F(LearnTreeTest, NewMovesAreLinkedAfterRecordZeroOrAtTheHeadOfTheirList) {
    ASSERT_EQ(Store("e2e4", "e7e5", 500, 10), StoredAnew);   // 0 e2e4, 1 e7e5
    ASSERT_EQ(Store("e2e4", "c7c5", 500, 10), StoredAnew);   // 2 c7c5 heads e2e4's list
    ASSERT_EQ(Store("d2d4", "d7d5", 500, 10), StoredAnew);   // 3 d2d4 after record 0, 4 d7d5
    ASSERT_EQ(Store("c2c4", "e7e5", 500, 10), StoredAnew);   // 5 c2c4 after record 0, 6 e7e5
    ASSERT_EQ(Store("e2e4 c7c5", "g1f3", 500, 10), StoredAnew);  // 7 under record 2
    const Bytes b = ReadFile(file);
    ASSERT_EQ(b.size(), 8u * Rec);
    const std::int32_t links[8][2] = {{2, 5}, {-1, -1}, {7, 1}, {4, -1}, {-1, -1}, {6, 3}, {-1, -1}, {-1, -1}};
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(Read32(b, r, FirstReply), links[r][0]) << r;
        EXPECT_EQ(Read32(b, r, NextAlternative), links[r][1]) << r;
    }
    // Record 0 heads the initial position's list, and the walks find every move.
    Move picked;
    EXPECT_TRUE(Pick("c2c4", 500, picked));
    EXPECT_TRUE(Pick("e2e4 c7c5", 500, picked));
}

TEST_F(LearnTreeTest, StoresMovesOnlyForPositionsUpToThirtyPlies) {
    std::string game;
    for (int i = 0; i < 8; ++i) game += i == 0 ? "g1f3 g8f6 f3g1 f6g8" : " g1f3 g8f6 f3g1 f6g8";
    // 32 plies played; the positions after 31 and 30 of them.
    const std::string thirtyOne = game.substr(0, game.size() - 5);
    const std::string thirty = thirtyOne.substr(0, thirtyOne.size() - 5);
    EXPECT_EQ(Store(thirtyOne, "f6g8", 500, 10), NotStored);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(Store(thirty, "f3g1", 500, 10), StoredAnew);
    EXPECT_EQ(std::filesystem::file_size(file), 31u * Rec);  // 30 path records and the move
}

TEST(LearnTreeWeightTest, WeightsCountWholeSecondsAndResultsForTheMover) {
    struct Case {
        std::int32_t think, net;
        bool white;
        int weight;
    };
    const Case cases[] = {
        {500, 2, true, 15}, {500, 2, false, 0}, {250, -1, false, 7}, {199, 0, true, 1},
        {99, 0, true, 0},   {-500, 3, true, 10}, {0, -1, true, 0},
        {INT32_MAX, INT32_MAX, true, INT32_MAX / 128},  // a full list of them stays within one draw
        {INT32_MIN, INT32_MAX, false, 0},
    };
    for (const Case& c : cases) {
        LearnBranch branch;
        branch.thinkTime = c.think;
        branch.netResult = c.net;
        EXPECT_EQ(LearnTree::BranchWeight(branch, c.white), c.weight) << c.think << " " << c.net;
    }
}

TEST_F(LearnTreeTest, PicksByWeightAndCountsTheUse) {
    ASSERT_EQ(Store("e2e4", "e7e5", 300, 10, -15), StoredAnew);  // weight 3
    ASSERT_EQ(Store("e2e4", "c7c5", 100, 10, 20), StoredAnew);   // weight 1
    ASSERT_EQ(Store("e2e4", "a7a6", 50, 10), StoredAnew);        // weight 0: never chosen
    random = ChessRandom(99);
    std::map<std::string, int> counts;
    Move picked;
    for (int i = 0; i < 4000; ++i) {
        ASSERT_TRUE(Pick("e2e4", 300, picked));
        counts[picked.dest == 78 ? "e7e5" : picked.dest == 76 ? "c7c5" : "other"]++;
        EXPECT_EQ(picked.score, picked.dest == 78 ? -15 : 20);
    }
    EXPECT_EQ(counts.count("other"), 0u);
    EXPECT_NEAR(counts["e7e5"], 3000, 150);
    const Bytes b = ReadFile(file);
    EXPECT_EQ(Read32(b, 1, UseCount) + Read32(b, 2, UseCount), 2 + 4000);
    EXPECT_EQ(Read32(b, 3, UseCount), 1);
}

TEST_F(LearnTreeTest, RefusesWeakOrUnknownPositionsAndIllegalMoves) {
    Move picked;
    EXPECT_FALSE(Pick("e2e4", 0, picked));  // no file
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(Store("e2e4", "e7e5", 300, 10), StoredAnew);
    EXPECT_FALSE(Pick("e2e4", 301, picked));  // searched with a shorter limit
    EXPECT_FALSE(Pick("e2e4 e7e5", 0, picked));  // nothing stored after e7-e5
    EXPECT_FALSE(Pick("c2c4", 0, picked));  // not in the tree
    // All weights 0 although the think time is long enough.
    ASSERT_EQ(Store("e2e4 e7e5", "g1f3", 500, 10), StoredAnew);
    Result("e2e4 e7e5 g1f3", BlackWins);  // 5 - 5 = 0 for White
    EXPECT_FALSE(Pick("e2e4 e7e5", 500, picked));
    // A stored move that is not legal (only a damaged file has one) is refused
    // without counting a use.
    Bytes b = ReadFile(file);
    b[Rec * 1 + 1] = 66;  // e7-e5 becomes e7-e4, which no pawn can play
    WriteFile(file, b);
    EXPECT_FALSE(Pick("e2e4", 300, picked));
    EXPECT_EQ(ReadFile(file), b);
}

TEST_F(LearnTreeTest, ConsidersOnlyTheFirst128Alternatives) {
    ASSERT_EQ(Store("e2e4", "e7e5", 500, 10), StoredAnew);  // the only weighted move, stored first
    // 127 more replies, each new one at the head of the list: e7-e5 is the 128th.
    ChessBoard board;
    Play(board, "e2e4");
    {
        LearnTree tree(file);
        for (int i = 0; i < 127; ++i) {
            Move fake;
            fake.source = std::uint8_t(26 + i % 64);
            fake.dest = std::uint8_t(26 + i / 64);
            ASSERT_EQ(tree.RecordSearchedMove(board, fake, 0, 1), StoredAnew);
        }
    }
    Move picked;
    EXPECT_TRUE(Pick("e2e4", 0, picked));
    {
        LearnTree tree(file);
        Move fake;
        fake.source = 100;
        fake.dest = 100;
        ASSERT_EQ(tree.RecordSearchedMove(board, fake, 0, 1), StoredAnew);  // now e7-e5 is the 129th
    }
    EXPECT_FALSE(Pick("e2e4", 0, picked));
}

TEST_F(LearnTreeTest, FullListOfHeaviestMovesIsDrawnFromSilently) {
    // e2-e4, then 128 replies of the largest weight a file can give: e7-e5
    // first, the others moves of no position.
    ChessBoard initial;
    ChessBoard afterE4;
    Play(afterE4, "e2e4");
    Bytes bytes;
    Append(bytes, {Legal(initial, "e2e4"), 0, 0, 1, -1});
    for (int i = 1; i <= 128; ++i) {
        const Move move = i == 1 ? Legal(afterE4, "e7e5") : Move{std::uint8_t(i), std::uint8_t(i), 0};
        Append(bytes, {move, INT32_MAX, 0, -1, i < 128 ? i + 1 : -1});
    }
    WriteFile(file, bytes);
    ::testing::internal::CaptureStdout();
    Move picked;
    EXPECT_TRUE(Pick("e2e4", 500, picked));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(LearnTreeTest, GameResultsChangeNetResultAlongThePathOnly) {
    ASSERT_EQ(Store("e2e4", "e7e5", 500, 10), StoredAnew);       // 0 e2e4, 1 e7e5
    ASSERT_EQ(Store("e2e4 e7e5", "g1f3", 500, 10), StoredAnew);  // 2 g1f3
    ASSERT_EQ(Store("d2d4", "d7d5", 500, 10), StoredAnew);       // 3 d2d4, 4 d7d5
    const Bytes before = ReadFile(file);
    Result("e2e4 e7e5 g1f3 b8c6", Draw);
    EXPECT_EQ(ReadFile(file), before);
    // g1-f3 is followed by b8-c6, which the tree lacks; the walk stops there.
    Result("e2e4 e7e5 g1f3 b8c6 f1c4", WhiteWins);
    Result("e2e4 e7e5 b1c3", BlackWins);
    Result("e2e4 e7e5 b1c3", BlackWins);
    const Bytes b = ReadFile(file);
    const std::int32_t net[5] = {-1, -1, 1, 0, 0};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(Read32(b, r, NetResult), net[r]) << r;
    for (int i = 0; i < int(b.size()); ++i) {
        const bool netResultByte = i % Rec >= NetResult && i % Rec < NetResult + 4;
        if (!netResultByte) {
            EXPECT_EQ(b[i], before[i]) << i;
        }
    }
    // A missing file is not created.
    std::filesystem::remove(file);
    Result("e2e4", WhiteWins);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(LearnTreeTest, ReadsAndWritesStayInsideTheFile) {
    ASSERT_EQ(Store("e2e4", "e7e5", 500, 10), StoredAnew);
    const Bytes before = ReadFile(file);
    LearnTree tree(file);
    ASSERT_TRUE(tree.OpenForUpdate());
    LearnBranch branch;
    EXPECT_TRUE(tree.ReadBranch(1, branch));
    for (std::int32_t index : {-1, 2, INT32_MAX, INT32_MIN}) {
        EXPECT_FALSE(tree.ReadBranch(index, branch)) << index;
        EXPECT_FALSE(tree.WriteBranch(index, branch)) << index;
    }
    std::int32_t appended = 0;
    EXPECT_FALSE(tree.LinkNewBranch(branch, 7, appended));  // no such parent: nothing appended
    // A line or a set of results longer than a path, or results for a record
    // outside the file, are refused before anything is written.
    LearnBranch line[LearnMaxPlies + 2];
    for (int count : {0, LearnMaxPlies + 2}) EXPECT_FALSE(tree.LinkNewLine(line, count, 0, appended)) << count;
    std::int32_t records[LearnMaxPlies + 2] = {};
    const std::int32_t netResults[LearnMaxPlies + 2] = {};
    for (int count : {0, LearnMaxPlies + 2}) EXPECT_FALSE(tree.WriteNetResults(records, netResults, count)) << count;
    for (std::int32_t outside : {-1, 2, INT32_MAX}) {
        records[1] = outside;
        EXPECT_FALSE(tree.WriteNetResults(records, netResults, 2)) << outside;
    }
    tree.Close();
    EXPECT_EQ(std::filesystem::file_size(file), 2u * Rec);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_FALSE(tree.Flush());
}

// Each kind of damage: every operation stops without changing a byte.
TEST_F(LearnTreeTest, DamagedFilesAreLeftAsTheyAre) {
    ChessBoard initial;
    const Move e4 = Legal(initial, "e2e4");
    ChessBoard afterE4;
    Play(afterE4, "e2e4");
    const Move e5 = Legal(afterE4, "e7e5");
    ChessBoard knights;
    const Move nf3 = Legal(knights, "g1f3");
    Play(knights, "g1f3");
    const Move nf6 = Legal(knights, "g8f6");
    Play(knights, "g8f6");
    const Move ng1 = Legal(knights, "f3g1");
    Play(knights, "f3g1");
    const Move ng8 = Legal(knights, "f6g8");

    auto tree = [](std::initializer_list<RecordFields> records) {
        Bytes bytes;
        for (const RecordFields& r : records) Append(bytes, r);
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        const char* game;  // the game the three operations are asked about
        LearnDamage damage;
    };
    std::vector<Case> cases = {
        {"alternative past the end", tree({{e4, 0, 0, 1, -1}, {e5, 500, 0, -1, 2}}), "e2e4 d7d5", LearnDamage::BadLink},
        {"reply past the end", tree({{e4, 0, 0, 9, -1}}), "e2e4 e7e5", LearnDamage::BadLink},
        {"negative link", tree({{e4, 0, 0, 1, -1}, {e5, 500, 0, -7, -1}}), "e2e4 e7e5 g1f3", LearnDamage::BadLink},
        {"alternatives in a cycle", tree({{e4, 0, 0, 1, -1}, {e5, 500, 0, -1, 2}, {e5, 500, 0, -1, 1}}),
         "e2e4 d7d5", LearnDamage::Cycle},
        {"path in a cycle",
         tree({{nf3, 0, 0, 1, -1}, {nf6, 0, 0, 2, -1}, {ng1, 0, 0, 3, -1}, {ng8, 500, 0, 0, -1, 10, 1}}),
         "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6", LearnDamage::Cycle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChessBoard board;
        Play(board, c.game);
        const MoveList legal = LegalMoves(board);
        WriteFile(file, c.bytes);
        LearnTree handle(file);
        EXPECT_EQ(handle.RecordSearchedMove(board, legal.m[0], 500, 10), NotStored);
        EXPECT_EQ(handle.damage, c.damage);
        handle.Close();
        EXPECT_EQ(ReadFile(file), c.bytes);
        Move picked;
        EXPECT_FALSE(handle.PickLearnedMove(board, picked, 0, legal, random));
        EXPECT_EQ(handle.damage, c.damage);
        handle.Close();
        EXPECT_EQ(ReadFile(file), c.bytes);
        handle.RecordGameResult(board, WhiteWins);
        EXPECT_EQ(handle.damage, c.damage);
        handle.Close();
        EXPECT_EQ(ReadFile(file), c.bytes);
    }
}

}  // namespace

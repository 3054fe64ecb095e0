#include "search/experience.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/notation.h"
#include "core/random.h"
#include "knowledge/learning_tree.h"
#include "search/computer_player.h"
#include "search/search_fixture.h"
#include "ui/engine_messages.h"
#include "test_games.h"
#include "ui/silent_ui.h"

namespace {

using namespace knowledge_test;

class MessageUI : public SilentReporter {
public:
    std::vector<std::string> messages;
    void ShowMessage(const char* text) override { messages.emplace_back(text); }
};

// The side to move is taken from the board, so this must be called before the move is made on it.
std::string Coordinates(const ChessBoard& board, Move move) {
    char text[8];
    FormatCoordinateMove(move, board.WhiteToMove(), text);
    return text;
}

TEST(ChessRandomTest, FollowsItsGeneratorExactlyAndEachGeneratorOnItsOwn) {
    ChessRandom zero(0), other(0);
    for (int expected : {0, 346, 130, 10982}) EXPECT_EQ(zero.Draw(32768), expected);
    // Draws from one generator leave another, and a copy, where they were.
    ChessRandom copy = zero;
    EXPECT_EQ(other.Draw(32768), 0);
    EXPECT_EQ(zero.Draw(32768), copy.Draw(32768));
    ChessRandom seeded(12345);
    for (int expected : {15301 % 10, 24996 % 10, 10921 % 10, 23577 % 10}) EXPECT_EQ(seeded.Draw(10), expected);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seeded.Draw(1), 0);
}

// Standard output is a protocol stream: a bad argument is answered, not told.
TEST(ChessRandomTest, NonPositiveArgumentAnswersZeroSilentlyAndLeavesTheSequenceAlone) {
    ChessRandom random(0);
    for (int n : {0, -3}) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(random.Draw(n), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    }
    EXPECT_EQ(random.Draw(32768), 0);
    EXPECT_EQ(random.Draw(32768), 346);
}

// The field is six wide and right-aligned: -15 gets three spaces in front, while -32768 fills it
// exactly.
TEST(ExperienceTest, LearnedMoveMessagePadsTheScoreToSixCharacters) {
    const std::pair<Score, const char*> cases[] = {
        {-15, "learned experience move (   -15)"},
        {7, "learned experience move (     7)"},
        {-32768, "learned experience move (-32768)"},
    };
    for (const auto& [score, text] : cases) {
        char buffer[64];
        FormatLearnedMoveMessage(score, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, text);
    }
}

TEST(ExperienceTest, TiedBestMovesAreChosenAboutEquallyAndNoWorseOne) {
    MessageUI ui;
    ComputerChessPlayer player(ui);
    StateOf(player).options.bias = 1;
    player.SetRandom(ChessRandom(4242));
    struct Case {
        bool white;
        std::vector<Score> scores;  // root list as the iteration sorted it
    };
    const Case cases[] = {{true, {40, 40, 39, -5}}, {false, {-40, -40, -39, 5}}};
    for (const Case& c : cases) {
        StateOf(player).searchingForWhite = c.white;
        StateOf(player).rootMoves.num = 0;
        for (int i = 0; i < int(c.scores.size()); ++i) {
            StateOf(player).rootMoves.Add(SqA1 + i, SqA8 + i);
            StateOf(player).rootMoves.m[i].score = c.scores[i];
        }
        std::map<int, int> chosen;
        for (int i = 0; i < 2000; ++i) {
            Move move = StateOf(player).rootMoves.m[0];
            ChooseAmongBestRootMoves(StateOf(player), move);
            ++chosen[move.source - SqA1];
        }
        ASSERT_EQ(chosen.size(), 2u) << c.white;
        EXPECT_NEAR(chosen[0], 1000, 100);
        EXPECT_NEAR(chosen[1], 1000, 100);
    }
    StateOf(player).options.bias = 0;
    Move move = StateOf(player).rootMoves.m[0];
    for (int i = 0; i < 50; ++i) ChooseAmongBestRootMoves(StateOf(player), move);
    EXPECT_TRUE(SameMove(move, StateOf(player).rootMoves.m[0]));
}

// The steps that use the learning tree work on "tolvane.tre" in the current
// directory; each test runs in a directory of its own.
class ExperienceFileTest : public ::testing::Test {
protected:
    ExperienceFileTest() : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.path);
    }
    // The destructor body runs before the members are destroyed, so the process has left the
    // temporary directory by the time dir goes.
    ~ExperienceFileTest() override { std::filesystem::current_path(previous); }

    TempDir dir;
    std::filesystem::path previous;
    MessageUI ui;
    ComputerChessPlayer player{ui};
};

TEST_F(ExperienceFileTest, BookStepPlaysOnlyLegalBookMovesWithScoreZero) {
    player.SetRandom(ChessRandom(1));
    ChessBoard board;
    board.GenWhiteMoves(StateOf(player).rootMoves);
    std::map<std::string, int> played;
    for (int i = 0; i < 60; ++i) {
        Move move;
        ASSERT_TRUE(TryBookMove(StateOf(player), board, move));
        EXPECT_EQ(move.score, 0);
        ++played[Coordinates(board, move)];
    }
    EXPECT_EQ(played.size(), 3u);
    for (const char* first : {"e2e4", "d2d4", "c2c4"}) EXPECT_TRUE(played.count(first)) << first;
    EXPECT_EQ(ui.messages, std::vector<std::string>(60, "opening book move"));

    // Here the book holds a broken move (d6-e5, from an empty square) beside
    // e5-d6; the broken one is picked half the time and never played.
    ChessBoard broken;
    Play(broken, "e2e4 g8f6 e4e5 f6d5 d2d4 d7d6 c2c4 d5b6");
    broken.GenWhiteMoves(StateOf(player).rootMoves);
    int booked = 0;
    for (int i = 0; i < 200; ++i) {
        Move move;
        if (!TryBookMove(StateOf(player), broken, move)) continue;
        ++booked;
        EXPECT_EQ(Coordinates(broken, move), "e5d6");
    }
    EXPECT_NEAR(booked, 100, 30);

    SearchOptions options;
    options.openingBook = false;
    player.Configure(options);
    Move move;
    EXPECT_FALSE(TryBookMove(StateOf(player), board, move));
    EXPECT_FALSE(std::filesystem::exists(LearnTreeFileName));
}

TEST_F(ExperienceFileTest, LearningTreeStepsOnlyInTimedSearches) {
    ChessBoard board;
    Play(board, "g2g3");
    board.GenBlackMoves(StateOf(player).rootMoves);
    Move move = Legal(board, "d7d5");
    move.score = -15;

    // Fixed depth: the tree is neither fed nor asked.
    StateOf(player).SetSearchDepth(2);
    FileSearchedMove(StateOf(player), board, move);
    EXPECT_FALSE(std::filesystem::exists(LearnTreeFileName));

    StateOf(player).SetTimeLimit(300);
    StateOf(player).evaluations = 4321;
    FileSearchedMove(StateOf(player), board, move);
    const Bytes filed = ReadFile(LearnTreeFileName);
    ASSERT_EQ(filed.size(), 72u);
    EXPECT_EQ(Read32(filed, 1, ThinkTime), 300);
    EXPECT_EQ(Read32(filed, 1, EvalCount), 4321);

    StateOf(player).SetSearchDepth(2);
    Move learned;
    EXPECT_FALSE(TryLearnedMove(StateOf(player), board, learned));
    EXPECT_TRUE(ui.messages.empty());

    StateOf(player).SetTimeLimit(400);  // a longer limit than the stored search had
    EXPECT_FALSE(TryLearnedMove(StateOf(player), board, learned));
    StateOf(player).SetTimeLimit(300);
    ASSERT_TRUE(TryLearnedMove(StateOf(player), board, learned));
    EXPECT_TRUE(SameMove(learned, move));
    EXPECT_EQ(learned.score, -15);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"learned experience move (   -15)"});
    EXPECT_EQ(Read32(ReadFile(LearnTreeFileName), 1, UseCount), 2);
}

TEST_F(ExperienceFileTest, FixedDepthMoveChoiceLeavesTheTreeUntouched) {
    ChessBoard board;
    Play(board, "g2g3");
    // A tree that would offer d7-d5 to a timed search.
    StateOf(player).SetTimeLimit(300);
    board.GenBlackMoves(StateOf(player).rootMoves);
    FileSearchedMove(StateOf(player), board, Legal(board, "d7d5"));
    const Bytes before = ReadFile(LearnTreeFileName);
    ASSERT_EQ(before.size(), 72u);

    SearchLimits limits;
    limits.depth = 2;
    player.SetLimits(limits);
    Move move;
    std::int32_t spent = 0;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(player.ChooseMove(board, move, spent));
    EXPECT_EQ(ReadFile(LearnTreeFileName), before);
    for (const std::string& message : ui.messages)
        EXPECT_EQ(message.find("learned experience move"), std::string::npos) << message;
}

// Another engine that holds the file and has stopped (a signal, a stalled
// disk) costs each learning step a small share of the move's time, not seconds.
TEST_F(ExperienceFileTest, AStoppedHolderOfTheFileDelaysAStepByASmallShareOfTheMove) {
    ChessBoard board;
    Play(board, "g2g3");
    board.GenBlackMoves(StateOf(player).rootMoves);
    StateOf(player).SetTimeLimit(100);  // a second: the steps wait 50 ms at most
    FileSearchedMove(StateOf(player), board, Legal(board, "d7d5"));
    const Bytes before = ReadFile(LearnTreeFileName);
    LearnTree holder(LearnTreeFileName);
    ASSERT_TRUE(holder.OpenForUpdate());

    const auto start = std::chrono::steady_clock::now();
    Move learned;
    EXPECT_FALSE(TryLearnedMove(StateOf(player), board, learned));
    FileSearchedMove(StateOf(player), board, Legal(board, "e7e5"));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Both steps together; an engine that waited seconds for the holder would
    // take 4000 ms here.
    EXPECT_LT(waited.count(), 1000);
    holder.Close();
    EXPECT_EQ(ReadFile(LearnTreeFileName), before);
}

}  // namespace

// The real tolvane-uci binary with a script of UCI lines: its two threads,
// the answers that cannot wait for a search, and the end of the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "engine_session.h"
#include "scratch_folder.h"

namespace {

const std::string Banner = "Tolvane 1.137 KZ (UCI version)\n";
const std::string Identity =
    "id name Tolvane 1.137 KZ\n"
    "id author Quennick and the Tolvane developers\n"
    "option name Hash type spin default 2 min 1 max 32768\n"
    "option name Threads type spin default 1 min 1 max 1024\n"
    "option name Move Overhead type spin default 50 min 0 max 10000\n"
    "option name Ponder type check default false\n"
    "option name MultiPV type spin default 1 min 1 max 64\n"
    "option name OwnBook type check default true\n"
    "option name LearnFile type string default <empty>\n"
    "option name Clear Hash type button\n"
    "uciok\n";
// A middlegame in which no search ends on its own soon.
const std::string Middlegame =
    "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8\n";

class UciTranscriptTest : public ::testing::Test {
protected:
    UciTranscriptTest() : scratch("tolvane-uci"), dir(scratch.path) {}

    ScratchFolder scratch;  // the engine's working directory, this run's own
    std::filesystem::path dir;
};

TEST_F(UciTranscriptTest, HandshakeAndQuit) {
    EngineSession engine(dir, "", TOLVANE_UCI_PATH);
    engine.Send("uci\nisready\nquit\n");
    EXPECT_TRUE(engine.WaitForEnd());  // "quit" ends it; the input stays open
    EXPECT_EQ(engine.Finish(), 0);
    EXPECT_EQ(engine.Output(), Banner + Identity + "readyok\n");
    // The working directory stays as it was: no game file, no log, no counter.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(UciTranscriptTest, InfiniteSearchAnswersIsreadyAndEndsOnStopWithABestMove) {
    EngineSession engine(dir, "", TOLVANE_UCI_PATH);
    engine.Send("uci\n" + Middlegame + "go infinite\n");
    std::size_t at = 0;
    ASSERT_TRUE(engine.WaitFor("info depth 3 ", 0, &at));
    engine.Send("isready\n");
    ASSERT_TRUE(engine.WaitFor("readyok\n", at, &at));
    EXPECT_EQ(engine.Output().find("bestmove"), std::string::npos);
    engine.Send("stop\n");
    ASSERT_TRUE(engine.WaitFor("bestmove", at, &at));
    ASSERT_TRUE(engine.WaitFor("\n", at));
    EXPECT_TRUE(std::regex_search(engine.Output(), std::regex("\nbestmove [a-h][1-8][a-h][1-8]( ponder [a-h][1-8][a-h][1-8])?\n")));
    // The engine takes the next command as usual.
    engine.Send("isready\nquit\n");
    EXPECT_EQ(engine.Finish(), 0);
    EXPECT_EQ(engine.Output().substr(engine.Output().size() - 8), "readyok\n");
}

// A flood of lines during a search waits in a bounded queue: past the bound
// the lines are refused (told once), while isready, stop and quit still work.
TEST_F(UciTranscriptTest, AFloodOfLinesDuringASearchIsRefusedPastABound) {
    EngineSession engine(dir, "", TOLVANE_UCI_PATH);
    engine.Send(Middlegame + "go infinite\n");
    ASSERT_TRUE(engine.WaitFor("info depth 2 "));
    const std::string line = "debug off " + std::string(16000, 'x') + "\n";
    std::string flood;
    for (int i = 0; i < 600; ++i) flood += line;  // twice the bound
    engine.Send(flood + "isready\n");
    std::size_t at = 0;
    ASSERT_TRUE(engine.WaitFor("readyok\n", 0, &at));
    engine.Send("stop\nisready\nquit\n");
    EXPECT_TRUE(engine.WaitForEnd());
    EXPECT_EQ(engine.Finish(), 0);
    const std::string& out = engine.Output();
    const std::string refusal = "info string error: more than 4194304 bytes of input wait for the engine; lines are "
                                "ignored until it has taken them\n";
    const std::size_t first = out.find(refusal);
    ASSERT_NE(first, std::string::npos) << out.substr(0, 2000);
    EXPECT_EQ(out.find(refusal, first + 1), std::string::npos) << "told once";
    EXPECT_NE(out.find("bestmove", first), std::string::npos);
    EXPECT_NE(out.find("readyok\n", at), std::string::npos) << "the second isready";
}

TEST_F(UciTranscriptTest, QuitDuringASearchAnswersItAndEnds) {
    EngineSession engine(dir, "", TOLVANE_UCI_PATH);
    engine.Send(Middlegame + "go depth 60\n");
    ASSERT_TRUE(engine.WaitFor("info depth 3 "));
    engine.Send("quit\n");
    EXPECT_TRUE(engine.WaitForEnd());
    EXPECT_EQ(engine.Finish(), 0);
    EXPECT_NE(engine.Output().find("\nbestmove "), std::string::npos);
}

TEST_F(UciTranscriptTest, PonderingWaitsForPonderhitThenTimesTheMove) {
    EngineSession engine(dir, "", TOLVANE_UCI_PATH);
    engine.Send(Middlegame + "go ponder wtime 2000 btime 2000\n");
    std::size_t at = 0;
    ASSERT_TRUE(engine.WaitFor("info depth 3 ", 0, &at));
    engine.Send("isready\n");
    ASSERT_TRUE(engine.WaitFor("readyok\n", at, &at));
    EXPECT_EQ(engine.Output().find("bestmove"), std::string::npos);
    // After ponderhit the clock of 2 s runs, and the move comes well inside it.
    engine.Send("ponderhit\n");
    EXPECT_TRUE(engine.WaitFor("bestmove ", at, nullptr, std::chrono::seconds(30)));
    engine.Send("quit\n");
    EXPECT_EQ(engine.Finish(), 0);
}

// On three threads: isready answered during the search, stop, ponderhit and
// quit each end it with one bestmove, and nothing of it outlives the process.
TEST_F(UciTranscriptTest, ASearchOnThreeThreadsAnswersLikeOneOnOne) {
    EngineSession engine(dir, "", TOLVANE_UCI_PATH);
    engine.Send("setoption name Threads value 3\n" + Middlegame + "go infinite\n");
    std::size_t at = 0;
    ASSERT_TRUE(engine.WaitFor("info depth 3 ", 0, &at));
    engine.Send("isready\n");
    ASSERT_TRUE(engine.WaitFor("readyok\n", at, &at));
    engine.Send("stop\n");
    ASSERT_TRUE(engine.WaitFor("bestmove", at, &at));
    engine.Send(Middlegame + "go ponder wtime 2000 btime 2000\n");
    ASSERT_TRUE(engine.WaitFor("info depth 3 ", at, &at));
    EXPECT_EQ(engine.Output().find("bestmove", at), std::string::npos);
    engine.Send("ponderhit\n");
    ASSERT_TRUE(engine.WaitFor("bestmove ", at, &at, std::chrono::seconds(30)));
    engine.Send(Middlegame + "go depth 60\n");
    ASSERT_TRUE(engine.WaitFor("info depth 3 ", at, &at));
    engine.Send("quit\n");
    EXPECT_TRUE(engine.WaitForEnd());
    EXPECT_EQ(engine.Finish(), 0) << engine.ErrorOutput();
    const std::string& out = engine.Output();
    const std::regex bestmove("\nbestmove [a-h][1-8][a-h][1-8]( ponder [a-h][1-8][a-h][1-8])?\n");
    EXPECT_EQ(std::distance(std::sregex_iterator(out.begin(), out.end(), bestmove), std::sregex_iterator()), 3) << out;
}

TEST_F(UciTranscriptTest, EndOfInputEndsTheProgramAfterAnUnfinishedLastLine) {
    EngineSession engine(dir, "", TOLVANE_UCI_PATH);
    engine.Send("isready");
    EXPECT_EQ(engine.Finish(), 0);
    EXPECT_EQ(engine.Output(), Banner + "readyok\n");
}

TEST_F(UciTranscriptTest, AnOverlongLineIsRefusedWhole) {
    EngineSession engine(dir, "", TOLVANE_UCI_PATH);
    engine.Send("position " + std::string(3 << 20, 'x') + "\nisready\n");
    EXPECT_EQ(engine.Finish(), 0);
    EXPECT_EQ(engine.Output(), Banner + "info string error: a line longer than 1048576 bytes is ignored\nreadyok\n");
}

}  // namespace

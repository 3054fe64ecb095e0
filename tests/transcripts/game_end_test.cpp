// How each ending of a game reaches the learning file. The engine runs as
// xboard starts it and hears xboard's own command sequences; it plays known
// moves that a prepared learning file offers, so that no search is needed and
// every game is the same. After the game the file's bytes must be those of
// the prepared file with the game's result added once along its moves (and
// the use counts of the moves the engine took from it).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/notation.h"
#include "engine_session.h"
#include "knowledge/learning_tree.h"
#include "knowledge/test_games.h"

namespace {

using namespace knowledge_test;

// Lines from the initial position. As White the engine's first move comes
// from its opening book, one of three; every line exists for each of them.
// Black's replies leave the book at once, so the engine's later moves all come
// from the learning file.
enum class LineKind { EngineMates, EngineIsMated, Repetition, EngineResigns };

const std::map<std::string, std::map<LineKind, std::string>> WhiteLines = {
    {"e2e4",
     {{LineKind::EngineMates, "e2e4 f7f6 a2a3 g7g5 d1h5"},
      {LineKind::EngineIsMated, "e2e4 a7a6 a2a3 e7e6 b2b3 f8c5 h2h3 d8h4 a3a4 h4f2"},
      {LineKind::Repetition, "e2e4 b8c6 a2a3 c6b8 g1f3 b8c6 f3g1 c6b8 g1f3 b8c6 f3g1"},
      {LineKind::EngineResigns, "e2e4 h7h6 a2a3"}}},
    {"d2d4",
     {{LineKind::EngineMates, "d2d4 f7f6 e2e4 g7g5 d1h5"},
      {LineKind::EngineIsMated, "d2d4 a7a6 d4d5 e7e6 b1d2 f8c5 a2a3 d8h4 b2b3 h4f2"},
      {LineKind::Repetition, "d2d4 b8c6 a2a3 c6b8 g1f3 b8c6 f3g1 c6b8 g1f3 b8c6 f3g1"},
      {LineKind::EngineResigns, "d2d4 h7h6 a2a3"}}},
    {"c2c4",
     {{LineKind::EngineMates, "c2c4 f7f6 e2e4 g7g5 d1h5"},
      {LineKind::EngineIsMated, "c2c4 a7a6 a2a3 e7e6 b2b3 f8c5 h2h3 d8h4 a3a4 h4f2"},
      {LineKind::Repetition, "c2c4 b8c6 a2a3 c6b8 g1f3 b8c6 f3g1 c6b8 g1f3 b8c6 f3g1"},
      {LineKind::EngineResigns, "c2c4 h7h6 a2a3"}}},
};
// As Black the interface opens with moves the book does not know.
const std::map<LineKind, std::string> BlackLines = {
    {LineKind::EngineMates, "f2f3 e7e5 g2g4 d8h4"},
    {LineKind::EngineIsMated, "g2g3 f7f6 e2e4 g7g5 d1h5"},
    {LineKind::Repetition, "g1f3 e7e6 f3g1 g8f6 g1f3 f6g8 f3g1 g8f6 g1f3 f6g8"},
    {LineKind::EngineResigns, "b2b3 e7e5"},
};
// The score that makes the engine resign instead of playing the stored move.
constexpr Score Hopeless = 2000;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Files every engine move of the line in the tree, as a 5-second search would.
void FileLine(LearnTree& tree, const std::string& line, bool engineWhite, bool resignsAtLast) {
    const std::vector<std::string> moves = Words(line);
    ChessBoard board;
    for (std::size_t ply = 0; ply < moves.size(); ++ply) {
        Move move = Legal(board, moves[ply].c_str());
        const bool engines = (ply % 2 == 0) == engineWhite;
        // The book plays the engine's first move as White; it is not filed.
        if (engines && !(engineWhite && ply == 0)) {
            if (resignsAtLast && ply + 1 == moves.size()) move.score = engineWhite ? Score(-Hopeless) : Hopeless;
            ASSERT_NE(tree.RecordSearchedMove(board, move, 500, 1000), SearchedMoveOutcome::NotStored) << line;
        }
        Play(board, moves[ply]);
    }
}

Bytes PreparedTree(const std::string& path) {
    LearnTree tree(path);
    for (const auto& [first, lines] : WhiteLines)
        for (const auto& [kind, line] : lines) FileLine(tree, line, true, kind == LineKind::EngineResigns);
    for (const auto& [kind, line] : BlackLines) FileLine(tree, line, false, kind == LineKind::EngineResigns);
    tree.Close();
    return ReadFile(path);
}

// The record of moves[count - 1] reached through the moves before it, read
// from the bytes alone; -1 when the tree does not hold it.
int FindRecord(const Bytes& bytes, const std::vector<Move>& moves, std::size_t count) {
    int list = bytes.empty() ? -1 : 0, found = -1;
    for (std::size_t i = 0; i < count; ++i) {
        found = -1;
        for (int r = list; r >= 0 && found < 0; r = Read32(bytes, r, NextAlternative)) {
            const Move stored = ReadMove(bytes, r);
            if ((stored.source & 0x7F) == (moves[i].source & 0x7F) && stored.dest == moves[i].dest) found = r;
        }
        if (found < 0) return -1;
        list = Read32(bytes, found, FirstReply);
    }
    return found;
}

void Add32(Bytes& bytes, int record, int offset, std::int32_t delta) {
    const std::int32_t value = Read32(bytes, record, offset) + delta;
    for (int i = 0; i < 4; ++i) bytes[std::size_t(record) * 36 + offset + i] = std::uint8_t(std::uint32_t(value) >> (8 * i));
}

// The records that differ, field by field, for a readable failure.
std::string Differences(const Bytes& actual, const Bytes& expected) {
    if (actual.size() != expected.size())
        return "file of " + std::to_string(actual.size()) + " bytes, expected " + std::to_string(expected.size()) + "\n";
    std::ostringstream out;
    const std::pair<const char*, int> fields[] = {{"thinkTime", ThinkTime}, {"netResult", NetResult},
                                                  {"firstReply", FirstReply}, {"nextAlternative", NextAlternative},
                                                  {"evalCount", EvalCount}, {"useCount", UseCount}};
    for (int r = 0; r < int(actual.size() / 36); ++r)
        for (const auto& [name, offset] : fields)
            if (Read32(actual, r, offset) != Read32(expected, r, offset))
                out << "record " << r << " " << name << " " << Read32(actual, r, offset) << ", expected "
                    << Read32(expected, r, offset) << "\n";
    return out.str();
}

// What the GUI sends at the end, and the result the file must show.
enum class Outcome { EngineWins, EngineLoses, Nothing };

struct Ending {
    const char* name;
    LineKind line;
    int skipLast;  // moves of the line left unplayed (the GUI's mating move)
    // The GUI's last lines; %W and %B stand for the result with White or
    // Black the engine's winning side, %L for the engine losing.
    std::string tail;
    Outcome outcome;
};

const std::vector<Ending> Endings = {
    {"engine mates", LineKind::EngineMates, 0, "result %W {Xboard adjudication: Checkmate}\nquit\n",
     Outcome::EngineWins},
    {"engine is mated", LineKind::EngineIsMated, 0, "result %L {Xboard adjudication: Checkmate}\nquit\n",
     Outcome::EngineLoses},
    {"GUI adjudicates the mate before sending it", LineKind::EngineIsMated, 1,
     "result %L {Xboard adjudication: Checkmate}\nquit\n", Outcome::EngineLoses},
    {"engine resigns", LineKind::EngineResigns, 0, "result %L {resigns}\nquit\n", Outcome::EngineLoses},
    {"opponent resigns", LineKind::Repetition, 6, "result %W {resigns}\nquit\n", Outcome::EngineWins},
    {"draw by repetition", LineKind::Repetition, 0, "result 1/2-1/2 {Draw by repetition}\nquit\n",
     Outcome::Nothing},
    {"draw adjudicated", LineKind::Repetition, 6, "result 1/2-1/2 {Xboard adjudication: long game}\nquit\n",
     Outcome::Nothing},
    {"engine loses on time", LineKind::Repetition, 6, "result %L {lost on time}\nquit\n", Outcome::EngineLoses},
    {"opponent loses on time", LineKind::Repetition, 6, "result %W {lost on time}\nexit\n",
     Outcome::EngineWins},
    {"aborted", LineKind::Repetition, 6, "result * {Game aborted}\nquit\n", Outcome::Nothing},
    {"result and the end of input", LineKind::Repetition, 6, "result %W {resigns}\n", Outcome::EngineWins},
    {"human resigns", LineKind::Repetition, 6, "resign\nquit\n", Outcome::EngineWins},
    {"human claims the win", LineKind::Repetition, 6, "iwin\nquit\n", Outcome::EngineLoses},
    {"human quits", LineKind::Repetition, 6, "quit\n", Outcome::EngineWins},
    {"end of input", LineKind::Repetition, 6, "", Outcome::EngineWins},
};

std::string ResultText(bool whiteWins) { return whiteWins ? "1-0" : "0-1"; }

std::string FillTail(std::string tail, bool engineWhite) {
    for (std::size_t at; (at = tail.find('%')) != std::string::npos;) {
        const bool engineWins = tail[at + 1] == 'W';
        tail.replace(at, 2, ResultText(engineWins == engineWhite));
    }
    return tail;
}

class GameEndTest : public ::testing::TestWithParam<bool> {
protected:
    GameEndTest() {
        char pattern[] = "/tmp/tolvane-ending-XXXXXX";
        base = ::mkdtemp(pattern);
        prepared = PreparedTree((base / "prepared.tre").string());
    }
    ~GameEndTest() override { std::filesystem::remove_all(base); }

    std::filesystem::path base;
    Bytes prepared;
};

// The clock lines xboard sends before each of its moves.
const std::string Clocks = "time 100\notim 100\n";
// What xboard sends every new engine before a game.
const std::string GameStart =
    "xboard\nprotover 2\naccepted done\nnew\nrandom\nst 1\npost\nhard\neasy\nforce\ncomputer\nname fairymax\n";

// The engine's next "move " line, as coordinates on board.
bool NextEngineMove(EngineSession& engine, std::size_t& from, ChessBoard& board, std::string& coordinates) {
    std::size_t start = 0, end = 0;
    if (!engine.WaitFor("\nmove ", from, &start) || !engine.WaitFor("\n", start, &end)) return false;
    from = end;
    Move move;
    if (!FindMoveByText(board, engine.Output().substr(start, end - 1 - start), move)) return false;
    char text[8];
    FormatCoordinateMove(move, board.WhiteToMove(), text);
    coordinates = text;
    return true;
}

TEST_P(GameEndTest, EachEndingIsRecordedOnceWithItsResult) {
    const bool engineWhite = GetParam();
    for (const Ending& ending : Endings) {
        SCOPED_TRACE(ending.name);
        const auto dir = base / "work";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        WriteFile((dir / "tolvane.tre").string(), prepared);

        EngineSession engine(dir);
        engine.Send(GameStart + (engineWhite ? "black\n" + Clocks + "white\ngo\n" : Clocks));
        ChessBoard board;
        std::vector<Move> played;
        std::vector<std::size_t> learned;  // plies whose move the engine took from the file
        std::vector<std::string> line;
        std::size_t from = 0;
        bool resigned = false;
        for (std::size_t ply = 0; line.empty() || ply + ending.skipLast < line.size(); ++ply) {
            const bool engines = (ply % 2 == 0) == engineWhite;
            std::string text;
            if (!engines) {
                text = line.empty() ? Words(BlackLines.at(ending.line))[0] : line[ply];
                engine.Send(Clocks + text + "\n" + (ply == 0 ? "black\ngo\n" : ""));
            } else if (ending.line == LineKind::EngineResigns && !line.empty() && ply + 1 == line.size()) {
                ASSERT_TRUE(engine.WaitFor("\nTolvane resigns\nresign\n", from)) << engine.Output();
                learned.push_back(ply);
                resigned = true;
                break;
            } else {
                ASSERT_TRUE(NextEngineMove(engine, from, board, text)) << engine.Output();
                if (ply > 0) learned.push_back(ply);
            }
            if (line.empty()) line = Words(engineWhite ? WhiteLines.at(text).at(ending.line) : BlackLines.at(ending.line));
            ASSERT_EQ(text, line[ply]) << "ply " << ply << "\n" << engine.Output();
            played.push_back(Legal(board, text.c_str()));
            Play(board, text);
        }
        EXPECT_EQ(resigned, ending.line == LineKind::EngineResigns);
        if (ending.line == LineKind::Repetition && ending.skipLast == 0) {
            EXPECT_TRUE(engine.WaitFor("Game over.\ngame is a draw\n", from)) << engine.Output();
        }
        engine.Send(FillTail(ending.tail, engineWhite));
        EXPECT_EQ(engine.Finish(), 0);

        Bytes expected = prepared;
        const int sign = ending.outcome == Outcome::Nothing ? 0
                         : (ending.outcome == Outcome::EngineWins) == engineWhite ? 1 : -1;
        for (std::size_t n = 1; n <= played.size(); ++n)
            if (const int r = FindRecord(prepared, played, n); r >= 0) Add32(expected, r, NetResult, sign);
        std::vector<Move> consulted = played;
        if (resigned) consulted.push_back(Legal(board, line.back().c_str()));
        for (std::size_t ply : learned) {
            const int r = FindRecord(prepared, consulted, ply + 1);
            ASSERT_GE(r, 0) << "ply " << ply;
            Add32(expected, r, UseCount, 1);
        }
        const Bytes actual = ReadFile((dir / "tolvane.tre").string());
        EXPECT_TRUE(actual == expected) << Differences(actual, expected) << engine.Output();
    }
}

INSTANTIATE_TEST_SUITE_P(BothColours, GameEndTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "EngineWhite" : "EngineBlack";
                         });

}  // namespace

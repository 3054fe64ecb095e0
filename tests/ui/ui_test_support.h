// Helpers shared by the front-end tests: a fresh working directory per test,
// console streams held in memory, games played from coordinate text, and a
// player that plays a fixed list of moves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/contracts.h"
#include "core/fen.h"
#include "core/notation.h"
#include "ui/command_loop.h"
#include "ui/engine_clock.h"
#include "ui/position_setup.h"
#include "ui/game_record.h"
#include "ui/sound_player.h"
#include "ui/speech.h"
#include "ui/ui_stdio.h"

namespace ui_test {

// Runs the test inside an empty directory of its own, since the engine keeps
// its files in the working directory; puts the program-wide front-end state
// back to its start-up values, and notes the results given to the learning
// tree instead of recording them. Games without a console interface record
// their endings in gameRecord.
class FrontEndTest : public ::testing::Test {
protected:
    FrontEndTest() {
        char pattern[] = "/tmp/tolvane-ui-XXXXXX";
        dir = ::mkdtemp(pattern);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        speech = SpeechState{};
        recordGameResult = [](const ChessBoard&, GameResult result) { recorded.push_back(result); };
        recorded.clear();
        playSoundFile = [](const char* file) { played.push_back(file); };
        played.clear();
    }
    ~FrontEndTest() override {
        recordGameResult = RecordGameInLearnTree;
        playSoundFile = PlaySoundFile;
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }

    static bool Exists(const char* name) { return std::filesystem::exists(name); }
    static std::string ReadFile(const char* name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteFile(const char* name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }

    inline static std::vector<GameResult> recorded;  // results given to the learning tree
    inline static std::vector<std::string> played;   // sound files played
    GameRecord gameRecord;

    std::filesystem::path dir;
    std::filesystem::path previous;
};

// Standard input from a script, standard output into memory.
class Console {
public:
    explicit Console(const std::string& script = "") {
        in = std::tmpfile();
        std::fwrite(script.data(), 1, script.size(), in);
        std::rewind(in);
        out = ::open_memstream(&buffer, &size);
    }
    ~Console() {
        std::fclose(in);
        std::fclose(out);
        std::free(buffer);
    }
    std::string Output() {
        std::fflush(out);
        return std::string(buffer, size);
    }

    std::FILE* in;
    std::FILE* out;

private:
    char* buffer = nullptr;
    std::size_t size = 0;
};

inline void MakeMove(ChessBoard& board, Move move) {
    UnmoveInfo info;
    if (board.WhiteToMove()) board.MakeWhiteMove(move, info, true, true);
    else board.MakeBlackMove(move, info, true, true);
}

// The legal move with this coordinate text ("e2e4", "e1g1", "e7e8q").
inline Move Legal(ChessBoard& board, const std::string& text) {
    Move move;
    EXPECT_TRUE(FindCoordinateMove(board, text.c_str(), move)) << text;
    return move;
}

inline void Play(ChessBoard& board, const std::string& moves) {
    std::istringstream in(moves);
    for (std::string text; in >> text;) MakeMove(board, Legal(board, text));
}

inline void FromFen(ChessBoard& board, const char* fen) {
    std::string error;
    ASSERT_TRUE(SetBoardFromFen(board, fen, error)) << error;
}

// Plays the given coordinate moves in turn; gives up when they run out.
// A move text "null" returns a move with nothing to play.
class ScriptedPlayer : public ChessPlayer {
public:
    explicit ScriptedPlayer(std::vector<std::string> script, std::vector<std::string>* notes = nullptr)
        : moves(std::move(script)), log(notes) {}
    bool ChooseMove(ChessBoard& board, Move& move, std::int32_t& timeSpent) override {
        if (next == moves.size()) return false;
        const std::string& text = moves[next++];
        move = text == "null" ? Move{0, 0xF0, 0} : Legal(board, text);
        timeSpent = 250;
        return true;
    }
    void OpponentResigned() override { Note("opponent resigned"); }
    void GameEnded(ChessBoard&) override { Note("game ended"); }

private:
    void Note(const char* what) {
        if (log) log->push_back(what);
    }
    std::vector<std::string> moves;
    std::size_t next = 0;
    std::vector<std::string>* log;
};

}  // namespace ui_test

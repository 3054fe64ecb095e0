// Helpers shared by the knowledge tests: games played from coordinate text,
// a fresh working directory per test, and learning-tree records written and
// read byte by byte, independently of the engine's own encoding.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/notation.h"
#include "knowledge/learning_tree.h"

namespace knowledge_test {

// Plays coordinate moves ("e2e4 e7e5 e1g1") on the board as the game would.
inline void Play(ChessBoard& board, const std::string& moves) {
    std::istringstream in(moves);
    std::string text;
    while (in >> text) {
        Move move;
        ASSERT_TRUE(FindCoordinateMove(board, text.c_str(), move)) << text;
        UnmoveInfo info;
        if (board.WhiteToMove()) board.MakeWhiteMove(move, info, true, true);
        else board.MakeBlackMove(move, info, true, true);
    }
}

// The legal move with this coordinate text on the board.
inline Move Legal(ChessBoard& board, const char* text) {
    Move move;
    EXPECT_TRUE(FindCoordinateMove(board, text, move)) << text;
    return move;
}

inline MoveList LegalMoves(ChessBoard& board) {
    MoveList list;
    if (board.WhiteToMove()) board.GenWhiteMoves(list);
    else board.GenBlackMoves(list);
    return list;
}

// A directory of its own for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("tolvane-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(std::random_device{}()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string File(const char* name) const { return (path / name).string(); }

    std::filesystem::path path;
};

using Bytes = std::vector<unsigned char>;

inline Bytes ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Field offsets of a 36-byte record.
enum Field { ThinkTime = 4, NetResult = 8, FirstReply = 12, NextAlternative = 16, EvalCount = 20,
             UseCount = 24, Spare0 = 28, Spare1 = 32 };

inline std::int32_t Read32(const Bytes& bytes, int record, int offset) {
    const std::size_t at = std::size_t(record) * 36 + std::size_t(offset);
    return std::int32_t(std::uint32_t(bytes.at(at)) | std::uint32_t(bytes.at(at + 1)) << 8 |
                        std::uint32_t(bytes.at(at + 2)) << 16 | std::uint32_t(bytes.at(at + 3)) << 24);
}

inline Move ReadMove(const Bytes& bytes, int record) {
    const std::size_t at = std::size_t(record) * 36;
    Move move;
    move.source = bytes.at(at);
    move.dest = bytes.at(at + 1);
    move.score = std::int16_t(std::uint16_t(bytes.at(at + 2) | bytes.at(at + 3) << 8));
    return move;
}

struct RecordFields {
    Move move;
    std::int32_t thinkTime = 0, netResult = 0, firstReply = -1, nextAlternative = -1,
                 evalCount = 0, useCount = 0;
};

inline void Append(Bytes& bytes, const RecordFields& r) {
    const auto score = std::uint16_t(r.move.score);
    bytes.insert(bytes.end(), {r.move.source, r.move.dest, std::uint8_t(score), std::uint8_t(score >> 8)});
    for (std::int32_t v : {r.thinkTime, r.netResult, r.firstReply, r.nextAlternative, r.evalCount,
                           r.useCount, 0, 0})
        for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
}

// A learning file of its own per test, and the three operations along games
// given as coordinate text.
class LearnTreeFixture : public ::testing::Test {
protected:
    TempDir dir;
    std::string file = dir.File("tolvane.tre");
    ChessRandom random{1};  // what the picks draw from

    SearchedMoveOutcome Store(const std::string& moves, const char* move, std::int32_t think, std::int32_t evals,
                              Score score = 0) {
        ChessBoard board;
        Play(board, moves);
        Move m = Legal(board, move);
        m.score = score;
        LearnTree tree(file);
        const SearchedMoveOutcome result = tree.RecordSearchedMove(board, m, think, evals);
        tree.Close();
        return result;
    }

    bool Pick(const std::string& moves, std::int32_t least, Move& picked) {
        ChessBoard board;
        Play(board, moves);
        const MoveList legal = LegalMoves(board);
        LearnTree tree(file);
        return tree.PickLearnedMove(board, picked, least, legal, random);
    }

    void Result(const std::string& moves, GameResult result) {
        ChessBoard board;
        Play(board, moves);
        LearnTree tree(file);
        tree.RecordGameResult(board, result);
    }
};

}  // namespace knowledge_test

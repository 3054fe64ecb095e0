#include "knowledge/tree_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "knowledge/learning_tree.h"
#include "test_games.h"

namespace {

using namespace knowledge_test;

struct Listing {
    int status;
    std::string out, err;
};

// Rewinding is needed because the writer leaves the position at the end of the text. Closing a
// tmpfile also deletes it, so a stream can be read this way once.
std::string Contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += char(c);
    std::fclose(file);
    return text;
}

Listing List(const std::string& path) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = PrintLearnTree(path, out, err);
    return {status, Contents(out), Contents(err)};
}

TEST(TreeReportTest, ListsRepliesUnderTheirMoveAndAlternativesInOrder) {
    TempDir dir;
    const std::string file = dir.File("tolvane.tre");
    auto store = [&](const char* game, const char* move, std::int32_t think, std::int32_t evals) {
        ChessBoard board;
        Play(board, game);
        LearnTree tree(file);
        ASSERT_EQ(tree.RecordSearchedMove(board, Legal(board, move), think, evals), SearchedMoveOutcome::StoredAnew);
    };
    store("e2e4", "e7e5", 500, 1234);
    store("e2e4", "c7c5", 400, 99);
    store("d2d4", "d7d5", 500, 10);
    {
        ChessBoard board;
        Play(board, "e2e4 c7c5");
        LearnTree tree(file);
        tree.RecordGameResult(board, BlackWins);
    }
    const Listing listing = List(file);
    EXPECT_EQ(listing.status, 0);
    EXPECT_EQ(listing.out, file + ": 5 records\n"
              "e2e4  thinkTime 0  netResult -1  evalCount 0  useCount 0  [record 0]\n"
              "  c7c5  thinkTime 400  netResult -1  evalCount 99  useCount 1  [record 2]\n"
              "  e7e5  thinkTime 500  netResult 0  evalCount 1234  useCount 1  [record 1]\n"
              "d2d4  thinkTime 0  netResult 0  evalCount 0  useCount 0  [record 3]\n"
              "  d7d5  thinkTime 500  netResult 0  evalCount 10  useCount 1  [record 4]\n");
}

TEST(TreeReportTest, ReportsDamageWithItsRecordAndUnreadableFiles) {
    TempDir dir;
    const std::string file = dir.File("tolvane.tre");
    ChessBoard initial;
    const Move e4 = Legal(initial, "e2e4"), d4 = Legal(initial, "d2d4");
    struct Case {
        std::vector<RecordFields> records;
        int extraBytes;
        const char* damage;
    };
    // The record fields run move, thinkTime, netResult, firstReply, nextAlternative, with -1 for
    // no link. In the first case record 1 points to record 5 of a file that holds records 0 and 1.
    const Case cases[] = {
        {{{e4, 0, 0, -1, 1}, {d4, 0, 0, -1, 5}}, 0,
         "damaged at record 1: its nextAlternative link 5 names no record (the file has 2)\n"},
        {{{e4, 0, 0, -2, -1}}, 0, "damaged at record 0: its firstReply link -2 names no record (the file has 1)\n"},
        {{{e4, 0, 0, -1, 1}, {d4, 0, 0, -1, 0}}, 0, "damaged at record 0: reached a second time, the links form a cycle\n"},
        {{{e4, 0, 0, -1, -1}}, 7,
         "damaged at record 1: the file ends inside it (the length is not a multiple of 36)\n"},
        // Left by an operation cut short: no list reaches record 1.
        {{{e4, 0, 0, -1, -1}, {d4, 0, 0, -1, -1}}, 0, "1 records are not linked into the tree\n"},
    };
    for (const Case& c : cases) {
        Bytes bytes;
        for (const RecordFields& r : c.records) Append(bytes, r);
        bytes.resize(bytes.size() + std::size_t(c.extraBytes), 0);
        WriteFile(file, bytes);
        const Listing listing = List(file);
        EXPECT_EQ(listing.status, 1) << c.damage;
        // Without this check a shorter output would make the unsigned subtraction below wrap
        // around and substr throw.
        ASSERT_GE(listing.out.size(), std::string(c.damage).size());
        EXPECT_EQ(listing.out.substr(listing.out.size() - std::string(c.damage).size()), c.damage);
    }
    const Listing missing = List(dir.File("absent.tre"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

}  // namespace

// tolvane-tool tree --html, read back from a real browser: the page must show
// for every record what the text listing prints for the same file, the most
// used lines first, the board after a chosen move, the listing's damage
// notes, and only a part of a big tree until more is asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "browser.h"
#include "scratch_folder.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

struct ListedRecord {
    int depth;
    std::string move;  // coordinates
    int thinkTime, netResult, useCount;
};

// The records of the text listing by record number, and its other lines.
struct Listing {
    int status;
    std::map<int, ListedRecord> records;
    std::vector<int> order;  // record numbers in the listing's order
    std::vector<std::string> notes;
};

Listing ListTree(const fs::path& tree) {
    const ToolRun run = RunTool("tree '" + tree.string() + "'");
    Listing listing{run.status, {}, {}, {}};
    static const std::regex Record(
        R"(( *)(\S+)  thinkTime (-?\d+)  netResult (-?\d+)  evalCount -?\d+  useCount (-?\d+)  \[record (\d+)\])");
    const std::vector<std::string> lines = run.Lines();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_match(lines[i], m, Record)) {
            listing.notes.push_back(lines[i]);
            continue;
        }
        const int record = std::stoi(m[6]);
        listing.records[record] = {int(m[1].length()) / 2, m[2], std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
        listing.order.push_back(record);
    }
    return listing;
}

struct PageRow {
    std::size_t order;  // position on the page, top to bottom
    std::string number, move, uses, net, score, time;
};

// The text of the row's span of class cls (its first class words).
std::string SpanText(std::string_view row, const std::string& cls) {
    const std::string opening = "<span class=\"" + cls;
    for (std::size_t at = row.find(opening); at != std::string_view::npos; at = row.find(opening, at + 1)) {
        const char next = row[at + opening.size()];
        if (next != '"' && next != ' ') continue;
        const std::size_t start = row.find('>', at) + 1;
        return std::string(row.substr(start, row.find('<', start) - start));
    }
    return "(missing)";
}

std::map<int, PageRow> RowsOf(const std::string& dom) {
    std::map<int, PageRow> rows;
    static const std::regex Row(R"re(<div class="row[^"]*" data-i="\d+" data-record="(\d+)">)re");
    for (const std::smatch& m : AllMatches(dom, Row)) {
        const std::size_t start = std::size_t(m.position(0));
        const std::string_view row = std::string_view(dom).substr(start, dom.find("</div>", start) - start);
        rows[std::stoi(m[1])] = {rows.size(), SpanText(row, "num"), SpanText(row, "mv"), SpanText(row, "n use"),
                                 SpanText(row, "n net"), SpanText(row, "n score"), SpanText(row, "n time")};
    }
    return rows;
}

std::string Signed(int value) { return value > 0 ? "+" + std::to_string(value) : std::to_string(value); }

class TreePage : public testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_CHROMIUM();
        ASSERT_FALSE(scratch.path.empty());
        dir = scratch.path;
        tree = dir / "games.tre";
        int status;
        RunCommand(std::string("'") + MAKE_LEARNING_FILE_PATH + "' '" + tree.string() + "'", status);
        ASSERT_EQ(status, 0);
    }

    // Writes the page of file and checks that it answers as the listing does.
    fs::path WritePage(const fs::path& file, int listingStatus) {
        const fs::path page = dir / (file.stem().string() + ".html");
        EXPECT_EQ(RunTool("tree --html '" + page.string() + "' '" + file.string() + "'").status, listingStatus);
        return page;
    }

    // Overwrites one 32-bit field of a record, lowest byte first.
    void Patch(const fs::path& file, int record, int offset, std::int32_t value) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(record * 36 + offset);
        for (int i = 0; i < 4; ++i) f.put(char((std::uint32_t(value) >> (8 * i)) & 0xff));
    }

    const ScratchFolder scratch{"tree-page"};
    fs::path dir, tree;
};

TEST_F(TreePage, ShowsEveryRecordWithTheListingsCounts) {
    const Listing listing = ListTree(tree);
    ASSERT_EQ(listing.status, 0);
    ASSERT_GE(listing.records.size(), 40u);
    const std::map<int, PageRow> rows = RowsOf(RenderedPage(WritePage(tree, 0), "#all"));
    ASSERT_EQ(rows.size(), listing.records.size());
    for (const auto& [record, listed] : listing.records) {
        SCOPED_TRACE("record " + std::to_string(record) + " " + listed.move);
        ASSERT_TRUE(rows.count(record));
        const PageRow& row = rows.at(record);
        EXPECT_EQ(row.uses, std::to_string(listed.useCount));
        // The listing counts White's wins; the page counts the mover's.
        EXPECT_EQ(row.net, Signed(listed.depth % 2 == 0 ? listed.netResult : -listed.netResult));
        EXPECT_EQ(row.number, std::to_string(listed.depth / 2 + 1) + (listed.depth % 2 ? "\u2026" : "."));
        if (listed.useCount > 0) {
            EXPECT_EQ(row.time, std::to_string(listed.thinkTime / 100) + "." +
                                    std::to_string(listed.thinkTime / 10 % 10) + " s");
            EXPECT_NE(row.score, "");
        } else {
            EXPECT_EQ(row.score, "");  // a path record has no search behind it
        }
    }
    // Moves in SAN, castling and captures included.
    const std::map<std::string, std::string> sans = {
        {"e2e4", "e4"}, {"g1f3", "Nf3"}, {"f1b5", "Bb5"}, {"e1g1", "O-O"}, {"f6e4", "Nxe4"},
        {"c5d4", "cxd4"}, {"f3d4", "Nxd4"}, {"e8g8", "O-O"}, {"c1g5", "Bg5"}, {"f1e1", "Re1"}};
    for (const auto& [record, listed] : listing.records) {
        if (sans.count(listed.move)) {
            EXPECT_EQ(rows.at(record).move, sans.at(listed.move)) << "record " << record;
        }
    }

    // Under 1. e4 the listing has 1... c5 first, the newer move; the page puts
    // 1... e5 first, the line that four games went through.
    int c5 = -1, e5 = -1;
    for (const auto& [record, listed] : listing.records) {
        if (listed.depth == 1 && listed.move == "c7c5") c5 = record;
        if (listed.depth == 1 && listed.move == "e7e5") e5 = record;
    }
    ASSERT_TRUE(c5 >= 0 && e5 >= 0);
    EXPECT_LT(std::distance(listing.order.begin(), std::find(listing.order.begin(), listing.order.end(), c5)),
              std::distance(listing.order.begin(), std::find(listing.order.begin(), listing.order.end(), e5)));
    EXPECT_LT(rows.at(e5).order, rows.at(c5).order);
}

TEST_F(TreePage, DrawsTheBoardAfterTheChosenMove) {
    const Listing listing = ListTree(tree);
    int castles = -1;
    for (const auto& [record, listed] : listing.records)
        if (listed.move == "e1g1" && listed.depth == 8) castles = record;
    ASSERT_GE(castles, 0);
    const std::string dom = RenderedPage(WritePage(tree, 0), "#record=" + std::to_string(castles));
    EXPECT_NE(dom.find("<h2 id=\"title\">5. O-O</h2>"), std::string::npos);
    const std::string fen = "r1bqkb1r/1ppp1ppp/p1n2n2/4p3/B3P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 3 5";
    EXPECT_NE(dom.find(">" + fen + "<"), std::string::npos);
    std::map<std::string, std::string> pieces;
    for (const std::smatch& m : AllMatches(dom, std::regex(R"re(<g data-square="(\w\d)" data-piece="(\w)">)re")))
        pieces[m[1]] = m[2];
    EXPECT_EQ(pieces.size(), 32u);
    EXPECT_EQ(pieces["g1"], "K");
    EXPECT_EQ(pieces["f1"], "R");
    EXPECT_EQ(pieces["a4"], "B");
    EXPECT_EQ(pieces["f6"], "n");
    EXPECT_EQ(pieces.count("e1") + pieces.count("h1") + pieces.count("b5"), 0u);
}

TEST_F(TreePage, ReportsDamageAsTheListingDoes) {
    struct Damage {
        const char* name;
        int record, offset;  // -1: a torn last record instead
        std::int32_t value;
    };
    for (const Damage& damage : {Damage{"link-beyond-the-end", 5, 12, 9999}, Damage{"cycle", 38, 12, 0},
                                 Damage{"torn-tail", -1, 0, 0}}) {
        SCOPED_TRACE(damage.name);
        const fs::path file = dir / (std::string(damage.name) + ".tre");
        fs::copy_file(tree, file, fs::copy_options::overwrite_existing);
        if (damage.record >= 0) {
            Patch(file, damage.record, damage.offset, damage.value);
        } else {
            std::ofstream(file, std::ios::app | std::ios::binary) << "torn record";
        }
        const Listing listing = ListTree(file);
        ASSERT_EQ(listing.status, 1);
        ASSERT_EQ(listing.notes.size(), 1u);
        const std::string dom = RenderedPage(WritePage(file, 1), "#all");
        EXPECT_NE(dom.find("<div class=\"note\">" + listing.notes[0] + "</div>"), std::string::npos) << listing.notes[0];
        // Every record the listing reached is on the page, and no other.
        const std::map<int, PageRow> rows = RowsOf(dom);
        EXPECT_EQ(rows.size(), listing.records.size());
        for (const auto& entry : listing.records) EXPECT_TRUE(rows.count(entry.first)) << entry.first;
    }
}

TEST_F(TreePage, AMoveThatIsNotLegalIsShownWithoutABoard) {
    // 1. e4 becomes e2-e5, which no pawn can play: the listing prints it as
    // it prints any move, and the page keeps it and its replies, marked.
    const fs::path file = dir / "illegal.tre";
    fs::copy_file(tree, file);
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(1);
        f.put(char(6 + 12 * 6));  // the destination byte: e5
    }
    const Listing listing = ListTree(file);
    ASSERT_EQ(listing.records.at(0).move, "e2e5");
    int reply = -1;
    for (const auto& [record, listed] : listing.records)
        if (listed.depth == 1 && listed.move == "e7e5") reply = record;
    ASSERT_GE(reply, 0);
    const std::string dom = RenderedPage(WritePage(file, listing.status), "#record=" + std::to_string(reply));
    const std::map<int, PageRow> rows = RowsOf(dom);
    ASSERT_TRUE(rows.count(0) && rows.count(reply));
    EXPECT_EQ(rows.at(0).move, "e2e5");
    EXPECT_EQ(rows.at(reply).move, "e7e5");  // below it no move has a SAN either
    EXPECT_NE(dom.find("class=\"row bad-move\" data-i=\"0\" data-record=\"0\""), std::string::npos);
    EXPECT_NE(dom.find("no position: the move is not legal after the line above"), std::string::npos);
    EXPECT_EQ(dom.find("<g data-square="), std::string::npos);
}

TEST_F(TreePage, OpensABigTreeOnlyPartly) {
    const fs::path big = dir / "big.tre";
    int status;
    RunCommand(std::string("'") + MAKE_LEARNING_FILE_PATH + "' '" + big.string() + "' 1500", status);
    ASSERT_EQ(status, 0);
    const fs::path page = WritePage(big, 0);
    const std::string dom = RenderedPage(page);
    const std::size_t shown = RowsOf(dom).size();
    EXPECT_GT(shown, 50u);
    EXPECT_LT(shown, 500u);
    // Lines left closed, to be opened on demand.
    EXPECT_NE(dom.find("<span class=\"tog\">\u25B8</span>"), std::string::npos);
    EXPECT_EQ(RowsOf(RenderedPage(page, "#all")).size(), 1500u);
}

}  // namespace

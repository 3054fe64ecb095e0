// tolvane-tool eval --html, read back from a real browser: every number the
// text breakdown prints for a position stands on the page, each piece's term
// on the piece's square in the colour of its sign.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "browser.h"
#include "scratch_folder.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

std::string Signed(const std::string& number) { return number[0] == '-' || number == "0" ? number : "+" + number; }

// The text of the element with the id, tags inside it dropped.
std::string TextOf(const std::string& dom, const std::string& id) {
    std::smatch m;
    if (!std::regex_search(dom, m, std::regex("id=\"" + id + "\"[^>]*>([^<]*)<"))) return "(missing)";
    return m[1];
}

TEST(EvalPage, ShowsTheTextBreakdownOnTheBoard) {
    SKIP_WITHOUT_CHROMIUM();
    const ScratchFolder scratch("eval-page");
    ASSERT_FALSE(scratch.path.empty());
    struct Position {
        const char* name;
        const char* arguments;
    };
    const Position positions[] = {
        // White to move, a bishop down, both bishops for Black.
        {"queens-gambit", "'r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8'"},
        // Black to move and in check: the tempo point goes to White.
        {"check", "startpos moves e4 f5 Qh5+"},
    };
    static const std::regex PieceLine(R"re((white|black) (pawn|knight|bishop|rook|queen) ([a-h][1-8]): (-?\d+))re");
    static const std::regex KingLine(R"re((white|black) king: (-?\d+))re");
    static const std::regex SideLine(R"re((material|pawn majority|bishop pair|tempo|eval): (-?\d+))re");
    for (const Position& position : positions) {
        SCOPED_TRACE(position.name);
        const ToolRun text = RunTool(std::string("eval ") + position.arguments);
        ASSERT_EQ(text.status, 0);
        const fs::path page = scratch.path / (std::string(position.name) + ".html");
        ASSERT_EQ(RunTool("eval --html '" + page.string() + "' " + position.arguments).status, 0);
        const std::string dom = RenderedPage(page);
        ASSERT_NE(dom.find("data-ready=\"1\""), std::string::npos);

        int pieces = 0, sides = 0;
        for (const std::string& line : text.Lines()) {
            std::smatch m;
            if (std::regex_match(line, m, PieceLine)) {
                ++pieces;
                const std::string square = m[3], value = Signed(m[4]);
                std::smatch mark;
                ASSERT_TRUE(std::regex_search(
                    dom, mark, std::regex("<text class=\"mark\" data-square=\"" + square + "\"[^>]*fill=\"([^\"]*)\">([^<]*)</text>")))
                    << line;
                EXPECT_EQ(mark[2], value) << line;
                const std::string fill = value[0] == '+' ? "#11643a" : value[0] == '-' ? "#9c2019" : "#475467";
                EXPECT_EQ(mark[1], fill) << line;
                const std::string row = "<tr class=\"term\" data-square=\"" + square + "\"><td>" + m[1].str() + " " +
                                        m[2].str() + "</td><td>" + square + "</td>";
                EXPECT_NE(dom.find(row), std::string::npos) << line;
                // Every piece of the board and only those carry a term.
                EXPECT_NE(dom.find("<g data-square=\"" + square + "\" data-piece="), std::string::npos) << line;
            } else if (std::regex_match(line, m, KingLine)) {
                ++pieces;
                std::smatch row;
                ASSERT_TRUE(std::regex_search(dom, row, std::regex("<td>" + m[1].str() +
                                                                   " king</td><td>([a-h][1-8])</td><td[^>]*>([^<]*)<")))
                    << line;
                EXPECT_EQ(row[2], Signed(m[2])) << line;
                EXPECT_NE(dom.find("data-square=\"" + row[1].str() + "\" data-piece=\"" +
                                   (m[1] == "white" ? "K" : "k") + "\""),
                          std::string::npos)
                    << line;
            } else if (std::regex_match(line, m, SideLine)) {
                ++sides;
                std::string id = m[1] == "eval" ? "eval-score" : m[1].str();
                std::replace(id.begin(), id.end(), ' ', '-');
                EXPECT_EQ(TextOf(dom, id), Signed(m[2])) << line;
            } else {
                ADD_FAILURE() << "a line the page test does not know: " << line;
            }
        }
        EXPECT_EQ(sides, 5);
        EXPECT_EQ(std::size_t(pieces), AllMatches(dom, std::regex("<text class=\"mark\"")).size());
        EXPECT_GE(pieces, 30);
    }
}

// The bare-king evaluator and a normal one that ends before its terms: the
// page shows the score and why there is nothing more.
TEST(EvalPage, APositionWithoutTermsHasOnlyItsScore) {
    SKIP_WITHOUT_CHROMIUM();
    const ScratchFolder scratch("eval-page");
    ASSERT_FALSE(scratch.path.empty());
    struct Case {
        const char* name;
        const char* position;
        const char* firstLine;
        const char* reason;  // in the page's note
        std::size_t pieces;
    } const cases[] = {
        {"endgame", "'8/8/8/4k3/8/8/8/4K2R w K - 0 1'", "endgame: yes", "endgame evaluator", 3},
        {"checkmate", "'R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1'", "checkmate: yes", "checkmated", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string position = c.position;
        const ToolRun text = RunTool("eval " + position);
        ASSERT_EQ(text.Lines().size(), 2u);
        ASSERT_EQ(text.Lines()[0], c.firstLine);
        const fs::path page = scratch.path / (std::string(c.name) + ".html");
        ASSERT_EQ(RunTool("eval --html '" + page.string() + "' " + position).status, 0);
        const std::string dom = RenderedPage(page);
        EXPECT_EQ(TextOf(dom, "eval-score"), Signed(text.Lines()[1].substr(std::string("eval: ").size())));
        EXPECT_NE(TextOf(dom, "endgame").find(c.reason), std::string::npos);
        EXPECT_EQ(dom.find("<text class=\"mark\""), std::string::npos);
        EXPECT_EQ(AllMatches(dom, std::regex("<g data-square=")).size(), c.pieces);
    }
}

}  // namespace

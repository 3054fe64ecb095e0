// The perft subcommand as a program: its output shape and its exit status.
#include <gtest/gtest.h>

#include <string>

#include "tool_run.h"

namespace {

TEST(PerftTool, OutputShape) {
    // The rook on a1 has 10 moves and the king 5; queenside castling, written as the king's own
    // step e1c1, makes 16.
    const ToolRun run = RunTool("perft 1 '4k3/8/8/8/8/8/8/R3K3 w Q - 0 1'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "a1a2: 1\na1a3: 1\na1a4: 1\na1a5: 1\na1a6: 1\na1a7: 1\na1a8: 1\na1b1: 1\na1c1: 1\na1d1: 1\n"
              "e1e2: 1\ne1f2: 1\ne1d2: 1\ne1f1: 1\ne1d1: 1\ne1c1: 1\n\nNodes searched: 16\n");

    const ToolRun start = RunTool("perft 3");
    EXPECT_EQ(start.status, 0);
    EXPECT_TRUE(start.out.ends_with("\n\nNodes searched: 8902\n")) << start.out;
    EXPECT_NE(start.out.find("e2e4: 600\n"), std::string::npos);

    // One pawn step gives four lines, in the order queen, rook, bishop, knight.
    const ToolRun promotion = RunTool("perft 1 '8/1P6/8/8/8/8/8/K6k w - - 0 1'");
    EXPECT_NE(promotion.out.find("b7b8q: 1\nb7b8r: 1\nb7b8b: 1\nb7b8n: 1\n"), std::string::npos);
}

TEST(PerftTool, BadArgumentsExitWithTwo) {
    // In the FEN with the rook on h1, Black is to move while White's king on e1 is already
    // attacked, which no legal move can leave behind.
    for (const char* arguments : {"perft", "perft 0", "perft x", "perft 3x", "perft 2 'not a fen'",
                                  "perft 2 '4k3/8/8/8/8/8/8/4K2r b - - 0 1'", "perft 1 2 3", "no-such-command"}) {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

}  // namespace

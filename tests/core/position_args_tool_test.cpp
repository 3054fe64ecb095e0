// How the tool's commands read a position: startpos or a FEN in any of its
// forms, then moves in coordinates or SAN; run through perft, whose output
// tells the position reached.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/version.h"
#include "tool_run.h"

namespace {

// The position is never printed, so equality is judged by the whole perft 2 output: every first
// move with its number of replies must match that of the quoted six-field FEN.
TEST(PositionArguments, EveryFormReachesTheSamePosition) {
    const std::string afterE4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2";
    const ToolRun reference = RunTool("perft 2 '" + afterE4E5 + "'");
    ASSERT_EQ(reference.status, 0);
    for (const char* arguments : {
             "startpos moves e2e4 e7e5", "startpos moves e4 e5", "moves E2E4 e5",
             "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2",  // unquoted
             "fen rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2",
             "'fen rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2'",
             "'rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6'",    // without the counters
             "'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' moves e4 e5"}) {
        const ToolRun run = RunTool(std::string("perft 2 ") + arguments);
        EXPECT_EQ(run.status, 0) << arguments;
        EXPECT_EQ(run.out, reference.out) << arguments;
    }
}

// Each written form gives the same position as the move's coordinates.
TEST(PositionArguments, SanAndItsVariantsNameTheirMove) {
    // The written forms are deliberately loose. A wrong mark does not spoil a move: "O-O+" gives
    // no check and "Rxa8" captures nothing, yet both must be taken. The capture sign, the equals
    // sign and the promotion piece's case may vary as well.
    struct Case {
        const char* fen;
        const char* coordinates;
        std::vector<const char*> written;
    } const cases[] = {
        {"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", "b1d2", {"Nbd2", "Nb1d2", "Nb1-d2", "Nbd2!?"}},
        {"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", "f1d2", {"Nfd2", "Nf1d2"}},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", {"O-O", "0-0", "O-O+"}},
        {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", {"O-O-O", "0-0-0"}},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", {"e8=Q+", "e8Q", "e8q", "e7e8Q"}},
        {"k7/8/8/8/8/8/p7/1R2K3 b - - 0 1", "a2b1n", {"axb1=N", "ab1N"}},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", {"exd6", "exd6 e.p.", "exd6e.p.", "ed6"}},
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", {"Ra8#", "Rxa8", "Ra1a8"}},
    };
    for (const Case& c : cases) {
        std::string position = "perft 1 '";
        position.append(c.fen).append("' moves ");
        const ToolRun reference = RunTool(position + c.coordinates);
        // A refused reference prints nothing, and a refused written form would then match it, so
        // the case must stop here.
        ASSERT_EQ(reference.status, 0) << c.fen;
        for (const char* written : c.written) {
            std::string arguments = position;
            // The quotes keep "exd6 e.p." together as one argument; without them its space would
            // make "e.p." look like a further move.
            arguments.append("'").append(written).append("'");
            const ToolRun run = RunTool(arguments);
            EXPECT_EQ(run.status, 0) << written;
            EXPECT_EQ(run.out, reference.out) << written;
        }
    }
}

// A command line is refused as a whole: in "moves e4 e4" the first move is fine, but Black cannot
// answer with e4, and nothing may be printed for the part that was understood. Ambiguity counts as
// a mistake too: knights on b1 and f1 both reach d2, so neither "Nd2" nor the rank in "N1d2"
// settles which one moves.
TEST(PositionArguments, MistakesExitWithTwo) {
    for (const char* arguments : {
             "startpos e2e4",                                        // moves without 'moves'
             "startpos moves e2e5",                                  // illegal
             "startpos moves e4 e4",                                 // illegal in the position reached
             "'4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1' moves Nd2",         // two knights can
             "'4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1' moves N1d2",        // both stand on rank 1
             "'k7/4P3/8/8/8/8/8/4K3 w - - 0 1' moves e8",            // which piece?
             "fen",                                                  // no FEN after it
             "fen moves e4",
         }) {
        const ToolRun run = RunTool(std::string("perft 1 ") + arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

// -h, --help and --version for the tool and for each command.
TEST(ToolOptions, HelpAndVersionEverywhere) {
    std::string version = VersionText;
    // Only the part of VersionText before its first space is expected. Without a space, find
    // returns npos and substr keeps the whole text.
    version = "tolvane-tool (Tolvane) " + version.substr(0, version.find(' ')) + "\n";
    // The option also counts after a command and its other options, and the line printed is the
    // same for all of them, without the command's name.
    for (const char* arguments : {"--version", "perft --version", "search --depth 3 --version", "epd --version"}) {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 0) << arguments;
        EXPECT_EQ(run.out, version) << arguments;
    }
    for (const char* arguments : {"-h", "--help", "help"}) {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 0) << arguments;
        EXPECT_TRUE(run.out.starts_with("usage: tolvane-tool COMMAND")) << arguments;
        // The leading newline and two spaces pin epd to the start of a line in the command list,
        // so a mention inside a sentence would not do.
        EXPECT_NE(run.out.find("\n  epd FILE"), std::string::npos) << arguments;
    }
    for (const std::string command : {"bench", "epd", "eval", "perft", "search", "tree"}) {
        // The last form puts an argument before -h: help must win even though 3 may mean nothing
        // to the command.
        for (const std::string& form :
             std::vector<std::string>{command + " --help", command + " -h", "help " + command, command + " 3 -h"}) {
            const ToolRun run = RunTool(form);
            EXPECT_EQ(run.status, 0) << form;
            EXPECT_TRUE(run.out.starts_with("usage: tolvane-tool " + command)) << form << "\n" << run.out;
            EXPECT_NE(run.out.find("Exit status: "), std::string::npos) << form;
        }
    }
    // A bare "help" succeeds above, but help for an unknown command, or no command at all, is a
    // usage error.
    EXPECT_EQ(RunTool("help no-such-command").status, 2);
    EXPECT_EQ(RunTool("").status, 2);
}

}  // namespace

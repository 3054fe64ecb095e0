// The UCI commands, executed in the test's thread.
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>

#include "core/fen.h"
#include "search/transposition.h"
#include "scratch_folder.h"
#include "tool_run.h"
#include "uci/uci_report.h"
#include "uci_test_support.h"

namespace {

TEST_F(UciTest, IdentifiesItselfWithItsOptions) {
    EXPECT_EQ(Run("uci"), (std::vector<std::string>{"id name Tolvane 1.137 KZ", "id author Quennick and the Tolvane developers",
                                                    "option name Hash type spin default 2 min 1 max 32768",
                                                    "option name Threads type spin default 1 min 1 max 1024",
                                                    "option name Move Overhead type spin default 50 min 0 max 10000",
                                                    "option name Ponder type check default false",
                                                    "option name MultiPV type spin default 1 min 1 max 64",
                                                    "option name OwnBook type check default true",
                                                    "option name LearnFile type string default <empty>",
                                                    "option name Clear Hash type button", "uciok"}));
    EXPECT_EQ(Run("isready"), std::vector<std::string>{"readyok"});
}

// The engine's score is seen from White, while UCI wants it from the side to move, so the sign
// flips when Black is to move: 35 becomes "cp -35".
TEST(UciScoreText, CentipawnsAndMatesFromTheSideToMove) {
    struct Case {
        int white;
        bool whiteToMove;
        const char* text;
    };
    // Each further move to mate takes 20 off the size of the score. 29990, 29970 and 29950 are
    // mate in 1, 2 and 3 for the side that mates, and 29980 and 29960 are mate -1 and -2 for the
    // side that is mated. A large score such as -29000 is still given in centipawns.
    const Case cases[] = {
        {35, true, "cp 35"},        {35, false, "cp -35"},      {-29000, true, "cp -29000"},
        {29990, true, "mate 1"},    {-29990, false, "mate 1"},  {29970, true, "mate 2"},
        {-29980, true, "mate -1"},  {29980, false, "mate -1"},  {-29960, true, "mate -2"},
        {29950, true, "mate 3"},
    };
    for (const Case& c : cases) EXPECT_EQ(UciScore(Score(c.white), c.whiteToMove), c.text) << c.white;
}

// `go depth N` is the tool's `search --depth N`: the same move, score and
// node count. The positions run one after another in one engine, each after
// `ucinewgame`, against a fresh tool each time, so anything a search leaves
// behind (table entries, history, killers, the book) shows as a difference;
// the first position comes again at the end, where it must repeat exactly.
TEST_F(UciTest, FixedDepthSearchIsTheToolSearch) {
    const struct {
        const char* fen;
        int depth;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4},           // the book is off
        {"rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2", 3},      // en passant square
        {"r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3", 3},  // Black's score
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2},          // promotions
        {"8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1", 4},
        {"8/8/8/4k3/8/8/8/R3K3 w Q - 0 1", 4},                                     // the mating ending
        {"3r2k1/2P2ppp/8/8/8/8/5PPP/5RK1 b - - 0 1", 4},
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 2},                                  // White mates
        {"5k2/6pp/p1qN4/1p1p4/3P4/2PKP2Q/PP3r2/3R4 b - - 0 1", 2},                 // Black mates
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4},
    };
    for (const auto& c : cases) {
        const std::string fen = c.fen, depth = std::to_string(c.depth);
        SCOPED_TRACE(fen + " depth " + depth);
        const ToolRun tool = RunTool("search --depth " + depth + " '" + fen + "'");
        ASSERT_EQ(tool.status, 0);
        const std::string summary = tool.Lines().back();
        std::smatch expected;
        ASSERT_TRUE(std::regex_match(summary, expected,
                                     std::regex("bestmove (\\S+) score (-?\\d+) depth \\d+ nodes (\\d+) .*")));

        Run("ucinewgame\nsetoption name OwnBook value false\nposition fen " + fen);
        engine.SeedRandom(1);  // the tool's seed, which breaks ties the same way
        const auto lines = Run("go depth " + depth);
        ChessBoard board;
        std::string error;
        ASSERT_TRUE(SetBoardFromFen(board, fen, error));
        const std::string score = UciScore(Score(std::stoi(expected[2])), board.whiteToMove);
        EXPECT_EQ(lines.back().substr(0, 9 + expected[1].length()), "bestmove " + expected[1].str());
        const std::string info = lines[lines.size() - 2];
        EXPECT_NE(info.find(" score " + score + " nodes " + expected[3].str() + " "), std::string::npos) << info;
    }
}

// Several threads search one table and find the mates one thread finds;
// back on one thread, also after ucinewgame, the search is the one-thread
// search to the node.
TEST_F(UciTest, ThreadsFindTheMatesAndOneThreadIsTheOneThreadSearch) {
    const std::string middlegame = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8";
    auto search = [&](const std::string& fen, int depth) {
        Run("setoption name OwnBook value false\nucinewgame\nposition fen " + fen);
        engine.SeedRandom(1);
        const auto lines = Run("go depth " + std::to_string(depth));
        // What a run may change: its time, and the currmove lines that only a
        // slow run shows.
        std::vector<std::string> kept;
        for (const std::string& line : lines)
            if (line.find(" currmove ") == std::string::npos)
                kept.push_back(std::regex_replace(line, std::regex(" (nps|time) \\d+"), ""));
        return kept;
    };
    const auto alone = search(middlegame, 3);

    Run("setoption name Threads value 3");
    const struct {
        const char* fen;
        const char* bestmove;
        const char* score;
    } mates[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "bestmove a1a8", " score mate 1 "},
        {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", "bestmove d5f6", " score mate 2 "},
        {"6k1/pp4p1/2p5/2bp4/8/P5Pb/1P3rrP/2BRRN1K b - - 0 1", "bestmove g2g1", " score mate 2 "},
        {"2r3k1/p4p2/3Rp2p/1p2P1pK/8/1P4P1/P3Q2P/1q6 b - - 0 1", "bestmove b1g6", " score mate 3 "},
    };
    for (const auto& mate : mates) {
        SCOPED_TRACE(mate.fen);
        const auto lines = search(mate.fen, 6);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.back().substr(0, 13), mate.bestmove);
        EXPECT_NE(lines.end()[-2].find(mate.score), std::string::npos) << lines.end()[-2];
        EXPECT_TRUE(Errors(lines).empty());
    }
    const auto many = search(middlegame, 3);
    EXPECT_EQ(many.back().substr(0, 9), "bestmove ");

    Run("setoption name Threads value 1");
    EXPECT_EQ(search(middlegame, 3), alone);
}

TEST_F(UciTest, PositionKeepsTheWholeHistoryForTheDrawRules) {
    EXPECT_TRUE(Errors(Run("position startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8")).empty());
    ChessBoard board(engine.Board());
    EXPECT_EQ(board.currentPlyNumber, 8);
    // The knights go out and back twice, so the initial position stands on the board at plies 0, 4
    // and 8, which makes three occurrences.
    EXPECT_EQ(board.NumberOfRepetitions(), 3);
    EXPECT_TRUE(board.IsDefiniteDraw());
    EXPECT_TRUE(engine.FromInitialPosition());

    // A FEN with moves after it: the history starts at the FEN.
    Run("position fen 4k3/8/8/8/8/8/8/R3K3 w Q - 0 1 moves a1a2 e8d8 a2a1 d8e8 a1a2 e8d8 a2a1 d8e8");
    ChessBoard fromFen(engine.Board());
    // The pieces stand alike at plies 0, 4 and 8, but at ply 0 White could still castle. Only
    // plies 4 and 8 are the same position, hence 2 and not 3.
    EXPECT_EQ(fromFen.NumberOfRepetitions(), 2);  // castling was lost on the way
    EXPECT_FALSE(engine.FromInitialPosition());
    // The initial position given as a FEN is a game from the start.
    Run(std::string("position fen ") + InitialFen + " moves e2e4");
    EXPECT_TRUE(engine.FromInitialPosition());
    EXPECT_EQ(engine.Board().currentPlyNumber, 1);
}

TEST_F(UciTest, BadPositionsAreReportedAndChangeNothingOrStopAtTheFault) {
    Run("position startpos moves e2e4");
    struct Case {
        const char* command;
        int plies;  // of the position afterwards
        const char* error;
    };
    const Case cases[] = {
        {"position", 1, "position needs 'startpos' or 'fen'; the position is unchanged"},
        {"position fen", 1, "bad FEN: a FEN has 6 fields (or 4 without the move counters), this one has 0; the position is unchanged"},
        {"position fen 8/8/8/8/8/8/8/8 w - - 0 1", 1, "bad FEN: white has 0 kings, not exactly one; the position is unchanged"},
        {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4 e7e5 e1e3 g8f6", 2,
         "illegal move 'e1e3' at ply 3; the moves from there on are not applied"},
        {"position startpos moves e2e4 e7e5 g1f3 xyzzy", 3, "illegal move 'xyzzy' at ply 4; the moves from there on are not applied"},
        {"position startpos e2e4", 0, "position: 'e2e4' where 'moves' or the end was expected"},
        // A fifth letter names a promotion, and only a promotion.
        {"position startpos moves e2e4e", 0, "illegal move 'e2e4e' at ply 1; the moves from there on are not applied"},
        {"position startpos moves a2a4q", 0, "illegal move 'a2a4q' at ply 1; the moves from there on are not applied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Run("position startpos moves e2e4");
        EXPECT_EQ(Errors(Run(c.command)), std::vector<std::string>{c.error});
        EXPECT_EQ(engine.Board().currentPlyNumber, c.plies);
    }
    // Upper-case promotion letters are taken too.
    EXPECT_TRUE(Errors(Run("position fen 8/P6k/8/8/8/8/7p/K7 w - - 0 1 moves a7a8Q h2h1q")).empty());
    EXPECT_EQ(engine.Board().currentPlyNumber, 2);
}

TEST_F(UciTest, ReportsEveryBadCommandOptionAndNumber) {
    struct Case {
        std::string line;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"hello", {"unknown command 'hello'"}},
        {std::string("\x01\xff\x7f", 3), {"unknown command '\?\?\?'"}},
        {"setoption name Hashes value 64", {"unknown option 'Hashes'"}},
        {"setoption", {"setoption needs 'name'"}},
        {"setoption name OwnBook value yes", {"OwnBook takes the value true or false, not 'yes'"}},
        {"setoption name LearnFile value /nonexistent-dir/x.tre",
         {"LearnFile: cannot open or create '/nonexistent-dir/x.tre'; learning is off"}},
        {"go depth 100", {"go: depth '100' is not a number in range; ignored"}},
        {"go depth -1 nodes 0", {"go: depth '-1' is not a number in range; ignored", "go: nodes '0' is not a number in range; ignored"}},
        {"go mate 51 depth 1", {"go: mate '51' is not a number in range; ignored"}},
        {"go wtime 99999999999999999999999 depth 1", {"go: wtime '99999999999999999999999' is not a number in range; ignored"}},
        {"go movestogo x depth 1", {"go: movestogo 'x' is not a number in range; ignored"}},
        {"go depth 1 fast", {"go: unknown parameter 'fast' ignored"}},
        {"go depth", {"go: depth needs a number"}},
        {"go depth 1 searchmoves e2e5", {"searchmoves: 'e2e5' is not a legal move here",
                                         "searchmoves names no legal move; all moves are searched"}},
        // Words before a command are skipped, as the protocol asks.
        {"please isready", {}},
        {"debug on", {}},
        {"stop", {}},
        {"ponderhit", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Run("ucinewgame\nposition startpos moves e2e4");
        const auto lines = Run(c.line);
        EXPECT_EQ(Errors(lines), c.errors);
    }
    EXPECT_EQ(Run("please isready"), std::vector<std::string>{"readyok"});
    // A line too long to quote is cut short.
    const std::string longWord(5000, 'x');
    EXPECT_EQ(Errors(Run(longWord)), std::vector<std::string>{"unknown command '" + std::string(40, 'x') + "...'"});
}

TEST_F(UciTest, GoParametersLimitTheSearch) {
    // The cap also bounds the searches below that give no depth of their own, such as "go nodes
    // 300" and "go mate 1".
    engine.depthCap = 3;
    Run("ucinewgame\nposition startpos moves e2e4\nsetoption name OwnBook value false");
    // searchmoves: only the listed moves are considered.
    auto lines = Run("go depth 2 searchmoves a7a6 h7h6");
    const std::string best = lines.back();
    // Either listed move may win, with or without a ponder move behind it.
    EXPECT_TRUE(best == "bestmove a7a6" || best.rfind("bestmove a7a6 ", 0) == 0 || best.rfind("bestmove h7h6", 0) == 0)
        << best;
    // The same move named over and over is one move.
    std::string many = "go depth 1 searchmoves";
    // This names far more moves than a position has, so the list must not grow with each repeated
    // name.
    for (int i = 0; i < 1000; ++i) many += " g8f6";
    EXPECT_EQ(Run(many).back().substr(0, 13), "bestmove g8f6");
    // nodes: stops soon after the count.
    lines = Run("go nodes 300");
    std::smatch nodes;
    const std::string info = lines[lines.size() - 2];
    ASSERT_TRUE(std::regex_search(info, nodes, std::regex(" nodes (\\d+) "))) << info;
    // The search may overrun its limit of 300 a little, but by fewer than 100 nodes.
    EXPECT_LT(std::stoi(nodes[1]), 400);
    // A depth beyond the cap is cut to it; mate 1 searches the root move only.
    EXPECT_NE(Run("go depth 9").end()[-2].find("info depth 3 "), std::string::npos);
    // Ra8 mates on the back rank, as the king is shut in by its own pawns. Indexing the end of the
    // temporary result is valid because it lives until the whole expression is done.
    EXPECT_NE(Run("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\ngo mate 1").end()[-2].find(" score mate 1 "),
              std::string::npos);
    // With no legal move there is nothing to play.
    EXPECT_EQ(Run("position fen 6Rk/5Q2/8/8/8/8/8/6K1 b - - 0 1\ngo depth 2"),
              (std::vector<std::string>{"info depth 0 score mate 0", "bestmove 0000"}));
    // In the position above, the rook on g8 gives check under the queen's protection, so it is
    // mate and the score is "mate 0". Here the king is not in check but has no square to go to:
    // stalemate, scored "cp 0". Both answer with the null move 0000.
    EXPECT_EQ(Run("position fen 7k/5Q2/8/8/8/8/8/6K1 b - - 0 1\ngo depth 2"),
              (std::vector<std::string>{"info depth 0 score cp 0", "bestmove 0000"}));
}

// "quit" or "stop" straight after "go": the search ends before its first
// iteration, with a legal move but no score to tell (a quiet position is no
// mate in 1).
TEST_F(UciTest, ASearchStoppedAtOnceTellsNoScore) {
    Run("setoption name OwnBook value false\n"
        "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8");
    link.signal.store(SearchRequest::Stop);
    const auto lines = Run("go infinite");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("info depth 0 seldepth 1 nodes 1 nps 0 hashfull [0-9]+ time [0-9]+ pv [a-h][1-8][a-h][1-8]")))
        << lines[0];
    EXPECT_EQ(lines[1].rfind("bestmove " + lines[0].substr(lines[0].size() - 4), 0), 0u) << lines[1];
    // A search that finishes an iteration tells its score.
    link.signal.store(SearchRequest::None);
    EXPECT_NE(Run("go depth 1").end()[-2].find(" score cp "), std::string::npos);
}

// MultiPV N: after each iteration one line per best root move, ranked, each
// with its own line of play; the first is the move played. The info lines
// carry the selective depth and the table's fill.
TEST_F(UciTest, MultiPVShowsTheBestRootMovesEachWithItsLine) {
    const std::regex info("info depth (\\d+) seldepth (\\d+) multipv (\\d+) score cp (-?\\d+) nodes \\d+ nps \\d+ "
                          "hashfull (\\d+) time \\d+ pv ([a-h][1-8][a-h][1-8])( [a-h][1-8][a-h][1-8][qrbn]?)*");
    Run("setoption name OwnBook value false\nsetoption name MultiPV value 3\n"
        "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8");
    const auto lines = Run("go depth 3");
    ASSERT_GE(lines.size(), 4u);
    std::vector<std::string> moves;
    int previous = 100000;
    for (std::size_t i = lines.size() - 4; i + 1 < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, info)) << lines[i];
        EXPECT_EQ(m[1], "3");
        EXPECT_GE(std::stoi(m[2]), 3);
        EXPECT_EQ(std::stoi(m[3]), int(moves.size()) + 1);
        EXPECT_LE(std::stoi(m[4]), previous) << "ranked best first";
        previous = std::stoi(m[4]);
        EXPECT_LE(std::stoi(m[5]), 1000);
        moves.push_back(m[6]);
    }
    EXPECT_NE(moves[0], moves[1]);
    EXPECT_NE(moves[1], moves[2]);
    EXPECT_NE(moves[0], moves[2]);
    EXPECT_EQ(lines.back().substr(0, 13), "bestmove " + moves[0]);
    // Each finished iteration had its three lines.
    int depthTwo = 0;
    for (const std::string& line : lines) depthTwo += line.rfind("info depth 2 ", 0) == 0 && line.find(" multipv ") != std::string::npos;
    EXPECT_EQ(depthTwo, 3);
    // No more lines than legal moves.
    const auto two = Run("position fen 7k/8/8/8/8/8/8/K6R b - - 0 1\ngo depth 2");
    ASSERT_GE(two.size(), 3u);
    EXPECT_NE(two.end()[-2].find(" multipv 2 "), std::string::npos) << two.end()[-2];
    EXPECT_NE(two.end()[-3].find(" multipv 1 "), std::string::npos) << two.end()[-3];
    Run("setoption name MultiPV value 1");
}

TEST_F(UciTest, BookOnlyFromTheInitialPositionAndOnlyWhenOwnBookIsOn) {
    // OwnBook is not set here, so this relies on its default, true.
    const auto book = Run("ucinewgame\nposition startpos\ngo depth 2");
    EXPECT_EQ(book.front(), "info string opening book move");
    EXPECT_TRUE(std::regex_match(book.back(), std::regex("bestmove (e2e4|d2d4|c2c4)"))) << book.back();
    // The same position reached by moves the FEN does not give: no book.
    const auto fen = Run("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 4 3\ngo depth 2");
    EXPECT_EQ(LineStarting(fen, "info string"), "");
    // The option name and its value are accepted in any mix of upper and lower case seen here, and
    // this search starts from "startpos", so only the option can keep the book out.
    const auto off = Run("setoption name ownbook value FALSE\nposition startpos\ngo depth 2");
    EXPECT_EQ(LineStarting(off, "info string"), "");
    EXPECT_NE(off.end()[-2].find("info depth 2 "), std::string::npos);
}

TEST_F(UciTest, LearnFileIsUsedAndFedForTimedGamesFromTheStart) {
    const ScratchFolder scratch("uci-learn-test");
    const std::filesystem::path file = scratch.path / "learn.tre";
    engine.depthCap = 2;
    Run("setoption name OwnBook value false\nsetoption name LearnFile value " + file.string());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    // A fixed-depth search and a game from a FEN leave the file alone.
    Run("position startpos moves e2e4\ngo depth 2");
    Run("position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\ngo movetime 200");
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    // A timed move of a game from the start is filed.
    Run("position startpos moves e2e4\ngo movetime 200");
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    EXPECT_EQ(std::filesystem::file_size(file) % 36, 0u);
    // An empty value turns learning off.
    Run("setoption name LearnFile value <empty>");
    const auto size = std::filesystem::file_size(file);
    Run("position startpos moves d2d4\ngo movetime 200");
    EXPECT_EQ(std::filesystem::file_size(file), size);
    std::filesystem::remove(file);
}

// Hash sizes the table in MB, its default being the size it is created
// with; a value out of range, or one that is no number, changes nothing.
TEST_F(UciTest, HashResizesTheTableAndBadOptionValuesChangeNothing) {
    auto table = [&]() -> const TranspositionTable& { return engine.Table(); };
    ASSERT_EQ(table().size, TranspositionTable::TableSize);
    struct Case {
        const char* line;
        std::uint32_t entries;  // of each table afterwards
        const char* error;      // null: none
    };
    const std::uint32_t sixteen = TableEntriesForMegabytes(16);
    const Case cases[] = {
        {"setoption name Hash value 16", sixteen, nullptr},
        {"setoption name hash value 16", sixteen, nullptr},
        {"setoption name Hash value 0", sixteen, "Hash takes a whole number of MB from 1 to 32768, not '0'; it stays 16"},
        {"setoption name Hash value 32769", sixteen,
         "Hash takes a whole number of MB from 1 to 32768, not '32769'; it stays 16"},
        {"setoption name Hash value 8MB", sixteen, "Hash takes a whole number of MB from 1 to 32768, not '8MB'; it stays 16"},
        {"setoption name Hash", sixteen, "Hash takes a whole number of MB from 1 to 32768, not ''; it stays 16"},
        {"setoption name Threads value 1", sixteen, nullptr},
        {"setoption name Threads value 2", sixteen, nullptr},
        {"setoption name Threads value 0", sixteen, "Threads takes a whole number from 1 to 1024, not '0'; it stays 2"},
        {"setoption name Threads value 1", sixteen, nullptr},
        {"setoption name Ponder value true", sixteen, nullptr},
        {"setoption name Move Overhead value 100", sixteen, nullptr},
        {"setoption name Move Overhead value -1", sixteen,
         "Move Overhead takes a whole number of ms from 0 to 10000, not '-1'; it stays 100"},
        {"setoption name Move Overhead value 50", sixteen, nullptr},
        {"setoption name MultiPV value 65", sixteen, "MultiPV takes a whole number from 1 to 64, not '65'; it stays 1"},
        {"setoption name MultiPV value 0", sixteen, "MultiPV takes a whole number from 1 to 64, not '0'; it stays 1"},
        {"setoption name Ponder value on", sixteen, "Ponder takes the value true or false, not 'on'"},
        {"setoption name Hash value 1", TableEntriesForMegabytes(1), nullptr},
        {"setoption name Hash value 2", TranspositionTable::TableSize, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Errors(Run(c.line)), c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
        EXPECT_EQ(table().size, c.entries);
    }
    // Each size is a prime that fills its megabytes, no more.
    for (const int megabytes : {1, 16, 1000}) {
        const std::uint32_t entries = TableEntriesForMegabytes(megabytes);
        EXPECT_LE(entries * TableBytesPerEntry, std::size_t(megabytes) << 20);
        EXPECT_GT(entries * TableBytesPerEntry, (std::size_t(megabytes) << 20) * 99 / 100);
        for (std::uint32_t d = 2; d * d <= entries; ++d) ASSERT_NE(entries % d, 0u) << megabytes << " MB";
    }

    // A search in a bigger table is the same search as long as the table
    // does not fill.
    Run("setoption name OwnBook value false\nposition startpos moves e2e4");
    engine.SeedRandom(1);
    const auto small = Run("go depth 3");
    Run("setoption name Hash value 64\nucinewgame\nposition startpos moves e2e4");
    engine.SeedRandom(1);
    const auto big = Run("go depth 3");
    EXPECT_EQ(big.back(), small.back());
    const std::regex nodes(".* nodes (\\d+) .*");
    std::smatch inSmall, inBig;
    ASSERT_TRUE(std::regex_match(small.end()[-2], inSmall, nodes));
    ASSERT_TRUE(std::regex_match(big.end()[-2], inBig, nodes));
    EXPECT_EQ(inBig[1], inSmall[1]);
    EXPECT_EQ(table().size, TableEntriesForMegabytes(64));
}

TEST_F(UciTest, ClearHashEmptiesTheTable) {
    Run("position startpos moves e2e4\nsetoption name OwnBook value false\ngo depth 3");
    const TranspositionTable& table = engine.Table();
    auto stored = [&] {
        int count = 0;
        for (std::uint32_t i = 0; i < table.size; ++i) count += table.EntryAt<Side::White>(i).hash != 0 || table.EntryAt<Side::Black>(i).hash != 0;
        return count;
    };
    EXPECT_GT(stored(), 0);
    Run("setoption name Clear Hash");
    EXPECT_EQ(stored(), 0);
}

}  // namespace

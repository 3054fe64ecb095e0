// tolvane-tool results GAMES.pgn [FILE [EARLIER]]: checks that a learning file
// holds the results of the games in a PGN file (such as the one xboard saves
// after a match). Every record's net result must be the sum of the results
// (+1 White won, -1 Black won, 0 otherwise) of the games whose moves lead
// through it, plus what an earlier copy of the file held there. The moves are
// read as SAN.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/board_traits.h"
#include "core/notation.h"
#include "knowledge/learning_file.h"
#include "san.h"
#include "tool_command.h"

namespace {

// Replays PGN games through the tree of learned moves and compares what they add up to with what
// the tree stores. ReadPgn splits the text into games, ReadTree loads all records so that their
// links serve as vector indexes, and RunResults walks both together: a move is searched in the
// current list of alternatives, and its record's firstReply leads to the next list. The expected
// sums start from the earlier file, if one is given, and must be complete before the final
// comparison.
struct PgnGame {
    int number = 0;
    std::string result;
    std::vector<std::string> moves;  // as written
    bool fromPosition = false;       // a [FEN] tag: not a game from the start
};

// Tag pairs, move numbers, comments, variations, NAGs and the result token
// are read over; what is left are the moves.
std::vector<PgnGame> ReadPgn(std::istream& in) {
    std::vector<PgnGame> games;
    PgnGame game;
    bool inMoves = false;
    int commentDepth = 0, variationDepth = 0;
    // Closes the current game. One with neither result nor moves is not stored, so the empty game
    // held before the first tag does not count, and the numbers run from 1.
    const auto finish = [&] {
        if (!game.result.empty() || !game.moves.empty()) {
            game.number = int(games.size()) + 1;
            games.push_back(game);
        }
        game = PgnGame{};
        inMoves = false;
    };
    for (std::string line; std::getline(in, line);) {
        if (commentDepth == 0 && !line.empty() && line[0] == '[') {
            // A tag after move text begins the next game, while the tags of one header follow each
            // other without closing it.
            if (inMoves) finish();
            // The text before the value is 9 characters long; in [Result "1-0"] the closing quote
            // is at index 12, which leaves the 3 characters 1-0.
            if (line.rfind("[Result \"", 0) == 0) game.result = line.substr(9, line.find('"', 9) - 9);
            if (line.rfind("[FEN ", 0) == 0) game.fromPosition = true;
            continue;
        }
        std::string token;
        const auto take = [&] {
            if (token.empty()) return;
            // The point tells a move number such as 12. from the result 1-0, which also begins
            // with a digit.
            const bool number = std::isdigit(static_cast<unsigned char>(token[0])) &&
                                token.find('.') != std::string::npos;
            const bool result = token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
            if (!number && !result && token[0] != '$' && variationDepth == 0) {
                game.moves.push_back(token);
                inMoves = true;
            }
            // A result marks the move text as begun even without moves, so that the next tag
            // closes such a game too.
            if (result) inMoves = true;
            token.clear();
        };
        for (char c : line) {
            if (commentDepth > 0) {
                // Braces do not nest: a { inside a comment is skipped, so the depth is 0 or 1 and
                // the first } ends the comment.
                if (c == '}') --commentDepth;
            } else if (c == '{') {
                take();
                ++commentDepth;
            } else if (c == '(') {
                take();
                ++variationDepth;
            } else if (c == ')') {
                take();
                if (variationDepth > 0) --variationDepth;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                take();
            } else {
                token += c;
            }
        }
        // getline drops the line break, so the last token of a line has to be ended here.
        take();
    }
    // The last game has no tag after it that would close it.
    finish();
    return games;
}

bool ReadTree(const char* path, std::vector<LearnBranch>& records) {
    LearningFile tree{std::string(path)};
    if (!tree.OpenForReading()) return false;
    records.resize(std::size_t(tree.RecordCount()));
    for (std::int32_t i = 0; i < tree.RecordCount(); ++i)
        if (!tree.ReadBranch(i, records[std::size_t(i)])) return false;
    return true;
}

// The record of move in the list that starts at head; -1 when it is not there.
std::int32_t FindInList(const std::vector<LearnBranch>& records, std::int32_t head, Move move) {
    const auto count = std::int32_t(records.size());
    // The step limit ends the search even when the links form a loop, and a link outside the
    // records ends the list.
    for (std::int32_t r = head, steps = 0; r >= 0 && r < count && steps < count; ++steps) {
        if (SameMove(records[std::size_t(r)].move, move)) return r;
        r = records[std::size_t(r)].nextAlternative;
    }
    return -1;
}

int RunResults(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "results: a PGN file, then at most two learning files\n");
        PrintToolUsage("results", stderr);
        return 2;
    }
    std::ifstream pgn(argv[1]);
    if (!pgn) {
        std::fprintf(stderr, "results: cannot read '%s'\n", argv[1]);
        return 2;
    }
    const char* treePath = argc >= 3 ? argv[2] : LearnTreeFileName;
    std::vector<LearnBranch> records, earlier;
    if (!ReadTree(treePath, records)) {
        std::fprintf(stderr, "results: cannot read the learning file '%s'\n", treePath);
        return 2;
    }
    if (argc == 4 && !ReadTree(argv[3], earlier)) {
        std::fprintf(stderr, "results: cannot read the earlier learning file '%s'\n", argv[3]);
        return 2;
    }

    std::vector<std::int64_t> expected(records.size(), 0);
    for (std::size_t r = 0; r < earlier.size() && r < records.size(); ++r) expected[r] = earlier[r].netResult;
    int faults = 0, whiteWins = 0, blackWins = 0, others = 0;
    for (const PgnGame& game : ReadPgn(pgn)) {
        const int result = game.result == "1-0" ? 1 : game.result == "0-1" ? -1 : 0;
        (result > 0 ? whiteWins : result < 0 ? blackWins : others) += 1;
        if (game.fromPosition) {
            std::printf("game %d: %s, from a set-up position: not in the tree\n", game.number, game.result.c_str());
            continue;
        }
        ChessBoard board;
        std::int32_t list = records.empty() ? -1 : 0;
        int depth = 0;
        for (const std::string& text : game.moves) {
            Move move;
            if (!FindSanMove(board, text, move)) {
                std::fprintf(stderr, "results: game %d: move %d '%s' is not a legal move\n", game.number,
                             depth + 1, text.c_str());
                ++faults;
                break;
            }
            const std::int32_t r = list < 0 ? -1 : FindInList(records, list, move);
            if (r < 0) break;
            expected[std::size_t(r)] += result;
            list = records[std::size_t(r)].firstReply;
            ++depth;
            UnmoveInfo info;
            WithSide(board.WhiteToMove(), [&]<Side S>() { board.MakeMove<S>(move, info, true, true); });
        }
        std::printf("game %d: %s, %d of its %zu moves in the tree\n", game.number, game.result.c_str(), depth,
                    game.moves.size());
    }

    std::int64_t rootSum = 0, rootExpected = 0;
    for (std::int32_t r = records.empty() ? -1 : 0, steps = 0; r >= 0 && r < std::int32_t(records.size()) &&
                                                              steps < std::int32_t(records.size());
         ++steps, r = records[std::size_t(r)].nextAlternative) {
        rootSum += records[std::size_t(r)].netResult;
        rootExpected += expected[std::size_t(r)];
    }
    int wrong = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (records[r].netResult == expected[r]) continue;
        if (++wrong <= 20) {
            char move[8];
            FormatCoordinateMove(records[r].move, true, move);
            std::printf("record %zu (%s): netResult %d, the games give %lld\n", r, move, records[r].netResult,
                        static_cast<long long>(expected[r]));
        }
    }
    std::printf("games: %d won by White, %d by Black, %d drawn or unfinished\n", whiteWins, blackWins, others);
    std::printf("first moves' net results: %lld in the file, %lld from the games\n",
                static_cast<long long>(rootSum), static_cast<long long>(rootExpected));
    std::printf("records: %zu, %d with a net result the games do not give\n", records.size(), wrong);
    return wrong == 0 && faults == 0 ? 0 : 1;
}

RegisterToolCommand registration{
    "results", "results GAMES.pgn [FILE [EARLIER]]", "check a learning file's net results against a PGN file",
    "Checks a learning file (default tolvane.tre) against the games of a PGN file,\n"
    "such as xboard's after a match: every record's netResult must be the sum of\n"
    "the results (+1 White won, -1 Black won) of the games whose moves lead\n"
    "through it, plus its value in EARLIER, a copy of the file from before the\n"
    "games. Prints how far each game is in the file, the totals and up to 20\n"
    "records that disagree. Exit status 1 when a record disagrees or a game holds\n"
    "a move that is not legal, 2 when a file cannot be read.\n",
    RunResults};

}  // namespace

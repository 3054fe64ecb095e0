// tolvane-tool search [--depth N | --time SECONDS] [POSITION]: one move choice
// of a fresh computer player, with a line per new best move and a summary.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/random.h"
#include "position_args.h"
#include "search/clock.h"
#include "search_support.h"
#include "tool_command.h"

namespace {

// Ties among the best root moves are broken by the program's random numbers;
// a fixed seed makes a search repeat exactly.
constexpr std::uint32_t SearchSeed = 1;

int Usage(const char* problem) {
    std::fprintf(stderr, "search: %s\n", problem);
    PrintToolUsage("search", stderr);
    return 2;
}

int RunSearch(int argc, char** argv) {
    SearchLimit limit;
    std::vector<std::string> position;
    for (int i = 1; i < argc; ++i) {
        const int read = ReadSearchLimit(argc, argv, i, limit);
        if (read < 0) return Usage(limit.error.c_str());
        if (read > 0) {
            i += read - 1;
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            return Usage((std::string("unknown option ") + argv[i]).c_str());
        } else {
            position.push_back(argv[i]);
        }
    }

    ChessBoard board;
    std::string error;
    if (!ReadPositionArguments(position, board, error)) return Usage(error.c_str());
    if (const char* end = NoMoveReason(board)) {
        std::printf("bestmove none (%s)\n", end);
        return 0;
    }

    UseMillisecondClock();
    ToolSearchUI ui(true);
    auto player = RepeatablePlayer(ui);
    player->SetRandom(ChessRandom(SearchSeed));
    const SearchResult result = player->Search(board, limit.Limits(DefaultToolDepth));
    const Move move = result.move;
    ui.FlushPending();
    std::printf("bestmove %s score %d depth %d nodes %d evals %d", CoordinateText(move, board.whiteToMove).c_str(),
                int(move.score), result.depth, int(result.nodes), int(result.evaluations));
    Move lineStart;
    if (ui.LastLineStart(lineStart) && !SameMove(lineStart, move))
        std::printf(" (drawn at random among moves scored alike; the line above starts with %s)",
                    CoordinateText(lineStart, board.whiteToMove).c_str());
    std::printf("\n");
    return 0;
}

// The help text repeats DefaultDepth and the ranges checked in ReadSearchLimit, so they must
// change together.
RegisterToolCommand registration{
    "search", "search [--depth N | --time SECONDS] [POSITION]", "the computer player's move choice, with its lines",
    "A fresh computer player chooses a move, with the opening book, the learning file\n"
    "and resignation off, to a fixed depth (--depth, 0 to 40, default 5) or with a\n"
    "time limit (--time, 0.1 to 86400 seconds, kept to the millisecond). For each new\n"
    "best move at depths above 1 it prints\n"
    "  info depth D score S [mate N] nodes X time MS nps Y pv MOVES\n"
    "with scores from White's point of view; mate N counts the winner's moves, negative\n"
    "when Black mates. A forced mate adds the engine's 'Mate in N' line, and the last\n"
    "line is\n"
    "  bestmove MOVE score S depth D nodes X evals E\n"
    "followed by a note when a tie among equal moves was drawn at random and the move\n"
    "is not the first of the line printed last. Without a legal move the one line is\n"
    "'bestmove none (White is checkmated)' or the like.\n"
    "Exit status: 0, or 2 for bad arguments or a bad position.\n",
    RunSearch};

}  // namespace

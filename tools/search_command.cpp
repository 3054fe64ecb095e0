// tolvane-tool search [--depth N | --time SECONDS] [FEN]: one move choice of
// a fresh computer player, with a line per new best move and a summary.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/fen.h"
#include "core/random.h"
#include "search_support.h"
#include "tool_command.h"

namespace {

constexpr int DefaultDepth = 5;
constexpr int MaxDepth = 40;
constexpr double MaxSeconds = 86400;
// Ties among the best root moves are broken by the program's random numbers;
// a fixed seed makes a search repeat exactly.
constexpr std::uint32_t SearchSeed = 1;

int Usage(const char* problem) {
    std::fprintf(stderr, "search: %s\nusage: tolvane-tool search [--depth N | --time SECONDS] [FEN]\n", problem);
    return 2;
}

int RunSearch(int argc, char** argv) {
    long depth = -1;
    double seconds = -1;
    std::string fen;
    for (int i = 1; i < argc; ++i) {
        const bool isDepth = std::strcmp(argv[i], "--depth") == 0;
        const bool isTime = std::strcmp(argv[i], "--time") == 0;
        if (isDepth || isTime) {
            if (depth >= 0 || seconds >= 0) return Usage("give at most one of --depth and --time");
            if (i + 1 == argc) return Usage("a number must follow --depth or --time");
            const char* text = argv[++i];
            if (isDepth) {
                if (!ReadWholeNumber(text, 0, MaxDepth, depth))
                    return Usage(("--depth takes a whole number from 0 to " + std::to_string(MaxDepth)).c_str());
            } else {
                char* end = nullptr;
                seconds = std::strtod(text, &end);
                if (end == text || *end != '\0' || !(seconds >= 0.1 && seconds <= MaxSeconds))
                    return Usage("--time takes a number of seconds from 0.1 to 86400");
            }
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            return Usage((std::string("unknown option ") + argv[i]).c_str());
        } else {
            if (!fen.empty()) fen += ' ';  // a FEN given as several words
            fen += argv[i];
        }
    }

    ChessBoard board;
    std::string error;
    if (!fen.empty() && !SetBoardFromFen(board, fen, error)) return Usage(error.c_str());
    if (!HasLegalMoveToSearch(board)) return Usage("the side to move has no legal move");

    SeedChessRandom(SearchSeed);
    ToolSearchUI ui(true);
    auto player = RepeatablePlayer(ui);
    if (seconds >= 0)
        player->SetTimeLimit(std::int32_t(seconds * 100 + 0.5));
    else
        player->SetSearchDepth(depth >= 0 ? int(depth) : DefaultDepth);

    Move move;
    std::int32_t timeSpent = 0;
    player->ChooseMove(board, move, timeSpent);
    ui.FlushPending();
    std::printf("bestmove %s score %d depth %d nodes %d evals %d\n",
                CoordinateText(move, board.whiteToMove).c_str(), int(move.score), int(player->lastCompletedDepth),
                int(player->visitedNodes), int(player->evaluations));
    return 0;
}

RegisterToolCommand registration{
    "search", "search [--depth N | --time SECONDS] [FEN]   the computer player's move choice, with its lines",
    RunSearch};

}  // namespace

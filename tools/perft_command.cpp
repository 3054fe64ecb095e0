// tolvane-tool perft DEPTH [POSITION]: leaf counts of the legal-move tree per root
// move, in the output shape other engines use, so the lists can be compared
// line by line.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/notation.h"
#include "core/perft.h"
#include "position_args.h"
#include "tool_command.h"

namespace {

// Counts the move sequences of a fixed length from a position and prints the count below each
// first move as PerftDivide reports it. RunPerft checks the depth first and then the position
// words; when either is bad it returns 2 before any counting.
constexpr int MaxPerftDepth = 20;

// Called back with the leaves below one root move: from the initial position at depth 2, e2e4 has
// 20, one for each black reply.
void PrintRootMove(void*, const ChessBoard& board, Move move, std::uint64_t leaves) {
    char text[8];
    FormatCoordinateMove(move, board.whiteToMove, text);
    std::printf("%s: %llu\n", text, static_cast<unsigned long long>(leaves));
}

int RunPerft(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "perft: a DEPTH is needed\n");
        PrintToolUsage("perft", stderr);
        return 2;
    }
    long depth = 0;
    if (!ReadWholeNumber(argv[1], 1, MaxPerftDepth, depth)) {
        std::fprintf(stderr, "perft: DEPTH must be a whole number from 1 to %d, not '%s'\n", MaxPerftDepth, argv[1]);
        return 2;
    }
    ChessBoard board;
    std::string error;
    if (!ReadPositionArguments(std::vector<std::string>(argv + 2, argv + argc), board, error)) {
        std::fprintf(stderr, "perft: %s\n", error.c_str());
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t leaves = PerftDivide(board, int(depth), PrintRootMove, nullptr);
    PrintTotalAndRate(leaves, start);
    return 0;
}

RegisterToolCommand registration{
    "perft", "perft DEPTH [POSITION]", "leaf counts of the legal-move tree per root move",
    "Counts the leaves of the tree of legal moves DEPTH plies deep (1 to 20) with the\n"
    "engine's own move generation and make/unmake. Prints one line per legal move,\n"
    "'e2e4: 20', then an empty line and 'Nodes searched: N'; the time taken and the\n"
    "leaves per second (Nodes/second) go to standard error.\n"
    "Exit status: 0, or 2 for a bad DEPTH or position.\n",
    RunPerft};

}  // namespace

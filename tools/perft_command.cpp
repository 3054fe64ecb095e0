// tolvane-tool perft DEPTH [FEN]: leaf counts of the legal-move tree per root
// move, in the output shape other engines use, so the lists can be compared
// line by line.
#include <chrono>
#include <cstdio>
#include <string>

#include "core/fen.h"
#include "core/notation.h"
#include "core/perft.h"
#include "tool_command.h"

namespace {

constexpr int MaxPerftDepth = 20;

void PrintRootMove(void*, const ChessBoard& board, Move move, std::uint64_t leaves) {
    char text[8];
    FormatCoordinateMove(move, board.whiteToMove, text);
    std::printf("%s: %llu\n", text, static_cast<unsigned long long>(leaves));
}

int RunPerft(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tolvane-tool perft DEPTH [FEN]\n");
        return 2;
    }
    long depth = 0;
    if (!ReadWholeNumber(argv[1], 1, MaxPerftDepth, depth)) {
        std::fprintf(stderr, "perft: DEPTH must be a whole number from 1 to %d, not '%s'\n", MaxPerftDepth, argv[1]);
        return 2;
    }
    ChessBoard board;
    std::string error;
    if (argc == 3 && !SetBoardFromFen(board, argv[2], error)) {
        std::fprintf(stderr, "perft: %s\n", error.c_str());
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t leaves = PerftDivide(board, int(depth), PrintRootMove, nullptr);
    PrintTotalAndRate(leaves, start, "leaves");
    return 0;
}

RegisterToolCommand registration{"perft", "perft DEPTH [FEN]   leaf counts of the legal-move tree per root move",
                                 RunPerft};

}  // namespace

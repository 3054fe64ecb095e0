#include "ui/game_file.h"

#include <cstdint>
#include <cstdio>

bool SaveGameFile(const ChessBoard& board, const char* fileName) {
    std::FILE* file = std::fopen(fileName, "wb");
    if (file == nullptr) return false;
    const int plies = board.GetCurrentPlyNumber();
    for (int i = 0; i < plies; ++i) {
        // The history holds the first MaxGameHistory moves; later plies are zero records.
        const Move move = i < MaxGameHistory ? board.GetPastMove(i) : Move{};
        const auto score = std::uint16_t(move.score);
        const unsigned char bytes[4] = {move.source, move.dest, std::uint8_t(score & 0xFF),
                                        std::uint8_t(score >> 8)};
        for (unsigned char byte : bytes)
            if (std::fputc(byte, file) == EOF) break;  // the rest of this move is skipped
    }
    std::fclose(file);
    return true;
}

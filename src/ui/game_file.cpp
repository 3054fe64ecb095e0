#include "ui/game_file.h"

#include <cstdint>
#include <unistd.h>
#include <vector>

#include "core/plain_file.h"
#include "ui/working_files.h"

bool SaveGameFile(const ChessBoard& board, const char* fileName) {
    // Never through a link, never into a FIFO: those count as a file that
    // cannot be created.
    const int fd = OpenPlainFile(fileName, PlainAccess::Write);
    if (fd < 0) return false;
    const int plies = board.GetCurrentPlyNumber();
    std::vector<unsigned char> bytes;
    bytes.reserve(std::size_t(plies) * 4);
    for (int i = 0; i < plies; ++i) {
        // The history holds the first MaxGameHistory moves; later plies are zero records.
        const Move move = i < MaxGameHistory ? board.GetPastMove(i) : Move{};
        const auto score = std::uint16_t(move.score);
        bytes.insert(bytes.end(), {move.source, move.dest, std::uint8_t(score & 0xFF), std::uint8_t(score >> 8)});
    }
    // On a full disk the file keeps the moves it had.
    const bool written = RewritePlainFile(fd, bytes.data(), bytes.size());
    ::close(fd);
    if (!written) WarnCannotWrite(fileName);
    return written;
}

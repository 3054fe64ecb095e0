// Any bytes as the GUI's side of the protocol: one game on the console
// interface, with the command loop reading the bytes for White and a computer
// player for Black that searches to a small fixed depth, so that a run takes
// milliseconds. Lines that would end the process ("variant" with a name other
// than "normal") are left out.
//
// Run it in a scratch directory: the engine writes its working files there.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "core/board.h"
#include "core/random.h"
#include "search/computer_player.h"
#include "ui/chess_game.h"
#include "ui/command_loop.h"
#include "ui/human_player.h"
#include "ui/speech.h"
#include "ui/ui_stdio.h"
#include "ui/working_files.h"

namespace {

constexpr int FuzzSearchDepth = 1;

// The bytes as the command loop's fgets would cut them: at a newline or after
// 255 characters.
std::vector<std::string_view> Pieces(std::string_view bytes) {
    std::vector<std::string_view> pieces;
    while (!bytes.empty()) {
        std::size_t length = 0;
        while (length < bytes.size() && length < LineSize - 1 && bytes[length++] != '\n') {
        }
        pieces.push_back(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return pieces;
}

bool EndsTheProcess(std::string_view piece) {
    piece = piece.substr(0, piece.find('\0'));  // the loop sees the line as a C string
    std::size_t end = 0;
    if (FirstWord(piece, end) != "variant") return false;
    const std::string_view name = FirstWord(piece.substr(end), end);
    return !name.empty() && name != "normal";
}

struct Feed {
    std::vector<char> bytes;
    std::size_t at = 0;
};

ssize_t ReadFeed(void* cookie, char* buffer, std::size_t size) {
    Feed& feed = *static_cast<Feed*>(cookie);
    const std::size_t n = std::min(size, feed.bytes.size() - feed.at);
    if (n > 0) std::memcpy(buffer, feed.bytes.data() + feed.at, n);
    feed.at += n;
    return ssize_t(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Feed feed;
    for (std::string_view piece : Pieces({reinterpret_cast<const char*>(data), size}))
        if (!EndsTheProcess(piece)) feed.bytes.insert(feed.bytes.end(), piece.begin(), piece.end());

    // Program-wide state starts as in a fresh process.
    speech = SpeechState{};

    std::FILE* input = fopencookie(&feed, "r", cookie_io_functions_t{ReadFeed, nullptr, nullptr, nullptr});
    std::FILE* output = std::fopen("/dev/null", "w");
    if (input == nullptr || output == nullptr) __builtin_trap();
    std::setvbuf(input, nullptr, _IONBF, 0);  // one byte a read, as the engine reads its standard input

    {
        ChessBoard board;
        ChessUI_stdio ui(input, output);
        DeleteWorkingFile(GameFileName);
        auto* human = new (std::nothrow) HumanChessPlayer(ui);
        auto* computer = new (std::nothrow) ComputerChessPlayer(ui);
        SearchLimits limits;
        limits.depth = FuzzSearchDepth;
        computer->SetLimits(limits);
        computer->SetRandom(ChessRandom(2024));
        ui.postThinking = true;
        ChessGame game(board, ui, human, computer, ui.record);
        game.SetAutoSaveFile(GameFileName);
        game.RunGame();
    }
    std::fclose(input);
    std::fclose(output);
    return 0;
}

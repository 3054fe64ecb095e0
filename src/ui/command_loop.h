// Settings of the WinBoard command loop. The console interface holds them for
// the whole process: they carry over from one game of the process to the next.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::size_t CommandWordSize = 80;  // 79 characters and the terminator
constexpr std::size_t LineSize = 256;        // a longer line is read in pieces

struct WinBoardSettings {
    bool engineIsWhite = false;
    bool engineIsBlack = true;
    bool forceMode = false;   // the engine plays neither colour
    bool analyzing = false;   // the engine searches the position and plays nothing
    bool gameOver = false;    // the game has ended; a new one waits for "new" or a position
    bool quit = false;        // "quit" or the end of input: the process ends
    bool nextGame = false;    // "new" or a position set up has begun another game on the board
    bool goAnswered = false;  // "white" or "black" started the engine's move: a "go" next is that move
    char commandWord[CommandWordSize] = {};  // the first word of the last line read

    // Whether the engine plays the move of that colour now.
    bool EngineMoves(bool white) const {
        return !forceMode && !analyzing && !gameOver && (white ? engineIsWhite : engineIsBlack);
    }
};

// The first blank-delimited word of a line (empty when there is none).
std::string_view FirstWord(std::string_view line, std::size_t& end);

// The number a "%d" would read from the start of text: blanks, a sign, digits.
// False when there is none; a value beyond the range of int saturates.
bool ReadInt(std::string_view text, int& value);
// value × factor, saturated to the range of int.
int ScaleSaturated(int value, int factor);

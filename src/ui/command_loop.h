// Settings of the WinBoard command loop: program-wide, they carry over into
// games started by "white" and back.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::size_t CommandWordSize = 80;  // 79 characters and the terminator
constexpr std::size_t LineSize = 256;        // a longer line is read in pieces

struct WinBoardSettings {
    bool engineIsWhite = false;
    bool engineIsBlack = true;
    int pendingThinkSeconds = 5;   // the next "white" game's think time
    int pendingSearchDepth = 6;
    bool pendingDepthLimit = false;  // "sd" came after the last "st" or "time"
    int numberBuffer = 0;            // last number of "st", "sd" or "time", scaled
    char commandWord[CommandWordSize] = {};  // the first word of the last line read
};
extern WinBoardSettings winboard;

// The first blank-delimited word of a line (empty when there is none).
std::string_view FirstWord(std::string_view line, std::size_t& end);

// The number a "%d" would read from the start of text: blanks, a sign, digits.
// False when there is none; a value beyond the range of int saturates.
bool ReadInt(std::string_view text, int& value);
// value × factor, saturated to the range of int.
int ScaleSaturated(int value, int factor);

// Think seconds and search depth after "time" with so many milliseconds left.
int ThinkSecondsForClock(int milliseconds);
int SearchDepthForClock(int milliseconds);

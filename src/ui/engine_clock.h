// The GUI's clock as the xboard commands give it ("level", "st", "sd",
// "time", "otim"), and the think time of the engine's next move from it, for
// whichever colour the engine plays.
#pragma once

#include <cstdint>
#include <string_view>

#include "search/search_limits.h"

struct GuiClock {
    int levelMoves = 0;                   // moves per time control; 0: the rest of the game
    std::int64_t levelBase = -1;          // ms at each control; -1: no "level" came
    std::int64_t levelIncrement = 0;      // ms added after each move
    std::int64_t engineLeft = -1;         // ms, the last "time"; -1: none since the game began
    std::int64_t opponentLeft = -1;       // ms, the last "otim"
    std::int64_t fixedMove = 0;           // ms, "st"; 0: none
    int depthLimit = 0;                   // "sd"; 0: none

    bool Given() const { return fixedMove > 0 || levelBase >= 0 || engineLeft >= 0; }
    // A new game: the clocks start again, the depth limit goes.
    void NewGame();
};

// "level MPS BASE INC" (BASE in minutes, or minutes:seconds; INC in seconds).
// False, changing nothing, when the line does not read so.
bool ReadLevel(std::string_view rest, GuiClock& clock);

// The limits of the engine's next move under clock. Without a clock from the
// GUI the move gets the five seconds of old; under one, the search plans its
// share of what is left (plies is the number of plies played since the
// game's start, for the moves to the next control).
SearchLimits PlanEngineMove(const GuiClock& clock, int plies);

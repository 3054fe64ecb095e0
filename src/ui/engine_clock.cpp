#include "ui/engine_clock.h"

#include <algorithm>
#include <charconv>

#include "search/clock.h"
#include "search/search_limits.h"

namespace {

// The think time of a move when the GUI keeps no clock.
constexpr std::int64_t DefaultMoveMilliseconds = 5000;
constexpr std::int64_t SecondsPerMinute = 60;
constexpr std::int64_t MaxClock = MillisecondsPerSecond * 86'400 * 365;  // a year: more is a typing slip

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view NextWord(std::string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && Blank(rest[start])) ++start;
    std::size_t end = start;
    while (end < rest.size() && !Blank(rest[end])) ++end;
    const std::string_view word = rest.substr(start, end - start);
    rest = rest.substr(end);
    return word;
}

bool ReadWhole(std::string_view text, std::int64_t& value) {
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size() && value >= 0 && value <= MaxClock;
}

// Seconds with an optional fraction ("0.5"), as milliseconds.
bool ReadSeconds(std::string_view text, std::int64_t& ms) {
    const std::size_t point = text.find('.');
    std::int64_t whole = 0, fraction = 0;
    if (!ReadWhole(text.substr(0, point), whole)) return false;
    if (point != std::string_view::npos) {
        std::string_view digits = text.substr(point + 1, 3);
        if (!digits.empty() && !ReadWhole(digits, fraction)) return false;
        for (std::size_t i = digits.size(); i < 3; ++i) fraction *= 10;
    }
    ms = std::min(whole * MillisecondsPerSecond + fraction, MaxClock);
    return true;
}

}  // namespace

void GuiClock::NewGame() {
    engineLeft = opponentLeft = -1;
    depthLimit = 0;
}

bool ReadLevel(std::string_view rest, GuiClock& clock) {
    std::int64_t moves = 0, minutes = 0, seconds = 0, increment = 0;
    const std::string_view movesWord = NextWord(rest), baseWord = NextWord(rest), incrementWord = NextWord(rest);
    const std::size_t colon = baseWord.find(':');
    if (!ReadWhole(movesWord, moves) || moves > MaxMovesToGo || !ReadWhole(baseWord.substr(0, colon), minutes)) return false;
    if (colon != std::string_view::npos && !ReadWhole(baseWord.substr(colon + 1), seconds)) return false;
    if (!incrementWord.empty() && !ReadSeconds(incrementWord, increment)) return false;
    clock.levelMoves = int(moves);
    clock.levelBase = std::min((minutes * SecondsPerMinute + seconds) * MillisecondsPerSecond, MaxClock);
    clock.levelIncrement = increment;
    clock.fixedMove = 0;
    return true;
}

SearchLimits PlanEngineMove(const GuiClock& c, int plies) {
    SearchLimits limits;
    // However short the time, the move is a timed search that learns.
    limits.onePlyWhenShort = false;
    if (c.fixedMove > 0) {
        limits.moveTime = c.fixedMove;
    } else if (c.Given()) {
        limits.clock = c.engineLeft >= 0 ? c.engineLeft : c.levelBase;
        limits.increment = c.levelIncrement;
        // The side to move has made plies / 2 moves since the game began.
        if (c.levelMoves > 0) limits.movesToGo = c.levelMoves - (plies / 2) % c.levelMoves;
    } else if (c.depthLimit == 0) {
        limits.thinkTime = DefaultMoveMilliseconds;
    }
    // "sd" alone: that depth, without a clock.
    if (c.depthLimit > 0) limits.depth = c.depthLimit;
    return limits;
}

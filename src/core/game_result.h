// How a game ended and who played which side, as the game driver, the
// players and the learning tree exchange them.
#pragma once

using GameResult = int;  // 0 draw, 1 White wins, 2 Black wins
constexpr GameResult Draw = 0, WhiteWins = 1, BlackWins = 2;

using SideCode = int;  // 1 White, 2 Black
constexpr SideCode WhiteSide = 1, BlackSide = 2;

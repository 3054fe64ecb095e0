// The mirrored constants of the search. White maximises and Black minimises
// White's score, so every comparison, bound and constant of one colour's node
// is the other's with the sign turned: Sign carries that.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "search/computer_player.h"

template <Side S> struct SearchSide {
    static constexpr bool IsWhite = S == Side::White;
    static constexpr int Sign = IsWhite ? 1 : -1;
    static constexpr std::uint16_t OwnCheck = IsWhite ? WInCheck : BInCheck;
    static constexpr std::uint16_t EnemyCheck = IsWhite ? BInCheck : WInCheck;

    // The worst score for S, also what a node answers once the clock has stopped.
    static constexpr Score Worst = Score(-Sign * Infinity);
    // S's own bound of the root search.
    static constexpr Score RootBound = Score(-Sign * RootWindow);

    // a is better than b for S.
    static constexpr bool Better(int a, int b) { return Sign * a > Sign * b; }
    // S is checkmated at ply.
    static constexpr Score Mated(int ply) { return WrapScore(-Sign * (WhiteWinScore - 10 * ply)); }
    // S is being mated.
    static constexpr bool LosingMate(int score) { return Sign * score <= -MateThreshold; }

    static std::int16_t* History(const ComputerChessPlayer& player) {
        return IsWhite ? player.whiteHistory.get() : player.blackHistory.get();
    }
    static ComputerChessPlayer::Evaluator Evaluator(const ComputerChessPlayer& player) {
        return IsWhite ? player.whiteEval : player.blackEval;
    }
};

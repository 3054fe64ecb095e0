// Ordering of a scored legal list. Scores are from White's point of view.
#pragma once

#include "core/types.h"

// One step of the selection sort below: the best move for S among positions
// j..num-1 (the earliest of equal scores) is swapped into position j. The
// steps before j never look at what follows, so a list sorted step by step as
// its moves are needed reads exactly like the fully sorted one.
template <Side S>
inline void SelectBestMove(MoveList& list, int j) {
    int best = j;
    int bestScore = list.m[j].score;
    for (int i = j + 1; i < list.num; ++i) {
        const int score = list.m[i].score;
        const bool better = (S == Side::White) ? score > bestScore : score < bestScore;
        if (better) {
            best = i;
            bestScore = score;
        }
    }
    if (best != j) {
        const Move swap = list.m[j];
        list.m[j] = list.m[best];
        list.m[best] = swap;
    }
}

// White lists are sorted best first for White (descending), black ones
// ascending; selection sort, so the earliest of equal scores comes first.
template <Side S>
void SortMovesByScore(MoveList& list) {
    for (int j = 0; j + 1 < list.num; ++j) SelectBestMove<S>(list, j);
}

// Ordering of a scored legal list. Scores are from White's point of view.
#pragma once

#include "core/types.h"

// White lists are sorted best first for White (descending), black ones
// ascending; selection sort, so the earliest of equal scores comes first.
template <Side S>
void SortMovesByScore(MoveList& list) {
    for (int j = 0; j + 1 < list.num; ++j) {
        int best = j;
        for (int i = j + 1; i < list.num; ++i) {
            const bool better = (S == Side::White) ? list.m[i].score > list.m[best].score
                                                   : list.m[i].score < list.m[best].score;
            if (better) best = i;
        }
        if (best != j) {
            const Move swap = list.m[j];
            list.m[j] = list.m[best];
            list.m[best] = swap;
        }
    }
}

// Draws by rule: too little material to mate, fifty moves without capture or
// pawn move, and threefold repetition. The repetition counters are a cheap
// bucket count; only a bucket that shows three or more is replayed exactly.
#include "core/board.h"
#include "core/board_traits.h"

#include <algorithm>

bool ChessBoard::IsDefiniteDraw(int* repetitionCount) {
    if (repetitionCount) *repetitionCount = 0;
    const std::int16_t* count = inventory;
    const int w = WhiteIndexBase, b = BlackIndexBase;

    if (count[w + Pawn] || count[b + Pawn] || count[w + Rook] || count[b + Rook] || count[w + Queen] ||
        count[b + Queen]) {
        if (currentPlyNumber - lastCapOrPawn >= 100) return true;
        const std::uint8_t bucket = repetitionTable[hashCode % RepetitionTableSize];
        int repetitions = whiteToMove ? (bucket & 0x0F) : (bucket >> 4);
        if (repetitions >= 3) repetitions = NumberOfRepetitions();
        if (repetitionCount) *repetitionCount = repetitions;
        return repetitions >= 3;
    }

    // Only kings and minor pieces: a lone minor piece, or knights alone,
    // cannot force mate; two bishops or bishop and knight can.
    const int whiteKnights = count[w + Knight], whiteBishops = count[w + Bishop];
    const int blackKnights = count[b + Knight], blackBishops = count[b + Bishop];
    const bool whiteMinors = whiteKnights + whiteBishops > 0;
    const bool blackMinors = blackKnights + blackBishops > 0;
    if (whiteMinors && blackMinors) return true;
    const int knights = whiteMinors ? whiteKnights : blackKnights;
    const int bishops = whiteMinors ? whiteBishops : blackBishops;
    if (bishops > 0 && knights > 0) return false;
    return bishops < 2;
}

int ChessBoard::NumberOfRepetitions() {
    // One scratch board per thread replays the game for every call, from
    // wherever the history starts.
    thread_local ChessBoard replay;
    if (historyStart != nullptr)
        replay.CopyPositionFrom(*historyStart);
    else
        replay.Init();
    int count = 1;
    const int moves = std::min<int>(currentPlyNumber, MaxGameHistory);
    UnmoveInfo info;
    for (int i = 0; i < moves; ++i) {
        if (replay.hashCode == hashCode && replay.IsSamePosition(*this)) ++count;
        Move move = gameHistory[i];
        WithSide(replay.whiteToMove, [&]<Side S>() { replay.MakeMove<S>(move, info, true, true); });
    }
    return count;
}

bool ChessBoard::ReplayHistory(ChessBoard& replay) const {
    if (currentPlyNumber > MaxGameHistory) return false;
    if (historyStart != nullptr)
        replay.CopyPositionFrom(*historyStart);
    else
        replay.Init();
    UnmoveInfo info;
    for (int i = 0; i < currentPlyNumber; ++i) {
        Move move = gameHistory[i];
        WithSide(replay.whiteToMove, [&]<Side S>() { replay.MakeMove<S>(move, info, true, true); });
    }
    return true;
}

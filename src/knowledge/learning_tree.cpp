#include "knowledge/learning_tree.h"

#include <cstdint>

#include "core/random.h"

namespace {

// Keeps the sum of a full list's weights inside a 32-bit draw whatever a file holds.
constexpr std::int64_t MaxBranchWeight = INT32_MAX / LearnMaxAlternatives;
// A move's weight when picking: a point per second of its think time, and
// ResultWeight per net game won through it by the side to move.
constexpr std::int64_t ResultWeight = 5;

// Counters in a file may hold anything; adding to them wraps instead of overflowing.
std::int32_t WrapAdd(std::int32_t value, std::int32_t delta) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(delta));
}

}  // namespace

// Where a walk along the game's moves ended.
struct LearnTree::WalkEnd {
    int depth = 0;                  // history moves found in the tree
    std::int32_t parent = NoBranch; // record of the last move found
    std::int32_t list = NoBranch;   // head of the list of the position reached
    bool damaged = false;
    // The records of the moves found, in order, and their net results.
    std::int32_t path[LearnMaxPlies + 1];
    std::int32_t pathNetResult[LearnMaxPlies + 1];
};

// ---------------------------------------------------------------------------
// Walks.

bool LearnTree::CheckLink(std::int32_t link, std::int32_t from) {
    if (link == NoBranch || (link >= 0 && link < RecordCount())) return true;
    MarkDamaged(LearnDamage::BadLink, from);
    return false;
}

bool LearnTree::FindInList(std::int32_t head, Move move, std::int32_t& index, LearnBranch& found) {
    // A history move past the board's history reads as the null move and never matches.
    if (head == NoBranch || !move.IsReal()) return false;
    if (!CheckLink(head, NoBranch)) return false;
    std::int32_t current = head;
    const std::int32_t longest = RecordCount() < LearnMaxListLength ? RecordCount() : LearnMaxListLength;
    for (std::int32_t steps = 0;; ++steps) {
        if (steps >= longest) {
            MarkDamaged(LearnDamage::Cycle, current);
            return false;
        }
        LearnBranch branch;
        if (!ReadBranch(current, branch)) {
            MarkDamaged(LearnDamage::Unreadable, current);
            return false;
        }
        if (SameMove(branch.move, move)) {
            index = current;
            found = branch;
            return true;
        }
        if (branch.nextAlternative == NoBranch) return false;
        if (!CheckLink(branch.nextAlternative, current)) return false;
        current = branch.nextAlternative;
    }
}

// Follows the game's first plies moves from the initial position while they
// are in the tree, reading only.
void LearnTree::WalkGame(const ChessBoard& board, int plies, WalkEnd& end) {
    end = WalkEnd{};
    end.list = RecordCount() > 0 ? 0 : NoBranch;
    for (int i = 0; i < plies && end.list != NoBranch; ++i) {
        if (!CheckLink(end.list, end.parent)) {
            end.damaged = true;
            return;
        }
        // Each step of a sound path visits a new record, and no stored path
        // is longer than the longest game a move is stored for.
        if (end.depth >= RecordCount() || end.depth > LearnMaxPlies) {
            MarkDamaged(LearnDamage::Cycle, end.parent);
            end.damaged = true;
            return;
        }
        std::int32_t index = NoBranch;
        LearnBranch branch;
        if (!FindInList(end.list, board.GetPastMove(i), index, branch)) {
            end.damaged = damage != LearnDamage::None;
            return;
        }
        end.path[end.depth] = index;
        end.pathNetResult[end.depth] = branch.netResult;
        end.depth = i + 1;
        end.parent = index;
        end.list = branch.firstReply;
    }
}

// ---------------------------------------------------------------------------
// The three operations of the engine.

SearchedMoveOutcome LearnTree::RecordSearchedMove(const ChessBoard& board, Move move, std::int32_t thinkTime,
                                                  std::int32_t evalCount) {
    const int plies = board.GetCurrentPlyNumber();
    if (plies > LearnMaxPlies || !move.IsReal()) return SearchedMoveOutcome::NotStored;
    if (!OpenForUpdate() && (lockRefused || !CreateEmpty())) return SearchedMoveOutcome::NotStored;
    WarnTornTail();
    if (damage != LearnDamage::None) return SearchedMoveOutcome::NotStored;

    WalkEnd end;
    WalkGame(board, plies, end);
    if (end.damaged) return SearchedMoveOutcome::NotStored;
    // The initial position's list starts at record 0, which an empty file lacks.
    if (plies == 0 && RecordCount() == 0) return SearchedMoveOutcome::NotStored;

    if (end.depth == plies) {
        if (!CheckLink(end.list, end.parent)) return SearchedMoveOutcome::NotStored;
        std::int32_t index = NoBranch;
        LearnBranch stored;
        if (FindInList(end.list, move, index, stored)) {
            const bool better = stored.evalCount > 0 ? evalCount > stored.evalCount
                                                     : thinkTime > stored.thinkTime;
            if (better) {
                stored.thinkTime = thinkTime;
                stored.move.score = move.score;
                stored.evalCount = evalCount;
                stored.useCount = WrapAdd(stored.useCount, 1);
                if (!WriteBranch(index, stored)) return SearchedMoveOutcome::NotStored;
                Flush();
            }
            return SearchedMoveOutcome::AlreadyStored;
        }
        if (damage != LearnDamage::None) return SearchedMoveOutcome::NotStored;
    }

    // Path records for the game's moves the tree does not have yet, then the
    // move itself, all linked in at once.
    LearnBranch line[LearnMaxPlies + 1];
    int count = 0;
    for (int i = end.depth; i < plies; ++i) line[count++].move = board.GetPastMove(i);
    LearnBranch& fresh = line[count++];
    fresh.move = move;
    fresh.thinkTime = thinkTime;
    fresh.evalCount = evalCount;
    fresh.useCount = 1;
    std::int32_t last = NoBranch;
    if (!LinkNewLine(line, count, end.parent, last)) return SearchedMoveOutcome::NotStored;
    Flush();
    return SearchedMoveOutcome::StoredAnew;
}

bool LearnTree::PickLearnedMove(const ChessBoard& board, Move& move, std::int32_t leastThinkTime,
                                const MoveList& legalMoves, ChessRandom& random) {
    // A file that cannot be written (a read-only folder) still gives moves.
    if (!OpenForUpdate() && (lockRefused || !OpenForReading())) return false;
    WarnTornTail();
    if (damage != LearnDamage::None) return false;
    const int plies = board.GetCurrentPlyNumber();
    WalkEnd end;
    WalkGame(board, plies, end);
    if (end.damaged || end.depth < plies) return false;
    if (!CheckLink(end.list, end.parent)) return false;

    struct Candidate {
        std::int32_t index;
        Move move;
        int weight;
    };
    Candidate candidates[LearnMaxAlternatives];
    int count = 0;
    std::int32_t largestThinkTime = 0;
    std::int64_t sum = 0;
    for (std::int32_t current = end.list; current != NoBranch && count < LearnMaxAlternatives;) {
        if (count >= RecordCount()) {
            MarkDamaged(LearnDamage::Cycle, current);
            return false;
        }
        LearnBranch branch;
        if (!ReadBranch(current, branch)) break;
        const int weight = BranchWeight(branch, board.WhiteToMove());
        candidates[count++] = {current, branch.move, weight};
        if (branch.thinkTime > largestThinkTime) largestThinkTime = branch.thinkTime;
        sum += weight;
        if (!CheckLink(branch.nextAlternative, current)) return false;
        current = branch.nextAlternative;
    }
    // A tree filled by searches with shorter limits is not used by a longer one.
    if (largestThinkTime < leastThinkTime || sum <= 0) return false;

    std::int32_t draw = random.Draw(static_cast<std::int32_t>(sum));
    const Candidate* chosen = nullptr;
    for (int i = 0; i < count && chosen == nullptr; ++i) {
        draw -= candidates[i].weight;
        if (draw < 0) chosen = &candidates[i];
    }
    if (chosen == nullptr) return false;

    int legal = 0;
    while (legal < legalMoves.num && !SameMove(legalMoves.m[legal], chosen->move)) ++legal;
    if (legal == legalMoves.num) return false;
    // The legal list's move carries the right check mark; the score is the stored one.
    move = legalMoves.m[legal];
    move.score = chosen->move.score;

    LearnBranch branch;
    if (IsWritable() && ReadBranch(chosen->index, branch)) {
        branch.useCount = WrapAdd(branch.useCount, 1);
        WriteBranch(chosen->index, branch);
        Flush();
    }
    return true;
}

void LearnTree::RecordGameResult(const ChessBoard& board, GameResult result) {
    if (result != WhiteWins && result != BlackWins) return;  // a draw is not recorded
    if (!OpenForUpdate()) return;
    WarnTornTail();
    if (damage != LearnDamage::None) return;
    const int delta = result == WhiteWins ? 1 : -1;
    // First find how far the game is in the tree, reading only, so that a
    // damaged file is left exactly as it was; then add the result to the
    // whole path at once, which a kill cannot leave half done.
    WalkEnd end;
    WalkGame(board, board.GetCurrentPlyNumber(), end);
    if (end.damaged || end.depth == 0) return;
    std::int32_t netResults[LearnMaxPlies + 1];
    for (int i = 0; i < end.depth; ++i) netResults[i] = WrapAdd(end.pathNetResult[i], delta);
    WriteNetResults(end.path, netResults, end.depth);
}

int LearnTree::BranchWeight(const LearnBranch& branch, bool whiteToMove) {
    const std::int64_t result = std::int64_t(branch.netResult) * ResultWeight;
    std::int64_t weight = branch.thinkTime / HundredthsPerSecond + (whiteToMove ? result : -result);
    if (weight <= 0) return 0;
    return static_cast<int>(weight < MaxBranchWeight ? weight : MaxBranchWeight);
}

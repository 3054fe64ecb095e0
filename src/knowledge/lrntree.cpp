#include "knowledge/lrntree.h"

#include <cstdint>
#include <cstdio>

#include "core/random.h"

namespace {

// Keeps the sum of a full list's weights inside a 32-bit draw whatever a file holds.
constexpr std::int64_t MaxBranchWeight = INT32_MAX / LearnMaxAlternatives;

void PutU32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t GetU32(const unsigned char* at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t(at[i]) << (8 * i);
    return value;
}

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
};

void LearnTree::EncodeBranch(const LearnBranch& branch, unsigned char* bytes) {
    bytes[0] = branch.move.source;
    bytes[1] = branch.move.dest;
    const auto score = static_cast<std::uint16_t>(branch.move.score);
    bytes[2] = static_cast<unsigned char>(score & 0xFF);
    bytes[3] = static_cast<unsigned char>(score >> 8);
    const std::int32_t fields[8] = {branch.thinkTime,       branch.netResult, branch.firstReply,
                                    branch.nextAlternative, branch.evalCount, branch.useCount,
                                    branch.spare[0],        branch.spare[1]};
    for (int i = 0; i < 8; ++i) PutU32(bytes + 4 + 4 * i, static_cast<std::uint32_t>(fields[i]));
}

LearnBranch LearnTree::DecodeBranch(const unsigned char* bytes) {
    LearnBranch branch;
    branch.move.source = bytes[0];
    branch.move.dest = bytes[1];
    branch.move.score = static_cast<std::int16_t>(std::uint16_t(bytes[2] | (bytes[3] << 8)));
    std::int32_t* fields[8] = {&branch.thinkTime,       &branch.netResult, &branch.firstReply,
                               &branch.nextAlternative, &branch.evalCount, &branch.useCount,
                               &branch.spare[0],        &branch.spare[1]};
    for (int i = 0; i < 8; ++i) *fields[i] = static_cast<std::int32_t>(GetU32(bytes + 4 + 4 * i));
    return branch;
}

// ---------------------------------------------------------------------------
// The file.

bool LearnTree::Open(const char* mode) {
    Close();
    damage = LearnDamage::None;
    damagedRecord = NoBranch;
    file = std::fopen(fileName.c_str(), mode);
    if (file == nullptr) return false;
    if (!Measure()) {
        Close();
        return false;
    }
    return true;
}

bool LearnTree::OpenForUpdate() { return Open("r+b"); }
bool LearnTree::CreateEmpty() { return Open("w+b"); }
bool LearnTree::OpenForReading() { return Open("rb"); }

// Counts the whole records; a length that is not a whole number of them, or
// more of them than a record link can name, marks the file damaged.
bool LearnTree::Measure() {
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    const long length = std::ftell(file);
    if (length < 0) return false;
    const long records = length / LearnBranchFileSize;
    if (records > INT32_MAX) {
        recordCount = INT32_MAX;
        MarkDamaged(LearnDamage::BadLength, NoBranch);
    } else {
        recordCount = static_cast<std::int32_t>(records);
        if (length % LearnBranchFileSize != 0) MarkDamaged(LearnDamage::BadLength, recordCount);
    }
    return true;
}

void LearnTree::Close() {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
    recordCount = 0;
}

bool LearnTree::Flush() { return file != nullptr && std::fflush(file) == 0; }

void LearnTree::MarkDamaged(LearnDamage kind, std::int32_t record) {
    if (damage != LearnDamage::None) return;  // the first damage found is the one reported
    damage = kind;
    damagedRecord = record;
}

bool LearnTree::ReadBranch(std::int32_t index, LearnBranch& out) {
    if (file == nullptr || index < 0 || index >= recordCount) return false;
    if (std::fseek(file, long(index) * LearnBranchFileSize, SEEK_SET) != 0) return false;
    unsigned char bytes[LearnBranchFileSize];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return false;
    out = DecodeBranch(bytes);
    return true;
}

bool LearnTree::WriteAt(std::int32_t index, const LearnBranch& branch) {
    if (file == nullptr || index < 0 || index > recordCount) return false;
    if (std::fseek(file, long(index) * LearnBranchFileSize, SEEK_SET) != 0) return false;
    unsigned char bytes[LearnBranchFileSize];
    EncodeBranch(branch, bytes);
    if (std::fwrite(bytes, 1, sizeof bytes, file) != sizeof bytes) return false;
    if (index == recordCount) ++recordCount;
    return true;
}

bool LearnTree::WriteBranch(std::int32_t index, const LearnBranch& branch) {
    return index < recordCount && WriteAt(index, branch);
}

bool LearnTree::AppendBranch(const LearnBranch& branch, std::int32_t& index) {
    if (file == nullptr || std::fflush(file) != 0) return false;
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    const long length = std::ftell(file);
    if (length < 0) return false;
    if (length % LearnBranchFileSize != 0 || length / LearnBranchFileSize >= INT32_MAX) {
        MarkDamaged(LearnDamage::BadLength, static_cast<std::int32_t>(length / LearnBranchFileSize));
        return false;
    }
    recordCount = static_cast<std::int32_t>(length / LearnBranchFileSize);
    if (!WriteAt(recordCount, branch)) return false;
    index = recordCount - 1;
    return true;
}

bool LearnTree::LinkNewBranch(LearnBranch& branch, std::int32_t parent, std::int32_t& index) {
    if (parent != NoBranch && (parent < 0 || parent >= recordCount)) return false;
    branch.firstReply = NoBranch;
    branch.nextAlternative = NoBranch;
    if (!AppendBranch(branch, index)) return false;
    if (parent == NoBranch && index == 0) return true;  // the first record of the file
    // A reply becomes the head of its parent's list; a move from the initial
    // position goes right after record 0, which stays the head of that list.
    const std::int32_t holder = parent == NoBranch ? 0 : parent;
    LearnBranch above;
    if (!ReadBranch(holder, above)) return false;
    std::int32_t& link = parent == NoBranch ? above.nextAlternative : above.firstReply;
    branch.nextAlternative = link;
    link = index;
    return WriteBranch(holder, above) && WriteBranch(index, branch);
}

// ---------------------------------------------------------------------------
// Walks.

bool LearnTree::CheckLink(std::int32_t link, std::int32_t from) {
    if (link == NoBranch || (link >= 0 && link < recordCount)) return true;
    MarkDamaged(LearnDamage::BadLink, from);
    return false;
}

bool LearnTree::FindInList(std::int32_t head, Move move, std::int32_t& index, LearnBranch& found) {
    // A history move past the board's history reads as the null move and never matches.
    if (head == NoBranch || !move.IsReal()) return false;
    if (!CheckLink(head, NoBranch)) return false;
    std::int32_t current = head;
    for (std::int32_t steps = 0;; ++steps) {
        if (steps >= recordCount) {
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
// are in the tree. With addResult not 0 it is added to the netResult of each
// record found and written back at once.
void LearnTree::WalkGame(const ChessBoard& board, int plies, int addResult, WalkEnd& end) {
    end = WalkEnd{};
    end.list = recordCount > 0 ? 0 : NoBranch;
    for (int i = 0; i < plies && end.list != NoBranch; ++i) {
        if (!CheckLink(end.list, end.parent)) {
            end.damaged = true;
            return;
        }
        // Each step of a sound path visits a new record.
        if (end.depth >= recordCount) {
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
        if (addResult != 0) {
            branch.netResult = WrapAdd(branch.netResult, addResult);
            if (!WriteBranch(index, branch)) {
                MarkDamaged(LearnDamage::Unreadable, index);
                end.damaged = true;
                return;
            }
        }
        end.depth = i + 1;
        end.parent = index;
        end.list = branch.firstReply;
    }
}

// ---------------------------------------------------------------------------
// The three operations of the engine.

int LearnTree::RecordSearchedMove(const ChessBoard& board, Move move, std::int32_t thinkTime,
                                  std::int32_t evalCount) {
    const int plies = board.GetCurrentPlyNumber();
    if (plies > LearnMaxPlies || !move.IsReal()) return 0;
    if (!OpenForUpdate() && !CreateEmpty()) return 0;
    if (damage != LearnDamage::None) return 0;

    WalkEnd end;
    WalkGame(board, plies, 0, end);
    if (end.damaged) return 0;
    // The initial position's list starts at record 0, which an empty file lacks.
    if (plies == 0 && recordCount == 0) return 0;

    std::int32_t parent = end.parent;
    std::int32_t list = end.list;
    if (end.depth < plies) {
        // Path records for the game's moves the tree does not have yet.
        for (int i = end.depth; i < plies; ++i) {
            LearnBranch path;
            path.move = board.GetPastMove(i);
            std::int32_t index = NoBranch;
            if (!LinkNewBranch(path, parent, index)) return 0;
            parent = index;
        }
        list = NoBranch;
    } else if (!CheckLink(list, parent)) {
        return 0;
    }

    std::int32_t index = NoBranch;
    LearnBranch stored;
    if (FindInList(list, move, index, stored)) {
        const bool better = stored.evalCount > 0 ? evalCount > stored.evalCount
                                                 : thinkTime > stored.thinkTime;
        if (better) {
            stored.thinkTime = thinkTime;
            stored.move.score = move.score;
            stored.evalCount = evalCount;
            stored.useCount = WrapAdd(stored.useCount, 1);
            if (!WriteBranch(index, stored)) return 0;
            Flush();
        }
        return 1;
    }
    if (damage != LearnDamage::None) return 0;

    LearnBranch fresh;
    fresh.move = move;
    fresh.thinkTime = thinkTime;
    fresh.evalCount = evalCount;
    fresh.useCount = 1;
    if (!LinkNewBranch(fresh, parent, index)) return 0;
    Flush();
    return 2;
}

bool LearnTree::PickLearnedMove(const ChessBoard& board, Move& move, std::int32_t leastThinkTime,
                                const MoveList& legalMoves) {
    if (!OpenForUpdate() || damage != LearnDamage::None) return false;
    const int plies = board.GetCurrentPlyNumber();
    WalkEnd end;
    WalkGame(board, plies, 0, end);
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
        if (count >= recordCount) {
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

    std::int32_t draw = ChessRandom(static_cast<std::int32_t>(sum));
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
    if (ReadBranch(chosen->index, branch)) {
        branch.useCount = WrapAdd(branch.useCount, 1);
        WriteBranch(chosen->index, branch);
        Flush();
    }
    return true;
}

void LearnTree::RecordGameResult(const ChessBoard& board, GameResult result) {
    if (result != WhiteWins && result != BlackWins) return;  // a draw is not recorded
    if (!OpenForUpdate() || damage != LearnDamage::None) return;
    const int delta = result == WhiteWins ? 1 : -1;
    // First find how far the game is in the tree, reading only, so that a
    // damaged file is left exactly as it was; then add the result.
    WalkEnd end;
    WalkGame(board, board.GetCurrentPlyNumber(), 0, end);
    if (end.damaged || end.depth == 0) return;
    WalkEnd written;
    WalkGame(board, end.depth, delta, written);
    Flush();
}

int LearnTree::BranchWeight(const LearnBranch& branch, bool whiteToMove) {
    const std::int64_t result = std::int64_t(branch.netResult) * 5;
    std::int64_t weight = branch.thinkTime / 100 + (whiteToMove ? result : -result);
    if (weight <= 0) return 0;
    return static_cast<int>(weight < MaxBranchWeight ? weight : MaxBranchWeight);
}

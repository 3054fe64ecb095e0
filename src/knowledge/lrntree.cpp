#include "knowledge/lrntree.h"

#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "core/plain_file.h"
#include "core/random.h"

namespace {

// Keeps the sum of a full list's weights inside a 32-bit draw whatever a file holds.
constexpr std::int64_t MaxBranchWeight = INT32_MAX / LearnMaxAlternatives;
// A move's weight when picking: a point per second of its think time, and
// ResultWeight per net game won through it by the side to move.
constexpr std::int64_t ResultWeight = 5;
constexpr std::int32_t HundredthsPerSecond = 100;
// A record: the four move bytes, then its eight 32-bit fields.
constexpr int MoveBytes = 4;
constexpr int RecordFields = 8;
static_assert(MoveBytes + 4 * RecordFields == LearnBranchFileSize);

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
    // The records of the moves found, in order, and their net results.
    std::int32_t path[LearnMaxPlies + 1];
    std::int32_t pathNetResult[LearnMaxPlies + 1];
};

// One four-byte field of an existing record to overwrite.
struct LearnTree::PendingWrite {
    std::int32_t record;
    int fieldOffset;
    std::int32_t value;
};

void LearnTree::EncodeBranch(const LearnBranch& branch, unsigned char* bytes) {
    bytes[0] = branch.move.source;
    bytes[1] = branch.move.dest;
    const auto score = static_cast<std::uint16_t>(branch.move.score);
    bytes[2] = static_cast<unsigned char>(score & 0xFF);
    bytes[3] = static_cast<unsigned char>(score >> 8);
    const std::int32_t fields[RecordFields] = {branch.thinkTime,       branch.netResult, branch.firstReply,
                                               branch.nextAlternative, branch.evalCount, branch.useCount,
                                               branch.spare[0],        branch.spare[1]};
    for (int i = 0; i < RecordFields; ++i)
        PutU32(bytes + MoveBytes + 4 * i, static_cast<std::uint32_t>(fields[i]));
}

LearnBranch LearnTree::DecodeBranch(const unsigned char* bytes) {
    LearnBranch branch;
    branch.move.source = bytes[0];
    branch.move.dest = bytes[1];
    branch.move.score = static_cast<std::int16_t>(std::uint16_t(bytes[2] | (bytes[3] << 8)));
    std::int32_t* fields[RecordFields] = {&branch.thinkTime,       &branch.netResult, &branch.firstReply,
                                          &branch.nextAlternative, &branch.evalCount, &branch.useCount,
                                          &branch.spare[0],        &branch.spare[1]};
    for (int i = 0; i < RecordFields; ++i)
        *fields[i] = static_cast<std::int32_t>(GetU32(bytes + MoveBytes + 4 * i));
    return branch;
}

// ---------------------------------------------------------------------------
// The file.

namespace {

enum OpenAccess { ReadOnly, ForUpdate, CreateIfMissing };

// Where the two links lie inside a record.
constexpr int FirstReplyOffset = 12;
constexpr int NextAlternativeOffset = 16;

// The engine warns about a torn file once, however often it meets it.
bool tornTailWarned = false;

// An operation that must change several records, or publish new records with
// a link, first appends what it is about to write as a block of records of
// its own after the last record, then writes, then cuts the block off again.
// A process killed anywhere in between leaves the block at the end of the
// file, and the next engine that opens the file for writing makes the same
// writes (each sets a field to a value, so making one twice changes nothing)
// and cuts the block off. Block records hold a null move and no links, so
// that whatever reads the file meanwhile finds records no list reaches.
constexpr std::uint32_t PendingMark = LearnPendingMark;
constexpr int NetResultOffset = 8;
constexpr int MaxPendingWrites = LearnMaxPlies + 1;  // the netResult of every record of a path

std::uint32_t PendingChecksum(std::int32_t record, int fieldOffset, std::int32_t value, std::uint32_t hash) {
    for (const std::uint32_t word : {std::uint32_t(record), std::uint32_t(fieldOffset), std::uint32_t(value)})
        for (int i = 0; i < 4; ++i) hash = (hash ^ ((word >> (8 * i)) & 0xFF)) * 16777619u;
    return hash;
}

}  // namespace

bool LearnTree::Open(int access) {
    Close();
    damage = LearnDamage::None;
    damagedRecord = NoBranch;
    lockRefused = false;
    const PlainAccess how = access == ReadOnly ? PlainAccess::Read
                            : access == ForUpdate ? PlainAccess::Update
                                                  : PlainAccess::UpdateOrCreate;
    fd = OpenPlainFile(fileName.c_str(), how);
    if (fd < 0) return false;
    writable = access != ReadOnly;
    // The lock comes before the first read: what is measured and walked is
    // what no one else is changing.
    if (!LockPlainFile(fd, writable, lockWaitMilliseconds)) {
        lockRefused = true;
        Close();
        return false;
    }
    // A file too long for its links is left alone: no operation uses it.
    if (!Measure() || (writable && tornTail != 0 && damage == LearnDamage::None && !HealTornTail()) ||
        (writable && damage == LearnDamage::None && !CompletePendingWrites())) {
        Close();
        return false;
    }
    return true;
}

LearnBranch LearnTree::PendingRecord(const PendingWrite* writes, int count, int entry) {
    std::uint32_t checksum = 2166136261u;
    for (int i = 0; i < count; ++i)
        checksum = PendingChecksum(writes[i].record, writes[i].fieldOffset, writes[i].value, checksum);
    LearnBranch branch;  // a null move, no links
    branch.thinkTime = writes[entry].record;
    branch.netResult = writes[entry].fieldOffset;
    branch.evalCount = writes[entry].value;
    branch.useCount = count << 16 | entry;
    branch.spare[0] = std::int32_t(PendingMark);
    branch.spare[1] = std::int32_t(checksum);
    return branch;
}

// Finds a whole block of pending writes at the end of the file, makes its
// writes and cuts it off. Block records without their whole block (a write
// cut short by a full disk) are cut off unmade: nothing was written after
// them yet.
bool LearnTree::CompletePendingWrites() {
    const auto isBlockRecord = [](const LearnBranch& b) {
        return std::uint32_t(b.spare[0]) == PendingMark && b.move.source == 0 && b.move.dest == 0;
    };
    LearnBranch last;
    if (recordCount == 0 || !ReadBranch(recordCount - 1, last) || !isBlockRecord(last)) return true;
    const int count = last.useCount >> 16;
    PendingWrite writes[MaxPendingWrites];
    bool whole = count >= 1 && count <= MaxPendingWrites && count <= recordCount &&
                 (last.useCount & 0xFFFF) == count - 1;
    const std::int32_t first = whole ? recordCount - count : recordCount;
    for (int i = 0; whole && i < count; ++i) {
        LearnBranch b;
        whole = ReadBranch(first + i, b) && isBlockRecord(b) && b.useCount == (count << 16 | i) &&
                b.thinkTime >= 0 && b.thinkTime < first &&
                (b.netResult == NetResultOffset || b.netResult == FirstReplyOffset ||
                 b.netResult == NextAlternativeOffset);
        if (whole) writes[i] = {b.thinkTime, b.netResult, b.evalCount};
    }
    if (whole) whole = std::uint32_t(PendingRecord(writes, count, 0).spare[1]) == std::uint32_t(last.spare[1]);
    std::int32_t keep = first;
    if (whole) {
        for (int i = 0; i < count; ++i)
            if (!WriteLink(writes[i].record, writes[i].fieldOffset, writes[i].value)) return false;
        if (::fdatasync(fd) != 0) return false;
    } else {
        for (LearnBranch b; keep > 0 && recordCount - keep < MaxPendingWrites + 1 && ReadBranch(keep - 1, b) &&
                            isBlockRecord(b);)
            --keep;
        if (keep == recordCount) return true;
    }
    return DropPendingWrites(keep);
}

bool LearnTree::DropPendingWrites(std::int32_t keep) {
    cacheCount = 0;
    if (::ftruncate(fd, off_t(keep) * LearnBranchFileSize) != 0) return false;
    recordCount = keep;
    return true;
}

bool LearnTree::MakePendingWrites(const PendingWrite* writes, int count) {
    LearnBranch block[MaxPendingWrites];
    for (int i = 0; i < count; ++i) block[i] = PendingRecord(writes, count, i);
    const std::int32_t keep = recordCount;
    if (!AppendRecords(block, count)) return false;
    if (::fdatasync(fd) != 0) {
        DropPendingWrites(keep);
        return false;
    }
    for (int i = 0; i < count; ++i)
        if (!WriteLink(writes[i].record, writes[i].fieldOffset, writes[i].value)) {
            WarnWriteFailed();
            return false;  // the next writable open makes them
        }
    return ::fdatasync(fd) == 0 && DropPendingWrites(keep);
}

// A torn last record is taken out of the lists that name it (replaced there by
// its own next alternative, when that much of it was written) and then cut
// off. Each of these writes leaves a sound tree, and a new record appended
// later can never be reached through a link that was meant for the torn one.
bool LearnTree::HealTornTail() {
    const std::int32_t torn = recordCount;
    const off_t tornAt = off_t(torn) * LearnBranchFileSize;
    std::int32_t successor = NoBranch;
    unsigned char link[4];
    if (tornTail >= NextAlternativeOffset + 4 &&
        ::pread(fd, link, sizeof link, tornAt + NextAlternativeOffset) == ssize_t(sizeof link))
        successor = static_cast<std::int32_t>(GetU32(link));
    if (successor == torn) successor = NoBranch;
    constexpr std::int32_t Chunk = 64;
    unsigned char bytes[Chunk * LearnBranchFileSize];
    for (std::int32_t first = 0; first < recordCount; first += Chunk) {
        const std::int32_t count = recordCount - first < Chunk ? recordCount - first : Chunk;
        const auto size = ssize_t(count) * LearnBranchFileSize;
        if (::pread(fd, bytes, std::size_t(size), off_t(first) * LearnBranchFileSize) != size) return false;
        for (std::int32_t i = 0; i < count; ++i) {
            for (int offset : {FirstReplyOffset, NextAlternativeOffset}) {
                const auto named = static_cast<std::int32_t>(GetU32(bytes + i * LearnBranchFileSize + offset));
                if (named == torn && !WriteLink(first + i, offset, successor)) return false;
            }
        }
    }
    if (::ftruncate(fd, tornAt) != 0) return false;
    tornTail = 0;
    return true;
}

bool LearnTree::OpenForUpdate() { return Open(ForUpdate); }
bool LearnTree::CreateEmpty() { return Open(CreateIfMissing); }
bool LearnTree::OpenForReading() { return Open(ReadOnly); }

// Counts the whole records; more of them than a record link can name marks
// the file damaged.
bool LearnTree::Measure() {
    struct stat info{};
    if (::fstat(fd, &info) != 0 || info.st_size < 0) return false;
    const auto records = std::int64_t(info.st_size / LearnBranchFileSize);
    tornTail = int(info.st_size % LearnBranchFileSize);
    foundTornTail = tornTail != 0;
    if (records > INT32_MAX) {
        recordCount = INT32_MAX;
        MarkDamaged(LearnDamage::BadLength, NoBranch);
    } else {
        recordCount = static_cast<std::int32_t>(records);
    }
    return true;
}

void LearnTree::WarnTornTail() const {
    if (!foundTornTail || tornTailWarned) return;
    tornTailWarned = true;
    std::fprintf(stderr, "*** Warning:  File '%s' ends inside a record; the incomplete record is ignored\n",
                 fileName.c_str());
}

void LearnTree::WarnWriteFailed() const {
    std::fprintf(stderr, "*** Warning:  Cannot write to file '%s'\n", fileName.c_str());
}

void LearnTree::Close() {
    if (fd >= 0) ::close(fd);  // releases the lock
    fd = -1;
    writable = false;
    recordCount = 0;
    tornTail = 0;
    foundTornTail = false;
    cacheCount = 0;
}

bool LearnTree::Flush() { return fd >= 0 && (!writable || ::fdatasync(fd) == 0); }

void LearnTree::MarkDamaged(LearnDamage kind, std::int32_t record) {
    if (damage != LearnDamage::None) return;  // the first damage found is the one reported
    damage = kind;
    damagedRecord = record;
}

bool LearnTree::ReadBranch(std::int32_t index, LearnBranch& out) {
    if (fd < 0 || index < 0 || index >= recordCount) return false;
    if (index < cacheFirst || index >= cacheFirst + cacheCount) {
        cacheFirst = index - index % CachedRecords;
        const std::int32_t wanted = recordCount - cacheFirst < CachedRecords ? recordCount - cacheFirst : CachedRecords;
        const ssize_t got = ::pread(fd, cache, std::size_t(wanted) * LearnBranchFileSize,
                                    off_t(cacheFirst) * LearnBranchFileSize);
        cacheCount = got < 0 ? 0 : std::int32_t(got / LearnBranchFileSize);
        if (index >= cacheFirst + cacheCount) return false;
    }
    out = DecodeBranch(cache + std::size_t(index - cacheFirst) * LearnBranchFileSize);
    return true;
}

bool LearnTree::WriteBranch(std::int32_t index, const LearnBranch& branch) {
    if (!writable || index < 0 || index >= recordCount) return false;
    cacheCount = 0;
    unsigned char bytes[LearnBranchFileSize];
    EncodeBranch(branch, bytes);
    if (WritePlainBytes(fd, bytes, sizeof bytes, off_t(index) * LearnBranchFileSize)) return true;
    WarnWriteFailed();
    return false;
}

bool LearnTree::WriteLink(std::int32_t index, int fieldOffset, std::int32_t link) {
    if (!writable || index < 0 || index >= recordCount) return false;
    cacheCount = 0;
    unsigned char bytes[4];
    PutU32(bytes, static_cast<std::uint32_t>(link));
    return WritePlainBytes(fd, bytes, sizeof bytes, off_t(index) * LearnBranchFileSize + fieldOffset);
}

bool LearnTree::AppendRecords(const LearnBranch* records, int count) {
    constexpr int MaxAppend = LearnMaxPlies + 2;  // a path, the move stored below it and its link
    if (!writable || count < 1 || count > MaxAppend || recordCount > INT32_MAX - count) return false;
    cacheCount = 0;
    unsigned char bytes[MaxAppend * LearnBranchFileSize];
    for (int i = 0; i < count; ++i) EncodeBranch(records[i], bytes + i * LearnBranchFileSize);
    // Right after the last whole record.
    const off_t end = off_t(recordCount) * LearnBranchFileSize;
    if (!WritePlainBytes(fd, bytes, std::size_t(count) * LearnBranchFileSize, end)) {
        // Whatever part of the records reached the file goes again.
        [[maybe_unused]] const int restored = ::ftruncate(fd, end);
        tornTail = 0;
        WarnWriteFailed();
        return false;
    }
    recordCount += count;
    tornTail = 0;
    return true;
}

bool LearnTree::AppendBranch(const LearnBranch& branch, std::int32_t& index) {
    if (!AppendRecords(&branch, 1)) return false;
    index = recordCount - 1;
    return true;
}

bool LearnTree::LinkNewLine(LearnBranch* line, int count, std::int32_t parent, std::int32_t& last) {
    if (count < 1 || (parent != NoBranch && (parent < 0 || parent >= recordCount))) return false;
    if (parent == NoBranch && recordCount == 0) {
        // The first record of the file heads the initial position's list by
        // being there; the rest of the line then hangs below it.
        line[0].firstReply = NoBranch;
        line[0].nextAlternative = NoBranch;
        if (!AppendRecords(line, 1)) return false;
        last = 0;
        if (count == 1) return true;
        ++line;
        --count;
        parent = 0;
    }
    // A reply becomes the head of its parent's list; a move from the initial
    // position goes right after record 0, which stays the head of that list.
    const std::int32_t holder = parent == NoBranch ? 0 : parent;
    LearnBranch above;
    if (!ReadBranch(holder, above)) return false;
    const std::int32_t first = recordCount;
    for (int i = 0; i < count; ++i) {
        line[i].firstReply = i + 1 < count ? first + i + 1 : NoBranch;
        line[i].nextAlternative = NoBranch;
    }
    line[0].nextAlternative = parent == NoBranch ? above.nextAlternative : above.firstReply;
    // The records go out with the link that publishes them as a pending
    // write, all in one write: a process killed before the link is written
    // leaves the next writable open to write it.
    const PendingWrite publish{holder, parent == NoBranch ? NextAlternativeOffset : FirstReplyOffset, first};
    LearnBranch records[LearnMaxPlies + 2];
    for (int i = 0; i < count; ++i) records[i] = line[i];
    records[count] = PendingRecord(&publish, 1, 0);
    if (!AppendRecords(records, count + 1)) return false;
    // The records reach the disk before the link that names them, so that not
    // even a lost power supply leaves a link to a record that is not there.
    if (::fdatasync(fd) != 0) {
        DropPendingWrites(first);
        WarnWriteFailed();
        return false;
    }
    if (!WriteLink(holder, publish.fieldOffset, first)) {
        WarnWriteFailed();
        return false;  // the next writable open writes it
    }
    // Should the cut reach the disk before the link, the line is merely not
    // published; the caller's flush makes both durable.
    if (!DropPendingWrites(first + count)) return false;
    last = first + count - 1;
    return true;
}

bool LearnTree::LinkNewBranch(LearnBranch& branch, std::int32_t parent, std::int32_t& index) {
    return LinkNewLine(&branch, 1, parent, index);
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
    const std::int32_t longest = recordCount < LearnMaxListLength ? recordCount : LearnMaxListLength;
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
    end.list = recordCount > 0 ? 0 : NoBranch;
    for (int i = 0; i < plies && end.list != NoBranch; ++i) {
        if (!CheckLink(end.list, end.parent)) {
            end.damaged = true;
            return;
        }
        // Each step of a sound path visits a new record, and no stored path
        // is longer than the longest game a move is stored for.
        if (end.depth >= recordCount || end.depth > LearnMaxPlies) {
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

int LearnTree::RecordSearchedMove(const ChessBoard& board, Move move, std::int32_t thinkTime,
                                  std::int32_t evalCount) {
    const int plies = board.GetCurrentPlyNumber();
    if (plies > LearnMaxPlies || !move.IsReal()) return 0;
    if (!OpenForUpdate() && (lockRefused || !CreateEmpty())) return 0;
    WarnTornTail();
    if (damage != LearnDamage::None) return 0;

    WalkEnd end;
    WalkGame(board, plies, end);
    if (end.damaged) return 0;
    // The initial position's list starts at record 0, which an empty file lacks.
    if (plies == 0 && recordCount == 0) return 0;

    if (end.depth == plies) {
        if (!CheckLink(end.list, end.parent)) return 0;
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
                if (!WriteBranch(index, stored)) return 0;
                Flush();
            }
            return 1;
        }
        if (damage != LearnDamage::None) return 0;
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
    if (!LinkNewLine(line, count, end.parent, last)) return 0;
    Flush();
    return 2;
}

bool LearnTree::PickLearnedMove(const ChessBoard& board, Move& move, std::int32_t leastThinkTime,
                                const MoveList& legalMoves, RandomGenerator& random) {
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
    if (writable && ReadBranch(chosen->index, branch)) {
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
    PendingWrite writes[MaxPendingWrites];
    for (int i = 0; i < end.depth; ++i)
        writes[i] = {end.path[i], NetResultOffset, WrapAdd(end.pathNetResult[i], delta)};
    MakePendingWrites(writes, end.depth);
}

int LearnTree::BranchWeight(const LearnBranch& branch, bool whiteToMove) {
    const std::int64_t result = std::int64_t(branch.netResult) * ResultWeight;
    std::int64_t weight = branch.thinkTime / HundredthsPerSecond + (whiteToMove ? result : -result);
    if (weight <= 0) return 0;
    return static_cast<int>(weight < MaxBranchWeight ? weight : MaxBranchWeight);
}

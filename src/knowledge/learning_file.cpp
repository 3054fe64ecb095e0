#include "knowledge/learning_file.h"

#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "core/plain_file.h"

namespace {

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

}  // namespace

// One four-byte field of an existing record to overwrite.
struct LearningFile::PendingWrite {
    std::int32_t record;
    int fieldOffset;
    std::int32_t value;
};

void LearningFile::EncodeBranch(const LearnBranch& branch, unsigned char* bytes) {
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

LearnBranch LearningFile::DecodeBranch(const unsigned char* bytes) {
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

bool LearningFile::Open(int access) {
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

LearnBranch LearningFile::PendingRecord(const PendingWrite* writes, int count, int entry) {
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
bool LearningFile::CompletePendingWrites() {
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

bool LearningFile::DropPendingWrites(std::int32_t keep) {
    cacheCount = 0;
    if (::ftruncate(fd, off_t(keep) * LearnBranchFileSize) != 0) return false;
    recordCount = keep;
    return true;
}

bool LearningFile::MakePendingWrites(const PendingWrite* writes, int count) {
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
bool LearningFile::HealTornTail() {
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

bool LearningFile::OpenForUpdate() { return Open(ForUpdate); }
bool LearningFile::CreateEmpty() { return Open(CreateIfMissing); }
bool LearningFile::OpenForReading() { return Open(ReadOnly); }

// Counts the whole records; more of them than a record link can name marks
// the file damaged.
bool LearningFile::Measure() {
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

void LearningFile::WarnTornTail() const {
    if (!foundTornTail || tornTailWarned) return;
    tornTailWarned = true;
    std::fprintf(stderr, "*** Warning:  File '%s' ends inside a record; the incomplete record is ignored\n",
                 fileName.c_str());
}

void LearningFile::WarnWriteFailed() const {
    std::fprintf(stderr, "*** Warning:  Cannot write to file '%s'\n", fileName.c_str());
}

void LearningFile::Close() {
    if (fd >= 0) ::close(fd);  // releases the lock
    fd = -1;
    writable = false;
    recordCount = 0;
    tornTail = 0;
    foundTornTail = false;
    cacheCount = 0;
}

bool LearningFile::Flush() { return fd >= 0 && (!writable || ::fdatasync(fd) == 0); }

void LearningFile::MarkDamaged(LearnDamage kind, std::int32_t record) {
    if (damage != LearnDamage::None) return;  // the first damage found is the one reported
    damage = kind;
    damagedRecord = record;
}

bool LearningFile::ReadBranch(std::int32_t index, LearnBranch& out) {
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

bool LearningFile::WriteBranch(std::int32_t index, const LearnBranch& branch) {
    if (!writable || index < 0 || index >= recordCount) return false;
    cacheCount = 0;
    unsigned char bytes[LearnBranchFileSize];
    EncodeBranch(branch, bytes);
    if (WritePlainBytes(fd, bytes, sizeof bytes, off_t(index) * LearnBranchFileSize)) return true;
    WarnWriteFailed();
    return false;
}

bool LearningFile::WriteLink(std::int32_t index, int fieldOffset, std::int32_t link) {
    if (!writable || index < 0 || index >= recordCount) return false;
    cacheCount = 0;
    unsigned char bytes[4];
    PutU32(bytes, static_cast<std::uint32_t>(link));
    return WritePlainBytes(fd, bytes, sizeof bytes, off_t(index) * LearnBranchFileSize + fieldOffset);
}

bool LearningFile::AppendRecords(const LearnBranch* records, int count) {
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

bool LearningFile::AppendBranch(const LearnBranch& branch, std::int32_t& index) {
    if (!AppendRecords(&branch, 1)) return false;
    index = recordCount - 1;
    return true;
}

bool LearningFile::LinkNewLine(LearnBranch* line, int count, std::int32_t parent, std::int32_t& last) {
    if (count < 1 || count > LearnMaxPlies + 1 || (parent != NoBranch && (parent < 0 || parent >= recordCount)))
        return false;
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

bool LearningFile::LinkNewBranch(LearnBranch& branch, std::int32_t parent, std::int32_t& index) {
    return LinkNewLine(&branch, 1, parent, index);
}

bool LearningFile::WriteNetResults(const std::int32_t* records, const std::int32_t* netResults, int count) {
    if (count < 1 || count > MaxPendingWrites) return false;
    PendingWrite writes[MaxPendingWrites];
    for (int i = 0; i < count; ++i) {
        // Checked before the block goes out: a write meant for a record past
        // the end would land in the block itself.
        if (records[i] < 0 || records[i] >= recordCount) return false;
        writes[i] = {records[i], NetResultOffset, netResults[i]};
    }
    return MakePendingWrites(writes, count);
}

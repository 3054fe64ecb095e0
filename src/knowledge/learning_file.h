// The learning file "tolvane.tre" as a store of records: opening and locking
// it, reading and writing its 36-byte records, appending and linking new ones,
// and keeping it sound whatever happens to the process or the disk. What the
// records mean as a tree of games, and the learning operations, are in
// learning_tree.h. A handle is opened for one operation and closed again;
// nothing of the file is kept between operations.
//
// The file is outside input: every read and write stays inside the file. It is
// also shared with whatever else runs in the directory, and a process can die
// at any moment:
// - each operation holds an exclusive lock on the file from its first read to
//   its last write (a shared one when it only reads), and is skipped when the
//   lock is not granted within LearnLockWaitMilliseconds;
// - new records are written complete with their links before the one link
//   that makes them part of the tree, so the file is a sound tree after every
//   single write;
// - an operation that makes several writes (a line of new records and the
//   link that publishes it, a game's result along its path) first appends
//   them as a block of pending writes after the last record, and cuts the
//   block off when they are made: after a process is killed anywhere, the
//   next operation that may write makes them (completing the line or the
//   result) before it does anything else;
// - a file that ends inside a record (a write cut short by a full disk, a
//   truncation) is used for its whole records: an operation that may write
//   takes the torn record out of the tree and cuts it off, which heals the
//   file, and warns once;
// - a write that fails is undone as far as the file's length goes, with a
//   warning on standard error;
// - the name is never followed as a symbolic link, and anything but a regular
//   file under it is treated as no learning file;
// - a file that cannot be opened for writing is still read: moves are picked
//   from it, their use is just not counted.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/types.h"

constexpr int LearnBranchFileSize = 36;
// The first spare word of a record in a block of pending writes (see above);
// such a record also holds a null move, and no list reaches it.
constexpr std::uint32_t LearnPendingMark = 0x4A564C54;
constexpr int LearnSpareOffset = 28;
constexpr const char* LearnTreeFileName = "tolvane.tre";
// Moves are stored only for positions with at most this many plies before
// them, so no path of the tree has more than LearnMaxPlies + 1 records: the
// most that one operation appends or changes at once.
constexpr int LearnMaxPlies = 30;
constexpr std::int32_t NoBranch = -1;
// How long an operation waits for another engine to finish with the file, at
// most; a move's learning steps wait a share of its time (see experience.cpp).
constexpr int LearnLockWaitMilliseconds = 2000;

// One record of the file, 36 bytes little-endian in the order of the fields.
struct LearnBranch {
    Move move{};                    // source, dest, score low byte, score high byte
    std::int32_t thinkTime = 0;     // hundredths; 0 in path records
    std::int32_t netResult = 0;     // +1 per White win, -1 per Black win through this move
    std::int32_t firstReply = NoBranch;
    std::int32_t nextAlternative = NoBranch;
    std::int32_t evalCount = 0;     // 0 in path records
    std::int32_t useCount = 0;      // 0 in path records
    std::int32_t spare[2] = {0, 0};
};

// What a damaged file looked like when an operation gave up on it.
enum class LearnDamage {
    None,
    BadLength,    // more records than a link can name
    BadLink,      // a link below -1 or past the last record
    Cycle,        // a list or a path longer than the file has records
    Unreadable,   // a record inside the file could not be read or written
};

class LearningFile {
public:
    LearningFile() : fileName(LearnTreeFileName) {}
    explicit LearningFile(std::string path) : fileName(std::move(path)) {}
    LearningFile(const LearningFile&) = delete;
    LearningFile& operator=(const LearningFile&) = delete;
    ~LearningFile() { Close(); }

    // Read and write, locked; never creates the file.
    bool OpenForUpdate();
    // Read and write, locked; creates the file empty when it is missing. A
    // file that another engine created meanwhile is opened as it is.
    bool CreateEmpty();
    // Read only, under a shared lock.
    bool OpenForReading();
    void Close();
    // Makes what was written durable; false when no file is open.
    bool Flush();

    bool ReadBranch(std::int32_t index, LearnBranch& out);
    // Overwrites an existing record; never writes past the end of the file.
    bool WriteBranch(std::int32_t index, const LearnBranch& branch);
    bool AppendBranch(const LearnBranch& branch, std::int32_t& index);
    // parent NoBranch links the record into the list of the initial position.
    bool LinkNewBranch(LearnBranch& branch, std::int32_t parent, std::int32_t& index);
    // Appends count records (at most LearnMaxPlies + 1) as a new line of play
    // below parent (NoBranch: the initial position), each the only reply of
    // the one before, and then publishes the line with one link: a reply
    // becomes the head of its parent's list, a move from the initial position
    // goes right after record 0. last is the index of its last record.
    bool LinkNewLine(LearnBranch* line, int count, std::int32_t parent, std::int32_t& last);
    // Sets the netResult of count records (at most LearnMaxPlies + 1, each
    // inside the file) in one go that a killed process cannot leave half done.
    bool WriteNetResults(const std::int32_t* records, const std::int32_t* netResults, int count);

    bool IsOpen() const { return fd >= 0; }
    bool IsWritable() const { return writable; }
    std::int32_t RecordCount() const { return recordCount; }
    // Bytes past the last whole record: the torn tail of a cut-short write.
    int TornTail() const { return tornTail; }
    // Warns on standard error, once a process, when the file was found
    // ending inside a record when it was opened.
    void WarnTornTail() const;
    // How long an open waits for the lock, and whether the last open failed
    // because someone else held it all that time.
    int lockWaitMilliseconds = LearnLockWaitMilliseconds;
    bool lockRefused = false;
    // The damage the last operation met, and the record whose link was broken
    // (or NoBranch).
    LearnDamage damage = LearnDamage::None;
    std::int32_t damagedRecord = NoBranch;

protected:
    // Notes the first damage an operation meets; later ones are not reported.
    void MarkDamaged(LearnDamage kind, std::int32_t record);

private:
    // Encoding of one record, independent of the host's byte order.
    static void EncodeBranch(const LearnBranch& branch, unsigned char* bytes);
    static LearnBranch DecodeBranch(const unsigned char* bytes);
    bool Open(int access);
    bool Measure();
    bool HealTornTail();
    void WarnWriteFailed() const;
    // Appends count records in one write at the end of the whole records.
    bool AppendRecords(const LearnBranch* records, int count);
    // Overwrites one link field of an existing record.
    bool WriteLink(std::int32_t index, int fieldOffset, std::int32_t link);
    // Writes that must all be made, kept at the end of the file while they
    // are being made; see learning_file.cpp.
    struct PendingWrite;
    static LearnBranch PendingRecord(const PendingWrite* writes, int count, int entry);
    bool MakePendingWrites(const PendingWrite* writes, int count);
    bool CompletePendingWrites();
    bool DropPendingWrites(std::int32_t keep);

    std::string fileName;
    int fd = -1;
    bool writable = false;
    std::int32_t recordCount = 0;
    int tornTail = 0;
    bool foundTornTail = false;  // when the file was opened
    // Records read during this operation, a block at a time: the lock keeps
    // them as they are in the file until the handle writes or closes.
    static constexpr std::int32_t CachedRecords = 64;
    unsigned char cache[CachedRecords * LearnBranchFileSize];
    std::int32_t cacheFirst = 0;
    std::int32_t cacheCount = 0;
};

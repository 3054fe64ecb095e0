// The transposition table: for positions reached by full-width nodes, the
// best move found, its score, the window it was searched with, the remaining
// depth and the ply. A computer player owns one table object (the helper
// threads of its search share it), holding one table for White to move and
// one for Black to move (the position hash does not include the side to move).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/board.h"

struct TableEntry {
    std::uint32_t hash = 0;  // 0: empty slot (a position hash is never 0)
    std::uint8_t depth = 0;  // remaining full-width depth of the search that stored it
    std::uint8_t ply = 0;    // ply at which it was stored
    std::uint8_t flags = 0;  // OldEntry
    Move bestMove{};         // its score is the node's score
    Score lo = 0;            // the stored search window
    Score hi = 0;

    // The score lies inside its window, so it is exact; otherwise it is a
    // bound in the direction it left the window.
    bool IsExact() const { return lo <= bestMove.score && bestMove.score <= hi; }
};

constexpr std::uint8_t OldEntry = 0x01;  // stored before the current search began

// One entry as the table keeps it: two words, each written and read whole,
// so that the threads of a search share the table without a lock. The key
// word holds the hash xor-ed with both halves of the data word: an entry
// whose words come from two different stores (read between another thread's
// two writes) does not show the hash it is probed for, and is not used.
struct TableSlot {
    TableEntry Load() const;
    void Save(const TableEntry& entry);

    std::atomic<std::uint64_t> key{0};   // hash ^ data halves, depth, ply, flags
    std::atomic<std::uint64_t> data{0};  // best move with its score, window
};

class TranspositionTable {
public:
    static constexpr std::uint32_t TableSize = 49663;  // a prime
    static constexpr int ProbeWindow = 16;

    // Both tables with entries entries each; the program cannot search
    // without them, so it ends when the memory cannot be had.
    explicit TranspositionTable(std::uint32_t entries = TableSize);
    ~TranspositionTable();
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;

    // Clear, MarkAllOld and Resize only while no search uses the table.
    void Clear();
    void MarkAllOld();
    // Makes both tables hold entries entries each, empty. False, with the
    // tables left as they were, when the memory cannot be had.
    bool Resize(std::uint32_t entries);
    // Thousandths of the slots that hold a position.
    int UsedPermille() const;
    // A copy of the position's entry into entry; false when there is none.
    template <Side S> bool Probe(std::uint32_t hash, TableEntry& entry) const;
    // Stores move (with its score) for board's position, searched with the
    // window (lo, hi), unless the slots it may use hold more valuable entries.
    template <Side S>
    void Store(const ChessBoard& board, int depth, int ply, Move move, Score lo, Score hi);
    // The entry in slot index of S's table (empty: hash 0), for a look at the table.
    template <Side S> TableEntry EntryAt(std::uint32_t index) const { return TableFor<S>()[index].Load(); }

    std::uint32_t size = TableSize;

private:
    template <Side S> TableSlot* TableFor() const { return S == Side::White ? whiteTable : blackTable; }
    // Every slot of both tables, or only those in the index of used slots.
    template <typename Visit> void ForEachUsedSlot(Visit visit);

    TableSlot* whiteTable = nullptr;
    TableSlot* blackTable = nullptr;
    // The slots filled since the last clear (Black's counted from size on).
    // Slots are never emptied between clears, and an empty slot's other
    // fields are never read, so clearing and ageing need touch only these:
    // a table that a short search hardly used costs next to nothing. Two
    // threads that fill one slot at once may both list it; a count past the
    // index's room means the index is not whole, and every slot is visited.
    std::uint32_t* usedSlots = nullptr;
    std::atomic<std::uint32_t> usedCount{0};
};

// The bytes one entry of each table takes, with its place in the index of used slots.
constexpr std::size_t TableBytesPerEntry = 2 * (sizeof(TableSlot) + sizeof(std::uint32_t));
// The table's memory as front ends offer it to set: the default is the size
// the table is created with (about 2 MB), the most keeps every index inside
// 32 bits.
constexpr int DefaultTableMegabytes = 2;
constexpr int MaxTableMegabytes = 32768;
// The entries per table that fit in megabytes (1 to MaxTableMegabytes): a
// prime, as the home slot is the hash modulo the size, and for the default
// exactly the size the table is created with.
std::uint32_t TableEntriesForMegabytes(int megabytes);

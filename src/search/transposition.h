// The transposition table: for positions reached by full-width nodes, the
// best move found, its score, the window it was searched with, the remaining
// depth and the ply. Each computer player owns one table object, holding one
// table for White to move and one for Black to move (the position hash does
// not include the side to move).
#pragma once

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

    void Clear();
    void MarkAllOld();
    // Makes both tables hold entries entries each, empty. False, with the
    // tables left as they were, when the memory cannot be had.
    bool Resize(std::uint32_t entries);
    // Thousandths of the slots that hold a position.
    int UsedPermille() const;
    // The entry of the position, or null.
    template <Side S> const TableEntry* Probe(std::uint32_t hash) const;
    // Stores move (with its score) for board's position, searched with the
    // window (lo, hi), unless the slots it may use hold more valuable entries.
    template <Side S>
    void Store(const ChessBoard& board, int depth, int ply, Move move, Score lo, Score hi);

    template <Side S> TableEntry* TableFor() const { return S == Side::White ? whiteTable : blackTable; }

    std::uint32_t size = TableSize;
    TableEntry* whiteTable = nullptr;
    TableEntry* blackTable = nullptr;

private:
    // The slots filled since the last clear (Black's counted from size on).
    // Slots are never emptied between clears, and an empty slot's other
    // fields are never read, so clearing and ageing need touch only these:
    // a table that a short search hardly used costs next to nothing.
    std::uint32_t* usedSlots = nullptr;
    std::uint32_t usedCount = 0;
};

// The bytes one entry of each table takes, with its place in the index of used slots.
constexpr std::size_t TableBytesPerEntry = 2 * (sizeof(TableEntry) + sizeof(std::uint32_t));
// The table's memory as front ends offer it to set: the default is the size
// the table is created with (about 2 MB), the most keeps every index inside
// 32 bits.
constexpr int DefaultTableMegabytes = 2;
constexpr int MaxTableMegabytes = 32768;
// The entries per table that fit in megabytes (1 to MaxTableMegabytes): a
// prime, as the home slot is the hash modulo the size, and for the default
// exactly the size the table is created with.
std::uint32_t TableEntriesForMegabytes(int megabytes);

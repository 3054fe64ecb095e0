#include "search/transposition.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "core/fatal.h"

TranspositionTable::TranspositionTable(std::uint32_t entries) {
    if (!Resize(entries)) FatalError("Out of memory allocating TranspositionTable");
}

bool TranspositionTable::Resize(std::uint32_t entries) {
    if (entries == 0 || entries > UINT32_MAX / 2) return false;
    TableEntry* white = new (std::nothrow) TableEntry[entries];
    TableEntry* black = new (std::nothrow) TableEntry[entries];
    std::uint32_t* used = new (std::nothrow) std::uint32_t[2 * std::size_t(entries)];
    if (!white || !black || !used) {
        delete[] white;
        delete[] black;
        delete[] used;
        return false;
    }
    delete[] whiteTable;
    delete[] blackTable;
    delete[] usedSlots;
    whiteTable = white;
    blackTable = black;
    usedSlots = used;
    size = entries;
    usedCount = 0;
    return true;
}

int TranspositionTable::UsedPermille() const {
    return int(std::uint64_t(usedCount) * 1000 / (2 * std::uint64_t(size)));
}

std::uint32_t TableEntriesForMegabytes(int megabytes) {
    if (megabytes == DefaultTableMegabytes) return TranspositionTable::TableSize;
    std::uint64_t entries = std::uint64_t(std::clamp(megabytes, 1, MaxTableMegabytes)) * 1024 * 1024 /
                            TableBytesPerEntry;
    auto isPrime = [](std::uint64_t n) {
        if (n % 2 == 0) return n == 2;
        for (std::uint64_t d = 3; d * d <= n; d += 2)
            if (n % d == 0) return false;
        return true;
    };
    while (!isPrime(entries)) --entries;
    return std::uint32_t(entries);
}

TranspositionTable::~TranspositionTable() {
    delete[] whiteTable;
    whiteTable = nullptr;
    delete[] blackTable;
    blackTable = nullptr;
    delete[] usedSlots;
    usedSlots = nullptr;
}

void TranspositionTable::Clear() {
    for (std::uint32_t i = 0; i < usedCount; ++i) {
        const std::uint32_t slot = usedSlots[i];
        (slot < size ? whiteTable[slot] : blackTable[slot - size]) = TableEntry{};
    }
    usedCount = 0;
}

void TranspositionTable::MarkAllOld() {
    for (std::uint32_t i = 0; i < usedCount; ++i) {
        const std::uint32_t slot = usedSlots[i];
        (slot < size ? whiteTable[slot] : blackTable[slot - size]).flags |= OldEntry;
    }
}

template <Side S>
const TableEntry* TranspositionTable::Probe(std::uint32_t hash) const {
    const TableEntry* table = TableFor<S>();
    std::uint32_t slot = hash % size;
    for (int i = 0; i < ProbeWindow; ++i) {
        const TableEntry& entry = table[slot];
        if (entry.hash == hash) return &entry;
        // Slots are never emptied between clears, so the position would stand
        // before the first empty slot of its window.
        if (entry.hash == 0) return nullptr;
        if (++slot == size) slot = 0;
    }
    return nullptr;
}

template <Side S>
void TranspositionTable::Store(const ChessBoard& board, int depth, int ply, Move move, Score lo, Score hi) {
    TableEntry* table = TableFor<S>();
    const std::uint32_t hash = board.hashCode;
    const Score score = move.score;
    const std::uint32_t home = hash % size;
    auto slotAt = [&](int i) -> TableEntry& { return table[(home + std::uint32_t(i)) % size]; };
    auto write = [&](TableEntry& entry) {
        entry.hash = hash;
        entry.depth = std::uint8_t(depth);
        entry.ply = std::uint8_t(ply);
        entry.flags = 0;
        entry.bestMove = move;
        entry.lo = lo;
        entry.hi = hi;
    };

    // First pass: the position's own slot decides, or the first empty one takes it.
    for (int i = 0; i < ProbeWindow; ++i) {
        TableEntry& entry = slotAt(i);
        if (entry.hash == hash) {
            if (depth > entry.depth) {
                write(entry);
            } else if (depth == entry.depth && !entry.IsExact()) {
                // A bound gives way to an exact score, or to one found nearer the root.
                if ((lo <= score && score <= hi) || ply < entry.ply) write(entry);
            }
            return;
        }
        if (entry.hash == 0) {
            const auto index = std::uint32_t(&entry - table);
            if (hash != 0) usedSlots[usedCount++] = S == Side::White ? index : size + index;
            write(entry);
            return;
        }
    }
    // Second pass: a window full of other positions gives up its oldest news first.
    for (int i = 0; i < ProbeWindow; ++i) {
        TableEntry& entry = slotAt(i);
        if (entry.flags & OldEntry) {
            write(entry);
            return;
        }
    }
    // Third pass: the first entry the new one is worth more than.
    for (int i = 0; i < ProbeWindow; ++i) {
        TableEntry& entry = slotAt(i);
        const bool beats =
            depth > entry.depth || (depth == entry.depth && ply < entry.ply) ||
            (depth == entry.depth && ply == entry.ply &&
             (S == Side::White ? score > entry.bestMove.score : score < entry.bestMove.score));
        if (beats) {
            write(entry);
            return;
        }
    }
}

template const TableEntry* TranspositionTable::Probe<Side::White>(std::uint32_t) const;
template const TableEntry* TranspositionTable::Probe<Side::Black>(std::uint32_t) const;
template void TranspositionTable::Store<Side::White>(const ChessBoard&, int, int, Move, Score, Score);
template void TranspositionTable::Store<Side::Black>(const ChessBoard&, int, int, Move, Score, Score);

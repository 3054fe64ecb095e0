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
    auto* white = new (std::nothrow) TableSlot[entries];
    auto* black = new (std::nothrow) TableSlot[entries];
    auto* used = new (std::nothrow) std::uint32_t[2 * std::size_t(entries)];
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
    usedCount.store(0, std::memory_order_relaxed);
    return true;
}

int TranspositionTable::UsedPermille() const {
    const std::uint64_t slots = 2 * std::uint64_t(size);
    const std::uint64_t used = std::min<std::uint64_t>(usedCount.load(std::memory_order_relaxed), slots);
    return int(used * 1000 / slots);
}

TableEntry TableSlot::Load() const {
    const std::uint64_t keyWord = key.load(std::memory_order_relaxed);
    const std::uint64_t dataWord = data.load(std::memory_order_relaxed);
    TableEntry entry;
    entry.hash = std::uint32_t(keyWord) ^ std::uint32_t(dataWord) ^ std::uint32_t(dataWord >> 32);
    entry.depth = std::uint8_t(keyWord >> 32);
    entry.ply = std::uint8_t(keyWord >> 40);
    entry.flags = std::uint8_t(keyWord >> 48);
    entry.bestMove.source = std::uint8_t(dataWord);
    entry.bestMove.dest = std::uint8_t(dataWord >> 8);
    entry.bestMove.score = Score(std::uint16_t(dataWord >> 16));
    entry.lo = Score(std::uint16_t(dataWord >> 32));
    entry.hi = Score(std::uint16_t(dataWord >> 48));
    return entry;
}

void TableSlot::Save(const TableEntry& entry) {
    const std::uint64_t dataWord = std::uint64_t(entry.bestMove.source) | std::uint64_t(entry.bestMove.dest) << 8 |
                               std::uint64_t(std::uint16_t(entry.bestMove.score)) << 16 |
                               std::uint64_t(std::uint16_t(entry.lo)) << 32 |
                               std::uint64_t(std::uint16_t(entry.hi)) << 48;
    const std::uint32_t check = entry.hash ^ std::uint32_t(dataWord) ^ std::uint32_t(dataWord >> 32);
    data.store(dataWord, std::memory_order_relaxed);
    key.store(check | std::uint64_t(entry.depth) << 32 | std::uint64_t(entry.ply) << 40 |
                  std::uint64_t(entry.flags) << 48,
              std::memory_order_relaxed);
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

template <typename Visit>
void TranspositionTable::ForEachUsedSlot(Visit visit) {
    const std::uint32_t count = usedCount.load(std::memory_order_relaxed);
    if (count > 2 * size) {
        for (std::uint32_t i = 0; i < size; ++i) {
            visit(whiteTable[i]);
            visit(blackTable[i]);
        }
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t slot = usedSlots[i];
        visit(slot < size ? whiteTable[slot] : blackTable[slot - size]);
    }
}

void TranspositionTable::Clear() {
    ForEachUsedSlot([](TableSlot& slot) {
        slot.key.store(0, std::memory_order_relaxed);
        slot.data.store(0, std::memory_order_relaxed);
    });
    usedCount.store(0, std::memory_order_relaxed);
}

void TranspositionTable::MarkAllOld() {
    // The flags lie outside the key's checked half: the entry stays whole.
    ForEachUsedSlot([](TableSlot& slot) {
        slot.key.store(slot.key.load(std::memory_order_relaxed) | std::uint64_t(OldEntry) << 48,
                       std::memory_order_relaxed);
    });
}

template <Side S>
bool TranspositionTable::Probe(std::uint32_t hash, TableEntry& found) const {
    const TableSlot* table = TableFor<S>();
    std::uint32_t slot = hash % size;
    for (int i = 0; i < ProbeWindow; ++i) {
        const TableEntry entry = table[slot].Load();
        if (entry.hash == hash) {
            found = entry;
            return true;
        }
        // Slots are never emptied between clears, so the position would stand
        // before the first empty slot of its window.
        if (entry.hash == 0) return false;
        if (++slot == size) slot = 0;
    }
    return false;
}

template <Side S>
void TranspositionTable::Store(const ChessBoard& board, int depth, int ply, Move move, Score lo, Score hi) {
    TableSlot* table = TableFor<S>();
    const std::uint32_t hash = board.hashCode;
    const Score score = move.score;
    const std::uint32_t home = hash % size;
    auto slotAt = [&](int i) -> TableSlot& { return table[(home + std::uint32_t(i)) % size]; };
    TableEntry stored;
    stored.hash = hash;
    stored.depth = std::uint8_t(depth);
    stored.ply = std::uint8_t(ply);
    stored.bestMove = move;
    stored.lo = lo;
    stored.hi = hi;

    // First pass: the position's own slot decides, or the first empty one takes it.
    for (int i = 0; i < ProbeWindow; ++i) {
        TableSlot& slot = slotAt(i);
        const TableEntry entry = slot.Load();
        if (entry.hash == hash) {
            if (depth > entry.depth) {
                slot.Save(stored);
            } else if (depth == entry.depth && !entry.IsExact()) {
                // A bound gives way to an exact score, or to one found nearer the root.
                if ((lo <= score && score <= hi) || ply < entry.ply) slot.Save(stored);
            }
            return;
        }
        if (entry.hash == 0) {
            const auto index = std::uint32_t(&slot - table);
            if (hash != 0) {
                const std::uint32_t at = usedCount.fetch_add(1, std::memory_order_relaxed);
                if (at < 2 * size) usedSlots[at] = S == Side::White ? index : size + index;
            }
            slot.Save(stored);
            return;
        }
    }
    // Second pass: a window full of other positions gives up its oldest news first.
    for (int i = 0; i < ProbeWindow; ++i) {
        TableSlot& slot = slotAt(i);
        if (slot.Load().flags & OldEntry) {
            slot.Save(stored);
            return;
        }
    }
    // Third pass: the first entry the new one is worth more than.
    for (int i = 0; i < ProbeWindow; ++i) {
        TableSlot& slot = slotAt(i);
        const TableEntry entry = slot.Load();
        const bool beats =
            depth > entry.depth || (depth == entry.depth && ply < entry.ply) ||
            (depth == entry.depth && ply == entry.ply &&
             (S == Side::White ? score > entry.bestMove.score : score < entry.bestMove.score));
        if (beats) {
            slot.Save(stored);
            return;
        }
    }
}

template bool TranspositionTable::Probe<Side::White>(std::uint32_t, TableEntry&) const;
template bool TranspositionTable::Probe<Side::Black>(std::uint32_t, TableEntry&) const;
template void TranspositionTable::Store<Side::White>(const ChessBoard&, int, int, Move, Score, Score);
template void TranspositionTable::Store<Side::Black>(const ChessBoard&, int, int, Move, Score, Score);

// The transposition table's probe window and its three-pass replacement.
#include "search/transposition.h"

#include <optional>
#include <utility>

#include "search_fixture.h"

namespace {

constexpr std::uint32_t Size = TranspositionTable::TableSize;

class TableTest : public ::testing::Test {
protected:
    // A board whose only use is to carry a hash into Store.
    const ChessBoard& WithHash(std::uint32_t hash) {
        board.hashCode = hash;
        return board;
    }
    void Store(std::uint32_t hash, int depth, int ply, int score, int lo = -100, int hi = 100) {
        Move move;
        move.source = SqE1;
        move.dest = SqE1 + 1;
        move.score = Score(score);
        table.Store<Side::White>(WithHash(hash), depth, ply, move, Score(lo), Score(hi));
    }
    std::optional<TableEntry> Find(std::uint32_t hash) const {
        TableEntry entry;
        if (table.Probe<Side::White>(hash, entry)) return entry;
        return std::nullopt;
    }
    TableEntry Slot(std::uint32_t index) const { return table.EntryAt<Side::White>(index); }
    // Fills the whole probe window of home with other positions.
    void FillWindow(std::uint32_t home, int depth) {
        for (int i = 0; i < TranspositionTable::ProbeWindow; ++i) Store(home + Size * std::uint32_t(i + 1), depth, 4, 0);
    }

    TranspositionTable table;
    ChessBoard board;
};

TEST_F(TableTest, ClearedTableFindsNothing) {
    Store(12345, 3, 2, 10);
    table.Clear();
    EXPECT_FALSE(Find(12345));
    EXPECT_EQ(Slot(12345 % Size).hash, 0u);
}

TEST_F(TableTest, StoredEntryIsFoundInTheTableOfItsSide) {
    Store(777, 4, 3, 42, -10, 90);
    const auto entry = Find(777);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->depth, 4);
    EXPECT_EQ(entry->ply, 3);
    EXPECT_EQ(entry->bestMove.score, 42);
    EXPECT_EQ(entry->lo, -10);
    EXPECT_EQ(entry->hi, 90);
    EXPECT_EQ(entry->flags & OldEntry, 0);
    TableEntry other;
    EXPECT_FALSE(table.Probe<Side::Black>(777, other));
}

TEST_F(TableTest, ProbeWindowWrapsAroundTheEnd) {
    const std::uint32_t last = Size - 1;
    Store(last, 2, 1, 0);
    Store(last + Size, 2, 1, 5);  // same home slot, already taken
    EXPECT_EQ(Slot(0).hash, last + Size);
    ASSERT_TRUE(Find(last + Size));
    EXPECT_EQ(Find(last + Size)->bestMove.score, 5);
}

TEST_F(TableTest, SamePositionReplacementRules) {
    struct Case {
        const char* what;
        int oldDepth, oldPly, oldScore;
        int newDepth, newPly, newScore;
        bool replaced;
    };
    // Windows are (-100, 100): scores inside are exact, 500 is a bound.
    const Case cases[] = {
        {"deeper replaces", 3, 2, 10, 4, 2, 500, true},
        {"shallower never replaces", 4, 2, 500, 3, 1, 20, false},
        {"exact kept against exact", 3, 2, 10, 3, 1, 20, false},
        {"exact kept against bound", 3, 2, 10, 3, 1, 500, false},
        {"bound gives way to exact", 3, 2, 500, 3, 4, 20, true},
        {"bound gives way to a bound nearer the root", 3, 2, 500, 3, 1, 600, true},
        {"bound kept against a bound as far out", 3, 2, 500, 3, 2, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table.Clear();
        Store(99, c.oldDepth, c.oldPly, c.oldScore);
        Store(99, c.newDepth, c.newPly, c.newScore);
        ASSERT_TRUE(Find(99));
        EXPECT_EQ(Find(99)->bestMove.score, c.replaced ? c.newScore : c.oldScore);
        // Never a second entry for the same position.
        EXPECT_NE(Slot(100).hash, 99u);
    }
}

TEST_F(TableTest, FullWindowReplacesOldEntriesFirst) {
    const std::uint32_t home = 500;
    FillWindow(home, 5);
    table.MarkAllOld();
    Store(home + Size * 3, 6, 4, 7);  // searched deeper this move: no longer old
    Store(home, 1, 9, 0);             // weaker than everything, but the first old slot is taken
    EXPECT_EQ(Slot(home).hash, home);
    Store(home + 99 * Size, 1, 9, 0);
    EXPECT_EQ(Slot(home + 1).hash, home + 99 * Size);
    EXPECT_EQ(Slot(home + 2).hash, home + Size * 3);  // the refreshed entry survives
}

TEST_F(TableTest, FullWindowOfCurrentEntriesGivesWayOnlyToMoreValuableOnes) {
    const std::uint32_t home = 800;
    FillWindow(home, 2);
    Store(home + 50 * Size, 2, 4, 0);  // same depth and ply, no better score: not stored
    EXPECT_FALSE(Find(home + 50 * Size));
    Store(home + 51 * Size, 3, 4, 0);  // deeper: replaces the first slot
    EXPECT_EQ(Slot(home).hash, home + 51 * Size);
    Store(home + 52 * Size, 2, 3, 0);  // nearer the root: replaces the first it beats
    EXPECT_EQ(Slot(home + 1).hash, home + 52 * Size);
    Store(home + 53 * Size, 2, 4, 1);  // better for White at equal depth and ply
    EXPECT_EQ(Slot(home + 2).hash, home + 53 * Size);

    table.Clear();
    FillWindow(home, 5);
    Store(home + 60 * Size, 3, 1, 100);
    EXPECT_FALSE(Find(home + 60 * Size));
}

// A slot keeps every field of its entry; one whose two words come from two
// different stores (a thread reading between another's two writes) shows
// neither entry's hash, so no probe takes it for its position.
TEST(TableSlotTest, KeepsAnEntryWholeAndATornOneMatchesNoHash) {
    auto entry = [](std::uint32_t hash, int depth, int from, int score, int lo, int hi) {
        TableEntry e;
        e.hash = hash;
        e.depth = std::uint8_t(depth);
        e.ply = std::uint8_t(depth + 3);
        e.flags = OldEntry;
        e.bestMove.source = std::uint8_t(from | GivesCheckFlag);
        e.bestMove.dest = std::uint8_t(from + 11);
        e.bestMove.score = Score(score);
        e.lo = Score(lo);
        e.hi = Score(hi);
        return e;
    };
    const struct {
        const char* what;
        TableEntry first, second;
    } cases[] = {
        {"another move", entry(0x9e3779b9, 5, SqE1, 30, -100, 100), entry(0x9e3779b9, 5, SqD1, 30, -100, 100)},
        {"another window", entry(0x9e3779b9, 5, SqE1, 30, -100, 100), entry(0x9e3779b9, 5, SqE1, 30, -31000, 31000)},
        {"another score", entry(0x12345678, 7, SqA8, -29950, -5, 5), entry(0x12345678, 7, SqA8, -29930, -5, 5)},
        {"another position", entry(0x12345678, 2, SqH8, 1, 0, 2), entry(0x87654321, 9, SqB8, -7, -32768, 32767)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TableSlot first, second;
        first.Save(c.first);
        second.Save(c.second);
        for (const auto& [slot, saved] : {std::pair{&first, c.first}, std::pair{&second, c.second}}) {
            const TableEntry loaded = slot->Load();
            EXPECT_EQ(loaded.hash, saved.hash);
            EXPECT_EQ(loaded.depth, saved.depth);
            EXPECT_EQ(loaded.ply, saved.ply);
            EXPECT_EQ(loaded.flags, saved.flags);
            EXPECT_TRUE(SameMove(loaded.bestMove, saved.bestMove));
            EXPECT_EQ(loaded.bestMove.source, saved.bestMove.source);
            EXPECT_EQ(loaded.bestMove.score, saved.bestMove.score);
            EXPECT_EQ(loaded.lo, saved.lo);
            EXPECT_EQ(loaded.hi, saved.hi);
        }
        for (const auto& [keyFrom, dataFrom] : {std::pair{&first, &second}, std::pair{&second, &first}}) {
            TableSlot torn;
            torn.key.store(keyFrom->key.load());
            torn.data.store(dataFrom->data.load());
            const std::uint32_t hash = torn.Load().hash;
            EXPECT_NE(hash, c.first.hash);
            EXPECT_NE(hash, c.second.hash);
        }
    }
}

TEST_F(TableTest, EntriesFromAnEarlierMoveAreStillFound) {
    Store(4242, 3, 2, 10);
    table.MarkAllOld();
    ASSERT_TRUE(Find(4242));
    EXPECT_NE(Find(4242)->flags & OldEntry, 0);
    Store(4242, 3, 2, 20);  // an exact entry of the same depth stays as it was
    EXPECT_NE(Find(4242)->flags & OldEntry, 0);
    Store(4242, 4, 2, 30);  // a deeper result is written and is current again
    EXPECT_EQ(Find(4242)->flags & OldEntry, 0);
    EXPECT_EQ(Find(4242)->bestMove.score, 30);
}

}  // namespace

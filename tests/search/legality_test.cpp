// The legality filter, the check marks, the ordering scores, the leaf count
// and the legal-move test judge ordinary moves without making them. Here they
// are compared with the reference they replace, which tries every candidate
// on the board, at every node of perft trees of many positions, both colours.
#include <cstdint>

#include "core/legality.h"
#include "core/make_move.h"
#include "core/move_sort.h"
#include "eval/legal_move.h"
#include "search/bench_positions.h"
#include "search/move_order.h"
#include "search_fixture.h"

namespace {

// The filter as it was: make each candidate with both check tests, drop it
// when the own king is attacked (the last candidate fills the gap), score it
// while it stands on the board, and sort with a player.
template <Side S>
MoveList ReferenceList(ChessBoard& board, const MoveScorer<S>* scorer, bool capturesOnly) {
    MoveList list;
    board.GenCandidates<S>(list, capturesOnly);
    UnmoveInfo info;
    for (int i = 0; i < list.num;) {
        Move& move = list.m[i];
        const Move trial = move;
        board.MakeMove<S>(move, info, true, true);
        const bool illegal = (board.flags & SideTraits<S>::InCheck) != 0;
        if (!illegal) move.score = scorer ? scorer->ScoreMove(board, move, info.prevMove.dest) : Score(0);
        board.UnmakeMove<S>(trial, info);
        if (illegal)
            move = list.m[--list.num];
        else
            ++i;
    }
    if (scorer) SortMovesByScore<S>(list);
    return list;
}

// Whole moves: check mark and score included.
bool SameLists(const MoveList& a, const MoveList& b) {
    if (a.num != b.num) return false;
    for (int i = 0; i < a.num; ++i)
        if (a.m[i].source != b.m[i].source || a.m[i].dest != b.m[i].dest || a.m[i].score != b.m[i].score)
            return false;
    return true;
}

class LegalityTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < HistorySize; ++i) {
            random = random * 1664525u + 1013904223u;
            StateOf(*player).whiteHistory[i] = std::int16_t((random >> 8) % 2835);
            StateOf(*player).blackHistory[i] = std::int16_t((random >> 20) % 2835);
        }
    }

    // Ordering that makes every key of the score matter somewhere: a table
    // move, an expected line, a best line at the parent and history.
    template <Side S>
    OrderingScorer<S> Ordering(const MoveList& candidates, int depth) {
        random = random * 1664525u + 1013904223u;
        const int ply = 1 + depth % 3;
        const auto pick = [&](int shift) { return candidates.num > 0 ? candidates.m[(random >> shift) % candidates.num] : NullMove; };
        StateOf(*player).expectedLine.depth = ply;
        StateOf(*player).expectedLine.m[ply] = pick(16);
        BestPath& parent = StateOf(*player).plyPath[ply - 1];
        parent.depth = ply;
        parent.m[ply] = pick(20);
        return OrderingScorer<S>(StateOf(*player), ply, (random >> 8) & 1, pick(12));
    }

    template <Side S>
    void CompareAt(ChessBoard& board, int depth) {
        MoveList candidates;
        board.GenCandidates<S>(candidates, false);
        const OrderingScorer<S> ordering = Ordering<S>(candidates, depth);

        const MoveList plain = ReferenceList<S>(board, nullptr, false);
        MoveList list;
        board.GenMoves<S>(list, nullptr);
        ASSERT_TRUE(SameLists(list, plain)) << "plain list " << Where(board);

        const MoveList ordered = ReferenceList<S>(board, &ordering, false);
        board.GenMoves<S>(list, &ordering);
        ASSERT_TRUE(SameLists(list, ordered)) << "ordered list " << Where(board);
        // Sorting move by move as the search does ends in the same list.
        board.GenScoredMoves<S>(list, ordering);
        for (int i = 0; i < list.num; ++i) SelectBestMove<S>(list, i);
        ASSERT_TRUE(SameLists(list, ordered)) << "list sorted step by step " << Where(board);

        // The forcing moves come in the order of the sorted full list, though
        // that list is sorted only as far as its last forcing move.
        MoveList forcing, expectedForcing;
        for (int i = 0; i < ordered.num; ++i) {
            const Move m = ordered.m[i];
            const bool special = m.IsSpecial() && m.dest != SpecialCastleKingside && m.dest != SpecialCastleQueenside;
            if (m.GivesCheck() || special || (!m.IsSpecial() && board.board[m.dest] != Empty)) expectedForcing.Add(m);
        }
        SearchTestPeer::GenForcingMoves<S>(*player, board, forcing, ordering);
        ASSERT_TRUE(SameLists(forcing, expectedForcing)) << "forcing moves " << Where(board);

        const MoveList captures = ReferenceList<S>(board, &ordering, true);
        board.GenCaptures<S>(list, &ordering);
        ASSERT_TRUE(SameLists(list, captures)) << "captures " << Where(board);

        ASSERT_EQ(board.CountLegalMoves<S>(), plain.num) << Where(board);
        ASSERT_EQ(HasLegalMove<S>(board), plain.num > 0) << Where(board);
    }

    // Every node down to depth plies, played as the search plays them.
    template <Side S>
    void Walk(ChessBoard& board, int depth) {
        CompareAt<S>(board, depth);
        if (HasFatalFailure() || depth == 0) return;
        MoveList list;
        board.GenMoves<S>(list, nullptr);
        UnmoveInfo info;
        for (int i = 0; i < list.num && !HasFatalFailure(); ++i) {
            board.MakeMove<S>(list.m[i], info, false, false);
            Walk<Opponent(S)>(board, depth - 1);
            board.UnmakeMove<S>(list.m[i], info);
            ++nodes;
        }
    }

    void WalkBothColours(const std::string& fen, int depth) {
        for (const std::string& position : {fen, FlipFen(fen)}) {
            auto board = FenBoard(position);
            if (board->whiteToMove)
                Walk<Side::White>(*board, depth);
            else
                Walk<Side::Black>(*board, depth);
            if (HasFatalFailure()) return;
        }
    }

    static std::string Where(const ChessBoard& board) {
        std::string text = "after";
        for (int i = 0; i < board.currentPlyNumber; ++i) text.append(" ").append(MoveText(board.gameHistory[i], i % 2 == 0));
        return text;
    }

    RecordingUI ui;
    std::unique_ptr<ComputerChessPlayer> player = FixedDepthPlayer(ui, 1);
    std::uint32_t random = 12345;
    long nodes = 0;
};

TEST_F(LegalityTest, AgreesWithTrialMakesOnEveryNodeOfPerftTrees) {
    // Pins, checks, discovered checks, castling through and into attacks,
    // en passant that exposes the king, promotions with capture and check:
    // three plies where the trees are small, two where they are wide.
    const struct {
        const char* fen;
        int depth;
    } deep[] = {
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 3},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 2},
        {"8/8/3k4/8/2pP4/8/B7/4K3 b - d3 0 1", 3},
        {"4k3/8/8/K1pP3r/8/8/8/8 w - c6 0 1", 3},
        {"3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 3},
        {"4k3/1P6/8/8/8/8/1p2B3/R3K1nr w Q - 0 1", 2},
        // Both sides castled or castling, pieces pinned on files, diagonals
        // and ranks, a pawn on the seventh that promotes with capture.
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2},
        {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 2},
        // Castling past a queen that attacks the squares on either wing.
        {"r3k2r/8/8/8/3q4/8/8/R3K2R w KQkq - 0 1", 2},
    };
    for (const auto& position : deep) {
        WalkBothColours(position.fen, position.depth);
        if (HasFatalFailure()) return;
    }
    // Every bench position and the moves from it: openings, endgames, checks
    // and mates.
    for (const char* fen : bench::Positions) {
        WalkBothColours(fen, 1);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(nodes, 20000);
}

TEST(LineDirection, SharedLinesOnlyAndNotAcrossTheBorder) {
    EXPECT_EQ(LineDirection(SqA1, SqH8), NorthEast);
    EXPECT_EQ(LineDirection(SqH1, SqA8), NorthWest);
    EXPECT_EQ(LineDirection(SqE1, SqE8), North);
    EXPECT_EQ(LineDirection(SqH1, SqA1), West);
    EXPECT_EQ(LineDirection(SqE8, SqA8), West);
    // h1 and a2 differ by 5 cells, a diagonal step's worth on a wider board.
    EXPECT_EQ(LineDirection(SqF1, MakeSquare(0, 1)), 0);
    EXPECT_EQ(LineDirection(SqA1, SqH1 + North), 0);
    EXPECT_EQ(LineDirection(SqB1, MakeSquare(2, 2)), 0);  // a knight's jump
    EXPECT_EQ(LineDirection(SqE1, SqE1), 0);
}

}  // namespace

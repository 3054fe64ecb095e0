// Legal move lists: a pseudo-legal generator appends candidates in the
// engine's fixed order, then the legality filter judges each one.
// The order matters beyond correctness: move ordering starts from it.
#include <cstdint>

#include "core/board.h"
#include "core/attack.h"
#include "core/make_move.h"
#include "core/board_traits.h"
#include "core/legality.h"
#include "core/move_sort.h"
#include "core/rays.h"

namespace {

// Offsets on a board 12 cells wide: 25 is two ranks up and one file east, 10 is one rank up and
// two files west. Sorting keeps the earliest of equal scores in front, so reordering any of these
// tables can change which move is tried first.
constexpr int KnightJumps[8] = {25, -23, 23, -25, 14, -10, 10, -14};
constexpr int BishopRays[4] = {NorthEast, NorthWest, SouthEast, SouthWest};
constexpr int RookRays[4] = {North, West, East, South};
constexpr int QueenRays[8] = {NorthEast, NorthWest, SouthEast, SouthWest, North, West, East, South};
constexpr int KingSteps[8] = {North, NorthEast, NorthWest, East, West, SouthEast, SouthWest, South};

// The capture generator walks its pieces in orders of its own.
constexpr int CaptureKnightJumps[8] = {25, 23, -23, -25, 14, -10, 10, -14};
constexpr int CaptureBishopRays[4] = {NorthEast, NorthWest, SouthWest, SouthEast};
constexpr int CaptureRookRays[4] = {North, West, South, East};
constexpr int CaptureQueenRays[8] = {NorthEast, NorthWest, SouthWest, SouthEast,
                                     North,     West,      South,     East};
constexpr int CaptureKingSteps[8] = {North, South, East, West, NorthEast, NorthWest, SouthEast, SouthWest};

// Appends pseudo-legal moves of S to a list it does not clear, so the list has to come in empty.
// It keeps references to board and list and must not outlive either.
template <Side S>
class MoveGenerator {
    using T = SideTraits<S>;

public:
    MoveGenerator(const ChessBoard& board, MoveList& list) : cells(board.board), b(board), out(list) {}

    void AllMoves() {
        // Black's full list scans from rank 8 down, every other scan from
        // rank 1 up: an intended difference, since the order seeds move
        // ordering.
        ForEachOwnPiece(S == Side::Black, [&](int square, int rank, PieceCode piece) {
            switch (KindOf(piece)) {
                case Pawn: PawnMoves(square, rank); break;
                case Knight: Steps(square, KnightJumps); break;
                case Bishop: Slides(square, BishopRays); break;
                case Rook: Slides(square, RookRays); break;
                case Queen: Slides(square, QueenRays); break;
                case King:
                    Steps(square, KingSteps);
                    Castling(square);
                    break;
            }
        });
    }

    // Pawns on the rank before promotion also yield their quiet promotions here, so the list is
    // not made up of captures alone.
    void Captures() {
        ForEachOwnPiece(false, [&](int square, int rank, PieceCode piece) {
            switch (KindOf(piece)) {
                case Pawn: PawnCaptures(square, rank); break;
                case Knight: StepCaptures(square, CaptureKnightJumps); break;
                case Bishop: SlideCaptures(square, CaptureBishopRays); break;
                case Rook: SlideCaptures(square, CaptureRookRays); break;
                case Queen: SlideCaptures(square, CaptureQueenRays); break;
                case King: StepCaptures(square, CaptureKingSteps); break;
            }
        });
    }

private:
    // Ranks in the order asked for, files a to h within each; the side's
    // square set names the squares to visit.
    template <class Expand> void ForEachOwnPiece(bool fromRank8, Expand expand) {
        // Bit 0 of a square set is a1 and eight bits make a rank, so taking the lowest bit first
        // visits a1, b1 and onward to h8.
        const SquareSet own = b.sideSquares[T::SideIndex];
        if (!fromRank8) {
            // The step left &= left - 1 clears the lowest set bit: 10100 becomes 10000 in binary.
            for (SquareSet left = own; left; left &= left - 1) {
                const int square = FirstSquare(left);
                expand(square, RankOf(square), cells[square]);
            }
            return;
        }
        for (int rank = 7; rank >= 0; --rank) {
            for (SquareSet left = (own >> (8 * rank)) & 0xFF; left; left &= left - 1) {
                // The shifted byte looks like rank 1, so FirstSquare gives a cell there and the
                // product lifts it to its rank: for e8, the cell of e1 plus 12 * 7.
                const int square = FirstSquare(left) + BoardWidth * rank;
                expand(square, rank, cells[square]);
            }
        }
    }

    // Also asked of cells beyond the edge, so border cells must not carry an enemy bit.
    bool IsEnemy(int square) const { return (cells[square] & T::EnemyMask) != 0; }

    // There is no range test: a step off the board is refused because the border cell carries a
    // bit of BlockedMask, as an own piece does.
    template <int N> void Steps(int from, const int (&offsets)[N]) {
        for (int offset : offsets)
            if ((cells[from + offset] & T::BlockedMask) == 0) out.Add(from, from + offset);
    }

    template <int N> void Slides(int from, const int (&rays)[N]) {
        for (int ray : rays) {
            int to = from + ray;
            // Ends at the first cell that is not Empty, which at the edge is the border. Only an
            // enemy piece there adds a last move.
            for (; cells[to] == Empty; to += ray) out.Add(from, to);
            if (IsEnemy(to)) out.Add(from, to);
        }
    }

    template <int N> void StepCaptures(int from, const int (&offsets)[N]) {
        for (int offset : offsets)
            if (IsEnemy(from + offset)) out.Add(from, from + offset);
    }

    template <int N> void SlideCaptures(int from, const int (&rays)[N]) {
        for (int ray : rays) {
            // Jumps straight to the cell where the loop in Slides would stop, since the empty
            // cells between yield no captures.
            const int to = FirstOccupiedCell(b, from, ray);
            if (IsEnemy(to)) out.Add(from, to);
        }
    }

    // The enemy pawn beside ours on `victim` has just made its double step.
    bool EnPassantPossible(int victim) const {
        // Seen from S, the double step starts two steps ahead of the victim. With a white pawn on
        // e5 and d7-d5 just played, victim is d5 and the start is d7. The pawn test is needed
        // because a rook or queen can make the same move.
        const Move last = b.prevMove;
        return last.From() == victim + 2 * T::Forward && last.dest == victim &&
               (cells[victim] & SideTraits<S>::EnemyPawn) != 0;
    }

    // The en-passant test is needed only when no enemy stands on the diagonal cell, because a
    // double step has just passed over that cell and left it empty. The code records the direction
    // alone; MakeMove derives both cells from it.
    void EnPassantRankCaptures(int from) {
        if (IsEnemy(from + T::CaptureEast))
            out.Add(from, from + T::CaptureEast);
        else if (EnPassantPossible(from + East))
            out.Add(from, SpecialEnPassantEast);
        if (IsEnemy(from + T::CaptureWest))
            out.Add(from, from + T::CaptureWest);
        else if (EnPassantPossible(from + West))
            out.Add(from, SpecialEnPassantWest);
    }

    void Promotions(int from) {
        const auto addAll = [&](int code) {
            // The kind is added to the code and read back by MakeMove as the low three bits, queen
            // first and knight last.
            for (int kind = Queen; kind >= Knight; --kind) out.Add(from, code + kind);
        };
        if (cells[from + T::Forward] == Empty) addAll(SpecialPromote);
        if (IsEnemy(from + T::CaptureEast)) addAll(SpecialPromoteCaptureEast);
        if (IsEnemy(from + T::CaptureWest)) addAll(SpecialPromoteCaptureWest);
    }

    void PawnMoves(int from, int rank) {
        if (rank == T::PromotionRank) {
            Promotions(from);
            return;
        }
        const int ahead = from + T::Forward;
        // The double step is nested so that a piece directly ahead blocks both steps.
        if (cells[ahead] == Empty) {
            out.Add(from, ahead);
            if (rank == T::StartRank && cells[ahead + T::Forward] == Empty)
                out.Add(from, ahead + T::Forward);
        }
        if (rank == T::EnPassantRank) {
            EnPassantRankCaptures(from);
            return;
        }
        if (IsEnemy(from + T::CaptureEast)) out.Add(from, from + T::CaptureEast);
        if (IsEnemy(from + T::CaptureWest)) out.Add(from, from + T::CaptureWest);
    }

    void PawnCaptures(int from, int rank) {
        if (rank == T::PromotionRank) {
            Promotions(from);
        } else if (rank == T::EnPassantRank) {
            EnPassantRankCaptures(from);
        } else {
            if (IsEnemy(from + T::CaptureEast)) out.Add(from, from + T::CaptureEast);
            if (IsEnemy(from + T::CaptureWest)) out.Add(from, from + T::CaptureWest);
        }
    }

    // Passing over an attacked square is caught here; landing on one is left
    // to the legality filter.
    void Castling(int from) {
        const std::uint16_t flags = b.flags;
        // The check bit has to be current for this position, since castling out of check is
        // refused here and nowhere else.
        if (flags & (T::KingMoved | T::InCheck)) return;
        constexpr int Home = T::KingHome;
        if (!(flags & T::KingRookMoved) && (cells[T::KingsideRook] & SideTraits<S>::OwnRook) &&
            cells[Home + 1] == Empty && cells[Home + 2] == Empty &&
            !b.IsAttackedBy<Opponent(S)>(Home + 1))
            out.Add(from, SpecialCastleKingside);
        // The third cell from the king has to be empty but may be attacked, as only the rook
        // crosses it. For White, b1, c1 and d1 must be free; d1 is tested for attack here and c1,
        // where the king lands, by the trial make.
        if (!(flags & T::QueenRookMoved) && (cells[T::QueensideRook] & SideTraits<S>::OwnRook) &&
            cells[Home - 1] == Empty && cells[Home - 2] == Empty && cells[Home - 3] == Empty &&
            !b.IsAttackedBy<Opponent(S)>(Home - 1))
            out.Add(from, SpecialCastleQueenside);
    }

    const PieceCode* cells;
    const ChessBoard& b;
    MoveList& out;
};

// Castling, en passant and promotions change more than the two cells of an
// ordinary move: they are tried on the board.
template <Side S>
bool TrialMakeLegal(ChessBoard& board, Move& move, const MoveScorer<S>* scorer) {
    UnmoveInfo info;
    const Move trial = move;  // the unmake ignores the check mark the make adds
    // Both tests are on: the first answers legality, the second puts the check mark into the
    // caller's move.
    board.MakeMove<S>(move, info, true, true);
    const bool legal = (board.flags & SideTraits<S>::InCheck) == 0;
    // Scored while the move stands on the board, and after the make, which stores the whole move
    // word including its old score. The preceding move comes from info, as board.prevMove is by
    // now the trial move itself.
    if (legal) move.score = scorer ? scorer->ScoreMove(board, move, info.prevMove.dest) : Score(0);
    board.UnmakeMove<S>(trial, info);
    return legal;
}

// Drops the moves that leave the mover's king attacked (the last move fills
// the gap, so the order of the rest changes), marks checking moves and, with
// a scorer, scores each move as it would stand after the move and sorts the
// list when asked to. Ordinary moves are judged from the lines through the
// kings, without being made.
template <Side S>
void FilterLegal(ChessBoard& board, MoveList& list, const MoveScorer<S>* scorer, bool sort) {
    using T = SideTraits<S>;
    // Examined once for the whole list. This stays valid because trial makes and king tests put
    // the board back before the next move is judged.
    const KingLines<S> lines(board);
    const PieceCode* cells = board.board;
    const int king = board.*SideTraits<S>::KingOffset;
    const std::uint8_t prevDest = board.prevMove.dest;
    // The index advances only past a legal move: a dropped one is replaced by the last of the
    // list, which has yet to be judged at the same index.
    for (int i = 0; i < list.num;) {
        Move& move = list.m[i];
        bool legal;
        if (move.IsSpecial()) {
            legal = TrialMakeLegal<S>(board, move, scorer);
        } else {
            const int s = move.From(), d = move.dest;
            // A king move changes the lines themselves, so it takes the attack test; other pieces
            // need only the pin and evasion lookups.
            legal = s == king ? lines.KingMoveLegal(board, d) : lines.PieceMoveLegal(s, d);
            if (legal) {
                const PieceCode mover = cells[s];
                const bool check = lines.GivesCheck(mover, s, d);
                if (check) move.source |= GivesCheckFlag;
                if (scorer) {
                    const PieceCode captured = cells[d];
                    // Local copies, so the board's sums stay untouched; a capture lowers only the
                    // opponent's. If Black takes a knight, wmaterial drops by
                    // MaterialValue[Knight].
                    std::int16_t wmaterial = board.wmaterial, bmaterial = board.bmaterial;
                    if (captured != Empty) {
                        std::int16_t& loser = S == Side::White ? bmaterial : wmaterial;
                        loser = std::int16_t(loser - MaterialValue[KindOf(captured)]);
                    }
                    // The cells diagonally ahead of d are not the ones the move changes.
                    constexpr PieceCode EnemyPawn = SideTraits<S>::EnemyPawn;
                    // An enemy pawn attacks d from the cells an own pawn on d would capture on:
                    // for White on e4 these are d5 and f5. On the last rank the reads fall on
                    // border cells.
                    const bool guarded = ((cells[d + T::CaptureEast] | cells[d + T::CaptureWest]) & EnemyPawn) != 0;
                    move.score = scorer->ScoreOutcome(move, prevDest, {wmaterial, bmaterial, check, KindOf(mover), guarded});
                } else {
                    // Overwrites whatever the score field held, so unscored lists have equal
                    // scores throughout.
                    move.score = 0;
                }
            }
        }
        if (legal)
            ++i;
        else
            move = list.m[--list.num];
    }
    if (scorer && sort) SortMovesByScore<S>(list);
}

// Generates candidates, then filters them in place; the result is the number of moves that
// survive.
template <Side S>
int GenLegal(ChessBoard& board, MoveList& list, const MoveScorer<S>* scorer, bool capturesOnly, bool sort) {
    board.GenCandidates<S>(list, capturesOnly);
    FilterLegal<S>(board, list, scorer, sort);
    return list.num;
}

}  // namespace

// Without a scorer the list stays in the order the filter leaves it, with all scores 0.
template <Side S>
int ChessBoard::GenMoves(MoveList& list, const MoveScorer<S>* scorer) {
    return GenLegal<S>(*this, list, scorer, false, true);
}

template <Side S>
int ChessBoard::GenCaptures(MoveList& list, const MoveScorer<S>* scorer) {
    return GenLegal<S>(*this, list, scorer, true, true);
}

// Leaves the list unsorted, so a caller can pick moves one at a time with SelectBestMove and skip
// the sorting of moves it never reaches.
template <Side S>
int ChessBoard::GenScoredMoves(MoveList& list, const MoveScorer<S>& scorer) {
    return GenLegal<S>(*this, list, &scorer, false, false);
}

template <Side S>
int ChessBoard::GenScoredCaptures(MoveList& list, const MoveScorer<S>& scorer) {
    return GenLegal<S>(*this, list, &scorer, true, false);
}

// Clears the list first. The moves are only pseudo-legal: they may leave the own king attacked and
// carry no check marks.
template <Side S>
int ChessBoard::GenCandidates(MoveList& list, bool capturesOnly) const {
    list.num = 0;
    MoveGenerator<S> generator(*this, list);
    if (capturesOnly)
        generator.Captures();
    else
        generator.AllMoves();
    return list.num;
}

// Counts without scoring, sorting or compacting the list, and makes a move on the board only for
// castling and en passant.
template <Side S>
int ChessBoard::CountLegalMoves() {
    using T = SideTraits<S>;
    MoveList list;
    MoveGenerator<S>(*this, list).AllMoves();
    // The lines to the enemy king are skipped, so GivesCheck must not be asked of this object.
    const KingLines<S> lines(*this, false);
    const int king = this->*SideTraits<S>::KingOffset;
    int legal = 0;
    for (int i = 0; i < list.num; ++i) {
        Move& move = list.m[i];
        const int s = move.From(), d = move.dest;
        if (!move.IsSpecial()) {
            legal += s == king ? lines.KingMoveLegal(*this, d) : lines.PieceMoveLegal(s, d);
            continue;
        }
        switch (d & 0xF0) {
            // A promotion is as legal as its pawn's step or capture.
            case SpecialPromote: legal += lines.PieceMoveLegal(s, s + T::Forward); break;
            case SpecialPromoteCaptureEast: legal += lines.PieceMoveLegal(s, s + T::CaptureEast); break;
            case SpecialPromoteCaptureWest: legal += lines.PieceMoveLegal(s, s + T::CaptureWest); break;
            default: {
                UnmoveInfo info;
                // En passant empties two cells of one rank, which the pin lookup cannot see. With
                // a white king on a5, pawns on b5 and c5 and a black rook on h5, b5 is not pinned,
                // yet b5xc6 opens the whole rank.
                MakeMove<S>(move, info, true, false);
                legal += (flags & SideTraits<S>::InCheck) == 0;
                UnmakeMove<S>(move, info);
            }
        }
    }
    return legal;
}

// The template bodies live in this source file, so other files can link only to the instances
// listed here.
template int ChessBoard::GenMoves<Side::White>(MoveList&, const MoveScorer<Side::White>*);
template int ChessBoard::GenMoves<Side::Black>(MoveList&, const MoveScorer<Side::Black>*);
template int ChessBoard::GenCaptures<Side::White>(MoveList&, const MoveScorer<Side::White>*);
template int ChessBoard::GenCaptures<Side::Black>(MoveList&, const MoveScorer<Side::Black>*);
template int ChessBoard::GenScoredMoves<Side::White>(MoveList&, const MoveScorer<Side::White>&);
template int ChessBoard::GenScoredMoves<Side::Black>(MoveList&, const MoveScorer<Side::Black>&);
template int ChessBoard::GenScoredCaptures<Side::White>(MoveList&, const MoveScorer<Side::White>&);
template int ChessBoard::GenScoredCaptures<Side::Black>(MoveList&, const MoveScorer<Side::Black>&);
template int ChessBoard::GenCandidates<Side::White>(MoveList&, bool) const;
template int ChessBoard::GenCandidates<Side::Black>(MoveList&, bool) const;
template int ChessBoard::CountLegalMoves<Side::White>();
template int ChessBoard::CountLegalMoves<Side::Black>();

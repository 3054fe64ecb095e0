// The position and everything needed to play on from it and take moves back.
// The search, the evaluation and the front end read the data members directly.
#pragma once

#include <cstdint>

#include "core/move_scorer.h"
#include "core/types.h"

// Castling and check bits of ChessBoard::flags.
enum BoardFlag : std::uint16_t {
    WKMoved = 0x0001,
    WKRMoved = 0x0002,
    WQRMoved = 0x0004,
    WInCheck = 0x0008,
    BKMoved = 0x0010,
    BKRMoved = 0x0020,
    BQRMoved = 0x0040,
    BInCheck = 0x0080,
};

constexpr int MaxGameHistory = 1500;
constexpr int RepetitionTableSize = 7001;

// What a make saves for its unmake.
struct UnmoveInfo {
    PieceCode capture = Empty;
    std::uint16_t flags = 0;
    std::int16_t wmaterial = 0;
    std::int16_t bmaterial = 0;
    Move prevMove{};
    std::int16_t lastCapOrPawn = 0;
    std::uint32_t hashCode = 0;
};

class ChessBoard {
public:
    ChessBoard();
    ChessBoard(const ChessBoard& other);
    ChessBoard& operator=(const ChessBoard&) = delete;
    ~ChessBoard();

    void Init();

    PieceCode GetSquareContents(int index) const {
        return index >= 0 && index < BoardCells ? board[index] : OffBoard;
    }
    bool WhiteToMove() const { return whiteToMove; }
    bool WhiteInCheck() const { return (flags & WInCheck) != 0; }
    bool BlackInCheck() const { return (flags & BInCheck) != 0; }
    int GetCurrentPlyNumber() const { return currentPlyNumber; }
    Move GetPastMove(int index) const;
    bool IsSamePosition(const ChessBoard& other) const;

    // Making and unmaking moves.
    template <Side S>
    void MakeMove(Move& move, UnmoveInfo& info, bool lookForSelfCheck, bool lookForEnemyCheck);
    template <Side S> void UnmakeMove(Move move, UnmoveInfo& info);

    void MakeWhiteMove(Move& move, UnmoveInfo& info, bool lookForSelfCheck, bool lookForEnemyCheck) {
        MakeMove<Side::White>(move, info, lookForSelfCheck, lookForEnemyCheck);
    }
    void MakeBlackMove(Move& move, UnmoveInfo& info, bool lookForSelfCheck, bool lookForEnemyCheck) {
        MakeMove<Side::Black>(move, info, lookForSelfCheck, lookForEnemyCheck);
    }
    void UnmakeWhiteMove(Move move, UnmoveInfo& info) { UnmakeMove<Side::White>(move, info); }
    void UnmakeBlackMove(Move move, UnmoveInfo& info) { UnmakeMove<Side::Black>(move, info); }

    // Attack tests: does any piece of the side attack the playing square?
    template <Side S> bool IsAttackedBy(int square) const;
    bool IsAttackedByWhite(int square) const { return IsAttackedBy<Side::White>(square); }
    bool IsAttackedByBlack(int square) const { return IsAttackedBy<Side::Black>(square); }

    // Legal move lists. With a scorer the list comes back scored and sorted
    // best first for the mover; without one it is the plain legal list.
    template <Side S> int GenMoves(MoveList& list, const MoveScorer<S>* scorer);
    template <Side S> int GenCaptures(MoveList& list, const MoveScorer<S>* scorer);
    // Scored but left unsorted: the search brings each move into place with
    // SelectBestMove just before it needs it, and a cut-off saves sorting
    // the rest.
    template <Side S> int GenScoredMoves(MoveList& list, const MoveScorer<S>& scorer);
    template <Side S> int GenScoredCaptures(MoveList& list, const MoveScorer<S>& scorer);
    int GenWhiteMoves(MoveList& list, const MoveScorer<Side::White>* scorer = nullptr) {
        return GenMoves<Side::White>(list, scorer);
    }
    int GenBlackMoves(MoveList& list, const MoveScorer<Side::Black>* scorer = nullptr) {
        return GenMoves<Side::Black>(list, scorer);
    }
    int GenWhiteCaptures(MoveList& list, const MoveScorer<Side::White>* scorer = nullptr) {
        return GenCaptures<Side::White>(list, scorer);
    }
    int GenBlackCaptures(MoveList& list, const MoveScorer<Side::Black>* scorer = nullptr) {
        return GenCaptures<Side::Black>(list, scorer);
    }

    // The pseudo-legal candidates of the full or the capture list, in the
    // order the generators produce them, before the legality filter.
    template <Side S> int GenCandidates(MoveList& list, bool capturesOnly) const;

    // The number of legal moves, found the way the legality filter finds
    // them but without marking checks; for counting leaves.
    template <Side S> int CountLegalMoves();

    // Draw rules.
    bool IsDefiniteDraw(int* repetitionCount = nullptr);
    int NumberOfRepetitions();

    // Makes the present position the one the game history starts from, for a
    // board set up other than by Init (a FEN record); Init forgets it again.
    void RememberHistoryStart();
    // Sets replay to where the history starts and plays the recorded moves on
    // it; false (replay undefined) when more plies were played than recorded.
    bool ReplayHistory(ChessBoard& replay) const;

    // ---- data, read directly by the search and the evaluation ----
    PieceCode board[BoardCells];
    std::uint16_t flags = 0;
    std::int16_t wmaterial = 0;
    std::int16_t bmaterial = 0;
    std::uint16_t wkOffset = 0;
    std::uint16_t bkOffset = 0;
    bool whiteToMove = true;
    std::int16_t inventory[PieceIndexCount];
    Move prevMove{};
    std::int16_t currentPlyNumber = 0;
    Move* gameHistory = nullptr;             // MaxGameHistory entries
    std::int16_t lastCapOrPawn = -1;
    std::uint32_t hashCode = 0;
    std::uint8_t* repetitionTable = nullptr;  // RepetitionTableSize counters
    // The squares of each piece (by PieceIndex) and of each side (White 0,
    // Black 1), kept by make and unmake beside the cells, so that scans can
    // visit the pieces instead of all 64 squares.
    SquareSet pieceSquares[PieceIndexCount] = {};
    SquareSet sideSquares[2] = {};

    // Rebuilds pieceSquares and sideSquares from the cells.
    void RecountPieceSquares();

private:
    // Everything but the history and the remembered start.
    void CopyPositionFrom(const ChessBoard& other);

    // Owned; null while the history starts from the initial position, as it
    // always does in the engine's games.
    ChessBoard* historyStart = nullptr;
};

// Helpers shared by the board tests: positions from FEN, colour-flipped
// twins, coordinate moves and whole-board snapshots.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/fen.h"
#include "core/notation.h"

namespace board_test {

inline void LoadFen(ChessBoard& board, const std::string& fen) {
    std::string error;
    ASSERT_TRUE(SetBoardFromFen(board, fen, error)) << fen << ": " << error;
}

// The same position with ranks mirrored and colours swapped: White's pieces
// become Black's on the mirrored squares and the other side is to move.
inline std::string FlipFen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling, enPassant, rest;
    in >> placement >> side >> castling >> enPassant;
    std::getline(in, rest);
    auto swapCase = [](std::string text) {
        for (char& c : text) c = std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : char(std::toupper(c));
        return text;
    };
    std::vector<std::string> ranks;
    std::stringstream rankStream(placement);
    for (std::string rank; std::getline(rankStream, rank, '/');) ranks.push_back(swapCase(rank));
    std::reverse(ranks.begin(), ranks.end());
    std::string flipped;
    for (std::size_t i = 0; i < ranks.size(); ++i) flipped += (i ? "/" : "") + ranks[i];
    if (castling != "-") {
        castling = swapCase(castling);
        std::sort(castling.begin(), castling.end());  // uppercase first: KQkq
    }
    if (enPassant != "-") enPassant[1] = char('1' + '8' - enPassant[1]);
    return flipped + " " + (side == "w" ? "b" : "w") + " " + castling + " " + enPassant + rest;
}

// Plays space-separated coordinate moves (e2e4 e7e5 e1g1 e7e8q), each of
// which must be legal.
inline void PlayMoves(ChessBoard& board, const std::string& moves) {
    std::istringstream in(moves);
    for (std::string text; in >> text;) {
        Move move;
        ASSERT_TRUE(FindCoordinateMove(board, text.c_str(), move)) << "not legal here: " << text;
        UnmoveInfo info;
        if (board.whiteToMove)
            board.MakeWhiteMove(move, info, true, true);
        else
            board.MakeBlackMove(move, info, true, true);
    }
}

// Every field of a board, the repetition counters and the played part of
// the history included.
struct BoardSnapshot {
    explicit BoardSnapshot(const ChessBoard& board) { Take(board); }

    void Take(const ChessBoard& board) {
        std::copy(board.board, board.board + BoardCells, cells);
        flags = board.flags;
        wmaterial = board.wmaterial;
        bmaterial = board.bmaterial;
        wkOffset = board.wkOffset;
        bkOffset = board.bkOffset;
        whiteToMove = board.whiteToMove;
        std::copy(board.inventory, board.inventory + PieceIndexCount, inventory);
        prevMove = board.prevMove;
        currentPlyNumber = board.currentPlyNumber;
        history.assign(board.gameHistory, board.gameHistory + std::min<int>(board.currentPlyNumber, MaxGameHistory));
        lastCapOrPawn = board.lastCapOrPawn;
        hashCode = board.hashCode;
        repetitions.assign(board.repetitionTable, board.repetitionTable + RepetitionTableSize);
    }

    // nullptr when the board matches the snapshot, else the first field that differs.
    const char* Difference(const ChessBoard& board) const {
        auto sameMove = [](Move a, Move b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        if (!std::equal(cells, cells + BoardCells, board.board)) return "board";
        if (flags != board.flags) return "flags";
        if (wmaterial != board.wmaterial) return "wmaterial";
        if (bmaterial != board.bmaterial) return "bmaterial";
        if (wkOffset != board.wkOffset) return "wkOffset";
        if (bkOffset != board.bkOffset) return "bkOffset";
        if (whiteToMove != board.whiteToMove) return "whiteToMove";
        if (!std::equal(inventory, inventory + PieceIndexCount, board.inventory)) return "inventory";
        if (!sameMove(prevMove, board.prevMove)) return "prevMove";
        if (currentPlyNumber != board.currentPlyNumber) return "currentPlyNumber";
        if (!std::equal(history.begin(), history.end(), board.gameHistory, sameMove)) return "gameHistory";
        if (lastCapOrPawn != board.lastCapOrPawn) return "lastCapOrPawn";
        if (hashCode != board.hashCode) return "hashCode";
        if (std::memcmp(repetitions.data(), board.repetitionTable, RepetitionTableSize) != 0)
            return "repetitionTable";
        return nullptr;
    }

    PieceCode cells[BoardCells];
    std::uint16_t flags;
    std::int16_t wmaterial, bmaterial;
    std::uint16_t wkOffset, bkOffset;
    bool whiteToMove;
    std::int16_t inventory[PieceIndexCount];
    Move prevMove;
    std::int16_t currentPlyNumber;
    std::vector<Move> history;
    std::int16_t lastCapOrPawn;
    std::uint32_t hashCode;
    std::vector<std::uint8_t> repetitions;
};

// Coordinate texts of a list, in list order.
inline std::vector<std::string> MoveTexts(const MoveList& list, bool whiteToMove) {
    std::vector<std::string> texts;
    char text[8];
    for (int i = 0; i < list.num; ++i) {
        FormatCoordinateMove(list.m[i], whiteToMove, text);
        texts.push_back(text);
    }
    return texts;
}

inline bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

inline int GenMoves(ChessBoard& board, MoveList& list) {
    return board.whiteToMove ? board.GenWhiteMoves(list) : board.GenBlackMoves(list);
}

inline int GenCaptures(ChessBoard& board, MoveList& list) {
    return board.whiteToMove ? board.GenWhiteCaptures(list) : board.GenBlackCaptures(list);
}

inline void Make(ChessBoard& board, Move& move, UnmoveInfo& info, bool self, bool enemy) {
    if (board.whiteToMove)
        board.MakeWhiteMove(move, info, self, enemy);
    else
        board.MakeBlackMove(move, info, self, enemy);
}

// Undoes the move last made (the side to move is the one after it).
inline void Unmake(ChessBoard& board, Move move, UnmoveInfo& info) {
    if (board.whiteToMove)
        board.UnmakeBlackMove(move, info);
    else
        board.UnmakeWhiteMove(move, info);
}

// Knight shuffles from the initial position (g1f3 g8f6 f3g1 f6g8, again and
// again), kept so that they can be taken back.
struct KnightShuffle {
    void Play(ChessBoard& board, int plies, bool checkTests) {
        static const char* const Cycle[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
        for (int ply = 0; ply < plies; ++ply) {
            Move move;
            ASSERT_TRUE(FindCoordinateMove(board, Cycle[moves.size() % 4], move));
            infos.emplace_back();
            Make(board, move, infos.back(), checkTests, checkTests);
            moves.push_back(move);
        }
    }
    void UnmakeAll(ChessBoard& board) {
        while (!moves.empty()) {
            Unmake(board, moves.back(), infos.back());
            moves.pop_back();
            infos.pop_back();
        }
    }
    std::vector<Move> moves;
    std::vector<UnmoveInfo> infos;
};

}  // namespace board_test

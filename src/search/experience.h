// The steps of a move choice that draw on experience rather than on search:
// the opening book and the learning tree before the search, the choice among
// equally good root moves after each iteration, and the filing of the result
// in the learning tree afterwards.
#pragma once

#include <cstddef>

#include "core/board.h"
#include "core/game_result.h"
#include "core/random.h"

struct SearchState;

// Before the search (after the single-legal-move shortcut). True when the
// opening book supplies the move to play without searching; the move must be
// one of state.rootMoves. Shows "opening book move" when it does.
bool TryBookMove(SearchState& state, ChessBoard& board, Move& move);

// Tried only when the book step gave nothing, and only in a timed search.
// True when the learning tree supplies the move to play without searching; the
// move must be one of state.rootMoves. Shows the learned-move message when it
// does.
bool TryLearnedMove(SearchState& state, ChessBoard& board, Move& move);

// After each iteration, when state.options.bias is not 0: move is the
// iteration's best root move; it may be replaced by another root move whose
// score is as good within the bias (state.rootMoves is sorted by the
// iteration's scores, best first for the searching side).
void ChooseAmongBestRootMoves(SearchState& state, Move& move);

// The same choice on a plain list: every move of rootMoves whose score is
// within bias of move's score, for side S, is equally likely; random draws.
template <Side S> void ChooseAmongBest(const MoveList& rootMoves, Score bias, Move& move, ChessRandom& random);

// After the iterations, once the time limit has been restored: files the
// searched move for the current position (timed searches only).
void FileSearchedMove(SearchState& state, ChessBoard& board, Move move);

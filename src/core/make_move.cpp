/*
 * Emits linkable instances of the header's make and unmake templates for both sides, White and
 * Black.
 */
#include "core/make_move.h"

template void ChessBoard::MakeMove<Side::White>(Move&, UnmoveInfo&, bool, bool);
template void ChessBoard::MakeMove<Side::Black>(Move&, UnmoveInfo&, bool, bool);
template void ChessBoard::UnmakeMove<Side::White>(Move, UnmoveInfo&);
template void ChessBoard::UnmakeMove<Side::Black>(Move, UnmoveInfo&);

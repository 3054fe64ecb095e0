/*
 * Instantiates the header's attack test once for each side.
 */
#include "core/attack.h"

template bool ChessBoard::IsAttackedBy<Side::White>(int square) const;
template bool ChessBoard::IsAttackedBy<Side::Black>(int square) const;

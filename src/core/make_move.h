// Making and unmaking moves. Cells, counts, king squares and the hash change
// incrementally; the unmake rebuilds cells and counts from the move and the
// captured piece and copies the other fields back. Defined in a header so
// that the legality filter can inline them with its check tests fixed.
#pragma once

#include <bit>

#include "core/board.h"
#include "core/attack.h"
#include "core/board_check.h"
#include "core/board_traits.h"
#include "core/hash.h"

// MakeMove ORs the check mark into the whole word as a plain number. It reaches the source byte
// only where that byte is the lowest of the word; elsewhere it would land in another field.
static_assert(std::endian::native == std::endian::little, "Move words assume the source byte is the low byte");

// Plays a move of S that the generator produced, and leaves it standing even if it exposes the own
// king: the caller reads T::InCheck in flags and takes the move back. With lookForSelfCheck off,
// no attack is tested and the check mark already in the move is believed; lookForEnemyCheck then
// has no effect.
template <Side S>
inline void ChessBoard::MakeMove(Move& move, UnmoveInfo& info, bool lookForSelfCheck, bool lookForEnemyCheck) {
    constexpr Side Them = Opponent(S);
    using T = SideTraits<S>;
    using E = SideTraits<Them>;

    // Saved before anything changes. A moved bit that is set afterwards does not tell whether this
    // move set it, so flags could not be worked back from the move.
    info.flags = flags;
    info.wmaterial = wmaterial;
    info.bmaterial = bmaterial;
    info.prevMove = prevMove;
    info.lastCapOrPawn = lastCapOrPawn;
    info.hashCode = hashCode;

    // The move is handled as one word and stored back whole: a byte store
    // into it followed by a word load would stall the pipeline.
    const std::uint32_t word = std::bit_cast<std::uint32_t>(move);
    std::uint32_t checkMark = 0;
    const int s = move.From();
    const int d = move.dest;
    const PieceCode mover = board[s];
    PieceCode captured = Empty;
    int target = d;  // where a captured rook would have stood

    // The piece sets change like the cells; a toggle with an empty set
    // (nothing captured) changes nothing.
    const auto toggle = [this](PieceCode piece, int side, SquareSet squares) {
        // Exclusive or with the from and to bits together moves a piece in one go: one bit goes
        // off, the other on. Doing the same again undoes it.
        pieceSquares[PieceIndex(piece)] ^= squares;
        sideSquares[side] ^= squares;
    };

    // The dest byte holds either a playing square or, above LastPlayingSquare, a code for a
    // special move.
    if (d <= LastPlayingSquare) {
        captured = board[d];
        // The hash is a sum over the occupied cells. The captured term is subtracted on quiet
        // moves too, so an empty cell has to hash to 0 for equal positions to get equal sums.
        hashCode += PieceSquareHash(mover, d) - PieceSquareHash(captured, d) - PieceSquareHash(mover, s);
        board[d] = mover;
        board[s] = Empty;
        toggle(mover, T::SideIndex, SquareBit(s) | SquareBit(d));
        toggle(captured, E::SideIndex, captured != Empty ? SquareBit(d) : 0);
        if (mover & T::OwnKing) {
            this->*T::KingOffset = std::uint16_t(d);
            flags |= T::KingMoved;
        } else if (s == T::KingsideRook && (mover & T::OwnRook)) {
            flags |= T::KingRookMoved;
        } else if (s == T::QueensideRook && (mover & T::OwnRook)) {
            flags |= T::QueenRookMoved;
        }
    } else {
        // The low three bits of dest give the kind of the new piece. Only the mover's side is
        // booked here; a captured piece leaves inventory and material in the common part below.
        const auto promote = [&](int to) {
            const PieceCode promoted = PieceCodeByIndex[T::IndexBase + (d & 7)];
            --inventory[T::IndexBase + Pawn];
            ++inventory[PieceIndex(promoted)];
            this->*T::Material += MaterialValue[KindOf(promoted)] - MaterialValue[Pawn];
            hashCode += PieceSquareHash(promoted, to) - PieceSquareHash(mover, s);
            board[s] = Empty;
            board[to] = promoted;
            toggle(mover, T::SideIndex, SquareBit(s));
            toggle(promoted, T::SideIndex, SquareBit(to));
            // A pawn may promote by capturing a rook in its corner, as in b7xa8. Without the real
            // square in target, the test for a lost castling rook would compare against the
            // special code.
            target = to;
        };
        // The victim has to be read and toggled out first, because promote overwrites its cell.
        const auto capturePromote = [&](int to) {
            captured = board[to];
            hashCode -= PieceSquareHash(captured, to);
            toggle(captured, E::SideIndex, SquareBit(to));
            promote(to);
        };
        const auto shift = [&](int from, int to) {
            const PieceCode piece = board[from];
            hashCode += PieceSquareHash(piece, to) - PieceSquareHash(piece, from);
            board[to] = piece;
            board[from] = Empty;
            toggle(piece, T::SideIndex, SquareBit(from) | SquareBit(to));
        };
        // The captured pawn stands beside the start square, not on the landing square, so its cell
        // is emptied separately.
        const auto enPassant = [&](int to, int victim) {
            shift(s, to);
            captured = board[victim];
            hashCode -= PieceSquareHash(captured, victim);
            board[victim] = Empty;
            toggle(captured, E::SideIndex, SquareBit(victim));
            target = to;
        };
        // The high four bits select the kind of special move; landing squares are derived from s,
        // since dest has no room for them.
        switch (d & 0xF0) {
            case SpecialPromote: promote(s + T::Forward); break;
            case SpecialPromoteCaptureEast: capturePromote(s + T::CaptureEast); break;
            case SpecialPromoteCaptureWest: capturePromote(s + T::CaptureWest); break;
            case SpecialCastleKingside:
                shift(T::KingHome, T::KingHome + 2);
                shift(T::KingsideRook, T::KingHome + 1);
                // The king square has to be current before the attack tests below, which look the
                // king up through it.
                this->*T::KingOffset = std::uint16_t(T::KingHome + 2);
                flags |= T::KingMoved | T::KingRookMoved;
                target = T::KingHome + 2;
                break;
            case SpecialCastleQueenside:
                shift(T::KingHome, T::KingHome - 2);
                shift(T::QueensideRook, T::KingHome - 1);
                this->*T::KingOffset = std::uint16_t(T::KingHome - 2);
                flags |= T::KingMoved | T::QueenRookMoved;
                target = T::KingHome - 2;
                break;
            case SpecialEnPassantEast: enPassant(s + T::CaptureEast, s + East); break;
            case SpecialEnPassantWest: enPassant(s + T::CaptureWest, s + West); break;
            default: break;  // never generated: bookkeeping only
        }
    }

    info.capture = captured;
    if (captured != Empty) {
        --inventory[PieceIndex(captured)];
        this->*E::Material -= MaterialValue[KindOf(captured)];
        // The ply number before it is incremented, so it is the index of this very move in the
        // history.
        lastCapOrPawn = currentPlyNumber;
        // A rook taken on its home square counts as moved. Otherwise another rook arriving there
        // later would seem to allow castling.
        if (target == E::KingsideRook && (captured & T::EnemyRook))
            flags |= E::KingRookMoved;
        else if (target == E::QueensideRook && (captured & T::EnemyRook))
            flags |= E::QueenRookMoved;
    } else if (mover & T::OwnPawn) {
        lastCapOrPawn = currentPlyNumber;
    }

    // Either the attack tests set the check bits, or the mark in the move does. In the first case
    // the enemy's bit keeps its old value when the own king is attacked or lookForEnemyCheck is
    // off.
    if (lookForSelfCheck) {
        if (IsAttackedBy<Them>(this->*T::KingOffset))
            flags |= T::InCheck;
        else
            flags &= std::uint16_t(~T::InCheck);
        // A move that leaves the own king attacked is taken back unplayed;
        // whether it would check the other king matters to nobody.
        if (lookForEnemyCheck && !(flags & T::InCheck)) {
            if (IsAttackedBy<S>(this->*E::KingOffset)) {
                flags |= E::InCheck;
                checkMark = GivesCheckFlag;  // the source byte is the word's low byte
            } else {
                flags &= std::uint16_t(~E::InCheck);
            }
        }
    } else {
        // Without tests the move is taken as legal, so the own bit can simply be cleared and the
        // enemy's follows the mark.
        flags &= std::uint16_t(~(WInCheck | BInCheck));
        if (word & GivesCheckFlag) flags |= E::InCheck;
    }

    const Move played = std::bit_cast<Move>(word | checkMark);
    move = played;
    // Plies past the end of the history are still counted and played, just not recorded.
    if (currentPlyNumber < MaxGameHistory) gameHistory[currentPlyNumber] = played;
    ++currentPlyNumber;
    prevMove = played;
    whiteToMove = (S == Side::Black);
    // Zero is not kept as a hash code. The unmake need not reverse this, as it copies the saved
    // hash back.
    if (hashCode == 0) hashCode = 0xFFFFFFFFu;
    // Has to follow the last change to hashCode: the unmake finds the same slot from the hash the
    // board then holds. Each side adds its own step to the shared slot.
    repetitionTable[hashCode % RepetitionTableSize] += T::RepetitionStep;
    DebugCheckBoard(*this);
}

// Takes back the latest move made, with the info that its make filled in. Moves have to be undone
// in reverse order, since the cells, the hash and the ply are read as that make left them.
template <Side S>
inline void ChessBoard::UnmakeMove(Move move, UnmoveInfo& info) {
    using T = SideTraits<S>;
    using E = SideTraits<Opponent(S)>;

    const int s = move.From();
    const int d = move.dest;
    const PieceCode captured = info.capture;
    // The same toggles as the make's take the piece sets back.
    const auto toggle = [this](PieceCode piece, int side, SquareSet squares) {
        pieceSquares[PieceIndex(piece)] ^= squares;
        sideSquares[side] ^= squares;
    };

    if (d <= LastPlayingSquare) {
        const PieceCode mover = board[d];
        board[s] = mover;
        board[d] = captured;
        toggle(mover, T::SideIndex, SquareBit(s) | SquareBit(d));
        toggle(captured, E::SideIndex, captured != Empty ? SquareBit(d) : 0);
        // Only the king square is reset here; moved bits return with the saved flags.
        if (mover & T::OwnKing) this->*T::KingOffset = std::uint16_t(s);
    } else {
        const auto unpromote = [&](int to) {
            // Reads the promoted piece from its cell, so this comes before the cell gets the
            // captured piece or Empty.
            toggle(board[to], T::SideIndex, SquareBit(to));
            toggle(T::PawnCode, T::SideIndex, SquareBit(s));
            toggle(captured, E::SideIndex, captured != Empty ? SquareBit(to) : 0);
            board[s] = T::PawnCode;
            board[to] = captured;
            ++inventory[T::IndexBase + Pawn];
            --inventory[T::IndexBase + (d & 7)];
        };
        const auto unEnPassant = [&](int to, int victim) {
            toggle(board[to], T::SideIndex, SquareBit(s) | SquareBit(to));
            toggle(captured, E::SideIndex, SquareBit(victim));
            board[victim] = captured;
            board[s] = board[to];
            board[to] = Empty;
        };
        // Changes the piece sets only; each castling case writes the cells itself.
        const auto uncastle = [&](int kingTo, int rookFrom, int rookTo) {
            toggle(T::KingCode, T::SideIndex, SquareBit(T::KingHome) | SquareBit(kingTo));
            toggle(T::RookCode, T::SideIndex, SquareBit(rookFrom) | SquareBit(rookTo));
        };
        switch (d & 0xF0) {
            case SpecialPromote: unpromote(s + T::Forward); break;
            case SpecialPromoteCaptureEast: unpromote(s + T::CaptureEast); break;
            case SpecialPromoteCaptureWest: unpromote(s + T::CaptureWest); break;
            case SpecialCastleKingside:
                uncastle(T::KingHome + 2, T::KingsideRook, T::KingHome + 1);
                board[T::KingHome] = T::KingCode;
                board[T::KingsideRook] = T::RookCode;
                board[T::KingHome + 1] = board[T::KingHome + 2] = Empty;
                this->*T::KingOffset = std::uint16_t(T::KingHome);
                break;
            case SpecialCastleQueenside:
                uncastle(T::KingHome - 2, T::QueensideRook, T::KingHome - 1);
                board[T::KingHome] = T::KingCode;
                board[T::QueensideRook] = T::RookCode;
                board[T::KingHome - 1] = board[T::KingHome - 2] = Empty;
                this->*T::KingOffset = std::uint16_t(T::KingHome);
                break;
            case SpecialEnPassantEast: unEnPassant(s + T::CaptureEast, s + East); break;
            case SpecialEnPassantWest: unEnPassant(s + T::CaptureWest, s + West); break;
            default: break;
        }
    }
    if (captured != Empty) ++inventory[PieceIndex(captured)];

    flags = info.flags;
    wmaterial = info.wmaterial;
    bmaterial = info.bmaterial;
    prevMove = info.prevMove;
    lastCapOrPawn = info.lastCapOrPawn;
    // Uses the hash of the position being left, so it has to come before the old hash is restored;
    // afterwards it would lower the wrong counter.
    repetitionTable[hashCode % RepetitionTableSize] -= T::RepetitionStep;
    hashCode = info.hashCode;
    // The history entry stays behind and is overwritten by the next make at this ply.
    --currentPlyNumber;
    whiteToMove = (S == Side::White);
    DebugCheckBoard(*this);
}


// Positions the GUI sets up: a FEN record ("setboard"), the board editor's
// piece-by-piece lines ("edit"), and moves taken back ("undo", "remove").
// Each either changes the board to a sound position or leaves it as it was.
#pragma once

#include <string>
#include <string_view>

#include "core/board.h"

// The position the running game began from: empty for the initial position,
// otherwise the FEN record it was set up from. Taking moves back replays the
// game from there.
struct GameStart {
    std::string fen;
    bool FromInitial() const { return fen.empty(); }
};

// Sets board to the position of fen and makes it the game's start. A record
// that is malformed or no game can reach changes nothing and puts the reason
// into error.
bool SetUpPosition(ChessBoard& board, std::string_view fen, GameStart& start, std::string& error);

// The board editor: starts from the position on the board, with White's men
// current. Each line is one of "#" (clear the board), "c" (the other colour),
// a piece letter and a square ("Pa4"; "x" empties the square); "." ends it.
class BoardEditor {
public:
    explicit BoardEditor(const ChessBoard& board);
    // False when the line is none of the editor's words.
    bool Apply(std::string_view line);
    // The edited position as a FEN record, with the side to move kept, castling
    // where king and rook stand at home, and no en-passant square.
    std::string Fen() const;

private:
    char cells[64];  // FEN letters, '.' empty; a1 first
    bool whiteMen = true;
    bool whiteToMove = true;
};

// Takes the last plies back by replaying the game from its start; false
// (nothing changed) when fewer were played or the history no longer holds them.
bool TakeBackPlies(ChessBoard& board, const GameStart& start, int plies);

// Where the front end reports a finished game to the learning tree. Each game
// is recorded once, by whoever learns first how it ended: the game driver
// (mate, stalemate, a draw, a player giving up) or the command loop (the GUI's
// "result" line, "resign", "iwin"). Later news of the same ending records
// nothing more: the GUI's result line after the engine saw the mate itself,
// the "quit" that follows a result line or a finished game. A move played or
// a game begun opens the next ending.
#pragma once

#include <string_view>

#include "core/board.h"
#include "core/contracts.h"

// Adds a decided game to the learning tree; a draw and a missing tree file
// record nothing.
void RecordGameInLearnTree(const ChessBoard& board, GameResult result);

// Every report goes through this pointer, so tests can watch the results.
using GameResultRecorder = void (*)(const ChessBoard& board, GameResult result);
extern GameResultRecorder recordGameResult;

// The ending of the running game, as the game driver and the command loop
// learn of it. The console interface keeps it for all the games of the
// process, since news of an ending may come after its game has returned.
class GameRecord {
public:
    // The game on board has ended with result (Draw also for an ending
    // without a known result): reported to the learning tree unless this
    // ending is known already.
    void Settle(const ChessBoard& board, GameResult result);
    bool Settled() const { return settled; }
    // A move was made or a game begins: the next ending is news again.
    void Resume() { settled = false; }
    // Whether the running game's ending may be recorded: only a game played
    // from the initial position, outside analysis, follows the tree's lines.
    // An ending of any other game is settled without a record.
    void SetRecordable(bool value) { recordable = value; }
    bool Recordable() const { return recordable; }

private:
    bool settled = false;
    bool recordable = true;
};

// The result named by the text after the "result" command: its first word
// "1-0" or "0-1". A draw, an aborted game ("*"), a missing or unknown word:
// Draw, which records nothing.
GameResult ResultOfResultLine(std::string_view rest);

// The engine: one process plays the GUI's games, one after another, against
// the GUI, which starts it as a child and talks to it on standard input and
// output.
#include <cstdio>
#include <memory>
#include <new>

#include "core/board.h"
#include "search/clock.h"
#include "search/computer_player.h"
#include "ui/chess_game.h"
#include "ui/command_loop.h"
#include "ui/human_player.h"
#include "ui/interrupt.h"
#include "ui/protocol_player.h"
#include "ui/speech.h"
#include "ui/ui_stdio.h"
#include "core/version.h"
#include "ui/working_files.h"

int main() {
    // The GUI must see every line at once, and nothing may wait in a buffer.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    InstallInterruptHandler();
    // The GUI's clock counts in fractions of a second; a move planned from it
    // must not overrun by most of a second.
    UseMillisecondClock();

    std::printf("\nTolvane - A chess program, v %s", VersionText);
    std::printf(" (winboard version)");
    std::printf("\n");
    std::printf("Tolvane searches a 12 x 12 mailbox board and learns from its own games.\n\n");

    if (!CheckSoundFiles()) {
        std::printf("Tolvane is unable to speak because one or more WAV \n");
        std::printf("files (audio recordings) are missing.\n");
        std::printf("Speech will now be disabled until all WAV files are present.\n\n");
    }

    ChessBoard board;
    ChessUI_stdio ui;
    DeleteWorkingFile(GameFileName);
    std::printf("Will auto-save new game to '%s'\n", GameFileName);
    CountStartUp();
    std::printf("\nTolvane %s (winboard version) only works in\n", VersionText);
    std::printf("a winboard compatible chess gui.\n");
    std::printf("Type 'quit' or 'exit' to terminate.\n\n");

    // One engine and one reader of the GUI's moves serve both colours and all
    // the games: the GUI's commands say which of them plays which colour, move
    // by move.
    std::unique_ptr<HumanChessPlayer> gui(new (std::nothrow) HumanChessPlayer(ui));
    std::unique_ptr<ComputerChessPlayer> engine(new (std::nothrow) ComputerChessPlayer(ui));
    ui.postThinking = true;

    // The games of the process, one after another on the one board. A game
    // runs until it ends, or until the GUI begins the next one under it ("new",
    // a position set up); after an ending the GUI's commands are read until
    // one begins the next game, or the GUI quits.
    do {
        ChessPlayer* white = nullptr;
        ChessPlayer* black = nullptr;
        if (gui && engine) {
            white = new (std::nothrow) ProtocolPlayer(ui, *gui, *engine, true);
            black = new (std::nothrow) ProtocolPlayer(ui, *gui, *engine, false);
        }
        ChessGame game(board, ui, white, black, ui.record);  // a missing player stops RunGame
        // The file holds moves from the initial position; a set-up game has none such.
        if (!game.SetAutoSaveFile(ui.gameStart.FromInitial() ? GameFileName : nullptr)) {
            std::fprintf(stderr, "Error:  Auto-save '%s' option has failed (out of memory?)\a\n", GameFileName);
            return 1;
        }
        game.SetCalledOff([&ui] { return ui.settings.nextGame; });
        ui.settings.nextGame = false;
        game.RunGame();
    } while (!ui.settings.quit && (ui.settings.nextGame || ui.AwaitNextGame(board)));
    return 0;
}

// The engine: one process plays one game against the GUI, which starts it as
// a child and talks to it on standard input and output.
#include <cstdio>
#include <new>

#include "core/board.h"
#include "search/computer_player.h"
#include "ui/chess_game.h"
#include "ui/human_player.h"
#include "ui/interrupt.h"
#include "ui/speech.h"
#include "ui/ui_stdio.h"
#include "core/version.h"
#include "ui/working_files.h"

int main() {
    // The GUI must see every line at once, and nothing may wait in a buffer.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    InstallInterruptHandler();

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

    auto* human = new (std::nothrow) HumanChessPlayer(ui);
    auto* computer = new (std::nothrow) ComputerChessPlayer(ui);
    if (computer != nullptr) {
        computer->SetTimeLimit(500);  // the start-up game's five seconds, whatever comes later
        computer->EnableTimeExtension(true);
    }
    ui.postThinking = true;
    ui.searchingPlayer = computer;

    ChessGame game(board, ui, human, computer);  // a missing player stops RunGame
    if (!game.SetAutoSaveFile(GameFileName)) {
        std::fprintf(stderr, "Error:  Auto-save '%s' option has failed (out of memory?)\a\n", GameFileName);
        return 1;
    }
    game.RunGame();
    return 0;
}

/*
 * Words the search's announcements as console lines and passes each to ShowMessage, which is left
 * to the deriving interface.
 */
#include "ui/engine_messages.h"

#include <cstdio>

void MessageTextUI::BookMoveNotice() { ShowMessage("opening book move"); }

void MessageTextUI::LearnedMoveNotice(Score storedScore) {
    // The longest text is 37 characters: 25 before the number, up to 11 for the number, and the
    // closing parenthesis.
    char text[64];
    FormatLearnedMoveMessage(storedScore, text, sizeof text);
    ShowMessage(text);
}

void MessageTextUI::ResignationNotice() {
    ShowMessage("");
    ShowMessage("Tolvane resigns");
    ShowMessage("resign");  // the protocol command
}

void MessageTextUI::InvalidTimeNotice() { ShowMessage("Invalid search time for ComputerChessPlayer"); }

void MessageTextUI::RootLineOverflowNotice() { ShowMessage("BestPath top-level-move overflow!"); }

void FormatLearnedMoveMessage(Score score, char* text, std::size_t size) {
    std::snprintf(text, size, "learned experience move (%6d)", int(score));
}

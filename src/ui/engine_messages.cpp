#include "ui/engine_messages.h"

#include <cstdio>

void MessageTextReporter::BookMoveNotice() { ShowMessage("opening book move"); }

void MessageTextReporter::LearnedMoveNotice(Score storedScore) {
    char text[64];
    FormatLearnedMoveMessage(storedScore, text, sizeof text);
    ShowMessage(text);
}

void MessageTextReporter::ResignationNotice() {
    ShowMessage("");
    ShowMessage("Tolvane resigns");
    ShowMessage("resign");  // the protocol command
}

void MessageTextReporter::InvalidTimeNotice() { ShowMessage("Invalid search time for ComputerChessPlayer"); }

void MessageTextReporter::RootLineOverflowNotice() { ShowMessage("BestPath top-level-move overflow!"); }

void FormatLearnedMoveMessage(Score score, char* text, std::size_t size) {
    std::snprintf(text, size, "learned experience move (%6d)", int(score));
}

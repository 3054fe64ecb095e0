// The computer player's events in words. The search only announces them; an
// interface that shows messages derives from MessageTextUI, which turns each
// into the line the console prints and hands it to ShowMessage.
#pragma once

#include <cstddef>

#include "core/contracts.h"

class MessageTextUI : public ChessUI {
public:
    void BookMoveNotice() override;
    void LearnedMoveNotice(Score storedScore) override;
    void ResignationNotice() override;
    void InvalidTimeNotice() override;
    void RootLineOverflowNotice() override;
};

// "learned experience move (%6d)" with the stored score.
void FormatLearnedMoveMessage(Score score, char* text, std::size_t size);

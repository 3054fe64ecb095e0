// The computer player's events in words. The search only announces them; a
// reporter that shows messages derives from MessageTextReporter, which turns
// each into the line the console prints and hands it to ShowMessage.
#pragma once

#include <cstddef>

#include "search/search_reporter.h"

class MessageTextReporter : public SearchReporter {
public:
    // One line of text, without its line end.
    virtual void ShowMessage(const char* text) = 0;

    void BookMoveNotice() override;
    void LearnedMoveNotice(Score storedScore) override;
    void ResignationNotice() override;
    void InvalidTimeNotice() override;
    void RootLineOverflowNotice() override;
};

// "learned experience move (%6d)" with the stored score.
void FormatLearnedMoveMessage(Score score, char* text, std::size_t size);

// The console interface: the WinBoard/xboard protocol on standard input and
// output. Its command loop supplies the human side's moves; its output
// operations print the engine's moves, thinking lines and results, and keep
// the game log.
#pragma once

#include <cstdint>
#include <cstdio>

#include "ui/engine_messages.h"

// Values shared by every console interface of the process: the figures of the
// statistics and thinking lines, and the game log's move number.
struct ConsoleReport {
    int reportDepth = 0;
    int lastReportDepth = 0;
    int reportScore = 0;
    double lastMoveSeconds = 0;
    unsigned long reportNodes = 0;
    unsigned logMoveNumber = 1;  // never reset, not even by a new game
};
extern ConsoleReport consoleReport;

class ChessUI_stdio : public MessageTextUI {
public:
    // Deletes the game log. The streams default to the process's own.
    explicit ChessUI_stdio(std::FILE* input = stdin, std::FILE* output = stdout);

    ChessPlayer* CreatePlayer(SideCode side) override;
    void AnnounceResult(GameResult result) override;
    void AnnounceSurrender(SideCode /*side*/, int /*code*/) override {}
    bool InputMove(ChessBoard& board, int& source, int& dest) override;
    int ChoosePromotion(int dest, SideCode side) override;
    // "Illegal move: " and the word that gave the move.
    void IllegalMoveNotice() override;
    void ChoiceNotice(ChessBoard& /*board*/, Move /*move*/) override {}
    void ShowMove(ChessBoard& board, Move move, std::int32_t timeSpent) override;
    void ShowMessage(const char* text) override;
    void SearchStatistics(std::int32_t timeSpent, std::int32_t visited, std::int32_t evaluated,
                          std::int32_t generated, int levels, const std::int32_t* visitedByLevel,
                          const std::int32_t* generatedByLevel) override;
    void BestMoveNotice(ChessBoard& board, Move move, int level) override;
    void RootMoveNotice(ChessBoard& board, Move move, int level) override;
    void BestPathNotice(ChessBoard& board, const BestPath& path) override;
    void MateNotice(int movesToMate) override;

    bool postThinking = false;
    // What CreatePlayer chose: 0 unset, 1 human, 2 computer.
    int whitePlayerKind = 0;
    int blackPlayerKind = 0;
    int playersCreated = 0;
    ChessPlayer* whitePlayer = nullptr;  // not owned
    ChessPlayer* blackPlayer = nullptr;

    std::FILE* const input;
    std::FILE* const output;

private:
    void RootNotice(ChessBoard& board, Move move, int level);
    void AppendToGameLog(bool whiteMoved, const char* text);
    // The commands that need more than a line of the loop.
    void PlayGameAsWhite();
    ChessPlayer* CreateComputerPlayer();
};

// The text of the "move " line: the game's own move text, except that a
// capturing promotion leaves out the captured piece's letter (e7xd8Q), the
// form GUIs accept.
void GuiMoveText(Move move, const char* text, char* buffer, std::size_t size);

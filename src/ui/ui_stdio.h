// The console interface: the WinBoard/xboard protocol on standard input and
// output. Its command loop supplies the human side's moves; its output
// operations print the engine's moves and results and keep the game log; as
// the engine's reporter it prints the thinking lines and messages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/contracts.h"
#include "ui/command_loop.h"
#include "ui/engine_clock.h"
#include "ui/engine_messages.h"
#include "ui/game_record.h"
#include "ui/position_setup.h"

class ChessPlayer;
class ComputerChessPlayer;

// The figures of the statistics and thinking lines, and the game log's move
// number: they carry over from one game of the process to the next.
struct ConsoleReport {
    int reportDepth = 0;
    int reportScore = 0;
    double lastMoveSeconds = 0;
    unsigned long reportNodes = 0;
    unsigned logMoveNumber = 1;  // never reset, not even by a new game
};

class ChessUI_stdio : public ChessUI, public MessageTextReporter {
public:
    // Deletes the game log. The streams default to the process's own.
    explicit ChessUI_stdio(std::FILE* input = stdin, std::FILE* output = stdout);

    // Asks on the console whether a human or the computer plays side (and
    // the computer's think time); the caller owns the player.
    ChessPlayer* CreatePlayer(SideCode side);
    void AnnounceResult(GameResult result) override;
    void AnnounceSurrender(SideCode /*side*/, int /*code*/) override {}
    bool InputMove(ChessBoard& board, int& source, int& dest) override;
    // After a game has ended: reads the GUI's commands until one begins the
    // next game on board ("new", a position, a take-back); false when the GUI
    // quits instead.
    bool AwaitNextGame(ChessBoard& board);
    int ChoosePromotion(int dest, SideCode side) override;
    // "Illegal move: " and the word that gave the move.
    void IllegalMoveNotice() override;
    void ShowMove(ChessBoard& board, Move move, std::int32_t timeSpent) override;

    // ---- the engine's reporter ----
    // Times the running search for its thinking lines.
    void ThinkingNotice(bool thinking, const SearchProgress& progress) override;
    void ShowMessage(const char* text) override;
    void StatisticsNotice(const SearchResult& result) override;
    void BestMoveNotice(ChessBoard& board, Move move, int level) override;
    void RootMoveNotice(ChessBoard& board, Move move, int level) override;
    void BestPathNotice(ChessBoard& board, const BestPath& path) override;
    void MateNotice(int movesToMate) override;

    bool postThinking = false;
    // One interface serves all the games of the process and keeps what
    // carries over from one to the next.
    WinBoardSettings settings;
    GuiClock clock;  // as the GUI's clock commands give it
    ConsoleReport report;
    GameStart gameStart;  // of the running game
    GameRecord record;    // how the running game, or the last one, ended
    // What CreatePlayer chose for each side.
    enum class PlayerKind { Unset, Human, Computer };
    PlayerKind whitePlayerKind = PlayerKind::Unset;
    PlayerKind blackPlayerKind = PlayerKind::Unset;
    int playersCreated = 0;
    ChessPlayer* whitePlayer = nullptr;  // not owned
    ChessPlayer* blackPlayer = nullptr;
    // The engine whose threads "cores" sets; not owned.
    ComputerChessPlayer* searchingPlayer = nullptr;

    std::FILE* const input;
    std::FILE* const output;
    // Input read ahead while the engine thought, not yet taken by the loop:
    // whole lines, the last perhaps unfinished.
    std::string pendingInput;
    // The next line, from the read-ahead first; false at the end of input.
    bool ReadLine(char* line, std::size_t size);

private:
    void RootNotice(Move move, int level);
    // The search whose nodes the thinking lines count; before the first,
    // they show the last statistics' nodes.
    const SearchProgress* search = nullptr;
    // A thinking line: level, score for the side to move, centiseconds and
    // nodes of the running search, and the line in coordinates.
    void ThinkingLine(ChessBoard& board, int level, Score score, const Move* line, int count);
    void FlushPendingBest();
    std::int32_t searchStart = 0;  // clock ticks
    // A new best move whose line has not come yet.
    bool pendingBest = false;
    ChessBoard* pendingBoard = nullptr;
    Move pendingMove{};
    int pendingLevel = 0;
    void AppendToGameLog(bool whiteMoved, const char* text);
    // The commands that need more than a line of the loop.
    bool NewTurn(int& source, int& dest);
    void BeginPosition(bool recordable);
    bool SetUpFrom(ChessBoard& board, std::string_view fen, const char* command);
    bool EditPosition(ChessBoard& board);
    ChessPlayer* CreateComputerPlayer();
};

// A score from White's point of view as a thinking line gives it: centipawns
// for the side to move, a mate in n moves as 100000 + n, mated in n as
// -100000 - n.
int ThinkingScore(Score whiteScore, bool whiteToMove);

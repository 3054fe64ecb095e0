// The UCI engine: the commands a UCI GUI sends, executed in order on the
// engine's own thread, over the same board, search and book as the xboard
// engine. What must not wait for a search (isready, stop, ponderhit, quit) is
// answered by whoever reads the input (UciSession); the engine only learns of
// it through its link.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/board.h"
#include "search/computer_player.h"
#include "search/move_time.h"
#include "search/search_limits.h"
#include "search/search_signal.h"
#include "search/transposition.h"
#include "uci/uci_report.h"

class ComputerChessPlayer;

// What the engine needs from whoever carries its lines.
class UciLink {
public:
    virtual ~UciLink() = default;
    // Writes one whole line; the line end is added.
    virtual void WriteLine(std::string_view line) = 0;
    // Before answering a search that must not answer on its own accord (an
    // infinite one, or one on the opponent's time): returns once "stop", or
    // "ponderhit" when pondering, has come.
    virtual void AwaitRelease(bool /*pondering*/) {}
    // The search is over; writes its "bestmove" line.
    virtual void EndSearch(std::string_view bestMoveLine) { WriteLine(bestMoveLine); }

    // Raised by the input side, read by the search at every node.
    SearchSignal signal{SearchRequest::None};
};

// Moves beyond this many plies of a game are not taken: the board's history ends there.
constexpr int MaxUciPlies = MaxGameHistory;

// A line cut into words at blanks and tabs (a carriage return counts as a
// blank); each word knows where the text after it begins.
struct UciWord {
    std::string_view text;
    std::size_t end;
};
std::vector<UciWord> SplitUciWords(std::string_view line);

// The first word of the line that names a command, skipping words that do not
// (as the protocol asks); -1 when none does.
int FindUciCommand(const std::vector<UciWord>& words);

// Text from the outside, made fit to quote in one line: unprintable bytes
// become '?', and a long text is cut short.
std::string Quoted(std::string_view text);

class UciEngine {
public:
    explicit UciEngine(UciLink& link);
    ~UciEngine();
    UciEngine(const UciEngine&) = delete;
    UciEngine& operator=(const UciEngine&) = delete;

    // Executes one input line. False after "quit".
    bool Execute(std::string_view line);

    // The deepest any search may go; tests and the fuzzer lower it.
    int depthCap = SearchDepthLimit;

    const ChessBoard& Board() const { return *board; }
    // The player's random numbers from seed, for repeatable searches.
    void SeedRandom(std::uint32_t seed);
    const TranspositionTable& Table() const;
    bool FromInitialPosition() const { return fromInitial; }

private:
    struct GoCommand;
    void Identify();
    void SetOption(std::string_view line, const std::vector<UciWord>& words, std::size_t at);
    void CheckLearnFile();
    void NewGame();
    void Position(const std::vector<UciWord>& words, std::size_t at);
    void Go(const std::vector<UciWord>& words, std::size_t at);
    void ReadGo(const std::vector<UciWord>& words, std::size_t at, GoCommand& go);
    void Search(GoCommand& go);
    SearchLimits Limits(const GoCommand& go) const;
    SearchOptions Options() const;
    void Error(const std::string& text);
    // A check option's value into on; false, with the error told, for
    // anything but true or false.
    bool ReadCheck(std::string_view name, std::string_view value, bool& on);

    UciLink& link;
    UciReport report;
    std::unique_ptr<ComputerChessPlayer> player;
    std::unique_ptr<ChessBoard> board;
    bool fromInitial = true;  // the game's history starts at the initial position
    bool ownBook = true;
    int hashMegabytes = DefaultTableMegabytes;
    int threads = 1;  // the search's, all sharing the one table of Hash's size
    std::int64_t moveOverhead = DefaultMoveOverhead;  // ms of every clock never spent
    int multiPV = 1;                                   // best lines shown, each scored exactly
    std::string learnFile;
};

// The WinBoard command loop: InputMove reads protocol lines until one gives
// the human side's move, carrying out the commands it knows on the way.
#include "ui/command_loop.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "core/fatal.h"
#include "search/computer_player.h"
#include "ui/chess_game.h"
#include "ui/game_record.h"
#include "ui/human_player.h"
#include "ui/interrupt.h"
#include "ui/move_text.h"
#include "ui/ui_stdio.h"
#include "core/version.h"

WinBoardSettings winboard;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The whole of a line that did not fit is thrown away, piece by piece.
void SkipRestOfLine(std::FILE* input, const char* piece) {
    if (std::strchr(piece, '\n') != nullptr) return;
    char line[LineSize];
    while (std::fgets(line, sizeof line, input) != nullptr)
        if (std::strchr(line, '\n') != nullptr) return;
}

// Protocol commands that would change the game in ways the engine cannot
// follow. Ignoring one silently would leave the GUI's board and the engine's
// apart, so each is refused aloud.
constexpr std::string_view UnsupportedCommands[] = {"edit",    "setboard", "undo",    "remove",
                                                    "analyze", "usermove"};

bool IsUnsupportedCommand(std::string_view word) {
    for (std::string_view command : UnsupportedCommands)
        if (word == command) return true;
    return false;
}

bool IsCoordinateMove(std::string_view word) {
    return word.size() >= 4 && word[0] >= 'a' && word[0] <= 'h' && word[1] >= '1' && word[1] <= '8' &&
           word[2] >= 'a' && word[2] <= 'h' && word[3] >= '1' && word[3] <= '8';
}

// Each game started by "white" runs inside the command reading of the game
// before it, on the stack. Past this many a further "white" is ignored like an
// unknown word, long before the stack could run out.
constexpr int MaxNestedGames = 256;
int nestedGames = 0;

int ClampInt(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// Depths the search can hold: at least one ply, at most what a timed search allows.
constexpr int MinSearchDepth = 1, MaxSearchDepth = 99;

// The rows of the clock table, from the most time left to the least.
struct ClockRow {
    int leastMilliseconds;
    int thinkSeconds;
    int searchDepth;
};
constexpr ClockRow ClockTable[] = {
    {80000, 4, 5}, {60000, 5, 7}, {40000, 6, 6}, {30001, 5, 6}, {20001, 5, 5}, {INT_MIN, 5, 4},
};
const ClockRow& ClockRowFor(int milliseconds) {
    for (const ClockRow& row : ClockTable)
        if (milliseconds >= row.leastMilliseconds) return row;
    return ClockTable[std::size(ClockTable) - 1];
}

}  // namespace

std::string_view FirstWord(std::string_view line, std::size_t& end) {
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    end = start;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    return line.substr(start, end - start);
}

bool ReadInt(std::string_view text, int& value) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (magnitude <= INT_MAX) magnitude = magnitude * 10 + (text[i] - '0');
    const long long signedValue = negative ? -magnitude : magnitude;
    value = int(signedValue > INT_MAX ? INT_MAX : signedValue < INT_MIN ? INT_MIN : signedValue);
    return true;
}

int ScaleSaturated(int value, int factor) {
    const long long product = static_cast<long long>(value) * factor;
    return int(product > INT_MAX ? INT_MAX : product < INT_MIN ? INT_MIN : product);
}

int ThinkSecondsForClock(int milliseconds) { return ClockRowFor(milliseconds).thinkSeconds; }
int SearchDepthForClock(int milliseconds) { return ClockRowFor(milliseconds).searchDepth; }

bool ChessUI_stdio::InputMove(ChessBoard& board, int& source, int& dest) {
    // Intended: two empty lines before every read, one on each side of
    // re-arming the interrupt handler; GUIs ignore them and the transcripts
    // expect them.
    std::fprintf(output, "\n");
    InstallInterruptHandler();
    std::fprintf(output, "\n");

    WinBoardSettings& s = winboard;
    for (;;) {
        char line[LineSize];
        if (std::fgets(line, sizeof line, input) == nullptr) return false;
        if (line[0] == '\n') continue;
        const std::string_view text(line);
        std::size_t wordEnd = 0;
        const std::string_view word = FirstWord(text, wordEnd);
        // A line of blanks (a lone carriage return among them) says nothing.
        if (word.empty() || word.size() >= CommandWordSize) continue;  // nor does a word longer than any command
        std::memcpy(s.commandWord, word.data(), word.size());
        s.commandWord[word.size()] = '\0';
        const std::string_view command(s.commandWord);
        const std::string_view rest = text.substr(wordEnd);

        if (command == "quit" || command == "exit") return false;
        if (command == "go") {
            source = dest = 0;  // a null move: the driver asks again
            return true;
        }
        if (command == "new") {
            board.Init();
        } else if (command == "protover") {
            std::fprintf(output, "feature colors=1 myname=\"Tolvane KZ %s by Quennick\"", VersionText);
            std::fprintf(output, " time=1 pause=0 variants=\"normal\" sigint=0 sigterm=0");
            std::fprintf(output, " name=1 reuse=0 variant=1 draw=1 ping=1 done=1\n");
        } else if (command == "variant") {
            std::size_t nameEnd = 0;
            const std::string_view name = FirstWord(rest, nameEnd);
            if (!name.empty() && name != "normal") {
                std::fprintf(output, "Error: unsupported variant.");
                std::fprintf(output, "Tolvane terminating!\n");
                std::fflush(output);
                std::exit(0);
            }
        } else if (command == "result") {
            // The GUI's word on how the game ended, unless it is known already.
            SettleGame(board, ResultOfResultLine(rest));
            SkipRestOfLine(input, line);
        } else if (command == "white") {
            if (nestedGames < MaxNestedGames) PlayGameAsWhite();
        } else if (command == "black") {
            s.engineIsWhite = false;
            s.engineIsBlack = true;
        } else if (command == "post") {
            postThinking = true;
        } else if (command == "nopost") {
            postThinking = false;
        } else if (command == "st") {
            int seconds = s.numberBuffer;  // without a number the buffer is scaled again
            ReadInt(rest, seconds);
            s.numberBuffer = ScaleSaturated(seconds, 1000);
            s.pendingThinkSeconds = s.numberBuffer / 1000;
            s.pendingSearchDepth = 10000;
            s.pendingDepthLimit = false;
        } else if (command == "sd") {
            int depth = s.numberBuffer;
            ReadInt(rest, depth);
            s.pendingSearchDepth = ClampInt(depth, MinSearchDepth, MaxSearchDepth);
            s.pendingDepthLimit = true;
            s.numberBuffer = s.pendingThinkSeconds = 1000000;
        } else if (command == "time") {
            int hundredths = s.numberBuffer;
            ReadInt(rest, hundredths);
            s.numberBuffer = ScaleSaturated(hundredths, 10);
            s.pendingThinkSeconds = ThinkSecondsForClock(s.numberBuffer);
            s.pendingSearchDepth = SearchDepthForClock(s.numberBuffer);
            s.pendingDepthLimit = false;
        } else if (command == "ping") {
            // Answered in order with what came before it, so the GUI knows
            // that everything it sent earlier has been read.
            std::size_t numberEnd = 0;
            const std::string_view number = FirstWord(rest, numberEnd);
            std::fprintf(output, "pong %.*s\n", int(number.size()), number.data());
        } else if (command == "xboard") {
            std::fprintf(output, "feature done=0\n");
        } else if (command == "resign") {
            SettleGame(board, board.WhiteToMove() ? BlackWins : WhiteWins);
            std::fprintf(output, "resign\n");
            return false;
        } else if (command == "iwin") {
            SettleGame(board, board.WhiteToMove() ? WhiteWins : BlackWins);
            return false;
        } else if (IsUnsupportedCommand(command)) {
            std::fprintf(output, "Error (command not supported): %s\n", s.commandWord);
        } else if (ParseMoveText(command, board, source, dest)) {
            return true;
        } else if (IsCoordinateMove(command)) {
            // A fifth character is the promotion letter, read later by ChoosePromotion.
            source = MakeSquare(command[0] - 'a', command[1] - '1');
            dest = MakeSquare(command[2] - 'a', command[3] - '1');
            return true;
        } else if (NamesMoveSquares(command)) {
            IllegalMoveNotice();  // no legal move, or more than one, fits the text
        }
    }
}

void ChessUI_stdio::PlayGameAsWhite() {
    winboard.engineIsWhite = true;
    winboard.engineIsBlack = false;
    ChessBoard board;
    ChessUI_stdio ui(input, output);
    auto* computer = new (std::nothrow) ComputerChessPlayer(ui);
    ChessGame game(board, ui, computer, new (std::nothrow) HumanChessPlayer(ui));
    if (computer != nullptr) {
        computer->SetTimeLimit(ScaleSaturated(winboard.pendingThinkSeconds, 90));
        computer->EnableTimeExtension(true);
        // After "sd" the game is searched to that depth, without a clock.
        if (winboard.pendingDepthLimit) computer->SetSearchDepth(winboard.pendingSearchDepth);
    }
    ui.postThinking = true;
    ui.searchingPlayer = computer;
    ++nestedGames;
    game.RunGame();
    --nestedGames;
}

int ChessUI_stdio::ChoosePromotion(int, SideCode) {
    const char letter = std::strlen(winboard.commandWord) >= 5 ? winboard.commandWord[4] : '\0';
    struct Choice {
        char letter;
        const char* name;
        int kind;
    };
    static constexpr Choice Choices[] = {{'q', "queen", 4}, {'r', "rook", 3}, {'b', "bishop", 2}, {'n', "knight", 1}};
    for (const Choice& choice : Choices)
        if (letter == choice.letter || letter == choice.letter - 'a' + 'A') {
            std::fprintf(output, "opponent promotes pawn to %s\n", choice.name);
            return choice.kind;
        }
    return 0;
}

ChessPlayer* ChessUI_stdio::CreateComputerPlayer() {
    auto* player = new (std::nothrow) ComputerChessPlayer(*this);
    if (player == nullptr) FatalError("Failure to create a ChessPlayer object!");
    std::fprintf(output, "Enter think time in seconds [10]: ");
    std::fflush(output);
    char line[CommandWordSize] = {};
    if (std::fgets(line, sizeof line, input) == nullptr) line[0] = '\0';
    if (line[0] == 'p') {
        int depth = 3;
        ReadInt(line + 1, depth);
        player->SetSearchDepth(ClampInt(depth, MinSearchDepth, MaxSearchDepth));
        player->SetSearchBias(1);
        return player;
    }
    char* end = nullptr;
    double seconds = std::strtod(line, &end);
    if (end == line || !(seconds >= 0.1)) seconds = 10.0;  // also catches a NaN
    const double hundredths = seconds * 100;
    player->SetTimeLimit(hundredths >= INT_MAX ? INT_MAX : int(hundredths));
    player->SetSearchBias(1);
    player->EnableTimeExtension(true);
    return player;
}

ChessPlayer* ChessUI_stdio::CreatePlayer(SideCode side) {
    if (side != WhiteSide && side != BlackSide) FatalError("Invalid call to ChessUI_stdio::CreatePlayer()");
    std::fprintf(output, "Should %s be played by Human or Computer (h,c)? ",
                 side == WhiteSide ? "White" : "Black");
    std::fflush(output);
    char line[CommandWordSize];
    char choice = 0;
    while (choice == 0) {
        if (std::fgets(line, sizeof line, input) == nullptr) FatalError("Failure to create a ChessPlayer object!");
        if (std::strchr("hHcC", line[0]) != nullptr && line[0] != '\0') choice = line[0];
    }
    const bool human = choice == 'h' || choice == 'H';
    (side == WhiteSide ? whitePlayerKind : blackPlayerKind) = human ? 1 : 2;
    ChessPlayer* player = nullptr;
    if (human) {
        player = new (std::nothrow) HumanChessPlayer(*this);
        if (player == nullptr) FatalError("Failure to create a ChessPlayer object!");
    } else {
        player = CreateComputerPlayer();
    }
    if (++playersCreated == 2 && whitePlayerKind != 1 && blackPlayerKind != 1) postThinking = true;
    (side == WhiteSide ? whitePlayer : blackPlayer) = player;
    return player;
}

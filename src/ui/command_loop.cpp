// The WinBoard command loop: InputMove reads protocol lines until one gives
// the human side's move, carrying out the commands it knows on the way.
#include "ui/command_loop.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "core/fatal.h"
#include "core/fen.h"
#include "search/clock.h"
#include "search/computer_player.h"
#include "ui/engine_clock.h"
#include "ui/game_record.h"
#include "ui/human_player.h"
#include "ui/interrupt.h"
#include "ui/move_text.h"
#include "ui/position_setup.h"
#include "ui/ui_stdio.h"
#include "core/version.h"
#include "ui/working_files.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }


// "e2e4": two squares; a promotion letter may follow them ("e7e8q").
constexpr std::size_t CoordinateMoveLength = 4;

// The ranks a pawn promotes on: rank 8 for White, rank 1 for Black.
constexpr int FirstRank = 0, LastRank = 7;

// What CreatePlayer needs before it shows the thinking lines: both players.
constexpr int PlayersOfAGame = 2;

// A computer that CreatePlayer makes: "p" and a depth searches to that depth
// (this one without a number), anything else is a think time in seconds
// (this one when none can be read, or one too short to search in).
constexpr int DefaultPlayerDepth = 3;
constexpr double DefaultThinkSeconds = 10.0, LeastThinkSeconds = 0.1;

// "undo" takes back the last ply, "remove" the last move of each side.
constexpr int UndoPlies = 1, RemovePlies = 2;

// The GUI's clock commands count seconds ("st") and hundredths ("time",
// "otim"); the clock keeps milliseconds, and no move gets less than one.
constexpr std::int64_t ShortestMoveTime = 1;

bool IsCoordinateMove(std::string_view word) {
    return word.size() >= CoordinateMoveLength && word[0] >= 'a' && word[0] <= 'h' && word[1] >= '1' && word[1] <= '8' &&
           word[2] >= 'a' && word[2] <= 'h' && word[3] >= '1' && word[3] <= '8';
}

// Depths the search can hold: at least one ply, at most what a timed search allows.
constexpr int MinSearchDepth = 1;
// Threads of the search: at least the one that plays.
constexpr int MinSearchThreads = 1;

int ClampInt(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// The fields of a FEN record that make the position: the men, the side to
// move, castling and the en-passant square. A record of the initial position
// (whatever its move counters) starts a game that the book and the tree know.
constexpr int PositionFields = 4;

bool IsInitialPosition(std::string_view fen) {
    std::string_view initial = InitialFen;
    for (int field = 0; field < PositionFields; ++field) {
        std::size_t endA = 0, endB = 0;
        if (FirstWord(fen, endA) != FirstWord(initial, endB)) return false;
        fen.remove_prefix(endA);
        initial.remove_prefix(endB);
    }
    return true;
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

bool ChessUI_stdio::ReadLine(char* line, std::size_t size) {
    if (pendingInput.empty()) return std::fgets(line, int(size), input) != nullptr;
    const std::size_t newline = pendingInput.find('\n');
    const std::size_t take = std::min(newline == std::string::npos ? pendingInput.size() : newline + 1, size - 1);
    std::memcpy(line, pendingInput.data(), take);
    line[take] = '\0';
    pendingInput.erase(0, take);
    // An unfinished line read ahead: its rest is still to come.
    if (line[take - 1] != '\n' && pendingInput.empty() && take < size - 1)
        if (std::fgets(line + take, int(size - take), input) == nullptr) line[take] = '\0';
    return true;
}

// A command that changes the position or who plays it hands the driver a null
// move: it asks the side to move again, now under the new settings.
bool ChessUI_stdio::NewTurn(int& source, int& dest) {
    source = dest = 0;
    return true;
}

// The game on board begins again from its position (a new game, a position
// set up, moves taken back): its ending is news again, and its log restarts.
void ChessUI_stdio::BeginPosition(bool recordable) {
    settings.gameOver = false;
    record.SetRecordable(recordable && !settings.analyzing);
    record.Resume();
    DeleteWorkingFile(GameLogName);
}

bool ChessUI_stdio::SetUpFrom(ChessBoard& board, std::string_view fen, const char* command) {
    std::string error;
    if (!SetUpPosition(board, fen, gameStart, error)) {
        std::fprintf(output, "Error (illegal position: %s): %s\n", error.c_str(), command);
        return false;
    }
    if (IsInitialPosition(fen)) gameStart.fen.clear();
    DeleteWorkingFile(GameFileName);  // its moves would not start from the initial position
    BeginPosition(gameStart.FromInitial());
    settings.nextGame = true;
    return true;
}

// The board editor's lines up to its closing ".", then the edited position.
bool ChessUI_stdio::EditPosition(ChessBoard& board) {
    BoardEditor editor(board);
    char line[LineSize];
    while (ReadLine(line, sizeof line)) {
        std::size_t end = 0;
        const std::string_view word = FirstWord(line, end);
        if (word.empty()) continue;
        if (word == ".") return SetUpFrom(board, editor.Fen(), "edit");
        if (!editor.Apply(word)) std::fprintf(output, "Error (unknown edit command): %.*s\n", int(word.size()), word.data());
    }
    settings.quit = true;
    return false;
}

bool ChessUI_stdio::InputMove(ChessBoard& board, int& source, int& dest) {
    // Intended: two empty lines before every read, one on each side of
    // re-arming the interrupt handler; GUIs ignore them and the transcripts
    // expect them.
    std::fprintf(output, "\n");
    InstallInterruptHandler();
    std::fprintf(output, "\n");

    WinBoardSettings& s = settings;
    for (;;) {
        char line[LineSize];
        if (!ReadLine(line, sizeof line)) {
            s.quit = true;
            return false;
        }
        const std::string_view text(line);
        std::size_t wordEnd = 0;
        std::string_view word = FirstWord(text, wordEnd);
        // A line of blanks (a lone carriage return among them) says nothing.
        if (word.empty() || word.size() >= CommandWordSize) continue;  // nor does a word longer than any command
        std::string_view rest = text.substr(wordEnd);
        if (word == "usermove") {  // the move follows the word
            word = FirstWord(rest, wordEnd);
            if (word.empty() || word.size() >= CommandWordSize) continue;
            rest = {};
        }
        std::memcpy(s.commandWord, word.data(), word.size());
        s.commandWord[word.size()] = '\0';
        const std::string_view command(s.commandWord);

        if (command == "quit" || (command == "exit" && !s.analyzing)) {
            s.quit = true;
            return false;
        }
        if (command == "exit") {
            s.analyzing = false;
            record.SetRecordable(gameStart.FromInitial());
            return NewTurn(source, dest);
        }
        const bool goAnswered = s.goAnswered;
        s.goAnswered = false;
        if (command == "go" && goAnswered) continue;
        if (command == "go") {
            s.forceMode = false;
            s.engineIsWhite = board.WhiteToMove();
            s.engineIsBlack = !board.WhiteToMove();
            if (!s.gameOver) return NewTurn(source, dest);
        } else if (command == "force") {
            s.forceMode = true;
        } else if (command == "new") {
            board.Init();
            gameStart.fen.clear();
            s.forceMode = false;
            s.engineIsWhite = false;
            s.engineIsBlack = true;
            clock.NewGame();
            BeginPosition(true);
            s.nextGame = true;
            return NewTurn(source, dest);
        } else if (command == "setboard") {
            while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
            if (SetUpFrom(board, rest, "setboard")) return NewTurn(source, dest);
        } else if (command == "edit") {
            if (EditPosition(board)) return NewTurn(source, dest);
            if (s.quit) return false;
        } else if (command == "undo" || command == "remove") {
            if (TakeBackPlies(board, gameStart, command == "undo" ? UndoPlies : RemovePlies)) {
                BeginPosition(gameStart.FromInitial());
                return NewTurn(source, dest);
            }
            std::fprintf(output, "Error (no move to take back): %s\n", s.commandWord);
        } else if (command == "analyze") {
            s.analyzing = true;
            postThinking = true;
            record.SetRecordable(false);
            return NewTurn(source, dest);
        } else if (command == "protover") {
            std::fprintf(output, "feature colors=0 myname=\"Tolvane KZ %s by Quennick\"", VersionText);
            std::fprintf(output, " time=1 pause=0 variants=\"normal\" sigint=0 sigterm=0");
            std::fprintf(output, " name=1 reuse=0 variant=1 draw=1 setboard=1 ping=1 analyze=1 smp=1 done=1\n");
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
            record.Settle(board, ResultOfResultLine(rest));
            // The whole of a line that did not fit is thrown away, piece by piece.
            for (char piece[LineSize]; std::strchr(line, '\n') == nullptr && ReadLine(piece, sizeof piece);)
                std::memcpy(line, piece, sizeof piece);
            if (!s.gameOver) {
                s.gameOver = true;
                return false;  // the game is over: nothing more is played or filed
            }
        } else if (command == "white" || command == "black") {
            s.forceMode = false;
            s.engineIsWhite = command == "white";
            s.engineIsBlack = !s.engineIsWhite;
            // When its colour is on move the engine starts at once; a "go"
            // that GUIs send right after the colour asks for that same move.
            s.goAnswered = s.EngineMoves(board.WhiteToMove());
            if (!s.gameOver) return NewTurn(source, dest);
        } else if (command == "cores") {
            // The threads of the engine's search, all sharing its one table.
            int cores = 0;
            if (ReadInt(rest, cores) && searchingPlayer) searchingPlayer->SetThreads(ClampInt(cores, MinSearchThreads, MaxSearchThreads));
        } else if (command == "post") {
            postThinking = true;
        } else if (command == "nopost") {
            postThinking = false;
        } else if (command == "st") {
            int seconds = 0;
            // "st 0": as little as the clock resolves.
            if (ReadInt(rest, seconds) && seconds >= 0) clock.fixedMove = std::max(seconds * MillisecondsPerSecond, ShortestMoveTime);
        } else if (command == "sd") {
            int depth = 0;
            if (ReadInt(rest, depth)) clock.depthLimit = ClampInt(depth, MinSearchDepth, SearchDepthLimit);
        } else if (command == "time" || command == "otim") {
            int hundredths = 0;
            if (ReadInt(rest, hundredths))
                (command == "time" ? clock.engineLeft : clock.opponentLeft) = std::max(hundredths, 0) * MillisecondsPerHundredth;
        } else if (command == "level") {
            if (!ReadLevel(rest, clock)) std::fprintf(output, "Error (bad time control): level\n");
        } else if (command == "ping") {
            // Answered in order with what came before it, so the GUI knows
            // that everything it sent earlier has been read.
            std::size_t numberEnd = 0;
            const std::string_view number = FirstWord(rest, numberEnd);
            std::fprintf(output, "pong %.*s\n", int(number.size()), number.data());
        } else if (command == "xboard") {
            std::fprintf(output, "feature done=0\n");
        } else if (command == "resign" || command == "iwin") {
            const bool whiteLoses = board.WhiteToMove() == (command == "resign");
            record.Settle(board, whiteLoses ? BlackWins : WhiteWins);
            if (command == "resign") std::fprintf(output, "resign\n");
            s.gameOver = true;
            return false;
        } else if (s.gameOver) {
            if (NamesMoveSquares(command) || IsCoordinateMove(command)) IllegalMoveNotice();  // no game to play it in
        } else if (ParseMoveText(command, board, source, dest)) {
            return true;
        } else if (IsCoordinateMove(command)) {
            // A fifth character is the promotion letter, read later by
            // ChoosePromotion; after a move that promotes nothing, more text
            // makes the word no move.
            source = MakeSquare(command[0] - 'a', command[1] - '1');
            dest = MakeSquare(command[2] - 'a', command[3] - '1');
            const bool pawnToLastRank = (board.board[source] & (WPawn | BPawn) & (WhiteMask | BlackMask)) != 0 &&
                                        (RankOf(dest) == FirstRank || RankOf(dest) == LastRank);
            if (command.size() == CoordinateMoveLength || pawnToLastRank) return true;
            IllegalMoveNotice();
        } else if (NamesMoveSquares(command)) {
            IllegalMoveNotice();  // no legal move, or more than one, fits the text
        }
        // Analysis goes on after any other line, from the same position.
        if (s.analyzing && !s.gameOver) return NewTurn(source, dest);
    }
}

bool ChessUI_stdio::AwaitNextGame(ChessBoard& board) {
    settings.gameOver = true;
    int source = 0, dest = 0;
    while (settings.gameOver && !settings.quit) InputMove(board, source, dest);
    return !settings.quit;
}

int ChessUI_stdio::ChoosePromotion(int, SideCode) {
    const char letter =
        std::strlen(settings.commandWord) > CoordinateMoveLength ? settings.commandWord[CoordinateMoveLength] : '\0';
    struct Choice {
        char letter;
        const char* name;
        PieceKind kind;
    };
    static constexpr Choice Choices[] = {
        {'q', "queen", Queen}, {'r', "rook", Rook}, {'b', "bishop", Bishop}, {'n', "knight", Knight}};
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
    SearchLimits limits;
    if (line[0] == 'p') {
        int depth = DefaultPlayerDepth;
        ReadInt(line + 1, depth);
        limits.depth = ClampInt(depth, MinSearchDepth, SearchDepthLimit);
        player->SetLimits(limits);
        return player;
    }
    char* end = nullptr;
    double seconds = std::strtod(line, &end);
    if (end == line || !(seconds >= LeastThinkSeconds)) seconds = DefaultThinkSeconds;  // also catches a NaN
    const double milliseconds = seconds * MillisecondsPerSecond;
    limits.thinkTime = milliseconds >= double(INT64_MAX) ? INT64_MAX : std::int64_t(milliseconds);
    player->SetLimits(limits);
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
    (side == WhiteSide ? whitePlayerKind : blackPlayerKind) = human ? PlayerKind::Human : PlayerKind::Computer;
    ChessPlayer* player = nullptr;
    if (human) {
        player = new (std::nothrow) HumanChessPlayer(*this);
        if (player == nullptr) FatalError("Failure to create a ChessPlayer object!");
    } else {
        player = CreateComputerPlayer();
    }
    if (++playersCreated == PlayersOfAGame && whitePlayerKind != PlayerKind::Human && blackPlayerKind != PlayerKind::Human)
        postThinking = true;
    (side == WhiteSide ? whitePlayer : blackPlayer) = player;
    return player;
}

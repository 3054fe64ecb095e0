#include "uci/uci_engine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <limits>
#include <unistd.h>

#include "core/board_traits.h"
#include "core/fen.h"
#include "core/notation.h"
#include "core/plain_file.h"
#include "core/version.h"
#include "search/computer_player.h"
#include "search/transposition.h"
#include "search/move_time.h"

namespace {

constexpr std::string_view Commands[] = {"uci",      "debug", "isready", "setoption", "register", "ucinewgame",
                                         "position", "go",    "stop",    "ponderhit", "quit"};

// ReadGo also uses this list to see where the moves after "searchmoves" stop, so a parameter
// missing here would be read as a move.
constexpr std::string_view GoWords[] = {"wtime", "btime", "winc",     "binc",     "movestogo",  "movetime",
                                        "depth", "nodes", "mate",     "infinite", "ponder",     "searchmoves"};

// Longest quotation of outside text in a message.
constexpr std::size_t QuoteLength = 40;
// Times beyond this are no clock any GUI keeps.
constexpr std::int64_t MaxClockMilliseconds = 1'000'000'000'000;
constexpr int MaxMateMoves = (SearchDepthLimit + 1) / 2;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool IsGoWord(std::string_view word) {
    return std::find(std::begin(GoWords), std::end(GoWords), word) != std::end(GoWords);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// value changes only when the text is a number in range.
template <typename Number> bool ReadNumber(std::string_view text, Number low, Number high, Number& value) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);  // "+5" is a number too
    Number read{};
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (status != std::errc() || end != text.data() + text.size() || read < low || read > high) return false;
    value = read;
    return true;
}

// The side to move has a legal move.
bool HasLegalMove(ChessBoard& board) {
    MoveList legal;
    return WithSide(board.whiteToMove, [&]<Side S>() { return board.GenMoves<S>(legal, nullptr); }) > 0;
}

// A default-constructed board is the reference. The pieces alone do not decide: a previous move or
// another lastCapOrPawn means the game did not start here.
bool IsInitialPosition(const ChessBoard& board) {
    ChessBoard initial;
    return board.IsSamePosition(initial) && !board.prevMove.IsReal() && board.lastCapOrPawn == initial.lastCapOrPawn;
}

void MakeMoveOnBoard(ChessBoard& board, Move move) {
    UnmoveInfo info;  // the move is never taken back
    WithSide(board.whiteToMove, [&]<Side S>() { board.MakeMove<S>(move, info, true, true); });
}

// The legal move of the side to move with this coordinate text, in either case.
bool FindMove(ChessBoard& board, std::string_view text, Move& move) {
    // Four characters are a plain move such as e2e4, five add a promotion piece as in e7e8q. The
    // length test also keeps the copy inside lower, whose sixth byte stays the terminating zero.
    if (text.size() < 4 || text.size() > 5) return false;
    char lower[6] = {};
    for (std::size_t i = 0; i < text.size(); ++i) lower[i] = char(std::tolower(static_cast<unsigned char>(text[i])));
    return FindCoordinateMove(board, lower, move);
}

}  // namespace

// Each word carries the offset just past its end, which SetOption needs to recover a value with
// its blanks intact. "go  depth 5" gives the ends 2, 9 and 11; a blank line gives no words.
std::vector<UciWord> SplitUciWords(std::string_view line) {
    std::vector<UciWord> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && IsBlank(line[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && !IsBlank(line[pos])) ++pos;
        if (pos > start) words.push_back({line.substr(start, pos - start), pos});
    }
    return words;
}

// The first known command wins wherever it stands, so unknown words before it are skipped: "xyz
// isready" answers index 1. Matching is case-sensitive, and -1 means no command was found.
int FindUciCommand(const std::vector<UciWord>& words) {
    for (std::size_t i = 0; i < words.size(); ++i)
        if (std::find(std::begin(Commands), std::end(Commands), words[i].text) != std::end(Commands)) return int(i);
    return -1;
}

// Control characters become question marks, so quoted input cannot break the one-line message
// around it. A text of 45 characters is shown as its first 40 and three dots.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (std::size_t i = 0; i < text.size() && i < QuoteLength; ++i)
        quoted += std::isprint(static_cast<unsigned char>(text[i])) ? text[i] : '?';
    if (text.size() > QuoteLength) quoted += "...";
    return quoted + "'";
}

// ---------------------------------------------------------------------------

struct UciEngine::GoCommand {
    std::int64_t time[2] = {-1, -1};  // White's, Black's; -1 not given
    std::int64_t increment[2] = {0, 0};
    int movesToGo = 0;
    std::int64_t moveTime = -1;
    // 0 is a depth a GUI may ask for, so "not given" has to be -1.
    int depth = -1;
    std::int32_t nodes = 0;
    int mate = 0;
    bool infinite = false;
    bool ponder = false;
    bool restrict = false;
    MoveList searchMoves;
};

UciEngine::UciEngine(UciLink& gui)
    : link(gui), report(gui), player(std::make_unique<ComputerChessPlayer>(report)), board(std::make_unique<ChessBoard>()) {}

UciEngine::~UciEngine() = default;

void UciEngine::SeedRandom(std::uint32_t seed) { player->SetRandom(ChessRandom(seed)); }

const TranspositionTable& UciEngine::Table() const { return player->Table(); }

void UciEngine::Error(const std::string& text) { link.WriteLine("info string error: " + text); }

// False tells the caller to end the session, and only "quit" gives it; blank lines and errors
// return true.
bool UciEngine::Execute(std::string_view line) {
    const std::vector<UciWord> words = SplitUciWords(line);
    if (words.empty()) return true;
    const int found = FindUciCommand(words);
    if (found < 0) {
        Error("unknown command " + Quoted(words[0].text));
        return true;
    }
    const std::size_t at = std::size_t(found) + 1;
    const std::string_view command = words[found].text;
    if (command == "uci")
        Identify();
    else if (command == "isready")
        link.WriteLine("readyok");
    else if (command == "setoption")
        SetOption(line, words, at);
    else if (command == "ucinewgame")
        NewGame();
    else if (command == "position")
        Position(words, at);
    else if (command == "go")
        Go(words, at);
    else if (command == "quit")
        return false;
    // "debug" and "register" change nothing here; "stop" and "ponderhit"
    // outside a search have nothing to act on.
    return true;
}

void UciEngine::Identify() {
    link.WriteLine("id name Tolvane " + std::string(TrimmedVersion()));
    link.WriteLine("id author Quennick and the Tolvane developers");
    link.WriteLine("option name Hash type spin default " + std::to_string(DefaultTableMegabytes) + " min 1 max " +
                   std::to_string(MaxTableMegabytes));
    link.WriteLine("option name Threads type spin default 1 min 1 max " + std::to_string(MaxSearchThreads));
    link.WriteLine("option name Move Overhead type spin default " + std::to_string(DefaultMoveOverhead) +
                   " min 0 max " + std::to_string(MaxMoveOverhead));
    link.WriteLine("option name Ponder type check default false");
    link.WriteLine("option name MultiPV type spin default 1 min 1 max " + std::to_string(MaxMultiPV));
    link.WriteLine("option name OwnBook type check default true");
    link.WriteLine("option name LearnFile type string default <empty>");
    link.WriteLine("option name Clear Hash type button");
    link.WriteLine("uciok");
}

void UciEngine::SetOption(std::string_view line, const std::vector<UciWord>& words, std::size_t at) {
    if (at >= words.size() || words[at].text != "name") return Error("setoption needs 'name'");
    // The name runs up to "value"; the value is the rest of the line, blanks inside kept.
    std::string name;
    std::size_t i = at + 1;
    for (; i < words.size() && words[i].text != "value"; ++i) {
        if (!name.empty()) name += ' ';
        name += words[i].text;
    }
    std::string_view value;
    const bool hasValue = i < words.size();
    if (hasValue) {
        value = line.substr(words[i].end);
        while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
        while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
    }

    if (EqualIgnoringCase(name, "Hash")) {
        int megabytes = 0;
        if (!ReadNumber(value, 1, MaxTableMegabytes, megabytes))
            return Error("Hash takes a whole number of MB from 1 to " + std::to_string(MaxTableMegabytes) + ", not " +
                         Quoted(value) + "; it stays " + std::to_string(hashMegabytes));
        if (megabytes == hashMegabytes) return;  // a GUI that repeats its settings keeps the table's contents
        if (!player->Table().Resize(TableEntriesForMegabytes(megabytes)))
            return Error("Hash: no memory for " + std::to_string(megabytes) + " MB; it stays " +
                         std::to_string(hashMegabytes));
        hashMegabytes = megabytes;
    } else if (EqualIgnoringCase(name, "Threads")) {
        if (!ReadNumber(value, 1, MaxSearchThreads, threads))
            return Error("Threads takes a whole number from 1 to " + std::to_string(MaxSearchThreads) + ", not " +
                         Quoted(value) + "; it stays " + std::to_string(threads));
        player->SetThreads(threads);
    } else if (EqualIgnoringCase(name, "Move Overhead")) {
        std::int64_t overhead = 0;
        if (!ReadNumber(value, std::int64_t(0), MaxMoveOverhead, overhead))
            return Error("Move Overhead takes a whole number of ms from 0 to " + std::to_string(MaxMoveOverhead) +
                         ", not " + Quoted(value) + "; it stays " + std::to_string(moveOverhead));
        moveOverhead = overhead;
    } else if (EqualIgnoringCase(name, "MultiPV")) {
        int lines = 0;
        if (!ReadNumber(value, 1, MaxMultiPV, lines))
            return Error("MultiPV takes a whole number from 1 to " + std::to_string(MaxMultiPV) + ", not " +
                         Quoted(value) + "; it stays " + std::to_string(multiPV));
        multiPV = lines;
    } else if (EqualIgnoringCase(name, "Ponder")) {
        // Only tells the engine that the GUI may ask it to ponder, which
        // "go ponder" does whatever this says.
        bool on = false;
        ReadCheck("Ponder", value, on);
    } else if (EqualIgnoringCase(name, "OwnBook")) {
        ReadCheck("OwnBook", value, ownBook);
    } else if (EqualIgnoringCase(name, "LearnFile")) {
        learnFile = value == "<empty>" ? std::string() : std::string(value);
        if (learnFile.find('\0') != std::string::npos) {
            learnFile.clear();
            return Error("LearnFile: a file name cannot hold a NUL byte; learning is off");
        }
        if (learnFile.empty()) return;
        CheckLearnFile();
    } else if (EqualIgnoringCase(name, "Clear Hash")) {
        player->Table().Clear();
    } else {
        Error("unknown option " + Quoted(name));
    }
}

bool UciEngine::ReadCheck(std::string_view name, std::string_view value, bool& on) {
    if (EqualIgnoringCase(value, "true"))
        on = true;
    else if (EqualIgnoringCase(value, "false"))
        on = false;
    else {
        Error(std::string(name) + " takes the value true or false, not " + Quoted(value));
        return false;
    }
    return true;
}

// A missing file is an empty tree, which this creates. The name must be a
// regular file itself: a link is not followed, a FIFO is not waited on. A file
// that may only be read still gives moves; nothing is filed in it.
void UciEngine::CheckLearnFile() {
    int fd = OpenPlainFile(learnFile.c_str(), PlainAccess::UpdateOrCreate);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        fd = OpenPlainFile(learnFile.c_str(), PlainAccess::Read);
        if (fd >= 0) link.WriteLine("info string LearnFile " + Quoted(learnFile) +
                                    " may only be read: its moves are played, nothing is filed in it");
    }
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    const std::string name = Quoted(learnFile);
    Error("LearnFile: " + (errno == ELOOP    ? name + " is a symbolic link, which is not followed"
                           : errno == EINVAL ? name + " is not a regular file"
                                             : "cannot open or create " + name) +
          "; learning is off");
    learnFile.clear();
}

void UciEngine::NewGame() {
    // A fresh player forgets the last game: its table, history and
    // prediction. Its random numbers run on from the last player's.
    const ChessRandom random = player->Random();
    player.reset();  // the old table's memory is given back first
    player = std::make_unique<ComputerChessPlayer>(report, TableEntriesForMegabytes(hashMegabytes));
    player->SetRandom(random);
    player->SetThreads(threads);
    board->Init();
    fromInitial = true;
}

// The new position is built aside and replaces the board only once its start is accepted, so a bad
// FEN leaves the old one standing. Moves are applied after the swap, so an illegal one leaves the
// board at the last legal move before it.
void UciEngine::Position(const std::vector<UciWord>& words, std::size_t at) {
    auto next = std::make_unique<ChessBoard>();
    bool initial = true;
    std::size_t i = at;
    if (i < words.size() && words[i].text == "startpos") {
        ++i;
    } else if (i < words.size() && words[i].text == "fen") {
        std::string fen;
        for (++i; i < words.size() && words[i].text != "moves"; ++i) {
            if (!fen.empty()) fen += ' ';
            fen += words[i].text;
        }
        std::string error;
        if (!SetBoardFromFen(*next, fen, error)) return Error(error + "; the position is unchanged");
        initial = IsInitialPosition(*next);
        if (initial) next->Init();  // a game from the start, so the book and the learning tree know it
    } else {
        return Error("position needs 'startpos' or 'fen'; the position is unchanged");
    }
    if (i < words.size() && words[i].text != "moves")
        Error("position: " + Quoted(words[i].text) + " where 'moves' or the end was expected");

    board = std::move(next);
    fromInitial = initial;
    if (i >= words.size() || words[i].text != "moves") return;
    for (++i; i < words.size(); ++i) {
        const int ply = board->currentPlyNumber;
        if (ply >= MaxUciPlies)
            return Error("the game is longer than " + std::to_string(MaxUciPlies) +
                         " plies; the moves from there on are not applied");
        // The text is matched against the board as the earlier moves left it, so the moves must be
        // played in order.
        Move move;
        if (!FindMove(*board, words[i].text, move))
            return Error("illegal move " + Quoted(words[i].text) + " at ply " + std::to_string(ply + 1) +
                         "; the moves from there on are not applied");
        MakeMoveOnBoard(*board, move);
    }
}

void UciEngine::ReadGo(const std::vector<UciWord>& words, std::size_t at, GoCommand& go) {
    for (std::size_t i = at; i < words.size(); ++i) {
        const std::string_view word = words[i].text;
        if (word == "infinite") {
            go.infinite = true;
            continue;
        }
        if (word == "ponder") {
            go.ponder = true;
            continue;
        }
        if (word == "searchmoves") {
            go.restrict = true;
            for (; i + 1 < words.size() && !IsGoWord(words[i + 1].text); ++i) {
                Move move;
                // A move named twice counts once, so the list never holds
                // more than the legal moves.
                if (FindMove(*board, words[i + 1].text, move)) {
                    if (!MoveListContains(go.searchMoves, move)) go.searchMoves.Add(move);
                } else
                    Error("searchmoves: " + Quoted(words[i + 1].text) + " is not a legal move here");
            }
            continue;
        }
        if (!IsGoWord(word)) {
            Error("go: unknown parameter " + Quoted(word) + " ignored");
            continue;
        }
        if (i + 1 == words.size()) {
            Error("go: " + std::string(word) + " needs a number");
            break;
        }
        const std::string_view text = words[++i].text;
        bool read = false;
        std::int64_t number = 0;
        if (word == "wtime" || word == "btime") {
            // A clock already past zero (the GUI's lag) means: move at once.
            read = ReadNumber(text, -MaxClockMilliseconds, MaxClockMilliseconds, number);
            if (read) go.time[word == "btime"] = std::max<std::int64_t>(number, 0);
        } else if (word == "winc" || word == "binc") {
            read = ReadNumber(text, std::int64_t(0), MaxClockMilliseconds, number);
            if (read) go.increment[word == "binc"] = number;
        } else if (word == "movetime") {
            read = ReadNumber(text, std::int64_t(1), MaxClockMilliseconds, number);
            if (read) go.moveTime = number;
        } else if (word == "movestogo") {
            read = ReadNumber(text, 1, MaxMovesToGo, go.movesToGo);
        } else if (word == "depth") {
            read = ReadNumber(text, 0, SearchDepthLimit, go.depth);
        } else if (word == "nodes") {
            read = ReadNumber(text, 1, std::numeric_limits<std::int32_t>::max(), go.nodes);
        } else if (word == "mate") {
            read = ReadNumber(text, 1, MaxMateMoves, go.mate);
        }
        if (!read) Error("go: " + std::string(word) + " " + Quoted(text) + " is not a number in range; ignored");
    }
    if (go.restrict && go.searchMoves.num == 0) {
        Error("searchmoves names no legal move; all moves are searched");
        go.restrict = false;
    }
}

void UciEngine::Go(const std::vector<UciWord>& words, std::size_t at) {
    GoCommand go;
    ReadGo(words, at, go);
    Search(go);
}

SearchLimits UciEngine::Limits(const GoCommand& go) const {
    SearchLimits limits;
    const int side = WithSide(board->whiteToMove, []<Side S>() { return SideTraits<S>::SideIndex; });
    // A clock given for the other side only leaves this one without time.
    if (go.time[0] >= 0 || go.time[1] >= 0) limits.clock = std::max<std::int64_t>(go.time[side], 0);
    limits.increment = go.increment[side];
    limits.movesToGo = go.movesToGo;
    limits.moveTime = std::max<std::int64_t>(go.moveTime, 0);
    limits.overhead = moveOverhead;
    limits.depth = std::min(go.depth >= 0 ? go.depth : SearchDepthLimit, depthCap);
    limits.nodes = go.nodes;
    limits.mate = go.mate;
    if (go.restrict) limits.searchMoves = go.searchMoves;
    limits.ponder = go.ponder;
    limits.infinite = go.infinite;
    limits.signal = &link.signal;
    return limits;
}

SearchOptions UciEngine::Options() const {
    SearchOptions options;
    options.openingBook = ownBook && fromInitial;
    options.learning = !learnFile.empty() && fromInitial;
    options.learnFile = learnFile;
    options.resign = false;  // a UCI GUI is told no resignation; it adjudicates
    options.lines = multiPV;
    return options;
}

void UciEngine::Search(GoCommand& go) {
    const bool mustWait = go.infinite || go.ponder;
    if (!HasLegalMove(*board)) {
        const bool mated =
            WithSide(board->whiteToMove, [&]<Side S>() { return (board->flags & SideTraits<S>::InCheck) != 0; });
        link.WriteLine(std::string("info depth 0 score ") + (mated ? "mate 0" : "cp 0"));
        if (mustWait) link.AwaitRelease(go.ponder);
        link.EndSearch("bestmove 0000");
        return;
    }
    player->Configure(Options());
    const SearchResult result = player->Search(*board, Limits(go));
    report.FlushPending();

    // The move, then the line the search expects after it (which it keeps to
    // predict the next search's position).
    const Move* line = result.line.m;
    const int count = result.line.depth + 1;
    // A move played without searching (the only one, or from the book or the
    // learning tree) has no depth, and a search stopped before its first
    // iteration ended has a move, the first in its order, but no score for it.
    if (multiPV > 1 && result.Searched() && result.end != SearchEnd::Stopped)
        report.WriteBestLines(*board, result.depth, result.move);  // the last iteration is done
    else
        link.WriteLine(
            report.InfoLine(*board, result.depth, result.move.score, line, count, result.scored, multiPV > 1 ? 1 : 0));

    if (mustWait) link.AwaitRelease(go.ponder);
    // The move and the reply the line expects, which the GUI may let us ponder on.
    const std::string pair = CoordinateLine(*board, line, std::min(count, 2));
    const std::size_t blank = pair.find(' ');
    std::string answer = "bestmove " + (pair.empty() ? std::string("0000") : pair.substr(0, blank));
    if (blank != std::string::npos) answer += " ponder " + pair.substr(blank + 1);
    link.EndSearch(answer);
}

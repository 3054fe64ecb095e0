// tolvane-tool epd FILE [--time S | --depth N] [--jobs N]: runs a test suite
// of positions in EPD, each searched by a fresh computer player, and tells
// which ones the engine solves: it plays a best move ("bm") and avoids every
// move to avoid ("am").
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/random.h"
#include "san.h"
#include "search/clock.h"
#include "search_support.h"
#include "tool_command.h"

namespace {

constexpr long MaxJobs = 64;
// Each position's ties are drawn from the same seed, so a position's result
// does not depend on the positions before it or on the number of jobs.
constexpr std::uint32_t PositionSeed = 1;

// One suite line, ready to search. After ReadEpdLine succeeds, best or avoid may be empty but not
// both.
struct EpdPosition {
    int line = 0;
    std::string id;
    std::string fen;
    std::vector<Move> best;   // bm
    std::vector<Move> avoid;  // am
};

// Returns the exit status for bad arguments, so a caller can report and leave in one statement.
int Usage(const char* problem) {
    std::fprintf(stderr, "epd: %s\n", problem);
    PrintToolUsage("epd", stderr);
    return 2;
}

// One operation: its opcode and operands, quoted strings kept whole.
struct EpdOperation {
    std::string opcode;
    std::vector<std::string> operands;
};

// Splits the operations part of a line ("bm Qg6; id \"WAC.001\";"). The last
// operation may lack its semicolon.
bool ReadOperations(const std::string& text, std::vector<EpdOperation>& operations, std::string& error) {
    std::size_t i = 0;
    // The cast keeps bytes above 127 from reaching isspace as negative values, which it does not
    // accept. The caller checks that the index is in range.
    const auto blank = [&](std::size_t at) { return std::isspace(static_cast<unsigned char>(text[at])) != 0; };
    while (true) {
        while (i < text.size() && (blank(i) || text[i] == ';')) ++i;
        // The normal end, reached for empty text as well as after a last operation with or without
        // its semicolon.
        if (i == text.size()) return true;
        EpdOperation operation;
        while (i < text.size() && !blank(i) && text[i] != ';') operation.opcode += text[i++];
        // The opcode has at least one character here, since the text at i was neither a blank, a
        // semicolon nor the end.
        if (!std::isalpha(static_cast<unsigned char>(operation.opcode[0]))) {
            error = "'" + operation.opcode + "' is no opcode";
            return false;
        }
        while (i < text.size() && text[i] != ';') {
            if (blank(i)) {
                ++i;
            } else if (text[i] == '"') {
                // Searches for the closing quote directly, so blanks and semicolons inside a
                // string do not end it.
                const std::size_t close = text.find('"', i + 1);
                if (close == std::string::npos) {
                    error = "a string after '" + operation.opcode + "' is not closed";
                    return false;
                }
                operation.operands.push_back(text.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                std::string operand;
                while (i < text.size() && !blank(i) && text[i] != ';') operand += text[i++];
                // An unquoted operand ends at a blank or semicolon: "bm Qg6 Rd1;" gives two
                // operands.
                operation.operands.push_back(operand);
            }
        }
        operations.push_back(operation);
    }
}

// Turns the operands of bm or am into moves of this position. Moves are appended, so a second bm
// on the same line adds to the first. On failure the moves found so far stay in the list, but the
// caller then drops the whole position.
bool ReadMoves(ChessBoard& board, const EpdOperation& operation, std::vector<Move>& moves, std::string& error) {
    if (operation.operands.empty()) {
        error = "'" + operation.opcode + "' without a move";
        return false;
    }
    for (const std::string& text : operation.operands) {
        Move move;
        if (!FindSanMove(board, text, move)) {
            error = operation.opcode + " '" + text + "' is no legal move (or names more than one) in the position";
            return false;
        }
        moves.push_back(move);
    }
    return true;
}

// One line of the suite: four FEN fields, then the operations.
bool ReadEpdLine(const std::string& text, EpdPosition& position, std::string& error) {
    std::size_t at = 0;
    std::string fields[4];
    // A field is a run of non-blanks, and at ends up just behind the fourth one, where the
    // operations begin.
    for (std::string& field : fields) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) field += text[at++];
        if (field.empty()) {
            error = "fewer than the four position fields";
            return false;
        }
    }
    std::vector<EpdOperation> operations;
    if (!ReadOperations(text.substr(at), operations, error)) return false;

    std::string halfMoves = "0", fullMoves = "1";
    // The counters are gathered in a pass of their own because they belong in the FEN, and the
    // board must be set up from it before any move can be resolved. "hmvc 3;" alone gives a FEN
    // ending in " 3 1". Their text is not checked here but left to SetBoardFromFen.
    for (const EpdOperation& operation : operations) {
        if (operation.operands.empty()) continue;
        if (operation.opcode == "hmvc") halfMoves = operation.operands[0];
        if (operation.opcode == "fmvn") fullMoves = operation.operands[0];
    }
    position.fen = fields[0] + " " + fields[1] + " " + fields[2] + " " + fields[3] + " " + halfMoves + " " + fullMoves;
    ChessBoard board;
    if (!SetBoardFromFen(board, position.fen, error)) return false;
    // Without a move to play there is nothing to search, so such a line is refused before its
    // operations are read.
    if (const char* reason = NoMoveReason(board)) {
        error = std::string("no move to find: ") + reason;
        return false;
    }
    for (const EpdOperation& operation : operations) {
        if (operation.opcode == "bm" && !ReadMoves(board, operation, position.best, error)) return false;
        if (operation.opcode == "am" && !ReadMoves(board, operation, position.avoid, error)) return false;
        if (operation.opcode == "id" && !operation.operands.empty()) position.id = operation.operands[0];
    }
    // Without either list the test in SolvePosition would count any move as solved.
    if (position.best.empty() && position.avoid.empty()) {
        error = "neither 'bm' nor 'am'";
        return false;
    }
    return true;
}

// False for an empty list. That suits avoid, where no entry means nothing is forbidden, but best
// needs its own test for empty in SolvePosition.
bool Contains(const std::vector<Move>& moves, Move move) {
    for (Move m : moves)
        if (SameMove(m, move)) return true;
    return false;
}

// Starts with a blank and is empty for no moves, so the report line can append it without a test.
// The board must stand at the position the moves belong to, since SAN depends on it.
std::string MoveTexts(ChessBoard& board, const char* opcode, const std::vector<Move>& moves) {
    std::string text;
    if (moves.empty()) return text;
    text.append(" ").append(opcode);
    for (Move move : moves) text.append(" ").append(SanText(board, move));
    return text;
}

// Searches one position; its report line goes to line, and the answer is
// whether the engine solved it.
bool SolvePosition(const EpdPosition& position, const SearchLimit& limit, std::string& line) {
    ChessBoard board;
    std::string error;
    SetBoardFromFen(board, position.fen, error);  // read once already
    ToolSearchUI ui(false);
    auto player = RepeatablePlayer(ui);
    player->SetRandom(ChessRandom(PositionSeed));
    const auto start = std::chrono::steady_clock::now();
    const SearchResult result = player->Search(board, limit.Limits(DefaultToolDepth));
    const Move move = result.move;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const bool solved = (position.best.empty() || Contains(position.best, move)) && !Contains(position.avoid, move);
    line = "line " + std::to_string(position.line);
    if (!position.id.empty()) line.append(" id \"").append(position.id).append("\"");
    line.append(solved ? " solved" : " unsolved").append(" move ").append(SanText(board, move));
    line.append(MoveTexts(board, "bm", position.best)).append(MoveTexts(board, "am", position.avoid));
    char tail[64];
    std::snprintf(tail, sizeof tail, " depth %d time %.3f", result.depth, seconds);
    line.append(tail);
    return solved;
}

// Runs the positions in jobs child processes, position i in child i % jobs,
// and prints the report lines in the order of the file as they arrive. A
// child sends "<index> <solved> <line>\n" for each of its positions.
bool RunInChildren(const std::vector<EpdPosition>& positions, const SearchLimit& limit, int jobs, int& solved) {
    // Empties the buffer before forking, so that no child inherits text still to be printed.
    std::fflush(stdout);
    std::vector<int> pipes;
    std::vector<pid_t> children;
    for (int job = 0; job < jobs; ++job) {
        int ends[2];
        const bool piped = ::pipe(ends) == 0;
        // A failed pipe gives -1 too, so both failures share the branch below.
        const pid_t child = piped ? ::fork() : -1;
        if (child < 0) {
            // The children started so far end at their first report.
            if (piped) ::close(ends[0]), ::close(ends[1]);
            // Closing the read ends is what stops the children: their next write hits a broken
            // pipe. Otherwise the wait below would last until they had searched their whole share.
            for (int read : pipes) ::close(read);
            for (pid_t started : children) ::waitpid(started, nullptr, 0);
            return false;
        }
        if (child == 0) {
            // Drops the read ends inherited from earlier rounds; kept open here, they would hide
            // from the other children that the parent has closed its own.
            for (int read : pipes) ::close(read);
            ::close(ends[0]);
            std::FILE* out = ::fdopen(ends[1], "w");
            // With 3 jobs, child 1 takes positions 1, 4 and 7. This fixed split needs no messages
            // to the children.
            for (std::size_t i = std::size_t(job); i < positions.size(); i += std::size_t(jobs)) {
                std::string line;
                const bool ok = SolvePosition(positions[i], limit, line);
                std::fprintf(out, "%zu %d %s\n", i, ok ? 1 : 0, line.c_str());
                // Sent at once, so the parent can print a result while the next search runs.
                std::fflush(out);
            }
            std::fclose(out);
            // Leaves without exit handlers or a flush of the parent's copied buffers.
            std::_Exit(0);
        }
        ::close(ends[1]);
        // The parent's write end is closed by now, so the child holds the only one: its exit shows
        // as end of file, and children forked later do not inherit it.
        pipes.push_back(ends[0]);
        children.push_back(child);
    }

    // Results are stored by position index, while pending holds the unfinished record of each
    // pipe. next is the first position not yet printed, and open counts the pipes still being
    // read.
    std::vector<std::string> lines(positions.size());
    std::vector<bool> arrived(positions.size(), false);
    std::vector<std::string> pending(pipes.size());
    std::size_t next = 0;
    int open = jobs;
    while (open > 0) {
        // Built anew each round, as a finished pipe is marked -1 and must not be polled.
        std::vector<pollfd> waiting;
        for (int fd : pipes)
            if (fd >= 0) waiting.push_back(pollfd{fd, POLLIN, 0});
        if (::poll(waiting.data(), waiting.size(), -1) < 0) {
            // A signal interrupted the wait; nothing is lost by polling again.
            if (errno == EINTR) continue;
            break;
        }
        for (const pollfd& ready : waiting) {
            if (ready.revents == 0) continue;
            // A pollfd carries only the descriptor, so the job is looked up. Finished pipes hold
            // -1, which cannot match even if a descriptor number were used again.
            const std::size_t job = std::size_t(std::find(pipes.begin(), pipes.end(), ready.fd) - pipes.begin());
            char buffer[4096];
            const ssize_t n = ::read(ready.fd, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(ready.fd);
                // Marked, not erased, so that the indexes of pipes and pending keep matching.
                pipes[job] = -1;
                --open;
                continue;
            }
            // A read may end in the middle of a record or bring several. Complete lines are taken
            // off below and the rest waits for the next read.
            pending[job].append(buffer, std::size_t(n));
            for (std::size_t end; (end = pending[job].find('\n')) != std::string::npos;) {
                const std::string record = pending[job].substr(0, end);
                pending[job].erase(0, end + 1);
                std::size_t index = 0;
                int ok = 0, used = 0;
                if (std::sscanf(record.c_str(), "%zu %d %n", &index, &ok, &used) < 2 || index >= lines.size())
                    continue;
                lines[index] = record.substr(std::size_t(used));
                arrived[index] = true;
                solved += ok;
            }
        }
        // Prints the unbroken run from next on. If positions 0 and 2 have arrived, 0 is printed
        // and 2 waits for 1.
        for (; next < lines.size() && arrived[next]; ++next) std::printf("%s\n", lines[next].c_str());
        std::fflush(stdout);
    }
    bool complete = next == lines.size();
    // The wait comes before the result is combined, so each child is collected even when complete
    // is already false. A child killed by a signal or with a nonzero status makes the total
    // incomplete although its lines may have been printed.
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        complete = complete && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return complete;
}

int RunEpd(int argc, char** argv) {
    SearchLimit limit;
    long jobs = 1;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        // Gives the number of arguments taken, 0 if this is no limit option and a negative number
        // on an error. The loop adds one itself, hence read - 1 below.
        const int read = ReadSearchLimit(argc, argv, i, limit);
        if (read < 0) return Usage(limit.error.c_str());
        if (read > 0) {
            i += read - 1;
        } else if (std::strcmp(argv[i], "--jobs") == 0) {
            // The test for a last argument comes first, so ++i never steps past the end.
            if (i + 1 == argc || !ReadWholeNumber(argv[++i], 1, MaxJobs, jobs))
                return Usage(("--jobs takes a whole number from 1 to " + std::to_string(MaxJobs)).c_str());
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            return Usage((std::string("unknown option ") + argv[i]).c_str());
        } else if (path) {
            return Usage("one FILE only");
        } else {
            path = argv[i];
        }
    }
    if (!path) return Usage("a FILE of positions is needed");
    struct stat info;
    if (::stat(path, &info) != 0) {
        std::fprintf(stderr, "epd: cannot read '%s': %s\n", path, std::strerror(errno));
        return 2;
    }
    // Opening a directory for reading can succeed, with the failure showing only later, so it is
    // turned away here.
    if (S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "epd: '%s' is a directory, not a file of positions\n", path);
        return 2;
    }
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "epd: cannot read '%s'\n", path);
        return 2;
    }

    std::vector<EpdPosition> positions;
    int skipped = 0, number = 0;
    for (std::string text; std::getline(file, text);) {
        // Counts blank and comment lines too, so the number matches the line in the file.
        ++number;
        // Files with CR LF line ends leave the CR on the text.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text[first] == '#') continue;
        // New for each line, so moves from a line that failed halfway cannot leak into the next.
        EpdPosition position;
        position.line = number;
        std::string error;
        if (ReadEpdLine(text, position, error)) {
            positions.push_back(position);
        } else {
            std::fprintf(stderr, "epd: %s:%d: %s; skipped\n", path, number, error.c_str());
            ++skipped;
        }
    }
    // Set by a read error but not by the normal end of file; without this test a partly read suite
    // would pass for a whole one.
    if (file.bad()) {
        std::fprintf(stderr, "epd: reading '%s' failed\n", path);
        return 2;
    }

    // Done before any search and before forking, so the children inherit the setting.
    UseMillisecondClock();
    int solved = 0;
    if (jobs > 1 && positions.size() > 1) {
        // No more children than positions: 8 jobs for 3 positions start 3, each with one to
        // search.
        if (!RunInChildren(positions, limit, int(std::min<long>(jobs, long(positions.size()))), solved)) {
            std::fprintf(stderr, "epd: a search process failed; the total is incomplete\n");
            return 1;
        }
    } else {
        for (const EpdPosition& position : positions) {
            std::string line;
            // The same function as in the children, with the line printed directly because the
            // order is already right.
            solved += SolvePosition(position, limit, line) ? 1 : 0;
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
    }
    // Skipped lines are not in the total, and a file without positions gives "solved: 0/0".
    std::printf("solved: %d/%zu\n", solved, positions.size());
    if (skipped > 0) std::fprintf(stderr, "epd: %d malformed line(s) skipped\n", skipped);
    // Unsolved positions do not change the exit status; a script has to read the total.
    return skipped > 0 ? 1 : 0;
}

// Nothing else here refers to RunEpd: constructing this object at program start is what hands the
// command over.
RegisterToolCommand registration{
    "epd", "epd FILE [--time SECONDS | --depth N] [--jobs N]", "run a test suite of EPD positions",
    "Reads positions in EPD (four FEN fields, then operations such as\n"
    "'bm Qg6; id \"WAC.001\";'); bm gives the best moves and am the moves to avoid,\n"
    "in SAN resolved against the position's legal moves; hmvc and fmvn set the move\n"
    "counters. A fresh computer player searches each position to a fixed depth\n"
    "(--depth, default 5) or for a time (--time, kept to the millisecond), with the\n"
    "book and the learning file off; --jobs N searches N positions at once in\n"
    "separate processes (the output stays in file order). One line per position:\n"
    "  line L id \"ID\" solved|unsolved move SAN bm MOVES am MOVES depth D time S\n"
    "(id, bm and am where the file has them), then 'solved: N/M'. A position is\n"
    "solved when the move is one of bm and none of am. Malformed lines are reported\n"
    "on standard error with their line number and skipped; blank lines and lines\n"
    "starting with '#' are passed over.\n"
    "Exit status: 0 when every line was read, 1 when malformed lines were skipped\n"
    "(or a search process failed), 2 for bad arguments or a FILE that cannot be read.\n",
    RunEpd};

}  // namespace

// The learning tree: the engine's memory of earlier games in "tolvane.tre".
// A position is known by the moves that led to it from the initial position.
// For each such position the file holds the moves searches chose there, with
// their think time and effort, and the net result of decided games through
// each move. A handle is opened for one operation and closed again; nothing of
// the file is cached between operations.
//
// The file is outside input. Every walk is bounded by the number of records,
// every read and write stays inside the file, and an operation that meets a
// damaged file (a broken link, a cycle, a length that is not a whole number of
// records) stops there and changes nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "core/board.h"
#include "core/game_result.h"

constexpr int LearnBranchFileSize = 36;
constexpr const char* LearnTreeFileName = "tolvane.tre";
// Moves are stored only for positions with at most this many plies before them.
constexpr int LearnMaxPlies = 30;
// A position's list is considered with at most this many moves when picking.
constexpr int LearnMaxAlternatives = 128;
constexpr std::int32_t NoBranch = -1;

// One record of the file, 36 bytes little-endian in the order of the fields.
struct LearnBranch {
    Move move{};                    // source, dest, score low byte, score high byte
    std::int32_t thinkTime = 0;     // hundredths; 0 in path records
    std::int32_t netResult = 0;     // +1 per White win, -1 per Black win through this move
    std::int32_t firstReply = NoBranch;
    std::int32_t nextAlternative = NoBranch;
    std::int32_t evalCount = 0;     // 0 in path records
    std::int32_t useCount = 0;      // 0 in path records
    std::int32_t spare[2] = {0, 0};
};

// What a damaged file looked like when an operation gave up on it.
enum class LearnDamage {
    None,
    BadLength,    // the length is not a whole number of records
    BadLink,      // a link below -1 or past the last record
    Cycle,        // a list or a path longer than the file has records
    Unreadable,   // a record inside the file could not be read or written
};

class LearnTree {
public:
    LearnTree() : fileName(LearnTreeFileName) {}
    explicit LearnTree(std::string path) : fileName(std::move(path)) {}
    LearnTree(const LearnTree&) = delete;
    LearnTree& operator=(const LearnTree&) = delete;
    ~LearnTree() { Close(); }

    // "r+b": never creates the file.
    bool OpenForUpdate();
    // "w+b": creates the file empty, truncating an existing one.
    bool CreateEmpty();
    // Opens read-only; used by the tool that prints a tree.
    bool OpenForReading();
    void Close();
    bool Flush();

    bool ReadBranch(std::int32_t index, LearnBranch& out);
    // Overwrites an existing record; never writes past the end of the file.
    bool WriteBranch(std::int32_t index, const LearnBranch& branch);
    bool AppendBranch(const LearnBranch& branch, std::int32_t& index);
    // parent NoBranch links the record into the list of the initial position.
    bool LinkNewBranch(LearnBranch& branch, std::int32_t parent, std::int32_t& index);

    // 0 nothing stored, 1 the move was already stored (updated or not), 2 stored anew.
    int RecordSearchedMove(const ChessBoard& board, Move move, std::int32_t thinkTime,
                           std::int32_t evalCount);
    bool PickLearnedMove(const ChessBoard& board, Move& move, std::int32_t leastThinkTime,
                         const MoveList& legalMoves);
    void RecordGameResult(const ChessBoard& board, GameResult result);

    static int BranchWeight(const LearnBranch& branch, bool whiteToMove);

    bool IsOpen() const { return file != nullptr; }
    std::int32_t RecordCount() const { return recordCount; }
    // The damage the last operation met, and the record whose link was broken
    // (or NoBranch).
    LearnDamage damage = LearnDamage::None;
    std::int32_t damagedRecord = NoBranch;

private:
    struct WalkEnd;
    // Encoding of one record, independent of the host's byte order.
    static void EncodeBranch(const LearnBranch& branch, unsigned char* bytes);
    static LearnBranch DecodeBranch(const unsigned char* bytes);
    // Follows a list from head looking for move. Answers true with the record's
    // index and contents when found; false at the end of the list or on damage
    // (then damage is set). Bounded by the number of records.
    bool FindInList(std::int32_t head, Move move, std::int32_t& index, LearnBranch& found);
    // Checks a link read from record from: NoBranch or a record of the file.
    bool CheckLink(std::int32_t link, std::int32_t from);
    bool Open(const char* mode);
    bool Measure();
    bool WriteAt(std::int32_t index, const LearnBranch& branch);
    void MarkDamaged(LearnDamage kind, std::int32_t record);
    // Follows the first plies moves of the game; see lrntree.cpp.
    void WalkGame(const ChessBoard& board, int plies, int addResult, WalkEnd& end);

    std::string fileName;
    std::FILE* file = nullptr;
    std::int32_t recordCount = 0;
};

// Any bytes as the learning file, then every learning operation along a game.
//
// Input: byte 0 gives the number of plies n (up to 40, past the storing
// limit), the next n bytes choose each ply's move among the legal moves, the
// next two bytes the think time; the rest is the file. An input without file
// bytes starts with no file at all.
//
// Checked besides memory safety and termination: a picked move is legal; no
// move is filed for a position past the storing limit; the file only ever
// grows by whole records appended after its whole records (a torn last record
// is cut off first, and so is a block of pending writes at its end, made or
// not); recording a draw, or a result without a file, changes nothing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/random.h"
#include "knowledge/learning_tree.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// In memory where the system offers it: the operations open and close the
// file many times a run.
const std::string& TreePath() {
    static const std::string path = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : P_tmpdir) +
                                    "/tolvane-fuzz-" + std::to_string(getpid()) + ".tre";
    return path;
}

bool ReadFile(std::vector<unsigned char>& bytes) {
    bytes.clear();
    std::FILE* file = std::fopen(TreePath().c_str(), "rb");
    if (file == nullptr) return false;
    unsigned char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    return true;
}

struct Snapshot {
    std::vector<unsigned char> bytes;
    bool exists;
    Snapshot() { exists = ReadFile(bytes); }
};

// A whole record of a block of pending writes: a null move and the mark.
bool IsPendingRecord(const std::vector<unsigned char>& bytes, std::size_t record) {
    const unsigned char* at = bytes.data() + record * LearnBranchFileSize;
    std::uint32_t mark = 0;
    for (int i = 3; i >= 0; --i) mark = mark << 8 | at[LearnSpareOffset + i];
    return at[0] == 0 && at[1] == 0 && mark == LearnPendingMark;
}

// The file after an operation, against the file before it.
void RequireGrowthOnly(const Snapshot& before) {
    const Snapshot after;
    if (!before.exists) {
        Require(!after.exists || after.bytes.size() % LearnBranchFileSize == 0);
        return;
    }
    Require(after.exists);
    if (after.bytes.size() == before.bytes.size()) return;
    // A torn last record is cut off; new records follow the whole ones.
    Require(after.bytes.size() % LearnBranchFileSize == 0);
    const std::size_t whole = before.bytes.size() / LearnBranchFileSize;
    for (std::size_t record = after.bytes.size() / LearnBranchFileSize; record < whole; ++record)
        Require(IsPendingRecord(before.bytes, record));
}

template <Side S> int LegalMoves(ChessBoard& board, MoveList& list) { return board.GenMoves<S>(list, nullptr); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    auto next = [&]() -> unsigned { return at < size ? data[at++] : 0; };
    const int plies = int(next() % 41);
    std::vector<unsigned> choices(plies);
    for (unsigned& choice : choices) choice = next();
    const std::int32_t thinkTime = std::int32_t(next() | (next() << 8));

    std::remove(TreePath().c_str());
    if (at < size) {
        std::FILE* file = std::fopen(TreePath().c_str(), "wb");
        Require(file != nullptr);
        std::fwrite(data + at, 1, size - at, file);
        std::fclose(file);
    }
    ChessRandom random(12345);

    ChessBoard board;
    for (int ply = 0; ply <= plies; ++ply) {
        MoveList legal;
        const int count = board.WhiteToMove() ? LegalMoves<Side::White>(board, legal) : LegalMoves<Side::Black>(board, legal);
        if (count == 0) break;
        {
            const Snapshot before;
            LearnTree tree(TreePath());
            Move picked;
            if (tree.PickLearnedMove(board, picked, thinkTime, legal, random)) Require(MoveListContains(legal, picked));
            tree.Close();
            RequireGrowthOnly(before);
        }
        Move move = legal.m[ply < plies ? choices[ply] % count : 0];
        {
            const Snapshot before;
            LearnTree tree(TreePath());
            const SearchedMoveOutcome stored =
                tree.RecordSearchedMove(board, move, thinkTime, std::int32_t(count * 1000 + ply));
            Require(ply <= LearnMaxPlies || stored == SearchedMoveOutcome::NotStored);
            tree.Close();
            RequireGrowthOnly(before);
        }
        if (ply == plies) break;
        UnmoveInfo info;
        if (board.WhiteToMove())
            board.MakeWhiteMove(move, info, true, true);
        else
            board.MakeBlackMove(move, info, true, true);
    }

    for (GameResult result : {Draw, WhiteWins, BlackWins}) {
        Snapshot before;
        LearnTree tree(TreePath());
        tree.RecordGameResult(board, result);
        tree.Close();
        Snapshot after;
        Require(after.exists == before.exists);
        if (result == Draw) Require(after.bytes == before.bytes);
        const std::size_t kept = before.bytes.size();
        Require(after.bytes.size() == kept || after.bytes.size() == kept / LearnBranchFileSize * LearnBranchFileSize);
    }
    std::remove(TreePath().c_str());
    return 0;
}

#include "knowledge/tree_report.h"

#include <utility>
#include <vector>

#include "core/notation.h"
#include "knowledge/learning_file.h"

namespace {

struct Pending {
    std::int32_t record;
    int depth;  // plies before the move; even depths are White's moves
};

void PrintRecord(std::FILE* out, const LearnBranch& branch, std::int32_t record, int depth) {
    char move[8];
    FormatCoordinateMove(branch.move, depth % 2 == 0, move);
    std::fprintf(out, "%*s%s  thinkTime %d  netResult %d  evalCount %d  useCount %d  [record %d]\n",
                 2 * depth, "", move, branch.thinkTime, branch.netResult, branch.evalCount,
                 branch.useCount, record);
}

// A link must be -1 or name a record of the file.
bool LinkIsSound(std::FILE* out, std::int32_t link, const char* which, std::int32_t record,
                 std::int32_t records) {
    if (link == NoBranch || (link >= 0 && link < records)) return true;
    std::fprintf(out, "damaged at record %d: its %s link %d names no record (the file has %d)\n",
                 record, which, link, records);
    return false;
}

// Lists the tree depth first; false at the first damage, after reporting it.
bool PrintTree(LearningFile& tree, std::FILE* out, std::int32_t& reached) {
    const std::int32_t records = tree.RecordCount();
    std::vector<bool> seen(std::size_t(records), false);
    std::vector<Pending> pending;
    if (records > 0) pending.push_back({0, 0});
    while (!pending.empty()) {
        const Pending at = pending.back();
        pending.pop_back();
        // In a sound tree every record but the first is named by exactly one link.
        if (seen[std::size_t(at.record)]) {
            std::fprintf(out, "damaged at record %d: reached a second time, the links form a cycle\n", at.record);
            return false;
        }
        seen[std::size_t(at.record)] = true;
        ++reached;
        LearnBranch branch;
        if (!tree.ReadBranch(at.record, branch)) {
            std::fprintf(out, "damaged at record %d: it cannot be read\n", at.record);
            return false;
        }
        PrintRecord(out, branch, at.record, at.depth);
        if (!LinkIsSound(out, branch.firstReply, "firstReply", at.record, records) ||
            !LinkIsSound(out, branch.nextAlternative, "nextAlternative", at.record, records))
            return false;
        // Replies are listed before the next alternative.
        if (branch.nextAlternative != NoBranch) pending.push_back({branch.nextAlternative, at.depth});
        if (branch.firstReply != NoBranch) pending.push_back({branch.firstReply, at.depth + 1});
    }
    return true;
}

}  // namespace

int PrintLearnTree(const std::string& path, std::FILE* out, std::FILE* err) {
    LearningFile tree(path);
    if (!tree.OpenForReading()) {
        if (tree.lockRefused)
            std::fprintf(err, "tree: '%s' stays locked by another process\n", path.c_str());
        else
            std::fprintf(err, "tree: cannot read '%s'\n", path.c_str());
        return 2;
    }
    std::fprintf(out, "%s: %d records\n", path.c_str(), tree.RecordCount());
    std::int32_t reached = 0;
    bool sound = PrintTree(tree, out, reached);
    if (tree.TornTail() != 0) {
        std::fprintf(out, "damaged at record %d: the file ends inside it (the length is not a multiple of %d)\n",
                     tree.RecordCount(), LearnBranchFileSize);
        sound = false;
    } else if (sound && reached < tree.RecordCount()) {
        // Left by an operation that was cut short: harmless to the engine,
        // but not a sound file.
        std::fprintf(out, "%d records are not linked into the tree\n", tree.RecordCount() - reached);
        sound = false;
    }
    return sound ? 0 : 1;
}

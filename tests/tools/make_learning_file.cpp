// Writes learning files for the page tests, the screenshots and the page's
// load measurement.
//
//   make_learning_file OUT              a few games, filed as the engine files
//                                       them: its searched moves, then results
//   make_learning_file OUT RECORDS [SEED]
//                                       random legal games until the file has
//                                       RECORDS records, written in one go
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/board_traits.h"
#include "core/notation.h"
#include "knowledge/learning_tree.h"

namespace {

void MakeMove(ChessBoard& board, Move& move) {
    UnmoveInfo info;
    WithSide(board.whiteToMove, [&]<Side S>() { board.MakeMove<S>(move, info, true, true); });
}

// A few games in which the engine played one side at five seconds a move
// (three for White), with the results the engine would file for them.
struct Game {
    const char* moves;
    bool engineWhite;
    GameResult result;
};
const Game FixtureGames[] = {
    {"e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7", false, WhiteWins},
    {"e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6 d2d4 e5d4", false, BlackWins},
    {"e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6", true, WhiteWins},
    {"d2d4 d7d5 c2c4 e7e6 b1c3 g8f6 c1g5 f8e7", true, Draw},
    {"e2e4 e7e5 g1f3 b8c6 f1b5 g8f6 e1g1 f6e4", false, BlackWins},
    {"e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8", true, WhiteWins},
    {"d2d4 g8f6 c2c4 e7e6 g1f3 b7b6 g2g3 c8b7 f1g2 f8e7 e1g1 e8g8", false, BlackWins},
};

int WriteFixture(const std::string& path) {
    int game = 0;
    for (const Game& g : FixtureGames) {
        ChessBoard board;
        std::istringstream in(g.moves);
        for (std::string text; in >> text;) {
            Move move;
            if (!FindCoordinateMove(board, text.c_str(), move)) {
                std::fprintf(stderr, "make_learning_file: %s is no legal move\n", text.c_str());
                return 1;
            }
            if (board.whiteToMove == g.engineWhite) {
                const int ply = board.currentPlyNumber;
                // Scores from White's side, as the search stores them.
                move.score = Score((g.engineWhite ? 1 : -1) * ((ply * 7 + game * 3) % 41 - 12));
                LearnTree tree(path);
                tree.RecordSearchedMove(board, move, g.engineWhite ? 300 : 500, 15000 + 1733 * ply + 311 * game);
            }
            MakeMove(board, move);
        }
        LearnTree tree(path);
        tree.RecordGameResult(board, g.result);
        ++game;
    }
    return 0;
}

// A tree of random games, most of them along the first moves the generator
// lists, so that a few lines are used far more than the rest, as in a file
// that many games filled.
int WriteRandomTree(const std::string& path, int records, unsigned seed) {
    struct Node {
        LearnBranch branch;
        std::vector<int> children;
    };
    std::vector<Node> nodes;
    std::vector<int> roots;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    while (int(nodes.size()) < records) {
        ChessBoard board;
        const int plies = 12 + int(random() % 19);
        const GameResult result = GameResult(random() % 3);
        const bool engineWhite = random() % 2 == 0;
        int owner = -1;  // the node whose replies are being looked at, -1 the initial position
        for (int ply = 0; ply < plies && int(nodes.size()) <= records; ++ply) {
            MoveList legal;
            WithSide(board.whiteToMove, [&]<Side S>() { board.GenMoves<S>(legal, nullptr); });
            if (legal.num == 0) break;
            const double u = unit(random);
            Move move = legal.m[int(legal.num * u * u * u)];
            int found = -1;
            for (int child : owner < 0 ? roots : nodes[std::size_t(owner)].children)
                if (SameMove(nodes[std::size_t(child)].branch.move, move)) found = child;
            if (found < 0) {
                if (int(nodes.size()) == records) break;
                found = int(nodes.size());
                nodes.push_back({});
                nodes.back().branch.move = move;
                (owner < 0 ? roots : nodes[std::size_t(owner)].children).push_back(found);
            }
            LearnBranch& branch = nodes[std::size_t(found)].branch;
            if (board.whiteToMove == engineWhite) {
                branch.move.score = Score(int(random() % 121) - 60);
                branch.thinkTime = 500;
                branch.evalCount = 10000 + int(random() % 90000);
                ++branch.useCount;
            }
            branch.netResult += result == WhiteWins ? 1 : result == BlackWins ? -1 : 0;
            MakeMove(board, move);
            owner = found;
        }
    }
    auto link = [&](const std::vector<int>& list) {
        for (std::size_t i = 0; i + 1 < list.size(); ++i)
            nodes[std::size_t(list[i])].branch.nextAlternative = list[i + 1];
    };
    link(roots);
    for (Node& node : nodes) {
        if (!node.children.empty()) node.branch.firstReply = node.children.front();
        link(node.children);
    }
    std::remove(path.c_str());
    LearnTree tree(path);
    if (!tree.CreateEmpty()) return 1;
    for (const Node& node : nodes) {
        std::int32_t index;
        if (!tree.AppendBranch(node.branch, index)) return 1;
    }
    return tree.Flush() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: make_learning_file OUT [RECORDS [SEED]]\n");
        return 2;
    }
    if (argc == 2) {
        std::remove(argv[1]);
        return WriteFixture(argv[1]);
    }
    const int records = std::atoi(argv[2]);
    if (records < 1) return 2;
    return WriteRandomTree(argv[1], records, argc == 4 ? unsigned(std::atoi(argv[3])) : 1u);
}

#include "search/search_threads.h"

#include <algorithm>
#include <system_error>

#include "core/board_traits.h"
#include "search/computer_player.h"

struct SearchHelpers::Helper {
    Helper(SearchReporter& reporter, TranspositionTable& table) : player(reporter, table) {}

    ComputerChessPlayer player;
    std::unique_ptr<ChessBoard> board;  // the search's copy, made at Start
    std::atomic<std::int32_t> nodes{0};
    std::thread thread;
};

// What a helper's player tells goes nowhere: only the main player reports.
SearchHelpers::SearchHelpers(TranspositionTable& table, int count) {
    for (int i = 0; i < count; ++i) {
        auto helper = std::make_unique<Helper>(silent, table);
        helper->player.Configure(RepeatableOptions());
        helper->player.state.signal = &stop;
        helper->player.state.nodeReport = &helper->nodes;
        helper->player.state.leadDepth = &mainDepth;
        helpers.push_back(std::move(helper));
    }
}

SearchHelpers::~SearchHelpers() { Stop(); }

void SearchHelpers::Start(const ChessBoard& board, const MoveList& rootMoves, int startDepth, int maxDepth,
                          Score bias) {
    stop.store(SearchRequest::None);
    mainDepth.store(startDepth, std::memory_order_relaxed);
    for (std::size_t i = 0; i < helpers.size(); ++i) {
        Helper& helper = *helpers[i];
        ComputerChessPlayer& player = helper.player;
        helper.board = std::make_unique<ChessBoard>(board);
        helper.nodes.store(0, std::memory_order_relaxed);
        player.state.rootMoves = rootMoves;
        // Beyond a fixed depth a helper still fills the table with what the
        // main player's last iterations can use.
        player.state.SetSearchDepth(std::min(maxDepth + 2, SearchDepthLimit));
        player.state.options.bias = bias;
        player.SelectEvaluators(board);
        // Helpers 1, 3, 5... keep one iteration ahead of the main player,
        // helpers 2, 4, 6... two.
        player.state.leadAhead = 1 + int(i % 2);
        const int depth = startDepth + player.state.leadAhead;
        try {
            helper.thread = std::thread([&helper, depth] {
                WithSide(helper.board->whiteToMove,
                         [&]<Side S>() { helper.player.HelpSearch<S>(*helper.board, depth); });
            });
        } catch (const std::system_error&) {
            // No thread to be had: the search goes on with the others.
        }
    }
}

void SearchHelpers::Stop() {
    stop.store(SearchRequest::Stop);
    for (const auto& helper : helpers) {
        if (!helper->thread.joinable()) continue;
        helper->thread.join();
        helper->nodes.store(helper->player.state.visitedNodes, std::memory_order_relaxed);
    }
}

std::int64_t SearchHelpers::Nodes() const {
    std::int64_t total = 0;
    for (const auto& helper : helpers) total += helper->nodes.load(std::memory_order_relaxed);
    return total;
}

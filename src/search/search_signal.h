// Requests that another thread makes of a running search: a front end that
// reads its input while the engine thinks stops the search, or starts the
// clock of a search that has been thinking on the opponent's time. The search
// reads the signal at every node, so a request takes effect within a node.
#pragma once

#include <atomic>
#include <cstdint>

enum class SearchRequest : std::uint8_t {
    None,
    Stop,        // end the search now; it still answers its best move so far
    StartClock,  // a search whose clock was held starts timing its move now
    Abandon,     // end the search now; its move will not be played, so nothing of it is filed
};

using SearchSignal = std::atomic<SearchRequest>;

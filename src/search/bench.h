// The search benchmark: fixed-depth searches of the built-in positions, each
// by a fresh player on a cleared table, with the book, the learning file and
// resignation off and the random numbers seeded alike. The node total is the
// search's signature: the same on every run, in every copy and every build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/search_reporter.h"

constexpr int DefaultBenchDepth = 4;
constexpr int MaxBenchDepth = 20;

// One position's result, as the benchmark's report lists it.
struct BenchResult {
    std::string line;  // "index move score S depth D nodes N"
    std::int64_t nodes = 0;
};

// Searches every position to depth, telling reporter the search's notices.
// False (error says why) when a built-in position does not read.
bool RunBenchSearches(int depth, SearchReporter& reporter, std::vector<BenchResult>& results, std::string& error);

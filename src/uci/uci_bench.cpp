#include "uci/uci_bench.h"

#include <charconv>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "search/bench.h"

namespace {

// The search's notices are not part of a benchmark's report.
class QuietReporter : public SearchReporter {};

}  // namespace

int RunUciBench(const char* argument, std::FILE* out, std::FILE* err) {
    int depth = DefaultBenchDepth;
    if (argument) {
        const char* end = argument + std::strlen(argument);
        const auto [stop, status] = std::from_chars(argument, end, depth);
        if (status != std::errc() || stop != end || *argument == '\0' || depth < 0 || depth > MaxBenchDepth) {
            std::fprintf(err, "bench: DEPTH must be a whole number from 0 to %d, not '%s'\n", MaxBenchDepth,
                         argument);
            return 2;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    QuietReporter quiet;
    std::vector<BenchResult> results;
    std::string error;
    const bool read = RunBenchSearches(depth, quiet, results, error);
    long long total = 0;
    for (const BenchResult& result : results) {
        std::fprintf(out, "%s\n", result.line.c_str());
        total += result.nodes;
    }
    if (!read) {
        std::fprintf(err, "bench: %s\n", error.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fflush(out);
    std::fprintf(err, "Time: %.3f s\n", seconds);
    std::fprintf(out, "\nNodes searched: %lld\n", total);
    std::fflush(out);
    std::fprintf(err, "Nodes/second: %.0f\n", seconds > 0 ? double(total) / seconds : 0.0);
    return 0;
}

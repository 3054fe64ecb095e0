// Helpers of the whole-engine tests: what the engine announced, and files
// read whole.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace hardening {

// The texts of the "move " lines of the engine's output, in order.
inline std::vector<std::string> MoveLines(const std::string& output) {
    std::vector<std::string> moves;
    static const std::regex line("\nmove ([^\n]+)\n");
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) moves.push_back((*it)[1]);
    return moves;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace hardening

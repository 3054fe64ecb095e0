// Any bytes as the GUI's side of the UCI protocol: each line, cut where the
// program's input thread cuts it, goes to the engine, which executes it as
// tolvane-uci does, except that every search stops at depth 1 so that a run
// takes milliseconds. The input thread itself is left out: the lines it
// answers on its own ("stop", "ponderhit", "isready" during a search) reach
// the engine here, which must take them as well. A learning file named by
// the input is replaced by one in the working directory.
//
// Run it in a scratch directory: the learning file is written there.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "uci/uci_engine.h"
#include "uci/uci_session.h"

namespace {

constexpr int FuzzSearchDepth = 1;

class DiscardingLink : public UciLink {
public:
    void WriteLine(std::string_view line) override {
        // Every line the engine writes is one line.
        if (line.find('\n') != std::string_view::npos) __builtin_trap();
    }
};

bool NamesLearnFile(std::string_view line) {
    for (std::size_t i = 0; i + 9 <= line.size(); ++i) {
        std::string word(line.substr(i, 9));
        for (char& c : word) c = char(c | 0x20);
        if (word == "learnfile") return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DiscardingLink link;
    UciEngine engine(link);
    engine.SeedRandom(2024);
    engine.depthCap = FuzzSearchDepth;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        if (line.size() > MaxUciLineLength) continue;
        if (NamesLearnFile(line)) line = line.size() % 2 ? "setoption name LearnFile value fuzz.tre"
                                                         : "setoption name LearnFile value <empty>";
        if (!engine.Execute(line)) break;
    }
    return 0;
}

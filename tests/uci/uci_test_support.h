// The UCI engine driven line by line in the test's own thread, its output
// collected.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/random.h"
#include "uci/uci_engine.h"

class CollectingLink : public UciLink {
public:
    void WriteLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

class UciTest : public ::testing::Test {
protected:
    // Executes each line of script and answers the lines written meanwhile.
    std::vector<std::string> Run(const std::string& script) {
        link.lines.clear();
        std::size_t start = 0;
        while (start < script.size()) {
            std::size_t end = script.find('\n', start);
            if (end == std::string::npos) end = script.size();
            engine.Execute(std::string_view(script).substr(start, end - start));
            start = end + 1;
        }
        return link.lines;
    }
    // The one line written that starts with prefix; empty when there is none.
    static std::string LineStarting(const std::vector<std::string>& lines, std::string_view prefix) {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->rfind(prefix, 0) == 0) return *it;
        return "";
    }
    static std::vector<std::string> Errors(const std::vector<std::string>& lines) {
        std::vector<std::string> errors;
        for (const std::string& line : lines)
            if (line.rfind("info string error: ", 0) == 0) errors.push_back(line.substr(19));
        return errors;
    }

    CollectingLink link;
    UciEngine engine{link};
};

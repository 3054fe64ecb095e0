// A test whose engine runs in a fresh directory of its own ("work", inside a
// temporary base that the test removes with everything in it).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class EngineDirTest : public ::testing::Test {
protected:
    explicit EngineDirTest(const std::string& purpose) {
        std::string pattern = "/tmp/tolvane-" + purpose + "-XXXXXX";
        base = ::mkdtemp(pattern.data());
        dir = base / "work";
        std::filesystem::create_directory(dir);
    }
    ~EngineDirTest() override { std::filesystem::remove_all(base); }

    std::string Read(const char* name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const char* name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    bool Exists(const char* name) const { return std::filesystem::exists(dir / name); }

    std::filesystem::path base, dir;
};

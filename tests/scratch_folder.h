// A folder of one test run's own under the temporary folder, removed when the
// run ends. A fixed name there would be shared by every run of the same test
// on the machine (another build's, another checkout's), which could remove or
// rewrite the files while this run reads them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& purpose) {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / (purpose + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;  // empty when the folder could not be made
};

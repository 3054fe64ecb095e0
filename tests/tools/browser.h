// Loads one of the tool's pages in headless Chromium and hands back the
// document as the browser left it after the page's script ran, for the tests
// that read what a user would see.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Empty when no chromium is on the path: the page tests skip then.
inline std::string ChromiumPath() {
    FILE* pipe = popen("command -v chromium 2>/dev/null", "r");
    if (!pipe) return "";
    char buffer[512] = {};
    const bool found = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
    pclose(pipe);
    std::string path = found ? buffer : "";
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    return path;
}

// Runs a shell command; its standard output, and the exit status in status.
inline std::string RunCommand(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    status = -1;
    if (!pipe) return out;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// The rendered document of page (a file path) with fragment appended to its
// address ("#all" and the like), its script elements removed; empty when the
// browser failed. A private
// profile under the test's temporary folder keeps the run away from any
// user's browser; as root the browser only starts without its sandbox.
inline std::string RenderedPage(const std::filesystem::path& page, const std::string& fragment = "") {
    // One profile per run: two browsers never share one.
    std::string profile = (std::filesystem::path(testing::TempDir()) / "chromium-profile-XXXXXX").string();
    if (!mkdtemp(profile.data())) return "";
    const std::string command = "timeout 60 '" + ChromiumPath() + "' --headless --disable-gpu --disable-dev-shm-usage" +
                                (geteuid() == 0 ? " --no-sandbox" : "") + " --user-data-dir='" + profile +
                                "' --dump-dom 'file://" + std::filesystem::absolute(page).string() + fragment +
                                "' 2>/dev/null";
    int status;
    std::string dom = RunCommand(command, status);
    std::error_code ignored;
    std::filesystem::remove_all(profile, ignored);
    if (status != 0) return "";
    // The page's script and data are left out: the tests read what the
    // script made of them, never the text it was made from.
    for (std::size_t open; (open = dom.find("<script")) != std::string::npos;) {
        const std::size_t close = dom.find("</script>", open);
        dom.erase(open, close == std::string::npos ? std::string::npos : close + 9 - open);
    }
    return dom;
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every match of pattern in text, as its capture groups.
inline std::vector<std::smatch> AllMatches(const std::string& text, const std::regex& pattern) {
    std::vector<std::smatch> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back(*it);
    return found;
}

#define SKIP_WITHOUT_CHROMIUM()                                                                \
    do {                                                                                       \
        if (ChromiumPath().empty()) {                                                          \
            GTEST_SKIP() << "chromium is not installed (tools/install-deps.sh installs it)"; \
        }                                                                                      \
    } while (false)

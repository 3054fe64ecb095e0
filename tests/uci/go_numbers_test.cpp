// Numbers of "go" that are refused leave the search as if they were not given.
#include "uci_test_support.h"

namespace {

TEST_F(UciTest, ARefusedNumberDoesNotLimitTheSearch) {
    engine.depthCap = 3;
    // Each fits the reader's integer but not the parameter's range.
    for (const char* bad : {"mate 1441620679", "mate -1073741824", "nodes -5"}) {
        SCOPED_TRACE(bad);
        Run("ucinewgame\nsetoption name OwnBook value false\nposition startpos moves e2e4");
        const auto lines = Run(std::string("go ") + bad + " depth 2");
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(Errors(lines).size(), 1u);
        EXPECT_EQ(lines.end()[-2].rfind("info depth 2 ", 0), 0u) << lines.end()[-2];
    }
}

}  // namespace

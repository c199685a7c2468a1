// LUMEN_ASSERT: a failed check reaches the installed handler with its condition, file and line;
// the default handler logs it and stops the program; builds without checks skip the condition.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Debug.h"

namespace {

std::vector<std::string> gFailed;

bool Record(const char* condition, const char* file, int line) {
    gFailed.push_back(std::string(condition) + "@" + std::string(file).substr(std::string(file).rfind('/') + 1) + ":" +
                      std::to_string(line));
    return false;
}

TEST(AssertTest, FailedChecksReachTheHandlerOnlyInCheckedBuilds) {
    gFailed.clear();
    const engine::AssertHandler previous = engine::SetAssertHandler(&Record);
    int evaluated = 0;
    LUMEN_ASSERT(++evaluated > 0);
    const int line = __LINE__ + 1;
    LUMEN_ASSERT(evaluated > 5);
    EXPECT_EQ(engine::SetAssertHandler(previous), &Record);
#if LUMEN_ASSERTS
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(gFailed, std::vector<std::string>{"evaluated > 5@AssertTest.cpp:" + std::to_string(line)});
#else
    EXPECT_EQ(evaluated, 0) << "a build without checks does not evaluate them";
    EXPECT_TRUE(gFailed.empty());
    (void)line;
#endif
}

TEST(AssertTest, TheDefaultHandlerLogsAndStops) {
    engine::SetAssertHandler(nullptr);
    EXPECT_DEATH(
        {
            engine::Debug::AddSink([](engine::LogLevel, const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
            engine::AssertFailed("count > 0", "engine/x/Y.cpp", 42);
        },
        "Assertion failed: count > 0 \\(engine/x/Y.cpp:42\\)");
}

}  // namespace

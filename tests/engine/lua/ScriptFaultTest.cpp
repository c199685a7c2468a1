// Faulty scripts against the host: endless re-entry, endless loops, endless memory and the same
// error every frame. Each is refused with a script error, and the state lives on.
#include <chrono>

#include <lua.hpp>

#include "LuaFixture.h"
#include "engine/lua/LuaErrorLog.h"
#include "engine/lua/LuaLimits.h"

namespace {

using luatest::LuaTest;

// callhost(f, ...): the host calls f back, the way Util.CallMethod and events do.
int CallHost(lua_State* L) {
    engine::lua::LuaFunction fn(L, 1);
    lua_pushboolean(L, fn.Call());
    return 1;
}

class ScriptFaultTest : public LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        lua_register(L(), "callhost", &CallHost);
    }
    size_t ErrorsWith(const std::string& text) const {
        size_t n = 0;
        for (const auto& e : mLog.Entries())
            if (e.level == engine::LogLevel::Error && e.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(ScriptFaultTest, EndlessReentryThroughTheHostIsAScriptError) {
    ASSERT_TRUE(Run(R"(
        depth = 0
        local function f() depth = depth + 1; callhost(f) end
        f()
    )"));
    EXPECT_TRUE(LoggedError("nested too deep"));
    EXPECT_EQ(Eval("depth"), std::to_string(engine::lua::LuaLimits::MAX_REENTRY_DEPTH));
    // Nesting below the limit is untouched, and the state goes on working.
    ASSERT_TRUE(Run("n = 0 local function g() n = n + 1 if n < 50 then callhost(g) end end g()"));
    EXPECT_EQ(Eval("n"), "50");
}

TEST_F(ScriptFaultTest, CallPastTheTimeLimitStopsWhereItWas) {
    engine::lua::LuaLimits limits;
    limits.callSeconds = 0.2;
    mState->SetLimits(limits);
    auto start = std::chrono::steady_clock::now();
    // The loop calls into the host, where the limit is checked (the JIT compiles the loop
    // itself, out of the instruction hook's sight).
    EXPECT_FALSE(mState->DoString("local n = 0\nwhile true do\n  n = n + (Engine.Object.Destroy(nil) or 1)\nend", "=spin"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(LoggedError("time limit of 0.2 s"));
    EXPECT_TRUE(LoggedError("stopped at spin:3"));
    // The next call has its own time.
    EXPECT_TRUE(Run("ok = 1"));
    EXPECT_EQ(Eval("ok"), "1");
    // A script that catches the error gets it again at once: it cannot go on past the limit.
    EXPECT_FALSE(
        mState->DoString("caught = 0 for i = 1, 3 do pcall(function() while true do Engine.Object.Destroy(nil) end end) "
                         "caught = caught + 1 end\n"
                         "for i = 1, 1e6 do Engine.Object.Destroy(nil) end done = true",
                         "=catch"));
    EXPECT_EQ(Eval("caught"), "3");
    EXPECT_EQ(Eval("done"), "nil");
}

TEST_F(ScriptFaultTest, MemoryPastTheCapIsNotEnoughMemory) {
    engine::lua::LuaLimits limits;
    limits.memoryBytes = 64u << 20;
    mState->SetLimits(limits);
    EXPECT_FALSE(Run("hog = {} for i = 1, 1e9 do hog[i] = string.rep('x', 100) .. i end"));
    EXPECT_TRUE(LoggedError("not enough memory"));
    EXPECT_LE(mState->MemoryBytes(), (64u << 20) + (1u << 20));
    // The script can let go, and the state lives on.
    EXPECT_TRUE(Run("hog = nil collectgarbage() small = string.rep('y', 1000)"));
    EXPECT_EQ(Eval("#small"), "1000");
    // pcall inside the script sees it as an ordinary error.
    EXPECT_TRUE(Run("local ok, e = pcall(function() local t = {} for i = 1, 1e9 do t[i] = {} end end) why = e"));
    EXPECT_EQ(Eval("why"), "not enough memory");
}

TEST_F(ScriptFaultTest, SameErrorEveryFrameIsLoggedOnceThenCounted) {
    ASSERT_TRUE(Run("function bad() error('broken every frame') end"));
    auto fn = mState->GetFunction("bad");
    for (int i = 0; i < 120; ++i) fn->Call();
    EXPECT_EQ(ErrorsWith("broken every frame"), 1u);
    // Another error is not held back by the first.
    ASSERT_TRUE(Run("function other() error('another fault') end"));
    mState->GetFunction("other")->Call();
    EXPECT_EQ(ErrorsWith("another fault"), 1u);
}

TEST(LuaErrorLogTest, RepeatsAreCountedAtMostEveryFewSeconds) {
    engine::LogCapture log;
    engine::lua::LuaErrorLog errors;
    using namespace std::chrono_literals;
    auto t0 = std::chrono::steady_clock::time_point{} + 1h;
    auto count = [&](const std::string& text) {
        size_t n = 0;
        for (const auto& e : log.Entries())
            if (e.text.find(text) != std::string::npos) ++n;
        return n;
    };
    errors.Report("boom\nstack traceback:\n\tx", t0);
    for (int i = 1; i <= 59; ++i) errors.Report("boom\nstack traceback:\n\tx", t0 + i * 16ms);
    EXPECT_EQ(count("boom"), 1u);
    errors.Report("boom\nstack traceback:\n\tx", t0 + 6s);
    EXPECT_EQ(count("repeated 60 times"), 1u);
    // A while later the count starts again.
    for (int i = 1; i <= 10; ++i) errors.Report("boom\nstack traceback:\n\tx", t0 + 6s + i * 16ms);
    EXPECT_EQ(count("repeated"), 1u);
    errors.Report("boom\nstack traceback:\n\tx", t0 + 12s);
    EXPECT_EQ(count("repeated 11 times"), 1u);
    // What is still held back is told when the log is flushed (a state closing).
    errors.Report("boom\nstack traceback:\n\tx", t0 + 12s + 16ms);
    errors.Flush();
    EXPECT_EQ(count("repeated 1 times"), 1u);
}

}  // namespace

// Runs the script-level tests: every tests/host/script/lua/*_test.lua in the script manager's own
// state, with all host bindings. A file declares cases with test(name, fn); a few test hooks
// (Test.Frames, Test.Click, ...) drive frames and pointer events from the script.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScriptFixture.h"
#include "host/script/TimerManager.h"

namespace scripttest {
namespace {

namespace fs = std::filesystem;

// A failing case does not stop the file: xpcall turns its error into a traceback, and each case
// appends one record to __results, which the C++ side reads after the file has run. err goes
// through tostring, so it is a string even for a case that passed. expect_error searches in plain
// mode, so characters such as "(" or "." in the pattern count literally. eq raises at level 2,
// which puts the caller's line in the message.
const char* HARNESS = R"lua(
__results = {}
function test(name, fn)
    local ok, err = xpcall(fn, debug.traceback)
    __results[#__results + 1] = { name = name, ok = ok, err = tostring(err) }
end
function expect_error(pattern, fn, ...)
    local ok, err = pcall(fn, ...)
    assert(not ok, "expected an error matching '" .. pattern .. "'")
    assert(tostring(err):find(pattern, 1, true), "the error was: " .. tostring(err))
end
function eq(actual, expected, what)
    if actual ~= expected then
        error((what or "value") .. ": expected " .. tostring(expected) .. ", got " .. tostring(actual), 2)
    end
end
)lua";

class ScriptSuite;

// What the scripts use to drive the engine in these tests.
struct TestHooks {
    // The hook lambdas capture nothing and reach the running test through these two pointers, so a
    // hook may be called only between SetUp and TearDown.
    static inline ScriptSuite* fixture = nullptr;
    static inline engine::LogCapture* log = nullptr;
};

class ScriptSuite : public ScriptTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        // Registered before the base SetUp, so the entry is already in place while the base class
        // sets up. The hooks read the pointers only when a script calls them, which is why those
        // can be filled in afterwards.
        engine::lua::LuaBindings::Add("ScriptTestHooks", [](engine::lua::LuaBinder& b) {
            using engine::Vector2;
            using engine::input::PointerAction;
            b.Class<TestHooks>("Test")
                .Static("Frames", [](int n, float dt) { TestHooks::fixture->RunFrames(n, dt); })
                .Static("Frames", [](int n) { TestHooks::fixture->RunFrames(n, FRAME); })
                .Static("Down",
                        [](float x, float y) {
                            TestHooks::fixture->Press(PointerAction::Down, {x, y});
                        })
                .Static("Move",
                        [](float x, float y) {
                            TestHooks::fixture->Press(PointerAction::Move, {x, y});
                        })
                .Static("Up",
                        [](float x, float y) {
                            TestHooks::fixture->Press(PointerAction::Up, {x, y});
                        })
                .Static("Click",
                        [](float x, float y) {
                            // This hook asks for no frame between the two events; a script that
                            // needs one calls Down, Frames and Up itself.
                            TestHooks::fixture->Press(PointerAction::Down, {x, y});
                            TestHooks::fixture->Press(PointerAction::Up, {x, y});
                        })
                .Static("Canvas", [] { return TestHooks::fixture->NewCanvas(); })
                .Static("Box", [](engine::Transform* parent, const std::string& name, float x, float y, float w,
                                  float h) { return TestHooks::fixture->NewBox(parent, name, x, y, w, h); })
                .Static("Logged", [](const std::string& text) { return TestHooks::log->Contains(text); })
                .Static("ClearLog", [] { TestHooks::log->Clear(); });
        });
        ScriptTest::SetUp();
        TestHooks::fixture = this;
        TestHooks::log = &mLog;
        lumen::AppFacade::Instance()->AddManager<lumen::TimerManager>();
    }
    void TearDown() override {
        // The base goes down first, while the hook pointers still hold. The entry is then removed
        // by the name it was added under, or it would stay registered for tests that follow in the
        // same process.
        ScriptTest::TearDown();
        TestHooks::fixture = nullptr;
        TestHooks::log = nullptr;
        engine::lua::LuaBindings::Remove("ScriptTestHooks");
    }

public:
    void RunFrames(int n, float dt) { Frames(n, dt); }
    void Press(engine::input::PointerAction a, engine::Vector2 p) { Pointer(a, p); }
    engine::Transform* NewCanvas() { return MakeCanvas(); }
    engine::GameObject* NewBox(engine::Transform* parent, const std::string& name, float x, float y, float w, float h) {
        return MakeBox(parent, name, x, y, w, h);
    }
};

// Runs while gtest registers the tests, before any SetUp, so a new script becomes a test without a
// change here. The folder is derived from __FILE__, so the source tree must be present at run
// time.
std::vector<std::string> ScriptFiles() {
    std::vector<std::string> files;
    fs::path dir = fs::path(__FILE__).parent_path() / "lua";
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().ends_with("_test.lua")) files.push_back(e.path().string());
    // directory_iterator gives no fixed order; sorting keeps the test order the same everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

TEST_P(ScriptSuite, EveryCasePasses) {
    std::ifstream in(GetParam(), std::ios::binary);
    std::ostringstream code;
    code << in.rdbuf();
    auto* state = Scripts()->state();
    // The harness must run first in the same state, because the script calls test() as its chunk
    // executes.
    ASSERT_TRUE(state->DoString(HARNESS, "=harness"));
    // A leading "@" tells Lua that the chunk name is a file name, so errors read like
    // "drag_test.lua:12:" instead of quoting the source.
    std::string chunk = "@" + fs::path(GetParam()).filename().string();
    ASSERT_TRUE(state->DoString(code.str(), chunk)) << mLog.Entries().back().text;

    lua_State* L = state->L();
    lua_getglobal(L, "__results");
    int n = static_cast<int>(lua_objlen(L, -1));
    // A file that declares no case fails instead of passing with nothing checked.
    ASSERT_GT(n, 0) << "no test(...) cases in " << GetParam();
    for (int i = 1; i <= n; ++i) {
        // Each field pushed moves the record one slot down, hence the indices -1, -2 and -3. The
        // final pop of 4 takes the three fields and the record, leaving __results on top for the
        // next round.
        lua_rawgeti(L, -1, i);
        lua_getfield(L, -1, "name");
        std::string name = lua_tostring(L, -1);
        lua_getfield(L, -2, "ok");
        bool ok = lua_toboolean(L, -1);
        lua_getfield(L, -3, "err");
        std::string err = lua_tostring(L, -1);
        lua_pop(L, 4);
        // EXPECT rather than ASSERT, so one run reports every failing case in the file.
        EXPECT_TRUE(ok) << name << ": " << err;
    }
    lua_pop(L, 1);
}

INSTANTIATE_TEST_SUITE_P(Lua, ScriptSuite, ::testing::ValuesIn(ScriptFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // gtest allows only letters, digits and underscores in these names:
                             // "drag-drop_test.lua" becomes "drag_drop_test". Two files whose
                             // names differ only in "-" and "_" would clash.
                             std::string name = fs::path(info.param).stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace scripttest

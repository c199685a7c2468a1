// The script manager: bring-up from the script bundles, the looper's ticks, calls by name (also
// through Util.CallMethod), collection, restart, and errors that never stop the host.
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "engine/core/Application.h"
#include "host/script/LuaLoader.h"
#include "host/script/LuaLooper.h"
#include "host/util/UtilScript.h"

namespace scripttest {
namespace {

using lumen::LuaLooper;
using lumen::LuaManager;
namespace Util = lumen::Util;

// The tests write small script bundles to the cache folder, start the script manager and read the
// outcome back from Lua globals or the captured log. Order matters: Scripts() makes a manager with
// an open state, Initialize() then loads the bundles, runs main() and puts the looper on the main
// object, and only from then on do frames reach Update, LateUpdate and FixedUpdate. This chunk
// builds its tables while it loads but sets started inside main(), so a test can tell a loaded
// script from a started one.
const char* MAIN = R"lua(
local login = require "View.Login"
ticks = { update = 0, late = 0, fixed = 0 }
shop = {}
function shop.open(item, count) return "opened " .. item, count * 2 end
function main()
    started = login.title
end
function Update(dt, unscaled) ticks.update = ticks.update + 1; ticks.dt = dt end
function LateUpdate() ticks.late = ticks.late + 1 end
function FixedUpdate(step) ticks.fixed = ticks.fixed + 1; ticks.step = step end
)lua";

class LuaManagerTest : public ScriptTest {
protected:
    // The config names three bundles, and both lua64.ab and lua32.ab hold a main.lua.bytes. The
    // one in lua32.ab would set started to 'wrong word size', so 'Welcome' proves that the 64-bit
    // set was chosen. That title comes from lua64_view.ab, which also shows that require
    // "View.Login" finds Login.lua.bytes there. A second call replaces the files, and the scripts
    // see them at the next Initialize() of a fresh state.
    void WriteGame(const std::string& main = MAIN) {
        WriteBundle("luaconfig.ab", {{"LuaConfig", "lua64.ab\nlua64_view.ab\nlua32.ab\n"}});
        WriteBundle("lua64.ab", {{"main.lua.bytes", main}});
        WriteBundle("lua64_view.ab", {{"Login.lua.bytes", "return { title = 'Welcome' }"}});
        WriteBundle("lua32.ab", {{"main.lua.bytes", "function main() started = 'wrong word size' end"}});
    }
};

TEST_F(LuaManagerTest, InitializeRunsMainFromTheBundlesAndStartsTheLooper) {
    WriteGame();
    LuaManager* scripts = Scripts();
    ASSERT_NE(scripts->state(), nullptr);  // made with the manager, before Initialize
    // The bindings and libraries must be there before any bundle is loaded. The four type names
    // are joined into one string, so a single missing table changes the result.
    EXPECT_EQ(Eval("type(Engine.GameObject) .. type(LuaListener) .. type(bit) .. type(cjson)"), "tabletabletabletable");
    EXPECT_EQ(mMain->GetComponent<LuaLooper>(), nullptr);

    scripts->Initialize();
    EXPECT_EQ(Eval("started"), "Welcome");
    ASSERT_NE(mMain->GetComponent<LuaLooper>(), nullptr);
    // 0.15 s make seven fixed steps of 0.02 s; the first frame's two come before the new
    // looper's start step, so the scripts see five.
    Frames(3, 0.05f);
    EXPECT_EQ(Eval("ticks.update .. ' ' .. ticks.late .. ' ' .. ticks.fixed"), "3 3 5");
    // dt is the frame time given to Frames(), while step stays at the fixed 0.02 s. Two decimals
    // hide the float rounding.
    EXPECT_EQ(Eval("string.format('%.2f %.2f', ticks.dt, ticks.step)"), "0.05 0.02");
}

TEST_F(LuaManagerTest, WithoutTheScriptConfigInitializeStopsWithOneErrorLine) {
    LuaManager* scripts = Scripts();
    // Cleared after the manager is made, so the count below covers Initialize() alone.
    mLog.Clear();
    scripts->Initialize();
    EXPECT_EQ(mLog.Entries().size(), 1u);
    EXPECT_TRUE(LoggedError("luaconfig.ab is missing"));
    EXPECT_EQ(mMain->GetComponent<LuaLooper>(), nullptr);
    // Eval still works here: the failed start leaves the state open, only main() has not run.
    EXPECT_EQ(Eval("started"), "nil");
}

TEST_F(LuaManagerTest, CallFunctionAndCallMethodFindFunctionsByDottedName) {
    // Before the script manager exists: nothing, and nothing is created.
    EXPECT_FALSE(Util::CallMethod("shop", "open", {std::string("sword"), 3}));
    // This has to come before the first Scripts(), Run() or Eval(), since each of them makes the
    // manager.
    EXPECT_EQ(lumen::AppFacade::Instance()->GetManager<LuaManager>(), nullptr);

    WriteGame();
    LuaManager* scripts = Scripts();
    scripts->Initialize();
    auto results = Util::CallMethod("shop", "open", {std::string("sword"), 3});
    ASSERT_TRUE(results);
    ASSERT_EQ(results->size(), 2u);
    EXPECT_EQ(std::any_cast<std::string>((*results)[0]), "opened sword");
    // Lua numbers come back as double whatever type went in: the int 3 is doubled by the script to
    // 6.0, and an any_cast to int would throw.
    EXPECT_EQ(std::any_cast<double>((*results)[1]), 6);
    mLog.Clear();
    EXPECT_FALSE(Util::CallMethod("shop", "close"));
    // Here the first part of the name is already missing, so the lookup has to stop at nil instead
    // of indexing it.
    EXPECT_FALSE(scripts->CallFunction("nosuch.table.fn", std::vector<std::any>{}));
    EXPECT_TRUE(mLog.Entries().empty());  // no line for a missing function

    // The same from a script, with script values passed through untouched.
    EXPECT_TRUE(Run(R"lua(
        local a, b = Util.CallMethod("shop", "open", "shield", 5)
        assert(a == "opened shield" and b == 10)
        assert(select("#", Util.CallMethod("shop", "close")) == 0)
        local mgr = LuaHelper.GetLuaManager()
        assert(mgr:CallFunction("shop.open", "bow", 1) == "opened bow")
        assert(LuaHelper.GetGameManager() == nil)
    )lua"));
}

TEST_F(LuaManagerTest, AnErrorInACallbackIsLoggedWithItsTracebackAndTheHostGoesOn) {
    WriteGame(R"lua(
        function Update() local t = nil; return t.boom end
        -- Guarded globals: looking for the missing LateUpdate and FixedUpdate must not raise.
        function main() setmetatable(_G, { __index = function(_, k) error("undefined global " .. k) end }) end
    )lua");
    LuaManager* scripts = Scripts();
    scripts->Initialize();
    Frames(3);
    // Logged in full once; its repeats on the next frames are counted, not logged again.
    EXPECT_EQ(CountLogged("attempt to index local 't' (a nil value)"), 1);
    // The looper's search for the two missing functions must bypass the __index handler; an
    // ordinary global read would run it and raise "undefined global LateUpdate".
    EXPECT_FALSE(mLog.Contains("undefined global"));
    EXPECT_NE(mLog.Entries().back().text.find("stack traceback:"), std::string::npos);
    // Assigning a new global does not call __index, so this passes if the state still runs code
    // after three failing frames.
    EXPECT_TRUE(Run("ok = 1"));
}

TEST_F(LuaManagerTest, RestartClosesTheStateAndMakesANewOneOnTheNextFrame) {
    WriteGame();
    LuaManager* scripts = Scripts();
    scripts->Initialize();
    auto* old = scripts->state();
    // The handle is kept because the close shows in it, as a null L; old itself is not used after
    // Restart().
    auto handle = old->handle();
    // With the automatic collector stopped, the 1000 dropped tables stay in memory until LuaGC()
    // runs, so the smaller size below can only come from that call.
    ASSERT_TRUE(Run("collectgarbage('stop'); garbage = {}; for i = 1, 1000 do garbage[i] = {} end; garbage = nil"));
    size_t before = old->MemoryBytes();
    scripts->LuaGC();
    EXPECT_LT(old->MemoryBytes(), before);

    // Asked for by a script while it runs: the close waits for the script's call to end.
    ASSERT_TRUE(Run("LuaHelper.GetLuaManager():Restart(); still = 'running'"));
    // The chunk has ended, so the old state is closed, but the new one comes with the next frame.
    // Run() and Eval() have to wait for it.
    EXPECT_EQ(handle->L, nullptr);
    Frames(1);
    ASSERT_NE(scripts->state(), nullptr);
    EXPECT_TRUE(scripts->state()->IsOpen());
    EXPECT_EQ(Eval("tostring(started)"), "nil");  // a fresh state
    Frames(2);                                    // the looper of the old state is quiet
    scripts->Initialize();
    EXPECT_EQ(Eval("started"), "Welcome");
    Frames(1);
    // The second load made a new ticks table, so one frame gives 1; a looper left from the first
    // start and still ticking would give 2.
    EXPECT_EQ(Eval("ticks.update"), "1");
    EXPECT_EQ(mMain->GetComponents<LuaLooper>().size(), 1u);
}

TEST_F(LuaManagerTest, ClearMemoryCollectsTheScriptState) {
    WriteGame();
    Scripts()->Initialize();
    ASSERT_TRUE(Run("collectgarbage('stop'); junk = {}; for i = 1, 2000 do junk[i] = {} end; junk = nil"));
    size_t before = Scripts()->state()->MemoryBytes();
    Util::ClearMemory();
    EXPECT_LT(Scripts()->state()->MemoryBytes(), before);
    // Called from a script, the collection runs while that same state is executing.
    EXPECT_TRUE(Run("Util.ClearMemory()"));
}

TEST_F(LuaManagerTest, ScriptTasksRunOnTheManager) {
    WriteGame();
    Scripts()->Initialize();
    ASSERT_TRUE(Run("coroutine.start(function() coroutine.wait(0.1); waited = true end)"));
    // Five frames of 1/60 s make 0.083 s, short of the 0.1 s wait; the two further frames below
    // bring it to 0.117 s.
    Frames(5);
    EXPECT_EQ(Eval("waited"), "nil");
    Frames(2);
    EXPECT_EQ(Eval("waited"), "true");
}

TEST_F(LuaManagerTest, PauseResumeAndQuitReachTheOptionalGlobalsOnceMainRan) {
    // Each handler adds its own letter, so heard records the order of the calls as well as their
    // number.
    WriteGame(std::string(MAIN) + R"lua(
heard = ""
function onpause() heard = heard .. "p" end
function onresume() heard = heard .. "r" end
function onquit() heard = heard .. "q" end
)lua");
    LuaManager* scripts = Scripts();
    engine::Application::NotifyLifecycle(engine::AppLifecycle::Pause);  // before main: not heard
    // Takes back the early pause. Without it the first pause after Initialize() would be no change
    // and would not be heard.
    engine::Application::NotifyLifecycle(engine::AppLifecycle::Resume);
    scripts->Initialize();
    engine::Application::NotifyLifecycle(engine::AppLifecycle::Pause);
    engine::Application::NotifyLifecycle(engine::AppLifecycle::Pause);  // no change, no call
    engine::Application::NotifyLifecycle(engine::AppLifecycle::Resume);
    engine::Application::NotifyLifecycle(engine::AppLifecycle::Quit);
    engine::Application::NotifyLifecycle(engine::AppLifecycle::Quit);  // once
    EXPECT_EQ(Eval("heard"), "prq");
    engine::Application::ResetRunState();
}

TEST_F(LuaManagerTest, AQuitCallThatNeverEndsIsStoppedAndAMissingMainIsOneErrorLine) {
    WriteGame("function main() end\nfunction onquit() while true do end end\n");
    Scripts()->Initialize();
    mLog.Clear();
    engine::Application::NotifyLifecycle(engine::AppLifecycle::Quit);
    EXPECT_TRUE(LoggedError("onquit() ran past its 500 ms and was stopped"));
    // The second half of the test needs a run that has not quit.
    engine::Application::ResetRunState();

    WriteGame("function Main() end\n");
    Scripts()->Restart();
    // Restart() only closes the state; this frame makes the new one that Initialize() needs.
    Frames(1, 0.02f);
    mLog.Clear();
    Scripts()->Initialize();
    // Counts error lines only, so lines of other levels do not matter here.
    int errors = 0;
    for (const auto& e : mLog.Entries()) errors += e.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(
        LoggedError("main.lua defines no global function main(); the host calls main() to start the game "
                    "(there is a global function Main; names are case-sensitive)"));
}

}  // namespace
}  // namespace scripttest

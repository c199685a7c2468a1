// Script staged tasks: they run at once up to their first pause, resume at the frame phase they
// wait for, stop on request (also their own), report errors with a traceback, and end with the
// component they run on.
#include <gtest/gtest.h>

#include "LuaFixture.h"

namespace luatest {
namespace {

// Drives script tasks against a frame clock that the test steps by hand. Scripts append to the Lua
// global log through note, the test moves time with Frames, and Log joins the entries with blanks,
// so a note that is missing, early or out of order changes the compared text. The tasks run on the
// component that SetUp hands to the task scheduler, and the last test destroys that component.
class LuaTasksTest : public LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        owner = engine::GameObject::Create("Tasks")->AddComponent<TaskOwner>();
        mState->tasks().SetOwner(owner);
        // note is a global because later chunks call it as well. A failed assertion here is fatal,
        // so the test body does not run without it.
        ASSERT_TRUE(Run("log = {}; function note(s) log[#log + 1] = s end"));
    }
    std::string Log() { return Eval("table.concat(log, ' ')"); }
    // Belongs to its GameObject. Once the last test has destroyed that object the pointer dangles.
    TaskOwner* owner = nullptr;
};

TEST_F(LuaTasksTest, WaitsFollowTheFrameClock) {
    ASSERT_TRUE(Run(R"lua(
        co = coroutine.start(function(a, b)
            note("start" .. a .. b)
            coroutine.step()
            note("frame" .. Engine.Time.frameCount)
            coroutine.wait(0.5)
            note("waited")
            coroutine.waitforfixedupdate()
            note("fixed")
            coroutine.yield()
            note("yielded")
        end, 1, 2)
        note("after start")
    )lua"));
    EXPECT_EQ(Log(), "start12 after start");  // ran at once, inside the start
    Frames(1);
    EXPECT_EQ(Log(), "start12 after start frame1");
    Frames(29, 1.0f / 60);  // 29/60 s: not yet half a second
    EXPECT_EQ(Log(), "start12 after start frame1");
    // The thirtieth step of 1/60 s brings the wait to its 0.5 s.
    Frames(1, 1.0f / 60);
    EXPECT_EQ(Log(), "start12 after start frame1 waited");
    // The bare yield that follows waits for the next frame, so the second fixed step does not
    // resume the task again.
    Frames(1, 0.05f);  // two fixed steps in this frame: the first one resumes it
    EXPECT_EQ(Log(), "start12 after start frame1 waited fixed");
    Frames(1);
    EXPECT_EQ(Log(), "start12 after start frame1 waited fixed yielded");
    // A task that ran to its end is no longer counted.
    EXPECT_EQ(mState->tasks().Count(), 0u);
}

TEST_F(LuaTasksTest, EndOfFrameComesAfterLateUpdate) {
    struct Late : engine::Behaviour {
        engine::lua::LuaState* state = nullptr;
        void LateUpdate() override { state->DoString("note('late')"); }
    };
    owner->gameObject()->AddComponent<Late>()->state = mState.get();
    // This frame's own "late" goes into the old log, which the next script replaces.
    Frames(1);
    ASSERT_TRUE(Run("log = {}; coroutine.start(function() coroutine.waitforendofframe(); note('end') end)"));
    Frames(1);
    EXPECT_EQ(Log(), "late end");
}

TEST_F(LuaTasksTest, StopEndsATaskFromOutsideAndFromInside) {
    ASSERT_TRUE(Run(R"lua(
        other = coroutine.start(function() while true do note("tick"); coroutine.step() end end)
        coroutine.start(function()
            coroutine.step()
            coroutine.stop(other)
            note("stopped other")
        end)
        coroutine.start(function()
            coroutine.stop(coroutine.running())   -- ends at its next pause
            note("still here")
            coroutine.step()
            note("not here")
        end)
    )lua"));
    // Tasks resume in the order they were started: in the first frame the loop ticks once more
    // before the second task stops it. The two further frames would show extra ticks if the stop
    // had not held.
    Frames(3);
    EXPECT_EQ(Log(), "tick still here tick stopped other");
    ASSERT_TRUE(Run("coroutine.stop(nil); coroutine.stop(other)"));  // harmless
}

TEST_F(LuaTasksTest, ErrorsAreLoggedWithTracebacksAndHelpersNeedATask) {
    ASSERT_TRUE(Run(R"lua(
        coroutine.start(function()
            coroutine.step()
            local t = nil
            note(t.x)
        end)
    )lua"));
    // The error is raised while a frame resumes the task, after Run has already succeeded, so the
    // log is where it shows.
    Frames(1);
    EXPECT_TRUE(LoggedError("attempt to index local 't' (a nil value)"));
    EXPECT_NE(mLog.Entries().back().text.find("stack traceback:"), std::string::npos);
    EXPECT_EQ(mState->tasks().Count(), 0u);

    EXPECT_FALSE(mState->DoString("coroutine.wait(1)"));
    EXPECT_TRUE(LoggedError("coroutine.wait: call it inside a coroutine started with coroutine.start"));
}

TEST_F(LuaTasksTest, TasksEndWithTheirOwnerAndNeedOne) {
    ASSERT_TRUE(Run("coroutine.start(function() while true do note('t'); coroutine.step() end end)"));
    Frames(1);
    engine::DestroyImmediate(owner->gameObject());
    Frames(2);
    // One note comes from the start and one from the first frame; the two frames after the
    // destruction add none.
    EXPECT_EQ(Log(), "t t");
    EXPECT_EQ(mState->tasks().Count(), 0u);
    EXPECT_FALSE(mState->DoString("coroutine.start(function() end)"));
    EXPECT_TRUE(LoggedError("coroutine.start: no component runs script tasks in this state"));
}

}  // namespace
}  // namespace luatest

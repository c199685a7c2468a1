// Staged tasks: where in the frame each wait resumes, nested tasks and their errors, stopping by
// handle, by owner destruction and by deactivation.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Co.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace coretest {
namespace {

using engine::Co;
using engine::CoHandle;
using engine::GameObject;
using engine::Wait;

// Runs staged tasks on a live engine and pins down when they resume, end and are freed. A test
// starts a task on a behaviour, which runs it at once up to its first wait, then advances whole
// frames so the scheduler can resume it in the phase its wait names. Tasks write entries such as
// "frame@2" to a list they hold by reference, so comparing that list shows both the order and the
// frame. A guard object inside a task frame shows when a stopped task is freed. Whatever a task
// holds by reference must outlive it.
class Host : public engine::Behaviour {};

// Flips a flag when the task frame holding it is destroyed, to prove stopped tasks are freed.
struct FrameGuard {
    // Refers to a flag in the test, so the flag must live longer than the task frame that holds
    // this guard.
    bool& alive;
    // Raising the flag here also proves that the task body has begun, since the guard is built by
    // its first statement.
    explicit FrameGuard(bool& flag) : alive(flag) { alive = true; }
    ~FrameGuard() { alive = false; }
};

// The frame number is read at the moment of the call, so an entry made during the second frame
// ends in "@2".
std::string Stamp(const std::string& what) { return what + "@" + std::to_string(engine::Time::frameCount()); }

// Writes one entry before its first wait and one after each wait, so a count of 2 gives three
// entries over three frames. A count of 0 gives a task that never waits.
Co NextFrames(Events& log, int count) {
    log.push_back(Stamp("begin"));
    for (int i = 0; i < count; ++i) {
        co_await Wait::NextFrame();
        log.push_back(Stamp("frame"));
    }
}

// Has no end of its own: the guard is released only when something destroys the suspended frame,
// which makes the flag a direct sign of a stop.
Co Forever(Events& log, bool& alive) {
    FrameGuard guard(alive);
    for (;;) {
        co_await Wait::NextFrame();
        log.push_back(Stamp("tick"));
    }
}

// Gives each test a fresh host to own its tasks and an empty log for them to write to.
class CoroutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    size_t TaskCount() { return runtime().scheduler().Count(); }
    // Not owned here: the pointer dangles once the object is destroyed, so a test that destroys it
    // must stop using the field.
    Host* host = nullptr;
    Events log;
};

// The first tick makes the current frame 1. Two waits then resume in frames 2 and 3, and the third
// of the following frames finds nothing left to run, which is why the second task begins in frame
// 4.
TEST_F(CoroutineTest, StartCoroutineRunsTheTaskInsideTheCallUpToItsFirstWait) {
    Tick();
    CoHandle handle = host->StartCoroutine(NextFrames(log, 2));
    EXPECT_EQ(log, (Events{"begin@1"}));
    EXPECT_TRUE(handle);
    EXPECT_TRUE(runtime().scheduler().IsRunning(handle.id));
    Frames(3);
    EXPECT_EQ(log, (Events{"begin@1", "frame@2", "frame@3"}));
    EXPECT_FALSE(runtime().scheduler().IsRunning(handle.id));
    EXPECT_EQ(TaskCount(), 0u);

    // A task without a wait is over when the call returns.
    log.clear();
    CoHandle quick = host->StartCoroutine(NextFrames(log, 0));
    EXPECT_EQ(log, (Events{"begin@4"}));
    EXPECT_FALSE(runtime().scheduler().IsRunning(quick.id));
}

// Awaits the same awaiter object again on each pass, so a single argument describes an endless
// series of waits. The awaiter and the name are taken by value because they must live in the task
// frame after the starting statement is over.
Co LogAfter(Events& log, engine::WaitAwaiter wait, std::string name) {
    for (;;) {
        co_await wait;
        log.push_back(name);
    }
}

// Puts hooks, callbacks, one task for each kind of wait, a deferred destroy and a scene load into
// a single log, so one comparison fixes their order within a frame.
TEST_F(CoroutineTest, FramePhasesRunInOrder) {
    auto* r = GameObject::Create("Recorder")->AddComponent<Recorder>("r", log);
    auto* doomed = GameObject::Create("Doomed")->AddComponent<Recorder>("d", log);
    const std::pair<engine::Runtime::Phase, const char*> hooks[] = {
        {engine::Runtime::Phase::Input, "hook.Input"},
        {engine::Runtime::Phase::Physics, "hook.Physics"},
        {engine::Runtime::Phase::AfterUpdate, "hook.AfterUpdate"},
        {engine::Runtime::Phase::UIRebuild, "hook.UIRebuild"},
        {engine::Runtime::Phase::Render, "hook.Render"},
        {engine::Runtime::Phase::EndOfFrame, "hook.EndOfFrame"}};
    for (auto& [phase, name] : hooks) runtime().AddHook(phase, [this, n = std::string(name)] { log.push_back(n); });
    runtime().SetSceneLoader([this](int index) { log.push_back("scene.build " + std::to_string(index)); });
    runtime().AddSceneLoadedListener([this](int index) { log.push_back("scene.loaded " + std::to_string(index)); });
    // A frame of zero length gets first-frame callbacks out of the way without adding time towards
    // a fixed step, so the 0.02 below makes one step and no more.
    Tick(0.0f);
    bool flag = true;
    r->StartCoroutine(LogAfter(log, Wait::FixedStep(), "task.FixedStep"));
    r->StartCoroutine(LogAfter(log, Wait::NextFrame(), "task.NextFrame"));
    r->StartCoroutine(LogAfter(log, Wait::Seconds(0), "task.Seconds"));
    r->StartCoroutine(LogAfter(log, Wait::Until([&] { return flag; }), "task.Until"));
    r->StartCoroutine(LogAfter(log, Wait::EndOfFrame(), "task.EndOfFrame"));
    // Requested before the measured frame, yet "d" still takes part in all its phases, because the
    // destroy is carried out only at the frame's end.
    engine::Destroy(doomed);
    runtime().RequestSceneLoad(3);
    // Drops the set-up entries. The tasks have written nothing yet, as they log only after a wait.
    log.clear();

    Tick(0.02f);  // exactly one fixed step
    // Each task shows up once although it waits again immediately: a wait begun in a phase is not
    // met in that same phase, even with zero seconds or a condition that is already true.
    EXPECT_EQ(log, (Events{"hook.Input", "hook.Physics", "r.FixedUpdate", "d.FixedUpdate", "task.FixedStep", "r.Update",
                           "d.Update", "hook.AfterUpdate", "task.NextFrame", "task.Seconds", "task.Until", "r.LateUpdate",
                           "d.LateUpdate", "hook.UIRebuild", "hook.Render", "r.OnGUI", "d.OnGUI", "task.EndOfFrame",
                           "hook.EndOfFrame",
                           // deferred destroys, then the scene load replaces what is left
                           "d.OnDisable", "d.OnDestroy", "r.OnDisable", "r.OnDestroy", "scene.build 3", "scene.loaded 3"}));
    EXPECT_EQ(TaskCount(), 0u) << "the tasks went with their owner";
}

TEST_F(CoroutineTest, NextFrameAndEndOfFrameCountFromTheFrameTheWaitBegan) {
    // Waits begun inside Update: the next frame's task phase, and this frame's end.
    auto* r = GameObject::Create("Starter")->AddComponent<Recorder>("r", log);
    Events waits;
    r->onStep = [&](const std::string& step) {
        // Limits the start to frame 2; without the check, each later Update would start another
        // pair of tasks.
        if (step != "Update" || engine::Time::frameCount() != 2) return;
        // The task lambda takes its list as a parameter and captures nothing. Captures live in the
        // closure, a temporary that is gone after this statement, while parameters are kept in the
        // task frame.
        r->StartCoroutine([](Events& out) -> Co {
            out.push_back(Stamp("next.begin"));
            co_await Wait::NextFrame();
            out.push_back(Stamp("next.resumed"));
            co_await Wait::NextFrame();
            out.push_back(Stamp("next.again"));
        }(waits));
        r->StartCoroutine([](Events& out) -> Co {
            co_await Wait::EndOfFrame();
            out.push_back(Stamp("end.resumed"));
            co_await Wait::EndOfFrame();  // begun at the end of a frame: the next frame's end
            out.push_back(Stamp("end.again"));
        }(waits));
    };
    Frames(5, 0.0f);
    // In frame 3 "next.resumed" precedes "end.again", since the task phase comes before the
    // frame's end.
    EXPECT_EQ(waits, (Events{"next.begin@2", "end.resumed@2", "next.resumed@3", "end.again@3", "next.again@4"}));
}

TEST_F(CoroutineTest, SecondsCountScaledGameTime) {
    struct Case {
        float timeScale;
        float dt;
        double seconds;
        int frames;  // the frame in which the task resumes
    };
    // A frame adds dt times timeScale: 0.25 at scale 2 is 0.5, so one second takes 2 frames, and
    // at scale 0.5 it is 0.125, so it takes 8. With 0.3 the sum is 0.9 after three frames and 1.2
    // after four, so the wait ends in the fourth. Zero seconds still costs one frame.
    const Case cases[] = {{1, 0.25f, 1.0, 4}, {2, 0.25f, 1.0, 2}, {0.5f, 0.25f, 1.0, 8},
                          {1, 0.3f, 1.0, 4},  {1, 0.25f, 0.0, 1}, {1, 0.25f, 0.25, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("timeScale " + std::to_string(c.timeScale) + " dt " + std::to_string(c.dt) + " seconds " +
                     std::to_string(c.seconds));
        engine::Time::SetTimeScale(c.timeScale);
        Tick(c.dt);
        // Read after the tick and before the start, so the difference below counts only frames
        // that ran while the task was waiting.
        int startFrame = engine::Time::frameCount();
        int resumedAt = -1;
        host->StartCoroutine([](double s, int& at) -> Co {
            co_await Wait::Seconds(s);
            at = engine::Time::frameCount();
        }(c.seconds, resumedAt));
        // The limit of 20 frames turns a wait that never ends into a failed comparison with -1
        // still in place, not a hang.
        for (int i = 0; i < 20 && resumedAt < 0; ++i) Tick(c.dt);
        EXPECT_EQ(resumedAt - startFrame, c.frames);
    }

    // Paused time holds the wait however long the frames run.
    engine::Time::SetTimeScale(0);
    int resumedAt = -1;
    host->StartCoroutine([](int& at) -> Co {
        co_await Wait::Seconds(0.6);
        at = engine::Time::frameCount();
    }(resumedAt));
    Frames(100, 0.25f);
    EXPECT_EQ(resumedAt, -1);
    engine::Time::SetTimeScale(1);
    // Once time runs again, two frames give 0.5, short of 0.6, and the third gives 0.75. The 100
    // paused frames have added nothing.
    Frames(2, 0.25f);
    EXPECT_EQ(resumedAt, -1);
    Tick(0.25f);
    EXPECT_EQ(resumedAt, engine::Time::frameCount());
}

TEST_F(CoroutineTest, SecondsBegunInAFixedStepCountFromTheFrameClock) {
    // After a stall the fixed-step clock lags the frame clock; a wait begun in a fixed step must
    // still last its full time.
    Tick(10.0f);
    int begunAt = -1, resumedAt = -1;
    host->StartCoroutine([](int& begun, int& at) -> Co {
        co_await Wait::FixedStep();
        begun = engine::Time::frameCount();
        co_await Wait::Seconds(1.0);
        at = engine::Time::frameCount();
    }(begunAt, resumedAt));
    // The wait begins in frame 2, and eight further frames of 0.125 make exactly 1.0, hence frame
    // 10. Counting from the lagging fixed-step clock would end it sooner.
    for (int i = 0; i < 20 && resumedAt < 0; ++i) Tick(0.125f);
    EXPECT_EQ(begunAt, 2);
    EXPECT_EQ(resumedAt, 10);
}

TEST_F(CoroutineTest, FixedStepWaitsResumeOncePerFixedStepBeforeUpdate) {
    auto* r = GameObject::Create("Physics")->AddComponent<Recorder>("r", log);
    Tick(0.0f);
    Events fixed;
    host->StartCoroutine([](Events& out, Events& frame) -> Co {
        for (;;) {
            co_await Wait::FixedStep();
            auto updates = std::count(frame.begin(), frame.end(), "r.Update");
            // Inside a fixed step deltaTime reads the step length, 0.02, even when the frame
            // itself lasts 0.05. The last log entry shows what ran just before the task resumed.
            out.push_back(Stamp("step") + " dt=" + std::to_string(engine::Time::deltaTime()) + " after " + frame.back() +
                          ", updates " + std::to_string(updates));
        }
    }(fixed, log));
    // Cleared so that the Update of frame 1 is not counted: the step in frame 4 then sees two
    // updates, those of frames 2 and 3.
    log.clear();
    Tick(0.05f);   // two fixed steps
    Tick(0.005f);  // 0.015 carried: none
    Tick(0.005f);  // 0.02: one
    // Each step's FixedUpdate comes first, the frame's Update after the steps.
    EXPECT_EQ(fixed, (Events{"step@2 dt=0.020000 after r.FixedUpdate, updates 0",
                             "step@2 dt=0.020000 after r.FixedUpdate, updates 0",
                             "step@4 dt=0.020000 after r.FixedUpdate, updates 2"}));
    EXPECT_NE(r, nullptr);
}

// Done once the test sets its promise from another thread.
class FutureOperation : public engine::IAsyncOperation {
public:
    explicit FutureOperation(std::shared_future<int> f) : mFuture(std::move(f)) {}
    // A wait of zero seconds only polls the state, so asking each frame never blocks the engine
    // thread.
    bool isDone() const override { return mFuture.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    // Blocks if the value is not there yet, so call it only once isDone() answers true.
    int result() const { return mFuture.get(); }

private:
    // A shared future allows get() in a const method and more than once; the get() of a plain
    // std::future is neither const nor repeatable.
    std::shared_future<int> mFuture;
};

TEST_F(CoroutineTest, UntilIsCheckedAfterUpdateAndForWaitsForAnOperation) {
    // A flag raised in Update lets the task through in that same frame.
    auto* r = GameObject::Create("Raiser")->AddComponent<Recorder>("r", log);
    bool ready = false;
    r->onStep = [&](const std::string& step) {
        // Update comes before the check of the condition, so raising the flag in frame 3 lets the
        // task through in frame 3, not 4.
        if (step == "Update" && engine::Time::frameCount() == 3) ready = true;
    };
    Events waits;
    host->StartCoroutine([](bool& flag, Events& out) -> Co {
        co_await Wait::Until([&flag] { return flag; });
        out.push_back(Stamp("until"));
    }(ready, waits));
    Frames(5, 0.0f);
    EXPECT_EQ(waits, (Events{"until@3"}));

    // For keeps the operation alive while the task waits on it.
    std::promise<int> promise;
    auto op = std::make_shared<FutureOperation>(promise.get_future().share());
    // Observes the operation without keeping it alive, which lets the test see when the last owner
    // lets go.
    std::weak_ptr<FutureOperation> watch = op;
    host->StartCoroutine([](std::shared_ptr<FutureOperation> operation, Events& out) -> Co {
        // The next line moves the parameter away, so this copy is what the result is read from
        // after the wait.
        auto keep = operation;
        co_await Wait::For(std::move(operation));
        out.push_back(Stamp("for=" + std::to_string(keep->result())));
    }(std::move(op), waits));
    // Frames 6 to 8 pass with the promise unset, so the list still holds only the entry from the
    // first task.
    Frames(3, 0.0f);
    EXPECT_EQ(waits.size(), 1u);
    EXPECT_FALSE(watch.expired());
    std::thread worker([&] { promise.set_value(42); });
    // Joining before the tick makes the value certain to be ready when frame 9 checks it.
    worker.join();
    Tick(0.0f);
    EXPECT_EQ(waits, (Events{"until@3", "for=42@9"}));
    EXPECT_TRUE(watch.expired()) << "the finished task let the operation go";
}

// Fails only after its wait, so the error arises while the scheduler is resuming the task and not
// inside the call that started it.
Co Inner(Events& log, bool fail) {
    log.push_back(Stamp("inner.begin"));
    co_await Wait::NextFrame();
    if (fail) throw std::runtime_error("inner failed");
    log.push_back(Stamp("inner.end"));
}

Co Middle(Events& log, bool fail) {
    log.push_back(Stamp("middle.begin"));
    // Awaiting a task starts it at once and suspends this one until it ends; an exception that
    // leaves the inner task is thrown again from this expression.
    co_await Inner(log, fail);
    log.push_back(Stamp("middle.after inner"));
    co_await Wait::NextFrame();
    log.push_back(Stamp("middle.end"));
}

Co Outer(Events& log, bool fail) {
    log.push_back(Stamp("outer.begin"));
    co_await Middle(log, fail);
    log.push_back(Stamp("outer.after middle"));
}

// All three levels begin in frame 1. In frame 2 the innermost ends and its parent goes on within
// that same frame; the parent's own wait then carries the rest to frame 3. The return to a parent
// costs no frame of its own.
TEST_F(CoroutineTest, NestedTasksResumeTheirParentWhenTheyEnd) {
    Tick();
    host->StartCoroutine(Outer(log, false));
    EXPECT_EQ(log, (Events{"outer.begin@1", "middle.begin@1", "inner.begin@1"}));
    Frames(3);
    EXPECT_EQ(log, (Events{"outer.begin@1", "middle.begin@1", "inner.begin@1", "inner.end@2", "middle.after inner@2",
                           "middle.end@3", "outer.after middle@3"}));
    EXPECT_EQ(TaskCount(), 0u);
}

TEST_F(CoroutineTest, AnExceptionFromANestedTaskReachesItsParent) {
    Tick();
    host->StartCoroutine([](Events& out) -> Co {
        try {
            co_await Middle(out, true);
        } catch (const std::exception& e) {
            out.push_back(Stamp(std::string("caught ") + e.what()));
        }
        // This wait stands after the catch block because C++ does not allow co_await inside a
        // handler.
        co_await Wait::NextFrame();
        out.push_back(Stamp("parent goes on"));
    }(log));
    Frames(2);
    EXPECT_EQ(log, (Events{"middle.begin@1", "inner.begin@1", "caught inner failed@2", "parent goes on@3"}));
    // An error that a parent catches counts as handled and leaves no trace in the log.
    EXPECT_FALSE(mLog.Contains(engine::LogLevel::Error, "inner failed"));

    // Not caught: the whole task ends and the error is logged once.
    log.clear();
    host->StartCoroutine(Outer(log, true));
    Frames(2);
    EXPECT_EQ(log, (Events{"outer.begin@3", "middle.begin@3", "inner.begin@3"}));
    // Counts exact matches because the error passes through three nested tasks on its way out, and
    // a report at each level would give 3.
    int errors = 0;
    for (const auto& e : mLog.Entries())
        if (e.level == engine::LogLevel::Error && e.text == "Exception in staged task: inner failed") ++errors;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(TaskCount(), 0u);
}

TEST_F(CoroutineTest, AnExceptionEndsOnlyItsOwnTaskAndIsLoggedAsAnError) {
    Tick();
    bool alive = false;
    host->StartCoroutine(Forever(log, alive));
    host->StartCoroutine([]() -> Co {
        throw std::runtime_error("failed at once");
        // Never reached, but it makes the lambda a coroutine. Without it the throw would leave an
        // ordinary function call before StartCoroutine had a task to run.
        co_return;
    }());
    EXPECT_TRUE(LoggedError("Exception in staged task: failed at once")) << "logged inside StartCoroutine";
    host->StartCoroutine([]() -> Co {
        co_await Wait::NextFrame();
        throw std::logic_error("failed later");
    }());
    bool after = false;
    host->StartCoroutine([](bool& reached) -> Co {
        // Here the condition fails, not the task body, so the error is logged with "wait" in its
        // text and the task ends without being resumed.
        co_await Wait::Until([]() -> bool { throw std::runtime_error("bad condition"); });
        reached = true;
    }(after));
    host->StartCoroutine([](bool& reached) -> Co {
        // Throws something that is not a std::exception and so has no message to add, which gives
        // the log text without a colon.
        co_await Wait::Until([]() -> bool { throw 3; });
        reached = true;
    }(after));
    EXPECT_FALSE(LoggedError("failed later"));
    Frames(2);
    EXPECT_TRUE(LoggedError("Exception in staged task: failed later"));
    EXPECT_TRUE(LoggedError("Exception in staged task wait: bad condition"));
    // One copy is kept so that both iterators below belong to the same container.
    auto entries = mLog.Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& e) { return e.text == "Exception in staged task wait"; }),
              1)
        << "a wait that throws something else is logged too";
    EXPECT_FALSE(after);
    EXPECT_EQ(log, (Events{"tick@2", "tick@3"})) << "the other task goes on";
    // Of the five tasks only the endless one is left, as the other four ended through their own
    // exceptions.
    EXPECT_EQ(TaskCount(), 1u);
    host->StopAllCoroutines();
    EXPECT_FALSE(alive);
}

TEST_F(CoroutineTest, StopCoroutineEndsTheTaskAndFreesItsFrames) {
    Tick();
    bool aliveA = false, aliveB = false, innerAlive = false;
    CoHandle a = host->StartCoroutine(Forever(log, aliveA));
    CoHandle b = host->StartCoroutine(Forever(log, aliveB));
    EXPECT_NE(a.id, b.id);
    // A parent stopped while its child waits takes the child's frame along.
    CoHandle nested = host->StartCoroutine([](bool& flag) -> Co {
        // The guard sits in the child's frame while the handle names the parent, so the flag can
        // fall only if stopping the parent destroys the child too.
        co_await [](bool& f) -> Co {
            FrameGuard guard(f);
            for (;;) co_await Wait::NextFrame();
        }(flag);
    }(innerAlive));
    ASSERT_TRUE(aliveA && aliveB && innerAlive);

    host->StopCoroutine(a);
    host->StopCoroutine(nested);
    EXPECT_FALSE(aliveA);
    EXPECT_FALSE(innerAlive);
    EXPECT_TRUE(aliveB);
    Tick();
    // A single entry for frame 2 comes from the second task alone; the first would have added
    // another.
    EXPECT_EQ(log, (Events{"tick@2"}));
    host->StopCoroutine(a);  // again: nothing happens
    // An empty handle names no task, and stopping it leaves the others running.
    host->StopCoroutine({});
    host->StopAllCoroutines();
    EXPECT_FALSE(aliveB);
    EXPECT_FALSE(runtime().scheduler().IsRunning(b.id));
    Tick();
    EXPECT_EQ(log, (Events{"tick@2"}));
    EXPECT_EQ(TaskCount(), 0u);
}

TEST_F(CoroutineTest, ATaskThatStopsItselfEndsAtItsNextWait) {
    Tick();
    CoHandle self;
    // The handle goes in by reference because it is assigned only when StartCoroutine returns, by
    // which time the task has already reached its first wait. The task may read it only after that
    // wait.
    self = host->StartCoroutine([](Host* owner, CoHandle& me, Events& out) -> Co {
        co_await Wait::NextFrame();
        // The running frame cannot be destroyed under its own feet, so the stop takes effect when
        // the task next suspends.
        owner->StopCoroutine(me);
        out.push_back("still runs up to the wait");
        co_await Wait::NextFrame();
        out.push_back("never");
    }(host, self, log));
    Frames(3);
    EXPECT_EQ(log, (Events{"still runs up to the wait"}));
    EXPECT_EQ(TaskCount(), 0u);

    // The same when the task destroys its own owner.
    log.clear();
    host->StartCoroutine([](Host* owner, Events& out) -> Co {
        co_await Wait::NextFrame();
        // After this line the owner pointer dangles; the task goes on using only the list, which
        // belongs to the test.
        engine::DestroyImmediate(owner->gameObject());
        out.push_back("owner gone");
        co_await Wait::NextFrame();
        out.push_back("never");
    }(host, log));
    // Cleared ahead of the frames in which the task destroys this object.
    host = nullptr;
    Frames(3);
    EXPECT_EQ(log, (Events{"owner gone"}));
    EXPECT_EQ(TaskCount(), 0u);
}

TEST_F(CoroutineTest, TasksStopWithTheirOwner) {
    struct Case {
        const char* how;
        void (*act)(Host*);
        // Whether the task frame is already freed when the action returns, before another frame
        // runs.
        bool stoppedAtOnce;
        // Whether it is freed once the next frame has ended; only disabling the behaviour leaves
        // the task running.
        bool stoppedAtFrameEnd;
    };
    const Case cases[] = {
        {"Destroy", [](Host* h) { engine::Destroy(h); }, false, true},
        {"Destroy object", [](Host* h) { engine::Destroy(h->gameObject()); }, false, true},
        {"DestroyImmediate", [](Host* h) { engine::DestroyImmediate(h); }, true, true},
        {"DestroyImmediate object", [](Host* h) { engine::DestroyImmediate(h->gameObject()); }, true, true},
        {"deactivate object", [](Host* h) { h->gameObject()->SetActive(false); }, true, true},
        {"deactivate parent", [](Host* h) { h->transform()->parent()->gameObject()->SetActive(false); }, true, true},
        {"disable", [](Host* h) { h->SetEnabled(false); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto* parent = GameObject::Create("Parent");
        auto* owner = GameObject::Create("Owner", parent->transform())->AddComponent<Host>();
        // Some actions destroy the owner, so later steps ask this ref and not the raw pointer.
        engine::Ref<Host> ownerRef(owner);
        bool alive = false;
        Events ticks;
        owner->StartCoroutine(Forever(ticks, alive));
        c.act(owner);
        EXPECT_EQ(!alive, c.stoppedAtOnce);
        Tick();
        EXPECT_EQ(!alive, c.stoppedAtFrameEnd);
        EXPECT_EQ(ticks.size(), c.stoppedAtOnce ? 0u : 1u) << "a task whose owner is pending destroy runs to the frame end";
        // Coming back does not bring a stopped task back.
        parent->SetActive(true);
        if (ownerRef) ownerRef->gameObject()->SetActive(true);
        Tick();
        // Totals after two frames: 0 if stopped at once, 1 if stopped at the first frame's end, 2
        // if the task was never stopped.
        EXPECT_EQ(ticks.size(), c.stoppedAtFrameEnd ? (c.stoppedAtOnce ? 0u : 1u) : 2u);
        // Also frees the task that survived being disabled, before the flag and the list it refers
        // to go out of scope with this pass of the loop.
        engine::DestroyImmediate(parent);
        EXPECT_FALSE(alive);
    }
}

TEST_F(CoroutineTest, AnInactiveObjectCannotStartATask) {
    host->gameObject()->SetActive(false);
    bool alive = false;
    // Calling the task function only builds the task; its body waits for StartCoroutine to run it,
    // so a refusal leaves the flag untouched.
    CoHandle h = host->StartCoroutine(Forever(log, alive));
    EXPECT_FALSE(h);
    EXPECT_FALSE(alive) << "the task never ran";
    EXPECT_TRUE(LoggedError("Coroutine couldn't be started because the game object 'Host' is inactive!"));
    EXPECT_EQ(TaskCount(), 0u);
}

TEST_F(CoroutineTest, ATaskStartedFromATaskRunsAtOnceAndWaitsItsOwnTurn) {
    Tick();
    host->StartCoroutine([](Host* owner, Events& out) -> Co {
        co_await Wait::NextFrame();
        out.push_back(Stamp("parent"));
        // Starts a task while the scheduler is resuming this one. The new task runs to its first
        // wait inside the call, and that wait, begun in frame 2, is met in frame 3 and not later
        // in the same phase.
        owner->StartCoroutine(NextFrames(out, 1));
        out.push_back(Stamp("parent after start"));
    }(host, log));
    Frames(3);
    EXPECT_EQ(log, (Events{"parent@2", "begin@2", "parent after start@2", "frame@3"}));
}

}  // namespace
}  // namespace coretest

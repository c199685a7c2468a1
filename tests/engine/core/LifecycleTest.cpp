// Component lifecycle: the order of the steps over frames, fixed steps, activation and enabling,
// components added mid-frame, and steps that throw.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace coretest {
namespace {

using engine::GameObject;

class LifecycleTest : public EngineTest {
protected:
    // Frames of no duration run no fixed step, which keeps the event lists short.
    void Instant(int frames = 1) { Frames(frames, 0.0f); }
    // Recorders of one test share this list, so it shows how the steps of different components
    // interleave. It is still alive when the base TearDown drops the runtime.
    Events ev;
};

TEST_F(LifecycleTest, StepsRunInOrderOverTheFirstFramesAndTeardown) {
    auto* go = GameObject::Create("Hero");
    auto* a = go->AddComponent<Recorder>("a", ev);
    EXPECT_EQ(ev, (Events{"a.Awake", "a.OnEnable"})) << "Awake and OnEnable run inside AddComponent";
    ev.clear();

    // The first frame's two fixed steps come before Start, so the new component gets none.
    Tick(0.05f);
    EXPECT_EQ(ev, (Events{"a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"}));
    ev.clear();

    // 0.01 s carried over + 0.05 s = three fixed steps.
    Tick(0.05f);
    // Fixed steps come before Update within a frame, and Start is not repeated.
    EXPECT_EQ(ev, (Events{"a.FixedUpdate", "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"}));
    ev.clear();

    a->SetEnabled(false);
    EXPECT_EQ(ev, (Events{"a.OnDisable"}));
    EXPECT_FALSE(a->isActiveAndEnabled());
    // The fixed clock runs on although nobody listens: the 0.05 s are spent on two steps and leave
    // the 0.01 s that the next frame starts with.
    Tick(0.05f);
    EXPECT_EQ(ev, (Events{"a.OnDisable"})) << "a disabled component gets no frame calls";
    ev.clear();

    a->SetEnabled(true);
    Tick(0.0f);  // 0.01 s left over: no fixed step
    EXPECT_EQ(ev, (Events{"a.OnEnable", "a.Update", "a.LateUpdate", "a.OnGUI"})) << "Start runs once only";
    ev.clear();

    // The component is enabled at this point, so it is disabled first and destroyed after that.
    engine::DestroyImmediate(go);
    EXPECT_EQ(ev, (Events{"a.OnDisable", "a.OnDestroy"}));
}

// Counts fixed steps and checks what Time answers inside them.
class FixedCounter : public engine::Behaviour {
public:
    int steps = 0;
    std::vector<float> stepTimes;
    // Starts at a value no step can produce, so the check below fails if FixedUpdate never ran.
    float deltaInFixed = -1;
    void FixedUpdate() override {
        ++steps;
        deltaInFixed = engine::Time::deltaTime();
        // Inside a fixed step the clock is expected to read that step's own time, not the frame's,
        // so the stored values lie 0.02 s apart even when several steps share a frame.
        stepTimes.push_back(engine::Time::time());
    }
};

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulatedScaledTime) {
    auto* counter = GameObject::Create("Physics")->AddComponent<FixedCounter>();
    // A component gets no fixed steps before its Start. Without this empty frame the two steps of
    // the first case would be missed.
    Tick(0.0f);  // starts it without a fixed step
    ASSERT_EQ(counter->steps, 0);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);

    struct Case {
        float dt;
        int fixedSteps;
    };
    // The rows depend on each other, because each starts with the remainder of the row before;
    // adding or moving one changes the counts after it. For the stall, 1.0 s is cut to 0.3333 s,
    // which gives 16 steps (0.32 s) and leaves 0.0133 s; the last row makes that 0.0233 s, one
    // more step.
    const Case cases[] = {
        {0.05f, 2},                            // 0.01 carried over
        {0.05f, 3},                            // 0.06
        {0.01f, 0},  {0.01f, 1},               // the remainder adds up across frames
        {0.005f, 0}, {0.015f, 1}, {1.0f, 16},  // a stall counts as a third of a second at most
        {0.01f, 1},                            // 0.0133 left from the stall + 0.01
    };
    int frame = 0;
    for (const Case& c : cases) {
        int before = counter->steps;
        Tick(c.dt);
        EXPECT_EQ(counter->steps - before, c.fixedSteps) << "frame " << frame << " dt " << c.dt;
        ++frame;
    }
    EXPECT_FLOAT_EQ(counter->deltaInFixed, 0.02f) << "deltaTime inside a fixed step is the fixed step";
    // The spacing is checked across frame borders too, including those around the stall, so
    // neither a carried remainder nor the cut-off time may show as a gap.
    for (size_t i = 1; i < counter->stepTimes.size(); ++i)
        EXPECT_NEAR(counter->stepTimes[i] - counter->stepTimes[i - 1], 0.02f, 1e-4f);

    // A paused game runs no fixed steps; the unscaled clock still moves.
    engine::Time::SetTimeScale(0);
    // This count also serves the half-speed check below, which works because the paused frame adds
    // no step.
    int before = counter->steps;
    double unscaledBefore = engine::Time::unscaledTime();
    Tick(0.1f);
    EXPECT_EQ(counter->steps, before);
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(engine::Time::unscaledTime() - unscaledBefore, 0.1, 1e-5);

    engine::Time::SetTimeScale(0.5f);
    Tick(0.08f);  // 0.04 s of game time
    // The 0.0033 s left from the table plus 0.04 s make 0.0433 s, enough for two steps but not
    // three.
    EXPECT_EQ(counter->steps - before, 2);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.04f);
}

TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsEnabledAndRunsOnce) {
    auto* go = GameObject::Create("Hero");
    auto* a = go->AddComponent<Recorder>("a", ev);
    // Disabled before any frame has run, so Start is still owed and the two frames must not
    // deliver it.
    a->SetEnabled(false);
    Instant(2);
    EXPECT_EQ(ev, (Events{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    ev.clear();

    a->SetEnabled(true);
    // Enabling calls OnEnable at once, but the owed Start waits for the next frame.
    EXPECT_EQ(ev, (Events{"a.OnEnable"}));
    Instant();
    EXPECT_EQ(ev, (Events{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"}));
    ev.clear();

    a->SetEnabled(false);
    a->SetEnabled(true);
    Instant();
    EXPECT_EQ(ev, (Events{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(LifecycleTest, ComponentsOnInactiveObjectsWakeWhenActivated) {
    auto* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("Child", parent->transform());
    // activeSelf is the object's own switch, while activeInHierarchy also needs every parent to be
    // active.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's component is added before the parent's on purpose, so that adding order and
    // hierarchy order differ and the lists below show which one each step follows.
    child->AddComponent<Recorder>("c", ev);
    parent->AddComponent<Recorder>("p", ev);
    Instant(2);
    EXPECT_TRUE(ev.empty()) << "nothing runs on an inactive object";

    parent->SetActive(true);
    // Waking follows the hierarchy, parent before child, although c was added first.
    EXPECT_EQ(ev, (Events{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    EXPECT_TRUE(child->activeInHierarchy());
    ev.clear();
    Instant();
    // Two orders meet in one frame: Start follows the order of waking (p, c), while Update,
    // LateUpdate and OnGUI follow the order of adding (c, p).
    EXPECT_EQ(ev,
              (Events{"p.Start", "c.Start", "c.Update", "p.Update", "c.LateUpdate", "p.LateUpdate", "c.OnGUI", "p.OnGUI"}));
    ev.clear();

    // Deactivating reaches the whole subtree; coming back wakes nothing twice.
    parent->SetActive(false);
    // Disabling runs parent first as well, and the child's own switch is left untouched.
    EXPECT_EQ(ev, (Events{"p.OnDisable", "c.OnDisable"}));
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    Instant();
    ev.clear();
    parent->SetActive(true);
    Instant();
    // Neither Awake nor Start appears again, as both components already had them before the object
    // was switched off.
    EXPECT_EQ(ev, (Events{"p.OnEnable", "c.OnEnable", "c.Update", "p.Update", "c.LateUpdate", "p.LateUpdate", "c.OnGUI",
                          "p.OnGUI"}));
    ev.clear();

    // An object inactive itself stays inactive when its parent comes back.
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child was already disabled through its own switch, so the parent's change brings it no
    // second OnDisable, and the parent's return no OnEnable.
    EXPECT_EQ(ev, (Events{"c.OnDisable", "p.OnDisable", "p.OnEnable"}));
}

TEST_F(LifecycleTest, MovingUnderAnInactiveParentDisablesAndBackEnables) {
    auto* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto* go = GameObject::Create("Mover");
    go->AddComponent<Recorder>("m", ev);
    ev.clear();
    // Nothing on the object itself changes; the new parent alone makes it inactive in the
    // hierarchy, and that is enough to disable its components.
    go->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_EQ(ev, (Events{"m.OnDisable"}));
    // A null parent puts the object back at the top level, where only its own switch counts.
    go->transform()->SetParent(nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_EQ(ev, (Events{"m.OnDisable", "m.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    auto* go = GameObject::Create("Spawner");
    auto* a = go->AddComponent<Recorder>("a", ev);
    bool added = false;
    a->onStep = [&](const std::string& step) {
        // Without the flag every Update would add another b. The step is tested first because the
        // hook stays on the component after the test body ends: for a step other than Update it
        // returns before it touches the captured locals, which may be gone by then.
        if (step != "Update" || added) return;
        added = true;
        go->AddComponent<Recorder>("b", ev);
    };
    ev.clear();
    Instant();
    // The new component wakes inside a's Update, but it gets nothing else in this frame, not even
    // the LateUpdate and OnGUI still to come.
    EXPECT_EQ(ev, (Events{"a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate", "a.OnGUI"}));
    ev.clear();
    Instant();
    // The waiting Start runs before the first Update of the frame, even that of a component which
    // was there earlier.
    EXPECT_EQ(ev, (Events{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnGUI", "b.OnGUI"}));
}

// Throws from one chosen step and records every step it enters.
class Thrower : public engine::Behaviour {
public:
    // stdException picks the kind of throw: a std::runtime_error with a text, or a plain int,
    // which a handler for std::exception does not catch.
    Thrower(std::string step, bool stdException, Events& events)
        : mStep(std::move(step)), mStdException(stdException), mEvents(events) {}
    void Awake() override { Enter("Awake"); }
    void OnEnable() override { Enter("OnEnable"); }
    void Start() override { Enter("Start"); }
    void Update() override { Enter("Update"); }
    void LateUpdate() override { Enter("LateUpdate"); }
    void FixedUpdate() override { Enter("FixedUpdate"); }
    void OnGUI() override { Enter("OnGUI"); }
    void OnDisable() override { Enter("OnDisable"); }
    void OnDestroy() override { Enter("OnDestroy"); }

private:
    // Recorded before throwing, so the list shows that the step was entered even when it fails.
    void Enter(const std::string& step) {
        mEvents.push_back("t." + step);
        if (step != mStep) return;
        if (mStdException) throw std::runtime_error("boom");
        throw 42;
    }
    std::string mStep;
    bool mStdException;
    Events& mEvents;
};

TEST_F(LifecycleTest, AThrowingStepIsLoggedAsAnErrorAndTheFrameGoesOn) {
    // Both components see every step whichever step throws.
    const Events everyStep = {"Awake",       "OnEnable", "Start",      "Update", "LateUpdate", "OnGUI",    "FixedUpdate",
                              "FixedUpdate", "Update",   "LateUpdate", "OnGUI",  "OnDisable",  "OnDestroy"};
    struct Case {
        const char* step;
        bool stdException;
        int times;  // how often the step runs in the script below
    };
    // times equals how often the step occurs in everyStep: Start comes once, Update once in each
    // of the two frames, and FixedUpdate twice within the 0.05 s frame. The second Update row is
    // the one that throws an int.
    const Case cases[] = {{"Awake", true, 1},     {"OnEnable", true, 1},   {"Start", true, 1},       {"Update", true, 2},
                          {"Update", false, 2},   {"LateUpdate", true, 2}, {"FixedUpdate", true, 2}, {"OnGUI", true, 2},
                          {"OnDisable", true, 1}, {"OnDestroy", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + (c.stdException ? "" : " (not a std::exception)"));
        Events thrower, other;
        mLog.Clear();
        engine::Runtime rt;  // a fresh fixed-step clock per case
        auto* go = GameObject::Create("Faulty");
        go->AddComponent<Thrower>(c.step, c.stdException, thrower);
        auto* peer = GameObject::Create("Peer");
        // The peer is added after the thrower, so an exception that broke off a step for the
        // remaining components would leave a gap in the peer's list.
        peer->AddComponent<Recorder>("r", other);
        rt.Tick(0.0f);
        rt.Tick(0.05f);
        // Destroyed within the case, so that throws from OnDisable and OnDestroy are logged before
        // the errors are counted.
        engine::DestroyImmediate(go);
        engine::DestroyImmediate(peer);

        Events want;
        for (const auto& s : everyStep) want.push_back("t." + s);
        EXPECT_EQ(thrower, want);
        want.clear();
        for (const auto& s : everyStep) want.push_back("r." + s);
        EXPECT_EQ(other, want);

        // The type and step name the culprit. An int carries no text, so its message ends after
        // the step, for example "Exception in Thrower.Update".
        std::string message = std::string("Exception in Thrower.") + c.step + (c.stdException ? ": boom" : "");
        // Whole texts are compared and counted, so a throw logged twice, or one not logged at all,
        // fails the case.
        int logged = 0;
        for (const auto& e : mLog.Entries())
            if (e.level == engine::LogLevel::Error && e.text == message) ++logged;
        EXPECT_EQ(logged, c.times) << "want " << c.times << " error(s) \"" << message << "\"";
    }
}

TEST_F(LifecycleTest, AThrowingServiceHookOrSceneListenerIsLoggedAndTheFrameGoesOn) {
    auto* go = GameObject::Create("Hero");
    go->AddComponent<Recorder>("a", ev);
    // Hooks and listeners each throw one standard exception and one int. The first listener to
    // throw must not keep the second from being called, which the count of bare messages at the
    // end confirms.
    runtime().AddHook(engine::Runtime::Phase::Input, [] { throw std::runtime_error("input broke"); });
    runtime().AddHook(engine::Runtime::Phase::Render, [] { throw 7; });
    runtime().AddSceneLoadedListener([](int) { throw std::runtime_error("listener broke"); });
    runtime().AddSceneLoadedListener([](int) { throw 8; });
    // The load is only requested here and happens during the next tick, so the events below
    // include a whole frame of the old scene.
    runtime().RequestSceneLoad(0);
    ev.clear();
    EXPECT_NO_THROW(Tick(0.0f));
    // The frame runs through to OnGUI despite the failing hooks, and only then does the scene
    // change destroy Hero; go must not be used after this tick.
    EXPECT_EQ(ev, (Events{"a.Start", "a.Update", "a.LateUpdate", "a.OnGUI", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(LoggedError("Exception in engine service: input broke"));
    EXPECT_TRUE(LoggedError("Exception in scene-loaded listener: listener broke"));
    // The ones that are not std::exception, without a message.
    int bare = 0;
    // Each matching entry adds 1. The comparison is exact, so the two messages that carry a text
    // are not counted, which leaves one from the Render hook and one from the second listener.
    for (const auto& e : mLog.Entries())
        bare += e.text == "Exception in engine service" || e.text == "Exception in scene-loaded listener";
    EXPECT_EQ(bare, 2);
}

}  // namespace
}  // namespace coretest

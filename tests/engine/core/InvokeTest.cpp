// Delayed and repeating calls on a component: their timing, and that disabling, deactivating
// and destroying end them so that a schedule made in OnEnable never doubles.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {

using coretest::FRAME;

// Schedules a repeating call whenever it is enabled, as effect components do.
class Ticker : public engine::Behaviour {
public:
    // Game time of each call, which gives both the number of calls and when they came.
    std::vector<float> calls;
    float delay = 0.1f;
    float interval = 0.05f;

protected:
    // Every enabling makes a new schedule and nothing here cancels the old one, so the count stays
    // right only if disabling ends it.
    void OnEnable() override {
        InvokeRepeating(
            "Tick", [this] { calls.push_back(engine::Time::time()); }, delay, interval);
    }
};

// A lighter fixture than EngineTest: a new runtime per test, without the temporary folders, the
// log capture or the leak check.
class InvokeTest : public ::testing::Test {
protected:
    void SetUp() override { runtime = std::make_unique<engine::Runtime>(); }
    void TearDown() override { runtime.reset(); }
    void Tick(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Tick(dt);
    }
    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(InvokeTest, FirstAfterTheDelayThenAtTheInterval) {
    auto* t = engine::GameObject::Create("t")->AddComponent<Ticker>();
    // The fifth call is due at 0.3 s and a sixth at 0.35 s, so stopping at 0.32 s keeps float
    // rounding from changing the count.
    Tick(0.01f, 32);  // 0.32 s
    // 0.1, 0.15, 0.2, 0.25, 0.3 (within a frame's rounding)
    ASSERT_EQ(t->calls.size(), 5u);
    // A call can only come on a frame, so it may be up to one 0.01 s frame away from its due time;
    // the extra 0.001 covers rounding.
    EXPECT_NEAR(t->calls[0], 0.1f, 0.011f);
    EXPECT_NEAR(t->calls[4], 0.3f, 0.011f);
    EXPECT_TRUE(t->IsInvoking("Tick"));
    EXPECT_FALSE(t->IsInvoking("Other"));
}

TEST_F(InvokeTest, DisablingEnablingAndDeactivatingNeverDoubleTheSchedule) {
    auto* go = engine::GameObject::Create("t");
    auto* t = go->AddComponent<Ticker>();
    // Each round enables the component twice, once by its own flag and once through its object.
    // With the first enabling that makes 9 schedules; if none were ended, 45 calls would be
    // counted instead of 5. No frame runs in between, so the delay still counts from time 0.
    for (int i = 0; i < 4; ++i) {
        t->SetEnabled(false);
        t->SetEnabled(true);
        go->SetActive(false);
        go->SetActive(true);
    }
    Tick(0.01f, 32);
    EXPECT_EQ(t->calls.size(), 5u) << "one schedule only";
    t->SetEnabled(false);
    // Without a name the question covers every schedule of the component.
    EXPECT_FALSE(t->IsInvoking());
    Tick(0.01f, 30);
    EXPECT_EQ(t->calls.size(), 5u) << "a disabled component is not called";
}

TEST_F(InvokeTest, OneShotCancelAndDestroy) {
    auto* go = engine::GameObject::Create("t");
    auto* b = go->AddComponent<engine::Behaviour>();
    int once = 0, cancelled = 0, later = 0;
    b->Invoke(
        "once", [&] { ++once; }, 0.05f);
    b->Invoke(
        "cancelled", [&] { ++cancelled; }, 0.05f);
    b->InvokeRepeating(
        "later", [&] { ++later; }, 0.0f, 0.0f);
    b->CancelInvoke("cancelled");
    // Ten frames are about 0.167 s, well past the 0.05 s delay, so a one-shot that repeated or a
    // cancel that failed would show in the counters.
    Tick(FRAME, 10);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(later, 10) << "an interval of 0 repeats once per frame, never in a loop";
    EXPECT_FALSE(b->IsInvoking("once"));
    // The component goes with its object, so b must not be used from here on; only the local
    // counters are read.
    engine::DestroyImmediate(go);
    Tick(FRAME, 3);
    EXPECT_EQ(later, 10) << "destroyed with its component";
}

TEST_F(InvokeTest, AThrowingCallIsLoggedAndTheScheduleGoesOn) {
    // This fixture captures no log of its own, so the capture has to be in place before the
    // failing call runs.
    engine::LogCapture log;
    auto* b = engine::GameObject::Create("t")->AddComponent<engine::Behaviour>();
    int n = 0;
    b->InvokeRepeating(
        "boom",
        [&] {
            // The counter rises before the throw, so the failed call is counted too.
            if (++n == 1) throw std::runtime_error("first call fails");
        },
        0, 0.01f);
    Tick(0.01f, 5);
    // With no delay and a 0.01 s interval, five frames should give about five calls; asking for
    // four allows one to slip through rounding. Anything above 1 already means the schedule
    // survived the exception.
    EXPECT_GE(n, 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invoke 'boom': first call fails"));
}

}  // namespace

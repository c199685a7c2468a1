/*
 * Checks the tween engine by running frames of chosen lengths and comparing the values that tweens
 * write with numbers worked out by hand. Each fixture test gets a fresh Runtime, which advances
 * the tweens as it ticks, while the tests reach them through the static Tweens calls and the
 * handles these return. FloatBox supplies a getter and a setter that records its writes, so a test
 * can tell a missing write from an unchanged value. The easing curves are tested alone, without a
 * runtime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace engine::tween;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { runtime = std::make_unique<Runtime>(); }
    void TearDown() override { runtime.reset(); }
    void Tick(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Tick(dt);
    }
    std::unique_ptr<Runtime> runtime;
};

struct FloatBox {
    float value = 0;
    std::vector<float> seen;
    // Both lambdas hold this, so the box must stay alive at the same address for as long as the
    // tween can still be advanced.
    std::shared_ptr<ValueTween<float>> To(float end, float duration) {
        return Tweens::To([this] { return value; },
                          [this](float v) {
                              value = v;
                              seen.push_back(v);
                          },
                          end, duration);
    }
};

// Starts a tween from inside a frame, to show where such a tween starts advancing.
class StartsTweenInUpdate : public Behaviour {
public:
    FloatBox* box = nullptr;
    std::shared_ptr<Tween> made;

protected:
    void Update() override {
        // The check on made limits this to one tween however many frames run. SetEase returns a
        // reference to the tween, so shared_from_this turns it back into an owning handle for the
        // test to keep.
        if (!made) made = box->To(1.0f, 1.0f)->SetEase(Ease::Linear).shared_from_this();
    }
};

}  // namespace

TEST(EasingTest, CurvesStartAtZeroEndAtOneAndHitKnownPoints) {
    // Walks the enum by number, so it relies on Unset being the first value and InOutBounce the
    // last, with no gaps between them. An ease added after InOutBounce would not be visited.
    for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(Easing::Evaluate(ease, 0), 0, 1e-5) << Easing::Name(ease);
        EXPECT_NEAR(Easing::Evaluate(ease, 1), 1, 1e-5) << Easing::Name(ease);
        EXPECT_EQ(Easing::Parse(Easing::Name(ease)), ease);
    }
    // Expected values come from the curve formulas. OutQuad is 1 - (1 - t)^2, so 0.5 gives 0.75,
    // and Unset must match it; InOutQuad at 0.25 is 2 * 0.25^2 = 0.125.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Unset, 0.5f, 0.75f},         {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InQuad, 0.5f, 0.25f},
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InSine, 0.5f, 0.29289322f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InOutCubic, 0.5f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5) << Easing::Name(c.ease) << " at " << c.t;
    // Back overshoots past the end, elastic rings around it; both settle at 1.
    float maxBack = 0;
    for (int i = 0; i <= 100; ++i) maxBack = std::max(maxBack, Easing::Evaluate(Ease::OutBack, i / 100.0f));
    EXPECT_GT(maxBack, 1.05f);
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f), 1.0f);
    EXPECT_FALSE(Easing::Parse("Wobbly").has_value());
}

TEST_F(TweenTest, FloatTweenEasesOutQuadByDefaultAndCompletesOnce) {
    FloatBox box;
    int completed = 0;
    auto tween = box.To(10.0f, 1.0f);
    tween->OnComplete([&] { ++completed; });
    EXPECT_EQ(tween->ease(), Ease::Unset);
    EXPECT_TRUE(tween->IsPlaying());
    Tick(0.5f);
    EXPECT_NEAR(box.value, 7.5f, 1e-4);
    Tick(0.25f);
    EXPECT_NEAR(box.value, 10 * (1 - 0.25f * 0.25f), 1e-4);
    // The clock stands at 0.75 s, so this step would reach 1.25 s of a 1 s tween; time past the
    // end must not carry the value beyond 10.
    Tick(0.5f);
    EXPECT_FLOAT_EQ(box.value, 10.0f) << "the last step lands on the end value exactly";
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_TRUE(tween->IsComplete());
    Tick(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsNotWhenItIsMade) {
    FloatBox box;
    auto tween = box.To(10.0f, 1.0f);
    tween->SetEase(Ease::Linear).SetDelay(0.5f);
    // Neither the 0 at creation nor this 4 may become the start. The delay uses up 0.5 of the 0.75
    // s that pass in total, so the start is read in the second frame as 6, and a quarter of the
    // way to 10 gives 7.
    box.value = 4;
    Tick(0.25f);
    EXPECT_TRUE(box.seen.empty()) << "nothing is written during the delay";
    box.value = 6;
    Tick(0.5f);  // 0.25 s into the tween
    EXPECT_FLOAT_EQ(tween->startValue(), 6.0f);
    EXPECT_NEAR(box.value, 6 + 4 * 0.25f, 1e-4);
}

TEST_F(TweenTest, TweenMadeInsideAFrameStartsWithTheNextFrame) {
    FloatBox box;
    auto* go = GameObject::Create("maker");
    auto* maker = go->AddComponent<StartsTweenInUpdate>();
    maker->box = &box;
    Tick(0.25f);  // Start + Update: the tween is made in this frame
    ASSERT_TRUE(maker->made);
    EXPECT_TRUE(box.seen.empty());
    Tick(0.25f);
    EXPECT_NEAR(box.value, 0.25f, 1e-5);
}

TEST_F(TweenTest, IntTweenWritesWholeNumbersRoundingHalvesToEven) {
    int value = 0;
    std::vector<int> seen;
    auto tween = Tweens::To([&] { return value; },
                            [&](int v) {
                                value = v;
                                seen.push_back(v);
                            },
                            10, 1.0f);
    tween->SetEase(Ease::Linear);
    // The raw values are 2.5, 5, 7.5 and 10. The first one tells the rounding rules apart, as
    // rounding halves away from zero would give 3, while 7.5 becomes 8 either way.
    Tick(0.25f, 4);
    EXPECT_EQ(seen, (std::vector<int>{2, 5, 8, 10}));  // 2.5 -> 2, 7.5 -> 8
}

TEST_F(TweenTest, VectorAndColourTweensMoveEveryComponent) {
    Vector3 pos{1, 2, 3};
    Color colour{0, 0, 0, 0};
    Tweens::To([&] { return pos; }, [&](Vector3 v) { pos = v; }, Vector3{3, 6, -3}, 1.0f)->SetEase(Ease::Linear);
    Tweens::To([&] { return colour; }, [&](Color c) { colour = c; }, Color{1, 0.5f, 0.25f, 1}, 2.0f)->SetEase(Ease::Linear);
    Vector2 snapped{0, 0};
    Tweens::To([&] { return snapped; }, [&](Vector2 v) { snapped = v; }, Vector2{10, 3}, 1.0f)
        ->SetSnapping(true)
        .SetEase(Ease::Linear);
    Tick(0.5f);
    EXPECT_TRUE(NearlyEqual(pos, {2, 4, 0}));
    EXPECT_NEAR(colour.r, 0.25f, 1e-5);
    EXPECT_NEAR(colour.g, 0.125f, 1e-5);
    EXPECT_NEAR(colour.a, 0.25f, 1e-5);
    EXPECT_EQ(snapped, (Vector2{5, 2})) << "1.5 snaps to 2";
}

TEST_F(TweenTest, PauseHoldsPlayResumesKillStopsWithoutCompleting) {
    FloatBox box;
    int completed = 0, killed = 0;
    auto tween = box.To(1.0f, 1.0f);
    tween->SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Tick(0.25f);
    tween->Pause();
    // These 0.75 s must not count: with them the tween would be finished, but after Play it goes
    // on from 0.25 and reaches 0.5.
    Tick(0.25f, 3);
    EXPECT_NEAR(box.value, 0.25f, 1e-5);
    EXPECT_FALSE(tween->IsPlaying());
    tween->Play();
    Tick(0.25f);
    EXPECT_NEAR(box.value, 0.5f, 1e-5);
    tween->Kill();
    Tick(0.25f, 4);
    EXPECT_NEAR(box.value, 0.5f, 1e-5);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(tween->IsActive());
    tween->Play();
    EXPECT_FALSE(tween->IsPlaying()) << "a killed tween stays dead";
}

TEST_F(TweenTest, KillWithCompleteAndCompleteJumpToTheEnd) {
    FloatBox a, b;
    int completedA = 0, completedB = 0;
    auto ta = a.To(5.0f, 1.0f);
    ta->OnComplete([&] { ++completedA; });
    auto tb = b.To(7.0f, 1.0f);
    tb->OnComplete([&] { ++completedB; });
    ta->Kill(true);  // before it even started: the start value is read, then the end written
    EXPECT_FLOAT_EQ(a.value, 5.0f);
    EXPECT_EQ(completedA, 1);
    Tick(0.1f);
    tb->Complete();
    EXPECT_FLOAT_EQ(b.value, 7.0f);
    EXPECT_EQ(completedB, 1);
    EXPECT_EQ(Tweens::KillAll(), 0);
}

TEST_F(TweenTest, LoopsRestartAndYoyoEndlessLoopsNeverComplete) {
    FloatBox restart, yoyo, endless;
    int completed = 0;
    restart.To(1.0f, 1.0f)->SetEase(Ease::Linear).SetLoops(2, LoopType::Restart).OnComplete([&] { ++completed; });
    yoyo.To(1.0f, 1.0f)->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    auto forever = endless.To(1.0f, 0.5f);
    forever->SetEase(Ease::Linear).SetLoops(-1);
    Tick(0.75f);
    EXPECT_NEAR(restart.value, 0.75f, 1e-5);
    EXPECT_NEAR(yoyo.value, 0.75f, 1e-5);
    Tick(0.5f);  // 1.25 s: second loop
    EXPECT_NEAR(restart.value, 0.25f, 1e-5);
    EXPECT_NEAR(yoyo.value, 0.75f, 1e-5) << "the yoyo plays back";
    EXPECT_EQ(completed, 0);
    // Total time is now 2.25 s, past the two loops of the first tweens. OnComplete fires once for
    // the whole run, not per loop, and an even number of yoyo loops ends back at the start value.
    // The 0.5 s endless tween has done 2.25 / 0.5 = 4.5 loops, counted as 4.
    Tick(1.0f);
    EXPECT_FLOAT_EQ(restart.value, 1.0f);
    EXPECT_FLOAT_EQ(yoyo.value, 0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(forever->IsActive());
    EXPECT_EQ(forever->CompletedLoops(), 4);
    forever->Complete();
    EXPECT_TRUE(forever->IsActive()) << "an endless tween has no end to jump to";
}

TEST_F(TweenTest, TimeScaleHoldsScaledTweensButNotUnscaledOnes) {
    FloatBox scaled, unscaled;
    scaled.To(1.0f, 1.0f)->SetEase(Ease::Linear);
    unscaled.To(1.0f, 1.0f)->SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    Tick(0.5f);
    Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(scaled.value, 0.0f);
    EXPECT_NEAR(unscaled.value, 0.5f, 1e-5);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensAndKillByTargetFindsThem) {
    auto* go = GameObject::Create("target");
    auto* other = GameObject::Create("other");
    Ref<Transform> t = go->transform();
    int killed = 0;
    auto tween =
        Tweens::To([t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, Vector3{10, 0, 0}, 1.0f);
    // The lambdas hide from the tween which object they touch, so SetTarget is what ties it to go,
    // both for ending it with the object and for Kill by target.
    tween->SetTarget(go).OnKill([&] { ++killed; });
    Ref<Transform> o = other->transform();
    Tweens::To([o] { return o->localPosition(); }, [o](Vector3 p) { o->SetLocalPosition(p); }, Vector3{5, 0, 0}, 1.0f)
        ->SetTarget(other);
    Tick(0.25f);
    DestroyImmediate(go);
    Tick(0.25f);  // would dereference a dead transform if it ran
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(killed, 1);
    // The true asks for completion, so the end value 5 is written although only half of the second
    // has passed. The result is the number of tweens killed.
    EXPECT_EQ(Tweens::Kill(other, true), 1);
    EXPECT_FLOAT_EQ(other->transform()->localPosition().x, 5.0f);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenTest, ThrowingSetterIsLoggedAndOnlyThatTweenDies) {
    LogCapture log;
    FloatBox good;
    good.To(1.0f, 1.0f)->SetEase(Ease::Linear);
    auto bad = Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 1.0f);
    Tick(0.5f);
    Tick(0.25f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "setter broke"));
    EXPECT_FALSE(bad->IsActive());
    EXPECT_NEAR(good.value, 0.75f, 1e-5);
}

TEST_F(TweenTest, CallbackMayStartTheNextTween) {
    FloatBox box;
    box.To(1.0f, 0.5f)->SetEase(Ease::Linear).OnComplete([&] { box.To(0.0f, 0.5f)->SetEase(Ease::Linear); });
    // The callback adds a tween while the runtime is still advancing the old one. The new one
    // waits for the next frame; if it used this frame's 0.5 s too, the box would already be back
    // at 0.
    Tick(0.5f);
    EXPECT_FLOAT_EQ(box.value, 1.0f);
    Tick(0.25f);
    EXPECT_NEAR(box.value, 0.5f, 1e-5);
    Tick(0.25f);
    EXPECT_FLOAT_EQ(box.value, 0.0f);
}

TEST_F(TweenTest, TweensDieWithTheirRuntime) {
    FloatBox box;
    auto tween = box.To(1.0f, 1.0f);
    // The old runtime is destroyed before the new one is built. Assigning directly would construct
    // the new one first, so two would exist for a moment.
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    Tick(0.5f);
    EXPECT_TRUE(box.seen.empty());
    box.To(1.0f, 1.0f)->SetEase(Ease::Linear);
    Tick(0.5f);
    EXPECT_NEAR(box.value, 0.5f, 1e-5) << "the new runtime advances its own tweens";
}

TEST_F(TweenTest, RotationShakeSwingsWithinStrengthFadesAndComesBack) {
    Random::InitState(7);
    auto* go = GameObject::Create("shaken");
    Quaternion start = Quaternion::Euler(0, 0, 30);
    go->transform()->SetLocalRotation(start);
    auto shake = Tweens::ShakeRotation(go->transform(), 1.0f, Vector3{20, 20, 20}, 100, 20, true);
    float early = 0, late = 0;
    for (int i = 0; i < 59; ++i) {
        Tick(1.0f / 60);
        float angle = Quaternion::Angle(start, go->transform()->localRotation());
        // Each axis may swing up to 20 degrees, so the combined limit is the length of (20, 20,
        // 20), about 34.64 degrees, plus a small rounding margin.
        EXPECT_LE(angle, 20 * std::sqrt(3.0f) + 0.01f);
        if (i < 20) early = std::max(early, angle);
        if (i >= 40) late = std::max(late, angle);
    }
    EXPECT_GT(early, 5.0f) << "it does shake";
    EXPECT_LT(late, early) << "and the swings fade out";
    ASSERT_EQ(shake->offsets().size(), 101u);
    EXPECT_EQ(shake->offsets().front(), Vector3{});
    EXPECT_EQ(shake->offsets().back(), Vector3{});
    // The loop stopped at 59/60 s, so these two frames carry the shake past its 1 s, with one to
    // spare for rounding in the summed steps. The object must be back at its 30 degree start, not
    // at zero rotation.
    Tick(1.0f / 60, 2);
    EXPECT_FALSE(shake->IsActive());
    EXPECT_LT(Quaternion::Angle(start, go->transform()->localRotation()), 1e-3f);
}

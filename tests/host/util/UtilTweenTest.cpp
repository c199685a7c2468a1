// The one-call tweens of Util, advanced frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "host/ui/UIFixture.h"
#include "host/util/UtilTween.h"

using namespace engine;
namespace Util = lumen::Util;

namespace {

// Starts one-call tweens, advances game time with Frame or Frames, and compares the object's state
// with the value the easing curve gives at that moment. Expected values come from the elapsed
// share of the duration, so the frame lengths and the checks belong together and have to be
// changed together. Several tests also read the number of active tweens, to show that a refused
// call starts nothing and that a finished or orphaned tween is dropped.
class UtilTweenTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        go = GameObject::Create("Mover");
    }
    GameObject* go = nullptr;
};

}  // namespace

TEST_F(UtilTweenTest, MoveToBySpeedAnswersTheDurationAndHeadsForWhereTheTargetWas) {
    auto* target = GameObject::Create("Target");
    target->transform()->SetPosition({6, 8, 0});
    // The duration is distance over speed: (6, 8, 0) is 10 units away, and 10 / 4 = 2.5 s. Five
    // frames of 0.25 s are then exactly half of it.
    float duration = Util::MoveToBySpeed(go, target, 4);
    EXPECT_FLOAT_EQ(duration, 2.5f);
    target->transform()->SetPosition({-50, 0, 0});  // not followed
    Frames(5, 0.25f);
    EXPECT_TRUE(NearlyEqual(go->transform()->position(), {3, 4, 0})) << "linear: halfway at half time";
    Frames(5, 0.25f);
    EXPECT_TRUE(NearlyEqual(go->transform()->position(), {6, 8, 0}));

    EXPECT_EQ(Util::MoveToBySpeed(go, nullptr, 4), 0);
    EXPECT_EQ(Util::MoveToBySpeed(nullptr, target, 4), 0);
    EXPECT_EQ(Util::MoveToBySpeed(go, target, 0), 0);
    // The count also covers the first move, which has run its full 2.5 s and must be gone by now.
    EXPECT_EQ(tween::Tweens::ActiveCount(), 0u) << "nothing started";
}

TEST_F(UtilTweenTest, RotateToTurnsThePlainNumbersNotTheShortWay) {
    go->transform()->SetLocalEulerAngles({0, 0, 350});
    // The test depends on the angle being read back as 350 and not as -10, since the tween starts
    // from this number.
    ASSERT_NEAR(go->transform()->localEulerAngles().z, 350, 1e-3);
    Util::RotateTo(go, 0, 0, 10, 1);
    Frame(0.5f);
    // Halfway between the plain numbers 350 and 10 lies 180; the short way round would pass
    // through 0.
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 180, 1e-3);
    Frame(0.5f);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 10, 1e-3);
}

TEST_F(UtilTweenTest, MoveScaleAndWorldMoves) {
    auto* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({100, 0, 0});
    go->transform()->SetParent(parent->transform(), false);
    int arrived = 0, scaled = 0;
    // The callbacks hold references to local counters, so the frames below finish both tweens
    // inside this test.
    auto tween = Util::MoveTo(go, 10, 0, 0, 1, [&] { ++arrived; });
    ASSERT_NE(tween, nullptr);
    Util::ScaleTo(go, 3, 3, 3, 1, [&] { ++scaled; });
    Frame(0.5f);
    EXPECT_TRUE(NearlyEqual(go->transform()->localPosition(), {5, 0, 0})) << "linear, relative to the parent";
    EXPECT_TRUE(NearlyEqual(go->transform()->localScale(), {2, 2, 2}));
    Frame(0.5f);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(scaled, 1);
    EXPECT_FALSE(tween->IsActive());

    Util::MoveToWorld(go, 0, 0, 0, 1, tween::Ease::InQuad);
    Frame(0.5f);
    // The move starts at world x = 110, the parent's 100 plus the local 10. In-quad at half time
    // gives 0.5 * 0.5 = 0.25 of the way, so x is 82.5.
    EXPECT_NEAR(go->transform()->position().x, 110 - 110 * 0.25f, 1e-3);
    EXPECT_EQ(Util::MoveTo(nullptr, 0, 0, 0, 1), nullptr);
}

TEST_F(UtilTweenTest, AlphaHelpers) {
    GameObject* root = MakeRoot();
    auto* panel = ui::CreateUIObject("Panel", root->transform());
    auto* image = panel->AddComponent<ui::Image>();
    image->SetColor({1, 1, 1, 0});
    Util::AlphaTo(panel, 1, 1);
    Frame(0.25f);
    // The colour changes in mid-tween; the tween must write alpha alone, or it would bring back
    // the old white.
    image->SetColor({0.2f, 0.4f, 0.6f, image->color().a});  // someone else recolours it
    Frame(0.25f);
    Color c = image->color();
    // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(c.a, 0.75f, 1e-4) << "the default easing, out-quad";
    EXPECT_NEAR(c.r, 0.2f, 1e-6);
    EXPECT_NEAR(c.g, 0.4f, 1e-6);
    EXPECT_NEAR(c.b, 0.6f, 1e-6);

    auto* group = panel->AddComponent<ui::CanvasGroup>();
    int done = 0;
    Util::ChangeAlpha(panel, 0.2f, 0.5f, [&] { ++done; });
    Frame(0.25f);
    EXPECT_NEAR(group->alpha(), 0.6f, 1e-5) << "linear";
    Frame(0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.2f);
    EXPECT_EQ(done, 1);
    // The object has no group to fade, so the callback must stay silent too, even after 1.5 s,
    // longer than the requested duration.
    Util::ChangeAlpha(go, 0, 1, [&] { ++done; });  // no canvas group: nothing
    Frames(3, 0.5f);
    EXPECT_EQ(done, 1);
}

TEST_F(UtilTweenTest, SortingOrderTurnsTheOverrideOnFirstAndStepsInWholeNumbers) {
    GameObject* root = MakeRoot();
    auto* layer = ui::CreateUIObject("Layer", root->transform());
    auto* canvas = layer->AddComponent<ui::Canvas>();
    canvas->SetSortingOrder(0);
    EXPECT_FALSE(canvas->overrideSorting());
    Util::SortingOrderTo(layer, 10, 1);
    EXPECT_TRUE(canvas->overrideSorting()) << "before the first step";
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        Frame(0.25f);
        seen.push_back(canvas->sortingOrder());
    }
    // The exact values are 2.5, 5, 7.5 and 10. Halves go to the even neighbour, so 2.5 becomes 2
    // and 7.5 becomes 8.
    EXPECT_EQ(seen, (std::vector<int>{2, 5, 8, 10}));
}

TEST_F(UtilTweenTest, MoveToNumberCallsTheSetterWithWholeNumbers) {
    int value = 100;
    std::vector<int> seen;
    // The getter supplies the start value, 100, and the setter receives each step on the way to 0
    // over one second.
    Util::MoveToNumber([&] { return value; },
                       [&](int v) {
                           value = v;
                           seen.push_back(v);
                       },
                       0, 1);
    Frames(4, 0.25f);
    EXPECT_EQ(seen, (std::vector<int>{75, 50, 25, 0}));
}

TEST_F(UtilTweenTest, FastShakeComesBackToTheStartRotation) {
    // The fixed seed makes the shake the same on every run, so the threshold below does not depend
    // on chance.
    Random::InitState(3);
    go->transform()->SetLocalEulerAngles({0, 0, 12});
    Quaternion start = go->transform()->localRotation();
    Util::FastShake(go, 0.5f);
    Frame(0.1f);
    EXPECT_GT(Quaternion::Angle(start, go->transform()->localRotation()), 0.5f);
    // These frames bring the total to 0.6 s, past the 0.5 s of the shake.
    Frames(5, 0.1f);
    EXPECT_LT(Quaternion::Angle(start, go->transform()->localRotation()), 1e-3f);
}

TEST_F(UtilTweenTest, ADestroyedObjectEndsItsTweens) {
    Util::MoveTo(go, 5, 5, 5, 1);
    Util::FastShake(go, 1);
    Frame(0.1f);
    EXPECT_EQ(tween::Tweens::ActiveCount(), 2u);
    DestroyImmediate(go);
    // The count is read after one more frame, which gives the tween system a step in which to drop
    // both tweens.
    Frame(0.1f);
    EXPECT_EQ(tween::Tweens::ActiveCount(), 0u);
}

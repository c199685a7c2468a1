// EasyAnimation through its staged task: there and back, reverse, loops, listeners, and the
// durations and graphics that are missing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AnimationFixture.h"
#include "host/animation/EasyAnimation.h"

using EasyAnimationSpace::EasyAnimation;
using EasyAnimationSpace::PlayActionType;
using Mode = EasyAnimation::ModeEnum;

namespace {

// Plays animations on UI objects by stepping engine frames of a chosen length and checks position,
// scale or alpha, the playing flag and the number of end notifications. The helper fills in the
// fields and the end listener before it activates the object, so an auto-playing pass starts with
// its settings in place. Tests without auto-play may set more fields first and then call Play
// themselves.
class EasyAnimationTest : public AnimationFixture {
protected:
    // A component configured while its object is inactive, then enabled (auto-play or not).
    EasyAnimation* Make(Mode mode, float time, bool autoPlay, bool back = false, bool reverse = false, bool loop = false) {
        auto* go = UIObject("eased");
        go->SetActive(false);
        auto* a = go->AddComponent<EasyAnimation>();
        a->mode = mode;
        a->animationTime = time;
        a->isAutoPlay = autoPlay;
        a->isBack = back;
        a->isReverse = reverse;
        a->isLoop = loop;
        a->vector_To = {100, 0, 0};
        // The listener captures the fixture, so the ends of all animations made by this helper
        // within one test add up in the same counter.
        auto ends = std::make_shared<std::function<void()>>([this] { ++ended; });
        a->addListener(ends, PlayActionType::On_End);
        go->SetActive(true);
        return a;
    }
    int ended = 0;
};

TEST_F(EasyAnimationTest, ThereAndBackEndsAtTheStartOnce) {
    auto* a = Make(Mode::Move, 1, true, true);
    float peak = 0;
    int frames = 0;
    // The frame cap keeps a pass that never ends from hanging the test; the frame count check
    // below would then fail.
    while (a->isPlaying && frames < 200) {
        Frame(0.05f);
        peak = std::max(peak, a->transform()->localPosition().x);
        ++frames;
    }
    EXPECT_GT(peak, 98.5f);
    EXPECT_NEAR(frames, 42, 3) << "about one second up and one down";
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(a->transform()->localPosition().x, 0) << "ends at the start state";
    EXPECT_EQ(a->animationNowTime, 0);
}

TEST_F(EasyAnimationTest, ReverseRunsFromTheOffsetToTheStart) {
    auto* a = Make(Mode::Move, 0.5f, true, false, true);
    // Read before any frame has run: enabling alone already moves the object to the offset.
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 100) << "the pass starts at nowPos + vector_To";
    // 40 frames of 0.05 s are 2 s, four times the duration, so the pass is over whatever the exact
    // end frame.
    Frames(40, 0.05f);
    EXPECT_FALSE(a->isPlaying);
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 0);
    EXPECT_EQ(ended, 1);
}

TEST_F(EasyAnimationTest, PlayWhilePlayingDoesNothingAndStopEnds) {
    auto* a = Make(Mode::Enlarge, 1, false);
    a->rectSize = {3, 3, 3};
    a->Play();
    Frames(10, 0.05f);
    float before = a->transform()->localScale().x;
    a->Play();
    // rPlay puts the scale back to 1 but leaves the elapsed time alone. The next frame therefore
    // continues from about half way and exceeds the earlier scale, which a restarted pass would
    // not.
    a->rPlay();
    EXPECT_EQ(a->transform()->localScale().x, 1) << "rPlay resets the object";
    Frame(0.05f);
    EXPECT_GT(a->transform()->localScale().x, before) << "the pass was not restarted";
    a->Stop();
    EXPECT_FALSE(a->isPlaying);
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 3) << "the end state";
    EXPECT_EQ(ended, 1);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(ended, 1) << "disabling an idle animation ends nothing";
}

TEST_F(EasyAnimationTest, DisablingEndsAPlayingPass) {
    auto* a = Make(Mode::Rotate, 1, true);
    a->lastRotation = {0, 0, 90};
    Frames(3, 0.05f);
    a->SetEnabled(false);
    EXPECT_FALSE(a->isPlaying);
    EXPECT_EQ(ended, 1);
    // Disabling has already reported the end, so these frames would expose a task that still runs
    // and reports it again.
    Frames(3, 0.05f);
    EXPECT_EQ(ended, 1) << "the task stopped with it";
}

// Progress is time divided by duration, so 0 could give 0 / 0. The second animation covers a
// negative duration as well.
TEST_F(EasyAnimationTest, ZeroDurationJumpsToTheEndInsteadOfNaN) {
    auto* a = Make(Mode::Move, 0, true, true);
    Frames(3);
    EXPECT_FALSE(std::isnan(a->transform()->localPosition().x));
    EXPECT_FALSE(a->isPlaying);
    EXPECT_EQ(ended, 1);
    auto* b = Make(Mode::Enlarge, -1, true);
    b->rectSize = {2, 2, 2};
    Frames(3);
    EXPECT_FALSE(std::isnan(b->transform()->localScale().x));
}

TEST_F(EasyAnimationTest, FadeWithoutAGraphicChangesNothing) {
    auto* a = Make(Mode::Fade, 1, true);
    EXPECT_FALSE(a->isImage);
    Frame();
    EXPECT_FALSE(a->isPlaying) << "its first update fails, so the pass ends on the next frame";
    EXPECT_EQ(ended, 1);

    // The failed update that ends a single pass only starts the next one here, so the counter
    // keeps the 1 from the animation above.
    auto* looping = Make(Mode::Fade, 1, true, false, false, true);
    Frames(5);
    EXPECT_TRUE(looping->isPlaying) << "a loop restarts its pass every frame";
    EXPECT_EQ(ended, 1) << "and never ends";

    auto* go = UIObject("faded");
    go->SetActive(false);
    auto* img = go->AddComponent<engine::ui::Image>();
    auto* f = go->AddComponent<EasyAnimation>();
    f->mode = Mode::Fade;
    f->startAlpha = 0.2f;
    f->endAlpha = 1;
    f->animationTime = 0.5f;
    go->SetActive(true);
    // The start alpha is in place once the object is active, before Play is called.
    EXPECT_FLOAT_EQ(img->color().a, 0.2f);
    f->Play();
    Frames(40, 0.05f);
    EXPECT_FLOAT_EQ(img->color().a, 1);
}

}  // namespace

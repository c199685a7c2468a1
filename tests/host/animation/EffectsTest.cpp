// The small effect components and the image frame animation.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "AnimationFixture.h"
#include "engine/asset/Sprite.h"
#include "engine/core/Template.h"
#include "engine/tween/Tweens.h"
#include "host/animation/ImageFrameAnimation.h"
#include "host/animation/LMImageRecovery.h"
#include "host/animation/LMShowFlyingEccect001.h"
#include "host/animation/LMText.h"
#include "host/animation/LMTextListener.h"

using lumen::ImageFrameAnimation;

namespace {

// Runs the small effect components on objects built in code and steps engine frames to see what
// they show or spawn. For the flying effect, a helper sets up four marker transforms and an
// optional template, and the tests then count the children that appear under the end marker. The
// last tests use a second fixture, which feeds an image a list of sprites of different widths and
// follows the shown sprite and the current index. Both fixtures own the assets that their
// components refer to.
class EffectsTest : public AnimationFixture {
protected:
    struct Flying {
        LM_Game::LMShowFlyingEccect001* effect;
        engine::Transform* end;
    };
    // An effect from x = 0 to x = 500 between heights 100 and 300, enabled.
    Flying MakeFlying(bool withModel) {
        // The object stays inactive until the markers and the template are set, because enabling
        // it starts the launch schedule.
        auto* go = engine::GameObject::Create("effect");
        go->SetActive(false);
        auto* e = go->AddComponent<LM_Game::LMShowFlyingEccect001>();
        auto line = [&](const char* name, engine::Vector3 at) {
            auto* t = engine::GameObject::Create(name)->transform();
            t->SetPosition(at);
            return t;
        };
        e->start = line("start", {0, 0, 0});
        e->end = line("end", {500, 0, 0});
        e->top = line("top", {0, 300, 0});
        e->bottom = line("bottom", {0, 100, 0});
        if (withModel) {
            // The fixture owns the template and the effect only refers to it. A second call with a
            // model in the same test would free the template the first effect still uses.
            model = std::make_unique<engine::Template>("Coin", nlohmann::json{{"name", "Coin"}}, "test");
            e->models.emplace_back(model.get());
        }
        go->SetActive(true);
        // The end marker is returned because launched objects become its children, which makes the
        // child count the number in flight.
        return {e, e->end.Get()};
    }
    std::unique_ptr<engine::Template> model;
};

TEST_F(EffectsTest, FlyingObjectsTravelHorizontallyAndDie) {
    // A fixed seed makes the random heights and flight times the same on each run.
    engine::Random::InitState(7);
    auto [effect, end] = MakeFlying(true);
    Frame(0.05f);
    EXPECT_EQ(end->childCount(), 0) << "the first launch is 0.1 s after enabling";
    // 0.05 + 0.06 = 0.11 s have now passed, just over the 0.1 s delay and before a second launch
    // at 0.15 s.
    Frame(0.06f);
    ASSERT_EQ(end->childCount(), 1);
    engine::Transform* coin = end->GetChild(0);
    float h = coin->position().y;
    EXPECT_GE(h, 100);
    EXPECT_LE(h, 300);
    EXPECT_EQ(coin->position().x, 0);
    Frames(3, 0.05f);
    EXPECT_EQ(coin->position().y, h) << "start and end heights are equal";
    EXPECT_GT(coin->position().x, 0);
    // At 20 launches a second and 0.2..0.8 s of flight, 4 to 16 are in the air.
    Frames(40, 0.05f);
    // The bounds are one wider than the 4 to 16 worked out above, which leaves room for a launch
    // or an arrival at the edge of a frame.
    EXPECT_GE(end->childCount(), 3);
    EXPECT_LE(end->childCount(), 17);
}

TEST_F(EffectsTest, DisablingAndEnablingNeverDoublesTheSchedule) {
    auto [effect, end] = MakeFlying(true);
    // With the first enabling there are four in total. If disabling left the old schedule running,
    // four launches would fall due together instead of one.
    for (int i = 0; i < 3; ++i) {
        effect->SetEnabled(false);
        effect->SetEnabled(true);
    }
    Frame(0.11f);
    // 0.12 s in total is still short of the second launch, so the count can only show the first.
    Frame(0.01f);
    EXPECT_EQ(end->childCount(), 1) << "one schedule, one launch";
    EXPECT_TRUE(effect->IsInvoking("Run"));
    effect->SetEnabled(false);
    EXPECT_FALSE(effect->IsInvoking());
    int before = end->childCount();
    Frames(5, 0.05f);
    // Objects already in the air may still arrive and be destroyed, so the count may fall but must
    // not grow.
    EXPECT_LE(end->childCount(), before);
}

TEST_F(EffectsTest, WithoutTemplatesTheEffectDoesNothing) {
    auto [effect, end] = MakeFlying(false);
    Frames(10, 0.05f);
    EXPECT_EQ(end->childCount(), 0);
    // A direct call skips the schedule and shows that the launch itself copes with an empty
    // template list.
    effect->Run();
    EXPECT_EQ(end->childCount(), 0);
}

TEST_F(EffectsTest, TextListenerImageRecoveryAndLMText) {
    auto* go = UIObject("label");
    auto* text = go->AddComponent<LM_Game::LMText>();
    auto* listener = go->AddComponent<LM_Game::LMTextListener>();
    listener->OnListening = "gold";
    // The listener gets its text reference without the test setting it, so a frame runs before the
    // reference is checked.
    Frame();
    EXPECT_EQ(listener->text.Get(), text);
    listener->OnListeneting("Gold", "12");
    EXPECT_EQ(text->text(), "") << "another letter case is another key";
    listener->OnListeneting("gold", "12");
    EXPECT_EQ(text->text(), "12");

    auto* pic = UIObject("pic");
    auto* img = pic->AddComponent<engine::ui::Image>();
    engine::Sprite sprite(Texture(8, 8), {0, 0, 8, 8}, {0.5f, 0.5f}, {}, "gem_blue");
    img->SetSprite(&sprite);
    auto* rec = pic->AddComponent<LM_Game::LMImageRecovery>();
    rec->Refresh();
    EXPECT_EQ(rec->spriteName, "gem_blue");
    // Clearing the image also lets go of the sprite, which is a local of this test. The next
    // refresh must empty the stored name and not keep the old one.
    img->SetSprite(nullptr);
    rec->Refresh();
    EXPECT_EQ(rec->spriteName, "");
}

class FrameAnimationTest : public AnimationFixture {
protected:
    // Frame i is 10 + i wide, so the size of the element tells which sprite it was fitted to: 13
    // means index 3.
    ImageFrameAnimation* Make(int frames, bool loop) {
        auto* go = UIObject("frames");
        go->SetActive(false);
        image = go->AddComponent<engine::ui::Image>();
        auto* a = go->AddComponent<ImageFrameAnimation>();
        auto* tex = Texture(64, 64);
        for (int i = 0; i < frames; ++i) {
            // The sprites are held by pointer, so growth of the vector does not move them and the
            // references given to the component stay valid.
            sprites.push_back(std::make_unique<engine::Sprite>(tex, engine::Rect{0, 0, 10.0f + i, 10}));
            a->SpriteFrames.emplace_back(sprites.back().get());
        }
        a->Loop = loop;
        go->SetActive(true);
        return a;
    }
    engine::Sprite* S(int i) { return sprites[i].get(); }
    engine::ui::Image* image = nullptr;
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
};

TEST_F(FrameAnimationTest, PlaysOnceForwardsAndStopsOnTheLast) {
    auto* a = Make(4, false);
    a->Play();
    std::vector<engine::Sprite*> changes;
    // Taken after Play, so the sprite already on show is not counted as a change and the expected
    // list begins with index 1.
    engine::Sprite* last = image->sprite();
    for (int i = 0; i < 60; ++i) {
        Frame(0.05f);
        if (image->sprite() != last) changes.push_back(last = image->sprite());
    }
    EXPECT_EQ(changes, (std::vector<engine::Sprite*>{S(1), S(2), S(3)}));
    EXPECT_FALSE(a->IsPlaying);
    EXPECT_EQ(image->sprite(), S(3));
    EXPECT_EQ(a->mCurFrame, 3) << "the index stays inside the list";
    EXPECT_FLOAT_EQ(image->rectTransform()->sizeDelta().x, 13) << "resized to the sprite";
}

TEST_F(FrameAnimationTest, LoopsBothWaysRewindStopAndEnable) {
    auto* a = Make(3, true);
    // Starting on the last of three frames makes the next step the wrap itself: 2 goes to 0, and
    // in reverse 0 goes to 2.
    a->mCurFrame = 2;
    a->Play();
    Frame(0.25f);
    EXPECT_EQ(a->mCurFrame, 0) << "after the last comes frame 0";
    a->PlayReverse();
    Frame(0.25f);
    EXPECT_EQ(a->mCurFrame, 2) << "before frame 0 comes the last";
    a->Rewind();
    EXPECT_EQ(image->sprite(), S(0));
    EXPECT_TRUE(a->IsPlaying);
    // Rewind also undoes the PlayReverse above, so the next steps go forwards again.
    EXPECT_TRUE(a->Foward);
    a->Stop();
    EXPECT_FALSE(a->IsPlaying);
    a->Play();
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_FALSE(a->IsPlaying) << "enabling without auto-play stops it";

    a->SetSprite(7);
    EXPECT_EQ(image->sprite(), nullptr) << "an index outside the list shows nothing";
    // The time per frame is 1 / FPS, so 0 needs a case of its own; 2.5 s pass below without a
    // step.
    a->FPS = 0;
    a->Play();
    int before = a->mCurFrame;
    Frames(5, 0.5f);
    EXPECT_EQ(a->mCurFrame, before) << "an FPS of 0 does not advance";
}

TEST_F(FrameAnimationTest, WithoutAnImageNothingHappens) {
    auto* go = UIObject("bare");
    auto* a = go->AddComponent<ImageFrameAnimation>();
    sprites.push_back(std::make_unique<engine::Sprite>(Texture(8, 8), engine::Rect{0, 0, 8, 8}));
    // Two entries, though of the same sprite, give the index somewhere to go, so a final 0 shows
    // that it did not advance.
    a->SpriteFrames = {engine::Ref<engine::Sprite>(S(0)), engine::Ref<engine::Sprite>(S(0))};
    a->Play();
    a->Rewind();
    a->SetSprite(1);
    Frames(5, 0.5f);
    EXPECT_EQ(a->mCurFrame, 0);
}

}  // namespace

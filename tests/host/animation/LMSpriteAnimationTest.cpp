// LMSpriteAnimation: the cut of a character sheet, the rows per direction, the rate, the size
// limit, world mode, and the sheets and directions it must survive.
#include <gtest/gtest.h>

#include <string>

#include "AnimationFixture.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "host/animation/LMSpriteAnimation.h"

using LM_Game::LMSpriteAnimation;
using Action = LMSpriteAnimation::Action;

namespace {

class LMSpriteAnimationTest : public AnimationFixture {
protected:
    // A component on `go` whose fields are set before its creation step, as a template does.
    LMSpriteAnimation* Make(engine::GameObject* go, engine::Texture2D* tex, bool ui, int vCount = 4) {
        go->SetActive(false);
        auto* a = go->AddComponent<LMSpriteAnimation>();
        a->texture = tex;
        a->ui = ui;
        a->VCount = vCount;
        go->SetActive(true);
        return a;
    }
};

TEST_F(LMSpriteAnimationTest, CutsSixteenSpritesRowsFromTheBottom) {
    auto* a = Make(UIObject("hero"), Texture(256, 256), true);
    ASSERT_EQ(a->sprites().size(), 16u);
    for (int i = 0; i < 16; ++i) {
        engine::Sprite* s = a->sprites()[i];
        EXPECT_EQ(s->name(), std::to_string(i));
        EXPECT_EQ(s->rect(), (engine::Rect{64.0f * (i % 4), 64.0f * (i / 4), 64, 64}));
        EXPECT_EQ(s->pivot(), engine::Vector2(0.5f, 0.5f));
    }
    // Down (the default) plays 12..15, cut from the top row of the texture.
    EXPECT_EQ(a->startC, 12);
    EXPECT_EQ(a->endC, 16);
    EXPECT_EQ(a->image->sprite(), a->sprites()[0]) << "set-up shows sprite 0";
    EXPECT_FALSE(a->image->raycastTarget());

    a->SetAction(static_cast<int>(Action::Up));
    EXPECT_EQ(a->startC, 0);
    EXPECT_EQ(a->image->sprite(), a->sprites()[0]);
    a->SetAction(static_cast<int>(Action::Left));
    EXPECT_EQ(a->image->sprite(), a->sprites()[8]);
    a->currentC = 9;
    a->SetAction(static_cast<int>(Action::Left));
    EXPECT_EQ(a->currentC, 9) << "the direction already set changes nothing";
}

TEST_F(LMSpriteAnimationTest, RateIsFrameTimesSpeedAndLostTimeIsNotMadeUp) {
    auto* a = Make(UIObject("hero"), Texture(256, 256), true);
    a->frame = 10;
    a->speed = 2;
    EXPECT_FLOAT_EQ(a->onceTime(), 0.2f);
    Frame(0.04f);  // t = 0.04: not more than 0.05 since 0
    EXPECT_EQ(a->currentC, 12);
    Frame(0.02f);  // t = 0.06
    EXPECT_EQ(a->currentC, 13);
    Frame(0.045f);  // t = 0.105: not more than 0.05 since the change
    EXPECT_EQ(a->currentC, 13);
    Frame(0.2f);  // a long frame advances one sprite only
    EXPECT_EQ(a->currentC, 14);
    Frame(0.06f);
    Frame(0.06f);
    EXPECT_EQ(a->currentC, 12) << "looping wraps to the row's first sprite";

    a->loop = false;
    for (int i = 0; i < 4; ++i) Frame(0.06f);
    EXPECT_FALSE(a->gameObject()->activeSelf()) << "a non-repeating pass hides the object";
    a->Play();
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->currentC, 12);
}

TEST_F(LMSpriteAnimationTest, SizeLimitKeepsTheAspect) {
    auto* tex = Texture(800, 400);
    // 4 x 4 cells of 200 x 100, drawn at native size into a limit of 100.
    auto* a = Make(UIObject("wide"), tex, true);
    a->limit = 100;
    a->stop = true;
    Frame();
    EXPECT_EQ(a->image->rectTransform()->sizeDelta(), engine::Vector2(100, 50));
    EXPECT_EQ(a->image->sprite(), a->sprites()[12]) << "stop holds the row's first sprite";

    auto* b = Make(UIObject("tall"), Texture(200, 800), true);
    b->limit = 100;
    b->stop = true;
    Frame();
    EXPECT_EQ(b->image->rectTransform()->sizeDelta(), engine::Vector2(25, 100));
}

TEST_F(LMSpriteAnimationTest, MissingRowsNegativeActionsAndUnusableSheets) {
    engine::LogCapture log;
    auto* two = Make(UIObject("two"), Texture(128, 64), true, 2);
    two->SetAction(static_cast<int>(Action::Left));
    EXPECT_EQ(two->startC, 0) << "a row the sheet lacks plays the first row";
    two->SetAction(-3);
    EXPECT_EQ(two->startC, 0) << "a negative direction plays the first row";
    Frames(5, 0.2f);
    EXPECT_GE(two->currentC, 0);
    EXPECT_LT(two->currentC, 2);

    auto* none = Make(UIObject("none"), nullptr, true);
    Frames(3, 0.2f);
    EXPECT_TRUE(none->sprites().empty()) << "without a texture it stays inert";
    EXPECT_EQ(none->image.Get(), nullptr);

    auto* zero = UIObject("zero");
    zero->SetActive(false);
    auto* z = zero->AddComponent<LMSpriteAnimation>();
    z->texture = Texture(64, 64);
    z->hCount = 0;
    zero->SetActive(true);
    EXPECT_TRUE(z->sprites().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "0 x 4 cells is refused"));
    z->frame = 0;
    Frames(2, 0.2f);

    // Cells under a pixel, or more cells than any sheet needs, are refused too.
    for (auto [h, v] : {std::pair{65, 1}, std::pair{1, 65}, std::pair{100, 100}}) {
        auto* big = UIObject("big");
        big->SetActive(false);
        auto* b = big->AddComponent<LMSpriteAnimation>();
        b->texture = Texture(h == 100 ? 128 : 64, v == 100 ? 128 : 64);
        b->hCount = h;
        b->VCount = v;
        big->SetActive(true);
        EXPECT_TRUE(b->sprites().empty()) << h << " x " << v;
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "100 x 100 cells is refused for a texture of 128 x 128"));
}

TEST_F(LMSpriteAnimationTest, ASheetGivenAfterCreationIsCutByPlay) {
    auto* go = UIObject("late");
    auto* a = go->AddComponent<LMSpriteAnimation>();  // created without a sheet: inert
    a->ui = true;
    EXPECT_TRUE(a->sprites().empty());
    a->texture = Texture(128, 128);
    a->Play();
    ASSERT_EQ(a->sprites().size(), 16u);
    EXPECT_EQ(a->startC, 12);
    a->hCount = 20;  // a count written after the cut reaches past the sprites: nothing is shown
    a->SetAction(static_cast<int>(Action::Up));
    EXPECT_EQ(a->endC, 20);
    for (int i = 0; i < 40 && a->currentC != 17; ++i) Frame(0.2f);
    ASSERT_EQ(a->currentC, 17);
    EXPECT_EQ(a->image->sprite(), nullptr);
}

TEST_F(LMSpriteAnimationTest, WorldModeDrawsWithASpriteRendererAndOwnsItsSprites) {
    auto* go = engine::GameObject::Create("walker");
    auto* a = Make(go, Texture(256, 256), false);
    auto* r = go->GetComponent<engine::render::SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sprite(), a->sprites()[0]);
    Frame(0.2f);
    EXPECT_EQ(r->sprite(), a->sprites()[13]);

    engine::Ref<engine::Sprite> cut(a->sprites()[5]);
    engine::Destroy(a);
    Frame();
    EXPECT_FALSE(cut) << "the cut sprites go with their component";
}

}  // namespace

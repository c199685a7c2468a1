// UIImageAnimation and UISpriteAnimation: the sheet's cells, the repeat rule, the accumulator,
// and the inputs that would divide by zero or leave the component without an image.
#include <gtest/gtest.h>

#include <vector>

#include "AnimationFixture.h"
#include "engine/asset/Sprite.h"
#include "host/animation/UIImageAnimation.h"
#include "host/animation/UISpriteAnimation.h"

using engine::Rect;
using lumen::UIImageAnimation;
using lumen::UISpriteAnimation;

namespace {

// Steps two frame animations by hand: one moves the UV rectangle of a raw image over a sheet, the
// other swaps the sprites of an image. The tests start a component with a very short frame and
// then advance it by whole or half frame steps, reading the shown cell or sprite, the index and
// the completion callback. At the usual rate of 8 a step is 0.125 s, which binary floats hold
// exactly. Setters take effect at once, while moving on to the next column or sprite takes a
// frame.
class SheetAnimationTest : public AnimationFixture {
protected:
    // A 256 x 128 sheet of 4 x 2 cells on a fresh raw image, started.
    UIImageAnimation* Sheet(int fps = 8) {
        auto* go = UIObject("sheet");
        image = go->AddComponent<engine::ui::RawImage>();
        auto* a = go->AddComponent<UIImageAnimation>();
        a->SetHCount(4);
        a->SetVCount(2);
        a->SetFps(fps);
        a->SetTexture(Texture(256, 128));
        return a;
    }
    engine::ui::RawImage* image = nullptr;
};

// UV rectangles are fractions of the texture: with 4 x 2 cells each is 0.25 wide and 0.5 high, and
// row 1 starts at y = 0.5.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST_F(SheetAnimationTest, CellsOfTheSheetAndTheElementSize) {
    auto* a = Sheet();
    a->SetDir(1);
    // 1 ms is enough to start the component but far below a step of 0.125 s, so column 0 is still
    // on show.
    Frame(0.001f);  // start: RebuildAll
    ExpectRect(image->uvRect(), 0, 0.5f, 0.25f, 0.5f);
    EXPECT_EQ(image->rectTransform()->sizeDelta(), engine::Vector2(64, 64));
    EXPECT_EQ(image->texture(), a->texture());
    Frame(0.125f);
    ExpectRect(image->uvRect(), 0.25f, 0.5f, 0.25f, 0.5f);
    // A pass covers one row, not the whole sheet: 4 columns / 8 per second = 0.5 s.
    EXPECT_FLOAT_EQ(a->Length(), 0.5f);

    // 100 / 3 is cut to 33 before it becomes the element width.
    a->SetHCount(3);
    a->SetTexture(Texture(100, 128));
    EXPECT_FLOAT_EQ(image->rectTransform()->sizeDelta().x, 33) << "integer division of the width";
}

TEST_F(SheetAnimationTest, TimesTwoPlaysTwoPassesAndCompletesOnce) {
    auto* a = Sheet();
    int completed = 0;
    a->onComplete = [&] { ++completed; };
    a->SetTimes(2);
    Frame(0.001f);
    std::vector<float> shown;
    // Column 0 is already on show, so two passes of four columns need seven steps to reach their
    // last column. The eighth step ends the run, and the other two show that nothing moves or
    // completes again.
    for (int i = 0; i < 10; ++i) {
        Frame(0.125f);
        shown.push_back(image->uvRect().x);
    }
    // Columns 1, 2, 3, 0, 1, 2, 3, then the last stays.
    EXPECT_EQ(shown, (std::vector<float>{0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 0.75f, 0.75f, 0.75f}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(a->times(), 0);
    EXPECT_FALSE(a->isPlay());

    // The repeat count is used up at 0, and Play then runs a single pass. It begins again from
    // column 0, yet the old column stays visible until the first step draws column 1.
    a->Play();
    EXPECT_FLOAT_EQ(image->uvRect().x, 0.75f) << "Play does not redraw";
    shown.clear();
    for (int i = 0; i < 5; ++i) {
        Frame(0.125f);
        shown.push_back(image->uvRect().x);
    }
    EXPECT_EQ(shown, (std::vector<float>{0.25f, 0.5f, 0.75f, 0.75f, 0.75f}));
    EXPECT_EQ(completed, 2);
}

TEST_F(SheetAnimationTest, OneColumnPerFrameAndTheSurplusCarries) {
    auto* a = Sheet(10);
    Frame(0.001f);
    // A step is 0.1 s at this rate, so 0.3 s is worth three, but one update moves one column only.
    // The frames of zero length below add no time, so their steps can only come from what was left
    // over.
    Frame(0.3f);  // three frame steps in one engine frame
    EXPECT_EQ(a->index(), 1);
    Frame(0.0f);
    EXPECT_EQ(a->index(), 2);
    Frame(0.0f);
    EXPECT_EQ(a->index(), 3);
    Frame(0.0f);
    EXPECT_EQ(a->index(), 3) << "the surplus is used up";

    a->SetFps(20);
    EXPECT_EQ(a->index(), 3) << "writing fps keeps the column";
    // Unlike the rate, a new direction restarts the row and redraws it at once, with no frame in
    // between.
    a->SetDir(1);
    EXPECT_EQ(a->index(), 0);
    ExpectRect(image->uvRect(), 0, 0.5f, 0.25f, 0.5f);
}

TEST_F(SheetAnimationTest, RefusedCountsBadDirectionsAndMissingPieces) {
    engine::LogCapture log;
    auto* a = Sheet();
    // Both counts are divisors for the cell size. A refused value leaves the old count in force
    // and logs a warning.
    a->SetHCount(0);
    a->SetVCount(-2);
    EXPECT_EQ(a->hCount(), 4);
    EXPECT_EQ(a->vCount(), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "hCount 0 refused"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "vCount -2 refused"));

    a->SetDir(-1);
    EXPECT_FLOAT_EQ(image->uvRect().y, 0) << "a negative direction shows row 0";
    // The sheet has rows 0 and 1, so a direction past the last row falls back to row 0 just like a
    // negative one.
    a->SetDir(5);
    EXPECT_FLOAT_EQ(image->uvRect().y, 0);

    a->SetFps(0);
    int before = a->index();
    Frames(5, 0.5f);
    EXPECT_EQ(a->index(), before) << "an fps of 0 does not advance";
    // The length is columns / fps, so a rate of 0 reports 0 instead of dividing by it.
    EXPECT_EQ(a->Length(), 0);

    // Without a raw image the component stays inert.
    auto* bare = UIObject("bare")->AddComponent<UIImageAnimation>();
    bare->SetTexture(Texture(64, 64));
    Frames(3, 0.2f);
    EXPECT_EQ(bare->index(), 0);
    auto* bareList = UIObject("bareList")->AddComponent<UISpriteAnimation>();
    engine::Sprite s(Texture(8, 8), {0, 0, 8, 8});
    // Without looping, two sprites would finish within the 1 s below. The callback must stay
    // silent because there is no image to play on.
    bareList->SetIsLoop(false);
    bool called = false;
    bareList->onComplete = [&] { called = true; };
    bareList->SetSprites({&s, &s});
    Frames(5, 0.2f);
    EXPECT_EQ(bareList->index(), 0);
    EXPECT_FALSE(called);
}

TEST_F(SheetAnimationTest, SpriteListPlaysOnceAndCompletes) {
    auto* go = UIObject("sprites");
    auto* img = go->AddComponent<engine::ui::Image>();
    auto* tex = Texture(48, 16);
    std::vector<std::unique_ptr<engine::Sprite>> owned;
    std::vector<engine::Sprite*> list;
    for (int i = 0; i < 3; ++i) {
        // The heights are 8, 9 and 10, so the element height shows which sprite it was fitted to.
        owned.push_back(std::make_unique<engine::Sprite>(tex, Rect{16.0f * i, 0, 16, 8.0f + i}));
        list.push_back(owned.back().get());
    }
    auto* a = go->AddComponent<UISpriteAnimation>();
    a->SetIsLoop(false);
    int completed = 0;
    a->onComplete = [&] { ++completed; };
    a->SetSprites(list);
    EXPECT_FLOAT_EQ(a->Length(), 0.375f);
    EXPECT_EQ(img->sprite(), list[0]);
    EXPECT_FLOAT_EQ(img->rectTransform()->sizeDelta().y, 8) << "snapped to the sprite's size";
    Frame(0.001f);
    std::vector<engine::Sprite*> shown;
    float total = 0.001f;
    // Each frame is half a step, so a sprite normally shows for two of them. The limit of 0.5 s
    // stops the loop if the pass does not end by itself.
    while (total < 0.5f) {
        Frame(0.0625f);
        total += 0.0625f;
        // Recorded before the check, so the frame in which the pass stops is part of the list as
        // well.
        shown.push_back(img->sprite());
        if (!a->isPlay()) break;
    }
    EXPECT_EQ(shown, (std::vector<engine::Sprite*>{list[0], list[1], list[1], list[2], list[2], list[2]}));
    EXPECT_NEAR(total, 0.376f, 1e-4) << "stops once 0.375 s have accumulated";
    EXPECT_EQ(completed, 1);
    // The index is back at 0 while the image keeps the last sprite, so the index does not tell
    // what is on show after the end.
    EXPECT_EQ(a->index(), 0);
    EXPECT_EQ(img->sprite(), list[2]) << "the last sprite stays";
}

TEST_F(SheetAnimationTest, NewSpritesKeepTheIndexAndWrap) {
    auto* go = UIObject("swap");
    auto* img = go->AddComponent<engine::ui::Image>();
    auto* tex = Texture(64, 16);
    std::vector<std::unique_ptr<engine::Sprite>> owned;
    std::vector<engine::Sprite*> four;
    for (int i = 0; i < 4; ++i) {
        owned.push_back(std::make_unique<engine::Sprite>(tex, Rect{16.0f * i, 0, 16, 16}));
        four.push_back(owned.back().get());
    }
    // The shorter list reuses the first two sprites of the longer one; both lists only point into
    // the vector that owns them.
    std::vector<engine::Sprite*> two(four.begin(), four.begin() + 2);
    auto* a = go->AddComponent<UISpriteAnimation>();
    a->SetSprites(four);
    Frame(0.001f);
    Frames(3, 0.125f);
    EXPECT_EQ(a->index(), 3);
    a->SetSprites(two);
    EXPECT_EQ(img->sprite(), two[0]) << "sprite 0 shows at once";
    EXPECT_EQ(a->index(), 3) << "the index stays";
    // The kept index moves from 3 to 4, which is past a list of two, so it wraps to 0.
    Frame(0.125f);
    EXPECT_EQ(a->index(), 0) << "past the new list's end the pass wraps";
    EXPECT_EQ(img->sprite(), two[0]);
}

TEST_F(SheetAnimationTest, AnEmptySpriteListEndsAPassEveryStep) {
    auto* go = UIObject("empty");
    // The image is present here, so only the list is missing. That is why this pass can complete,
    // unlike one on an object without an image.
    go->AddComponent<engine::ui::Image>();
    auto* a = go->AddComponent<UISpriteAnimation>();
    int completed = 0;
    a->onComplete = [&] { ++completed; };
    Frames(3, 0.2f);
    EXPECT_EQ(completed, 0) << "looping: nothing shown, nothing called";
    a->SetIsLoop(false);
    a->Play();
    // 0.2 s is more than one step, and with no sprites the first step already ends the pass.
    Frame(0.2f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(a->isPlay());
}

}  // namespace

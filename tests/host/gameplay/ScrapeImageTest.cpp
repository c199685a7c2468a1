// ScrapeImage: the brush's offsets and its clipping to the texture, counting and re-scratching,
// the interaction rectangle from the padding, the threshold and the finish call (switched off
// before it, so a new round started from it stays on), one texture copy per round, and strokes
// of the pointer through the event system.
#include <memory>

#include <lua.hpp>

#include "engine/lua/LuaState.h"
#include "engine/ui/UIFixture.h"
#include "host/gameplay/ScrapeImage.h"
#include "support/Modules.h"

namespace scrapetest {
namespace {

using namespace uitest;
using lumen::ScrapeImage;

ScrapeImage* gCard = nullptr;

class ScrapeImageTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        lumen::test::AddModules({&lumen::GAMEPLAY_MODULE});
        lua.DoString(
            "finished = 0 started = 0 function onfinish() finished = finished + 1 end "
            "function onstart() started = started + 1 end");
        // A finish function that starts the next round at once.
        lua_pushcfunction(lua.L(), [](lua_State*) -> int {
            gCard->Reset();
            return 0;
        });
        lua_setglobal(lua.L(), "reset_card");
        lua.DoString("function finish_and_reset() finished = finished + 1 reset_card() end");
        // A finish function that drops itself from the card while it runs.
        lua_pushcfunction(lua.L(), [](lua_State*) -> int {
            gCard->onFinish.reset();
            return 0;
        });
        lua_setglobal(lua.L(), "drop_finish");
        lua.DoString("function finish_once() drop_finish() collectgarbage() finished = finished + 1 end");
    }
    void TearDown() override {
        lua.Close();
        gCard = nullptr;
        for (auto* go : cards) engine::DestroyImmediate(go);
        sprites.clear();
        textures.clear();
        UITest::TearDown();
    }
    int Global(const char* name) {
        lua_getglobal(lua.L(), name);
        int v = static_cast<int>(lua_tonumber(lua.L(), -1));
        lua_pop(lua.L(), 1);
        return v;
    }
    // An opaque card of w x h texture pixels centred on (cx, cy), started.
    ScrapeImage* Card(int w, int h, engine::ui::RectOffset padding = {}, float cx = 200, float cy = 150) {
        if (!canvas) canvas = MakeCanvas();
        auto tex = std::make_unique<Texture2D>(w, h, "cover");
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) tex->SetPixel(x, y, Color{0.2f, 0.6f, 0.9f, 1});
        auto sprite = Sprite::Whole(tex.get(), "cover");
        auto* rt = MakeRect(canvas, "Card", 0, 0, static_cast<float>(w), static_cast<float>(h));
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchoredPosition({cx, cy});
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->SetSprite(sprite.get());
        auto* card = rt->gameObject()->AddComponent<ScrapeImage>();
        card->padding = padding;
        cards.push_back(rt->gameObject());
        textures.push_back(std::move(tex));
        sprites.push_back(std::move(sprite));
        Tick();  // started: the copy is made
        gCard = card;
        return card;
    }
    static bool Cleared(ScrapeImage* c, int x, int y) { return c->scratchTexture()->GetPixel(x, y).a == 0; }
    static int ClearedCount(ScrapeImage* c) {
        int n = 0;
        const auto& px = c->scratchTexture()->pixels();
        for (size_t k = 3; k < px.size(); k += 4) n += px[k] == 0;
        return n;
    }

    RectTransform* canvas = nullptr;
    std::vector<GameObject*> cards;
    std::vector<std::unique_ptr<Texture2D>> textures;
    std::vector<std::unique_ptr<Sprite>> sprites;
    engine::lua::LuaState lua;
};

TEST_F(ScrapeImageTest, TheBrushClearsARoundSpotOfItsRadiusAndCountsIt) {
    auto* card = Card(100, 100);
    ASSERT_NE(card->scratchTexture(), nullptr);
    EXPECT_NE(card->scratchTexture(), textures[0].get()) << "a private copy";
    card->SetPixel(50, 50);
    int expected = 0;
    for (int i = -12; i <= 12; ++i)
        for (int j = -12; j <= 12; ++j) {
            bool in = i >= -10 && i < 10 && j >= -10 && j < 10 && j * j + i * i <= 100;
            expected += in;
            EXPECT_EQ(Cleared(card, 50 + j, 50 + i), in) << "offset (" << j << ", " << i << ")";
        }
    EXPECT_EQ(card->changePixels(), expected);
    EXPECT_FALSE(Cleared(card, 60, 50)) << "offset (10, 0) is never cleared";
    EXPECT_TRUE(Cleared(card, 40, 50));
    EXPECT_EQ(textures[0]->GetPixel(50, 50).a, 1) << "the source art is untouched";
    // The colour of a cleared pixel is kept.
    EXPECT_NEAR(card->scratchTexture()->GetPixel(50, 50).g, 0.6f, 0.01f);

    // Scratching the same spot again clears and counts nothing.
    card->SetPixel(50, 50);
    EXPECT_EQ(card->changePixels(), expected);
}

TEST_F(ScrapeImageTest, AtACornerAndWithAHugeRadiusTheBrushStaysInsideTheTexture) {
    auto* card = Card(100, 100);
    card->SetPixel(0, 0);
    int inside = 0;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) inside += j * j + i * i <= 100;
    EXPECT_EQ(ClearedCount(card), inside);
    card->SetPixel(-500, 30);  // far off the left edge: nothing
    EXPECT_EQ(ClearedCount(card), inside);

    card->radius = 2'000'000'000;
    card->SetPixel(50, 50);
    EXPECT_EQ(ClearedCount(card), 100 * 100) << "the whole texture, clipped rather than walked";
    card->radius = -5;
    card->Reset();
    card->SetPixel(50, 50);
    EXPECT_EQ(ClearedCount(card), 0) << "a negative radius clears nothing";
}

TEST_F(ScrapeImageTest, PaddingSetsTheInteractionRectangleAndOnlyItsBrushCentresCount) {
    auto* card = Card(100, 50, {2, 0, 3, 0});
    EXPECT_EQ(card->interaction(), (Rect{2, 3, 98, 47}));
    EXPECT_EQ(card->totalPixels(), 4606);
    // A centre outside the rectangle clears but does not count; one inside counts all it
    // clears, also pixels outside the rectangle.
    card->SetPixel(1, 25);
    EXPECT_GT(ClearedCount(card), 0);
    EXPECT_EQ(card->changePixels(), 0);
    card->SetPixel(2, 25);
    EXPECT_EQ(
        card->changePixels(), ClearedCount(card) - 0 - [&] {
            int firstOnly = 0;  // pixels the first brush cleared
            for (int i = -10; i < 10; ++i)
                for (int j = -10; j < 10; ++j)
                    if (j * j + i * i <= 100 && 1 + j >= 0) ++firstOnly;
            return firstOnly;
        }());
    // Padding wider than the texture: an empty rectangle, reached by the first counted pixel.
    auto* empty = Card(20, 20, {15, 15, 0, 0});
    empty->onFinish = lua.GetFunction("onfinish");
    EXPECT_EQ(empty->totalPixels(), 0);
    empty->SetPixel(0, 0);  // centre outside the empty rectangle: nothing counted
    EXPECT_EQ(Global("finished"), 0);
    empty->SetPixel(15, 5);
    EXPECT_EQ(Global("finished"), 1);
}

TEST_F(ScrapeImageTest, TheThresholdSwitchesOffThenCallsFinishOnce) {
    auto* card = Card(40, 40);
    card->percent = 0.5f;
    card->onFinish = lua.GetFunction("onfinish");
    card->SetPixel(10, 10);
    EXPECT_EQ(Global("finished"), 0);
    card->radius = 30;
    card->SetPixel(20, 20);
    EXPECT_EQ(Global("finished"), 1);
    EXPECT_FALSE(card->enabled());
    PointerEventData e;
    card->OnPointerDown(e);
    EXPECT_FALSE(card->isDown()) << "a finished card does not react to the pointer";

    // Reset restores the cover, the count and the switch; percent is capped at 1.
    card->percent = 1.5f;
    card->Reset();
    EXPECT_EQ(card->percent, 1);
    EXPECT_TRUE(card->enabled());
    EXPECT_EQ(card->changePixels(), 0);
    EXPECT_EQ(ClearedCount(card), 0);

    // percent 0 finishes in the first frame the pointer is down.
    card->percent = 0;
    card->OnPointerDown(e);
    Tick();
    EXPECT_EQ(Global("finished"), 2);
}

TEST_F(ScrapeImageTest, ANewRoundStartedFromTheFinishFunctionStaysOn) {
    auto* card = Card(30, 30);
    card->onFinish = lua.GetFunction("finish_and_reset");
    card->radius = 100;
    card->SetPixel(15, 15);
    EXPECT_EQ(Global("finished"), 1);
    EXPECT_TRUE(card->enabled()) << "Reset inside onFinish switched it on again, and it stays on";
    EXPECT_EQ(ClearedCount(card), 0) << "a full cover for the new round";
}

TEST_F(ScrapeImageTest, AFinishFunctionMayClearItselfWhileItRuns) {
    auto* card = Card(30, 30);
    card->onFinish = lua.GetFunction("finish_once");
    card->radius = 100;
    card->SetPixel(15, 15);
    EXPECT_EQ(Global("finished"), 1);
    EXPECT_EQ(card->onFinish, nullptr);
    EXPECT_FALSE(card->enabled());
}

TEST_F(ScrapeImageTest, EachResetFreesTheCopyItReplaces) {
    auto* card = Card(64, 64);
    size_t live = engine::Object::LiveCount();
    for (int round = 0; round < 5; ++round) {
        card->SetPixel(10, 10);
        card->Reset();
    }
    EXPECT_EQ(engine::Object::LiveCount(), live) << "no texture or sprite left behind per round";
    auto* image = card->gameObject()->GetComponent<Image>();
    EXPECT_EQ(image->sprite()->texture(), card->scratchTexture());
}

TEST_F(ScrapeImageTest, WithoutASpriteTheCardIsInert) {
    if (!canvas) canvas = MakeCanvas();
    auto* rt = MakeRect(canvas, "Bare", 0, 0, 50, 50);
    rt->gameObject()->AddComponent<Image>();
    auto* card = rt->gameObject()->AddComponent<ScrapeImage>();
    cards.push_back(rt->gameObject());
    Tick();
    card->Reset();
    card->SetPixel(5, 5);
    EXPECT_EQ(card->scratchTexture(), nullptr);
    EXPECT_EQ(rt->gameObject()->GetComponent<Image>()->sprite(), nullptr);
}

TEST_F(ScrapeImageTest, AStrokeOfThePointerClearsAlongItsPathOnly) {
    auto* card = Card(200, 100);  // centred on (200, 150): texture x = screen x - 100, y = screen y - 100
    card->onStart = lua.GetFunction("onstart");
    card->radius = 5;
    Down({120, 150});
    for (int x = 130; x <= 280; x += 10) Move({static_cast<float>(x), 150});
    Up({280, 150});
    EXPECT_EQ(Global("started"), 1);
    for (int x = 20; x <= 180; x += 10) EXPECT_TRUE(Cleared(card, x, 50)) << "along the stroke at " << x;
    EXPECT_FALSE(Cleared(card, 100, 80)) << "above the stroke";
    EXPECT_FALSE(Cleared(card, 100, 20)) << "below the stroke";
    int after = ClearedCount(card);
    Move({150, 120});
    Tick();
    EXPECT_EQ(ClearedCount(card), after) << "the pointer is up: nothing more";
}

}  // namespace
}  // namespace scrapetest

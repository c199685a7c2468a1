// Root canvases cover the screen at the scaler's scale; nested canvases sort with their parent
// unless they override; canvas groups combine down the tree.
#include <cmath>

#include "UIFixture.h"

namespace uitest {
namespace {

class CanvasTest : public UITest {};

// match runs from 0, scaling by width alone, to 1, scaling by height alone.
struct ScalerCase {
    int screenW, screenH;
    float match;
    float scale;
};

TEST_F(CanvasTest, ScalerMatchesWidthOrHeightOfTheReferenceResolution) {
    // Reference 720 x 1280 (a portrait phone).
    const ScalerCase cases[] = {
        {720, 1280, 0, 1},
        {768, 1024, 0, 768.0f / 720},                         // width: 1.0667
        {768, 1024, 1, 0.8f},                                 // height: 1024 / 1280
        {768, 1024, 0.5f, std::sqrt((768.0f / 720) * 0.8f)},  // halfway in log space
        {1440, 2560, 0.3f, 2},
    };
    auto* root = MakeCanvas("UIRoot");
    auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUIScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({720, 1280});
    for (const auto& c : cases) {
        // No frame runs in this loop, so scale and size must be up to date as soon as these two
        // calls return. Between the first two cases match stays 0 and only the screen changes. In
        // the last case both ratios are 2, so match makes no difference.
        Screen::SetSize(c.screenW, c.screenH);
        scaler->SetMatchWidthOrHeight(c.match);
        auto* canvas = root->gameObject()->GetComponent<Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4) << c.screenW << "x" << c.screenH << " match " << c.match;
        // The root covers the screen: its size in UI units times the scale is the screen.
        EXPECT_NEAR(root->sizeDelta().x * c.scale, c.screenW, 1e-2);
        EXPECT_NEAR(root->sizeDelta().y * c.scale, c.screenH, 1e-2);
        // The position is in screen pixels, not UI units, so the scale plays no part in it: a 768
        // x 1024 screen puts the centre at (384, 512).
        EXPECT_TRUE(NearlyEqual(root->position(), {c.screenW / 2.0f, c.screenH / 2.0f, 0}, 1e-2f));
    }
}

TEST_F(CanvasTest, RootFollowsAScreenChangeAtTheNextFrame) {
    auto* root = MakeCanvas();
    EXPECT_EQ(root->sizeDelta(), Vector2(400, 300));
    Screen::SetSize(640, 480);
    Tick();
    EXPECT_EQ(root->sizeDelta(), Vector2(640, 480));
    EXPECT_TRUE(NearlyEqual(root->position(), {320, 240, 0}));
}

TEST_F(CanvasTest, ScalerFromATemplateSizesTheRootBeforeTheFirstFrame) {
    Screen::SetSize(768, 1024);
    nlohmann::json tree = {
        {"name", "UIRoot"},
        {"components",
         {{{"type", "RectTransform"}},
          {{"type", "Canvas"}},
          {{"type", "CanvasScaler"},
           {"fields", {{"uiScaleMode", 1}, {"referenceResolution", {720, 1280}}, {"matchWidthOrHeight", 0}}}},
          {{"type", "GraphicRaycaster"}}}}};
    GameObject* go = Template::BuildTree(tree, nullptr, "test");
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    ASSERT_NE(rt, nullptr);
    // Width decides, so the scale is 768 / 720 and the height is 1024 / 1.0667 = 960. No frame has
    // run, so the size must come from building the tree. Switching match to 1 makes the scale 0.8,
    // and the root 768 / 0.8 = 960 by 1280.
    EXPECT_NEAR(rt->sizeDelta().x, 720, 1e-3);
    EXPECT_NEAR(rt->sizeDelta().y, 960, 1e-3);
    go->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(1);
    EXPECT_NEAR(rt->sizeDelta().x, 960, 1e-3);
    EXPECT_NEAR(rt->sizeDelta().y, 1280, 1e-3);
}

TEST_F(CanvasTest, NestedCanvasSortsWithItsParentUnlessItOverrides) {
    auto* root = MakeCanvas("Root", 5);
    GameObject* nestedGo = CreateUIObject("Nested", root);
    auto* nested = nestedGo->AddComponent<Canvas>();
    nested->SetSortingOrder(20);
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), root->gameObject()->GetComponent<Canvas>());
    // The order of 20 is stored but not in effect: the getter gives the parent's 5 until
    // overriding is switched on, and then 20 without being set again.
    EXPECT_EQ(nested->sortingOrder(), 5);
    nested->SetOverrideSorting(true);
    EXPECT_EQ(nested->sortingOrder(), 20);
    EXPECT_FLOAT_EQ(nested->scaleFactor(), 1);
}

TEST_F(CanvasTest, CanvasGroupsCombineDownTheTree) {
    auto* root = MakeCanvas();
    auto* outer = MakeRect(root, "Outer", 0, 0, 10, 10);
    auto* inner = MakeRect(outer, "Inner", 0, 0, 10, 10);
    auto* leaf = MakeRect(inner, "Leaf", 0, 0, 10, 10)->gameObject();
    auto* g1 = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* g2 = inner->gameObject()->AddComponent<CanvasGroup>();
    g1->SetAlpha(0.5f);
    g2->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(leaf), 0.25f);
    g1->SetInteractable(false);
    EXPECT_FALSE(CanvasGroup::InteractableFor(leaf));
    // Ignoring the parents ends the walk at Inner, so Outer's alpha and its interactable flag both
    // stop counting: alpha goes from 0.5 * 0.5 = 0.25 to Inner's own 0.5.
    g2->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(leaf), 0.5f);
    EXPECT_TRUE(CanvasGroup::InteractableFor(leaf));
    // Alpha is clamped to at most 1.
    g2->SetAlpha(7);
    EXPECT_FLOAT_EQ(g2->alpha(), 1);
}

}  // namespace
}  // namespace uitest

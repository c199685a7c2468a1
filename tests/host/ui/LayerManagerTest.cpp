/*
 * Checks how the layer manager finds the UIRoot canvas, measures it, chooses the scaler's match
 * and hangs five layers under it, along with two components that adapt scale and drawing order.
 * The fixture starts the facade on a main object and adds the manager to it. A test then creates
 * its root and calls Initialize, in that order, because the root is looked up and measured during
 * that call. The canvas must have been laid out by then, which the helper for constant-size roots
 * forces without ticking a frame.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteRenderer.h"
#include "host/core/AppFacade.h"
#include "host/core/NotiConst.h"
#include "host/ui/LayerManager.h"
#include "host/ui/ScreenAdjustor.h"
#include "host/ui/UIDepth.h"
#include "host/ui/UIFixture.h"

using namespace engine;
using engine::ui::Canvas;
using engine::ui::CanvasScaler;
using engine::ui::RectTransform;
using lumen::LayerManager;

namespace {

class LayerManagerTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        main = GameObject::Create("Main");
        facade = lumen::AppFacade::Instance();
        // Startup comes first, because it gives the facade the main object that managers are added
        // to.
        facade->Startup(main);
        layers = facade->AddManager<LayerManager>();
    }
    // A root whose size is the screen's (scale 1), with an authored match of 0.25.
    GameObject* ConstantRoot(int width, int height) {
        Screen::SetSize(width, height);
        auto* root = MakeRoot();
        auto* scaler = root->GetComponent<CanvasScaler>();
        // One unit is one pixel in this mode, so the root's size equals the screen size and the
        // expected values need no conversion.
        scaler->SetUIScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
        // A value that is neither 0 nor 1, so a test can tell an untouched match from one that was
        // switched to height.
        scaler->SetMatchWidthOrHeight(0.25f);
        Canvas::ForceUpdateCanvases();
        return root;
    }

    GameObject* main = nullptr;
    lumen::AppFacade* facade = nullptr;
    LayerManager* layers = nullptr;
};

// Listed in sibling order, from the back layer to the front one; the stacking test compares by
// index.
const char* const LAYER_NAMES[] = {"UIBackground", "UIModule", "UIWindow", "UIPopup", "UIEffect"};

}  // namespace

// The match is the value expected after Initialize, not one that is set up beforehand.
struct RatioCase {
    int width, height;
    float match;
};

class LayerManagerRatioTest : public LayerManagerTest, public ::testing::WithParamInterface<RatioCase> {};

// A root whose width divided by height is above 0.57 gets a match of 1; at or below that, the
// authored value stays.
TEST_P(LayerManagerRatioTest, WideRootsSwitchTheScalerToMatchHeight) {
    const RatioCase& c = GetParam();
    GameObject* root = ConstantRoot(c.width, c.height);
    layers->Initialize();
    EXPECT_EQ(layers->ScreenSize(), (Vector2{static_cast<float>(c.width), static_cast<float>(c.height)}));
    EXPECT_FLOAT_EQ(root->GetComponent<CanvasScaler>()->matchWidthOrHeight(), c.match);
}

// 570 and 571 by 1000 stand on either side of the limit, which pins both its value and the strict
// comparison.
INSTANTIATE_TEST_SUITE_P(Roots, LayerManagerRatioTest,
                         ::testing::Values(RatioCase{768, 1024, 1.0f},   // 0.75
                                           RatioCase{720, 1280, 0.25f},  // 0.5625 keeps the authored value
                                           RatioCase{570, 1000, 0.25f},  // exactly 0.57 does not switch
                                           RatioCase{571, 1000, 1.0f}, RatioCase{1280, 720, 1.0f}));

TEST_F(LayerManagerTest, ScaledRootOfAPortraitDesignIsMeasuredInUIUnits) {
    Screen::SetSize(768, 1024);
    GameObject* root = MakeRoot({720, 1280}, 0);
    layers->Initialize();
    // 768 / 720 pixels per unit: the root is 720 x 960 units, 0.75 wide.
    EXPECT_NEAR(layers->ScreenSize().x, 720, 0.01);
    // This is the size from before the switch. Matching height afterwards means a scale of 1024 /
    // 1280 = 0.8 and a root of 960 x 1280, which ScreenSize does not report.
    EXPECT_NEAR(layers->ScreenSize().y, 960, 0.01);
    EXPECT_FLOAT_EQ(root->GetComponent<CanvasScaler>()->matchWidthOrHeight(), 1.0f);
    EXPECT_EQ(layers->UIRoot(), root->transform());
}

TEST_F(LayerManagerTest, TheFiveLayersAreTheRootsLastChildrenInStackingOrder) {
    GameObject* root = ConstantRoot(720, 1280);
    // An authored child takes index 0, so finding the layers at 1 to 5 shows that they are
    // appended behind existing content.
    engine::ui::CreateUIObject("Authored", root->transform());
    layers->Initialize();
    Transform* t = root->transform();
    ASSERT_EQ(t->childCount(), 6);
    Transform* expected[] = {layers->UIBackground(), layers->UIModule(), layers->UIWindow(), layers->UIPopup(),
                             layers->UIEffect()};
    for (int i = 0; i < 5; ++i) {
        Transform* layer = t->GetChild(1 + i);
        EXPECT_EQ(layer, expected[i]);
        EXPECT_EQ(layer->gameObject()->name(), LAYER_NAMES[i]);
        auto* rect = dynamic_cast<RectTransform*>(layer);
        ASSERT_NE(rect, nullptr) << "a layer is a UI rectangle";
        EXPECT_EQ(rect->anchorMin(), (Vector2{0.5f, 0.5f}));
        EXPECT_EQ(rect->anchorMax(), (Vector2{0.5f, 0.5f}));
        EXPECT_EQ(rect->anchoredPosition(), (Vector2{0, 0}));
        // Both anchors sit on the centre point, so sizeDelta is the full size of the layer and not
        // an offset from its parent's edges.
        EXPECT_EQ(rect->sizeDelta(), (Vector2{720, 1280})) << "it covers the root";
        EXPECT_EQ(rect->localScale(), (Vector3{1, 1, 1}));
    }
    // Again: five more, the old ones left where they are.
    layers->Initialize();
    // One authored child and two sets of five make 11. The accessors now point to the newer set:
    // index 10 is the current effect layer and index 5 the old one. Calling Initialize twice
    // therefore adds layers and does not reuse them.
    EXPECT_EQ(t->childCount(), 11);
    EXPECT_EQ(t->GetChild(10), layers->UIEffect());
    EXPECT_EQ(t->GetChild(5)->gameObject()->name(), "UIEffect");
    EXPECT_NE(t->GetChild(5), layers->UIEffect());
}

TEST_F(LayerManagerTest, MissingRootIsLoggedAndChangesNothing) {
    LogCapture log;
    layers->Initialize();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UIRoot is null!!"));
    EXPECT_EQ(layers->UIRoot(), nullptr);
    EXPECT_EQ(layers->UIEffect(), nullptr);
    EXPECT_EQ(layers->ScreenSize(), (Vector2{0, 0}));
    layers->SetScale(1);  // no scaler to act on
    // An inactive root does not count either.
    GameObject* root = ConstantRoot(720, 1280);
    root->SetActive(false);
    // The same error was logged above and would satisfy the next check on its own.
    log.Clear();
    layers->Initialize();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UIRoot is null!!"));
}

// A 720 x 1280 root keeps its match of 0.25 through Initialize, so the 0.5 can only come from
// SetScale.
TEST_F(LayerManagerTest, SetScaleBlendsTheRootScalersMatch) {
    GameObject* root = ConstantRoot(720, 1280);
    layers->Initialize();
    layers->SetScale(0.5f);
    EXPECT_FLOAT_EQ(root->GetComponent<CanvasScaler>()->matchWidthOrHeight(), 0.5f);
}

// The scale is 9/16 divided by the screen's width over height, and not less than 1. For 1080 x
// 2340 that is 0.5625 * 2340 / 1080 = 1.21875; 1080 x 1920 gives exactly 1, and 1280 x 720 would
// give about 0.32 but stays at 1. Only x and y are changed.
TEST_F(LayerManagerTest, ScreenAdjustorEnlargesOnScreensNarrowerThanNineBySixteen) {
    struct Case {
        int width, height;
        float scale;
    } cases[] = {{1080, 2340, 1.21875f}, {1080, 1920, 1.0f}, {1280, 720, 1.0f}};
    for (const auto& c : cases) {
        Screen::SetSize(c.width, c.height);
        auto* go = GameObject::Create("Fit");
        go->transform()->SetLocalScale({1, 1, 1});
        go->AddComponent<lumen::ScreenAdjustor>();
        Frame();
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, c.scale) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(go->transform()->localScale().y, c.scale);
        EXPECT_FLOAT_EQ(go->transform()->localScale().z, 1.0f);
        // Once only: a later screen change is not followed.
        Screen::SetSize(500, 2000);
        // Following this screen would give 0.5625 * 2000 / 500 = 2.25, so an unchanged scale shows
        // that the component has finished its work.
        Frame();
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, c.scale);
    }
}

TEST_F(LayerManagerTest, UIDepthGivesUIANestedCanvasWithItsOwnOrder) {
    GameObject* root = ConstantRoot(720, 1280);
    auto* window = engine::ui::CreateUIObject("Window", root->transform());
    // Adding it to an active object enables it at once, so the canvas already exists with the
    // default order before any frame runs.
    auto* depth = window->AddComponent<lumen::UIDepth>();
    EXPECT_EQ(depth->order, 2);
    EXPECT_TRUE(depth->isUI);
    auto* canvas = window->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr) << "applied on enable";
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), 2);
    EXPECT_NE(window->GetComponent<engine::ui::GraphicRaycaster>(), nullptr);

    // Changing the order counts at the next enabling.
    depth->order = 7;
    Frame();
    EXPECT_EQ(canvas->sortingOrder(), 7) << "the start step applies it too";
    depth->order = 9;
    // The start step has already run in the frame before, so the 9 is not picked up until the
    // component is enabled again.
    Frame();
    EXPECT_EQ(canvas->sortingOrder(), 7);
    depth->SetEnabled(false);
    depth->SetEnabled(true);
    EXPECT_EQ(canvas->sortingOrder(), 9);
}

TEST_F(LayerManagerTest, UIDepthOnAnObjectWithCanvasAndRaycasterAddsNothing) {
    GameObject* root = ConstantRoot(720, 1280);
    auto* popup = engine::ui::CreateUIObject("Popup", root->transform());
    popup->AddComponent<Canvas>();
    popup->AddComponent<engine::ui::GraphicRaycaster>();
    // Counted before the depth component is added: the one extra component allowed below is that
    // component itself, which rules out a second canvas or raycaster.
    size_t before = popup->components().size();
    auto* depth = popup->AddComponent<lumen::UIDepth>();
    depth->order = 5;
    // The order was set after the first enabling, so the component is switched off and on to apply
    // the 5.
    depth->SetEnabled(false);
    depth->SetEnabled(true);
    EXPECT_EQ(popup->components().size(), before + 1);
    EXPECT_EQ(popup->GetComponents<Canvas>().size(), 1u);
    EXPECT_TRUE(popup->GetComponent<Canvas>()->overrideSorting());
    EXPECT_EQ(popup->GetComponent<Canvas>()->sortingOrder(), 5);
}

TEST_F(LayerManagerTest, UIDepthForWorldObjectsSetsEveryActiveRenderersOrder) {
    auto* go = GameObject::Create("Effect");
    auto* own = go->AddComponent<render::SpriteRenderer>();
    auto* child = GameObject::Create("Child", go->transform());
    auto* below = child->AddComponent<render::SpriteRenderer>();
    auto* hidden = GameObject::Create("Hidden", go->transform());
    auto* hiddenRenderer = hidden->AddComponent<render::SpriteRenderer>();
    hidden->SetActive(false);
    // Configured while asleep, as a template would have it, so the first enabling sees it.
    go->SetActive(false);
    // On an active object, this line would enable the component while isUI is still true and give
    // the object a canvas, which the last check forbids.
    auto* depth = go->AddComponent<lumen::UIDepth>();
    depth->isUI = false;
    depth->order = 12;
    go->SetActive(true);
    EXPECT_EQ(own->sortingOrder(), 12) << "on enable";
    Frame();
    EXPECT_EQ(own->sortingOrder(), 12);
    EXPECT_EQ(below->sortingOrder(), 12);
    EXPECT_EQ(hiddenRenderer->sortingOrder(), 0) << "inactive objects are left alone";
    EXPECT_EQ(go->GetComponent<Canvas>(), nullptr);
}

TEST_F(LayerManagerTest, TheSampleScenesRootCanvasTakesTheLayers) {
    std::ifstream in(SampleApp() + "/Scenes/Main.json");
    ASSERT_TRUE(in);
    nlohmann::json scene = nlohmann::json::parse(in);
    const nlohmann::json* uiRoot = nullptr;
    // The pointer refers into the parsed scene, which therefore has to stay alive until the tree
    // is built.
    for (const auto& o : scene["objects"])
        if (o["name"] == "UIRoot") uiRoot = &o;
    ASSERT_NE(uiRoot, nullptr);
    GameObject* root = Template::BuildTree(*uiRoot, nullptr, "Scenes/Main.json");
    ASSERT_NE(root->GetComponent<Canvas>(), nullptr);
    auto* scaler = root->GetComponent<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->uiScaleMode(), CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // The tree was only just built and no frame has run, so its canvas has to be laid out before
    // Initialize measures it.
    Canvas::ForceUpdateCanvases();
    layers->Initialize();
    EXPECT_EQ(layers->UIRoot(), root->transform());
    EXPECT_EQ(layers->ScreenSize(), (Vector2{1280, 720}));
    // 1280 / 720 is about 1.78, well above the limit of 0.57.
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 1.0f) << "a landscape screen matches height";
}

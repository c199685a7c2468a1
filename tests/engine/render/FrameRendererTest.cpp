// The frame: world sprites through the main camera under the overlay passes, written as PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/EngineFixture.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Modules.h"

namespace {

using namespace engine;
using namespace engine::render;

// Gives each test a running engine with the render module added and a fixed 200 by 100 screen. The
// pixel positions in the tests are worked out from that size, so changing it breaks them.
class FrameRendererTest : public coretest::EngineTest {
protected:
    void SetUp() override {
        coretest::EngineTest::SetUp();
        lumen::test::AddModules({&engine::RENDER_MODULE});
        Screen::SetSize(200, 100);
    }
    // Reads one channel of a pixel from the row-by-row RGBA bytes; `c` is 0 for red up to 3 for
    // alpha. On a 200-wide frame, R(f, 5, 5, 2) reads byte (5 * 200 + 5) * 4 + 2 = 4022. Nothing
    // checks the range, so x and y must lie inside the frame.
    static int R(const Texture2D& f, int x, int y, int c = 0) {
        return f.pixels()[(static_cast<size_t>(y) * f.width() + x) * 4 + c];
    }
};

TEST_F(FrameRendererTest, SpritesThroughTheCameraInSortingOrder) {
    // 10 world units tall on 100 pixels: 10 pixels per unit, the origin at the frame's centre.
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    // The size is half the view's height, so 5 gives the 10 units.
    cam->SetOrthographicSize(5);
    cam->SetBackgroundColor(Color::blue());
    Texture2D red(10, 10), green(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            red.SetPixel(x, y, Color::red());
            green.SetPixel(x, y, Color::green());
        }
    Sprite redSprite(&red, {0, 0, 10, 10});
    Sprite greenSprite(&green, {0, 0, 10, 10});
    redSprite.SetPixelsPerUnit(5);  // 2 x 2 units: 20 x 20 pixels
    greenSprite.SetPixelsPerUnit(5);
    auto* a = GameObject::Create("Red")->AddComponent<SpriteRenderer>();
    a->SetSprite(&redSprite);
    a->SetSortingOrder(2);
    auto* bGo = GameObject::Create("Green");
    // One unit right is 10 pixels: green covers x 100 to 120 and red 90 to 110, both on rows 40 to
    // 60.
    bGo->transform()->SetPosition({1, 0, 0});
    auto* b = bGo->AddComponent<SpriteRenderer>();
    b->SetSprite(&greenSprite);
    b->SetSortingOrder(1);
    {
        // The block ends the renderer's life before the last Tick. `f` refers to the renderer's
        // own frame, so it shows each later Tick and must not be used past the block.
        FrameRenderer fr;
        Tick();
        const Texture2D& f = fr.frame();
        EXPECT_EQ(R(f, 5, 5, 2), 255) << "background";
        EXPECT_EQ(R(f, 95, 50), 255) << "the red one is in front where they overlap";
        EXPECT_EQ(R(f, 115, 50, 1), 255);
        // Just past green's right edge at 120, so the blue background shows.
        EXPECT_EQ(R(f, 121, 50, 2), 255);
        b->SetSortingOrder(3);
        Tick();
        // x 105 lies in the strip both sprites cover, and green's order 3 now beats red's 2.
        EXPECT_EQ(R(f, 105, 50, 1), 255);
        EXPECT_EQ(fr.framesRendered(), 2);
        Vector3 s = cam->WorldToScreenPoint({1, 0, 0});
        EXPECT_TRUE(NearlyEqual(s, {110, 50, 0}));
        EXPECT_TRUE(NearlyEqual(cam->ScreenToWorldPoint(s), {1, 0, 0}));
    }
    Tick();  // no renderer: nothing to draw, nothing breaks
}

// A template's camera goes through the same setters as code: a view height of 0 would divide
// every world point by zero, so it is refused with a line and the camera keeps its size.
TEST_F(FrameRendererTest, ATemplateCameraKeepsAViewItCanDivideBy) {
    // `fields` is spliced in as text, so it must be a complete JSON object.
    auto build = [](const char* fields) {
        auto tree = nlohmann::json::parse(std::string(R"({"name": "Eye", "components": [{"type": "Camera", "fields": )") +
                                          fields + "}]}");
        return Template::BuildTree(tree, nullptr, "eye.json")->GetComponent<Camera>();
    };
    Camera* read = build(R"({"orthographicSize": 2.5, "backgroundColor": "#FF0000", "depth": 3})");
    EXPECT_EQ(read->orthographicSize(), 2.5f);
    EXPECT_EQ(read->backgroundColor(), Color::red());
    EXPECT_EQ(read->depth(), 3);
    // Has to come before the zero build, whose refusal logs a warning with this same word.
    EXPECT_FALSE(LoggedWarning("orthographicSize"));
    Camera* zero = build(R"({"orthographicSize": 0})");
    EXPECT_EQ(zero->orthographicSize(), 5) << "the default stays";
    EXPECT_TRUE(LoggedWarning("Camera: orthographicSize 0 refused, it must be above 0"));
    Vector3 s = zero->WorldToScreenPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST_F(FrameRendererTest, AFrameIsDrawnAgainOnlyWhenWhatItShowsChanged) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->SetOrthographicSize(5);
    cam->SetBackgroundColor(Color::blue());
    Texture2D tex(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) tex.SetPixel(x, y, Color::red());
    tex.Apply();
    Sprite sprite(&tex, {0, 0, 10, 10});
    sprite.SetPixelsPerUnit(5);
    auto* go = GameObject::Create("Sprite");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(&sprite);
    FrameRenderer fr;
    Tick();
    const Texture2D& f = fr.frame();
    EXPECT_EQ(R(f, 100, 50), 255);
    // The version stands for the last drawn picture; the loop below moves it on after each case,
    // so every case is compared with the one before it.
    uint64_t shown = f.version();
    Tick();
    Tick();
    EXPECT_EQ(fr.frame().version(), shown) << "an unchanged frame keeps its pixels";
    EXPECT_EQ(fr.framesRendered(), 3) << "it is still made every frame";

    // Each kind of change draws again: texture pixels, transform, colour, activity.
    struct Case {
        const char* what;
        std::function<void()> change;
        // The pixel to read, its channel, and the value expected there after the change.
        int x, y, c, value;
    };
    // The cases run in order and build on each other: the texture stays green from the first one
    // on, which is why the last expects green at the centre.
    const Case cases[] = {
        {"texture pixels",
         [&] {
             for (int y = 0; y < 10; ++y)
                 for (int x = 0; x < 10; ++x) tex.SetPixel(x, y, Color::green());
             tex.Apply();
         },
         100, 50, 1, 255},
        {"transform",
         [&] {
             // Five units are 50 pixels, so the sprite now covers x 140 to 160 and the centre
             // shows the blue background.
             go->transform()->SetPosition({5, 0, 0});
         },
         100, 50, 2, 255},
        {"colour",
         [&] {
             // Back at the centre first, so that only the zero alpha hides the sprite there.
             go->transform()->SetPosition({0, 0, 0});
             sr->SetColor({1, 1, 1, 0});
         },
         100, 50, 2, 255},
        {"activity",
         [&] {
             // The picture is plain blue before and after this change, yet a new version is
             // expected: a redraw follows from what is submitted, not from whether the pixels come
             // out different.
             sr->SetColor(Color::white());
             go->SetActive(false);
         },
         100, 50, 2, 255},
        {"activity back", [&] { go->SetActive(true); }, 100, 50, 1, 255},
    };
    for (const Case& k : cases) {
        k.change();
        Tick();
        EXPECT_NE(fr.frame().version(), shown) << k.what;
        EXPECT_EQ(R(fr.frame(), k.x, k.y, k.c), k.value) << k.what;
        shown = fr.frame().version();
    }
    // Pixels changed by hand are forgotten: the next frame is drawn whole.
    std::fill(fr.mutableFrame().mutablePixels().begin(), fr.mutableFrame().mutablePixels().end(), 0);
    // Nothing in the scene changed since the last case, so a frame kept as unchanged would still
    // hold the zeros.
    Tick();
    EXPECT_EQ(R(fr.frame(), 5, 5, 2), 255);
}

TEST_F(FrameRendererTest, SavesTheFrameAsPngTopRowFirst) {
    FrameRenderer::RegisterPass("test-marker", 50, [](Rasterizer& r) {
        const Color white = Color::white();
        // A 10 by 10 square against the frame's top edge, as y grows upwards; the two triangles
        // share the diagonal from corner 0 to corner 2.
        RenderVertex v[4] = {{{0, 90}, {}, white}, {{0, 100}, {}, white}, {{10, 100}, {}, white}, {{10, 90}, {}, white}};
        const uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
        // The cast gives the null a texture pointer's type for the overload choice; without a
        // texture the vertex colour alone is drawn.
        r.DrawTriangles(v, 4, idx, 6, static_cast<const Texture2D*>(nullptr));
    });
    FrameRenderer fr;
    Tick();
    auto file = mDir.path() / "shot.png";
    fr.SavePNG(file.string());
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto decoded = Texture2D::Decode(ss.str(), "shot");
    EXPECT_EQ(decoded->width(), 200);
    EXPECT_EQ(decoded->height(), 100);
    // The marker is at the top-left of the picture.
    EXPECT_EQ(decoded->GetPixel(5, 95), Color::white());
    // No camera exists here, so the rest stays black; a picture turned upside down would be white
    // at this pixel.
    EXPECT_EQ(decoded->GetPixel(5, 5), Color::black());
    // Passes are registered statically, not on `fr`, so the name is given a body that draws
    // nothing.
    FrameRenderer::RegisterPass("test-marker", 50, [](Rasterizer&) {});
    // A folder where the file should go cannot be written over.
    std::filesystem::create_directories(mDir.path() / "taken.png");
    EXPECT_THROW(fr.SavePNG((mDir.path() / "taken.png").string()), std::exception);
}

}  // namespace

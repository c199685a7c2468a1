// The CPU rasteriser: coverage by pixel centres, shared edges drawn once, alpha blending,
// texture sampling and clipping.
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/Rasterizer.h"

namespace {

using namespace engine;
using namespace engine::render;

int Channel(const Texture2D& t, int x, int y, int c) { return t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4 + c]; }

// Draws a quad as two triangles (a b c, c d a); `quadPath` false splits it so that the rasteriser
// takes the general triangle path.
void Quad(Rasterizer& r, Vector2 min, Vector2 max, Color c, const Texture2D* tex = nullptr, const Rect* clip = nullptr,
          bool quadPath = true) {
    RenderVertex v[4] = {{min, {0, 0}, c}, {{min.x, max.y}, {0, 1}, c}, {max, {1, 1}, c}, {{max.x, min.y}, {1, 0}, c}};
    const uint32_t fast[6] = {0, 1, 2, 2, 3, 0};
    const uint32_t slow[6] = {0, 1, 2, 0, 2, 3};
    r.DrawTriangles(v, 4, quadPath ? fast : slow, 6, tex, clip);
}

TEST(RasterizerTest, CoversThePixelsWhoseCentresAreInside) {
    for (bool quadPath : {true, false}) {
        Texture2D frame(20, 20);
        Rasterizer r(frame);
        r.Clear(Color::black());
        Quad(r, {2, 3}, {7.4f, 9.6f}, Color::white(), nullptr, nullptr, quadPath);
        int count = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) count += Channel(frame, x, y, 0) > 0;
        // Columns 2..6 (centre 6.5 < 7.4), rows 3..9 (centre 9.5 < 9.6).
        EXPECT_EQ(count, 5 * 7) << (quadPath ? "quad path" : "triangle path");
        EXPECT_EQ(Channel(frame, 2, 3, 0), 255);
        EXPECT_EQ(Channel(frame, 7, 5, 0), 0);
    }
}

TEST(RasterizerTest, HalfTransparentQuadBlendsOnceAlongItsDiagonal) {
    Texture2D frame(16, 16);
    Rasterizer r(frame);
    r.Clear(Color::black());
    // The triangle path: a pixel on the shared diagonal would show twice the alpha if both
    // triangles drew it.
    Quad(r, {0, 0}, {16, 16}, Color{1, 1, 1, 0.5f}, nullptr, nullptr, false);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(Channel(frame, i, i, 0), 128, 1) << i;
    EXPECT_NEAR(Channel(frame, 3, 12, 0), 128, 1);
}

TEST(RasterizerTest, SamplesTexturesAndMultipliesVertexColours) {
    Texture2D tex(2, 1);
    tex.SetPixel(0, 0, Color::red());
    tex.SetPixel(1, 0, Color{0, 1, 0, 0});  // fully transparent
    Texture2D frame(8, 8);
    Rasterizer r(frame);
    r.Clear(Color::blue());
    Quad(r, {0, 0}, {2, 8}, Color{1, 1, 1, 1}, &tex);  // one texel per pixel: sampled exactly
    EXPECT_EQ(Channel(frame, 0, 4, 0), 255);
    EXPECT_EQ(Channel(frame, 1, 4, 2), 255) << "a transparent texel leaves the background";
    Quad(r, {4, 0}, {8, 8}, Color{0.5f, 1, 1, 1}, &tex);
    EXPECT_NEAR(Channel(frame, 4, 4, 0), 128, 1);
}

TEST(RasterizerTest, ClipLimitsWhatIsDrawn) {
    Texture2D frame(10, 10);
    Rasterizer r(frame);
    r.Clear(Color::black());
    Rect clip{2, 2, 3, 3};
    Quad(r, {0, 0}, {10, 10}, Color::white(), nullptr, &clip);
    int count = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) count += Channel(frame, x, y, 0) > 0;
    EXPECT_EQ(count, 9);
    EXPECT_EQ(Channel(frame, 2, 2, 0), 255);
    EXPECT_EQ(Channel(frame, 5, 5, 0), 0);
}

TEST(RasterizerTest, LinesAndDegenerateInput) {
    Texture2D frame(10, 10);
    Rasterizer r(frame);
    r.Clear(Color::black());
    r.DrawLine({0.5f, 0.5f}, {9.5f, 0.5f}, Color::green());
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Channel(frame, x, 0, 1), 255);
    // Out-of-range indices and flat triangles draw nothing and do not crash.
    RenderVertex v[3] = {{{0, 0}, {}, Color::white()}, {{5, 5}, {}, Color::white()}, {{10, 10}, {}, Color::white()}};
    const uint32_t idx[6] = {0, 1, 2, 0, 1, 7};
    r.DrawTriangles(v, 3, idx, 6, static_cast<const Texture2D*>(nullptr));
    EXPECT_EQ(Channel(frame, 5, 5, 0), 0);
}

// Coordinates from a broken layout: far outside the frame they clamp to it, not numbers draw
// nothing; a colour that is not a number counts as 0.
TEST(RasterizerTest, FarAndNonFiniteCoordinatesAreSafe) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (bool quadPath : {true, false}) {
        Texture2D frame(8, 8);
        Rasterizer r(frame);
        r.Clear(Color::black());
        Quad(r, {-1e15f, -1e15f}, {1e15f, 1e15f}, Color::white(), nullptr, nullptr, quadPath);
        int lit = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) lit += Channel(frame, x, y, 0) == 255;
        EXPECT_EQ(lit, 64) << (quadPath ? "quad path" : "triangle path");
        r.Clear(Color::black());
        Quad(r, {nan, 1}, {6, 6}, Color::white(), nullptr, nullptr, quadPath);
        Quad(r, {1, 1}, {6, nan}, Color::white(), nullptr, nullptr, quadPath);
        const Rect badClip{nan, 0, 8, 8};
        Quad(r, {0, 0}, {8, 8}, Color::white(), nullptr, &badClip, quadPath);
        r.DrawLine({0, 0}, {nan, 4}, Color::white());
        r.DrawLine({0, 0}, {1e30f, 4}, Color::white());
        lit = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) lit += Channel(frame, x, y, 0) != 0;
        EXPECT_EQ(lit, 0) << (quadPath ? "quad path" : "triangle path");
        Quad(r, {0, 0}, {8, 8}, Color{nan, 1, 1, 1}, nullptr, nullptr, quadPath);
        EXPECT_EQ(Channel(frame, 3, 3, 0), 0);
        EXPECT_EQ(Channel(frame, 3, 3, 1), 255);
    }
}

}  // namespace

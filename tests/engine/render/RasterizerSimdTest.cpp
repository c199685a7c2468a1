// The rasterizer's vector paths (every one this machine runs: SSE2 and AVX2, or NEON) against
// its scalar reference: the same quads drawn both ways must give the same bytes, over tints,
// texel alpha, nearest and bilinear sampling, clipped edges, widths that are not a multiple of
// the pixel group, frames that are not opaque, and the banded replay on the band threads.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/QuadKernel.h"
#include "engine/render/Rasterizer.h"

namespace {

using namespace engine;
using namespace engine::render;

// Texels with every kind of alpha: opaque, transparent and in between, colours varying along
// both axes so that each sampled texel is distinct.
std::unique_ptr<Texture2D> MakeTexture(int w, int h, bool opaque) {
    auto t = std::make_unique<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = 1.0f;
            if (!opaque) a = (x + 2 * y) % 5 == 0 ? 0.0f : (x + y) % 3 == 0 ? 0.5f : (x * 7 + y) % 11 == 0 ? 0.1f : 1.0f;
            t->SetPixel(x, y, Color((x * 37 % 256) / 255.0f, (y * 59 % 256) / 255.0f, ((x ^ y) * 13 % 256) / 255.0f, a));
        }
    return t;
}

struct QuadCase {
    std::string name;
    Vector2 min, max;  // frame pixels
    Vector2 uv0, uv1;  // texture coordinates at min and max
    Color color;
    int texW, texH;  // 0: no texture
    bool opaqueTexture;
    bool clip;
    Rect clipRect;
};

void DrawQuad(Rasterizer& r, const QuadCase& c, const Texture2D* tex) {
    RenderVertex v[4] = {{c.min, c.uv0, c.color},
                         {{c.min.x, c.max.y}, {c.uv0.x, c.uv1.y}, c.color},
                         {c.max, c.uv1, c.color},
                         {{c.max.x, c.min.y}, {c.uv1.x, c.uv0.y}, c.color}};
    const uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
    r.DrawTriangles(v, 4, idx, 6, tex, c.clip ? &c.clipRect : nullptr);
}

// The frame under the quad: opaque, or with pixels of every alpha.
void Background(Texture2D& f, bool opaque) {
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x)
            f.SetPixel(x, y,
                       Color((x * 11 % 256) / 255.0f, (y * 23 % 256) / 255.0f, 0.3f,
                             opaque ? 1.0f
                                    : ((x + y) % 4 == 0   ? 0.0f
                                       : (x + y) % 4 == 1 ? 0.4f
                                                          : 1.0f)));
}

std::vector<QuadCase> Cases() {
    const Color white = Color::white(), tint{0.8f, 0.3f, 0.6f, 1.0f}, faded{1, 1, 1, 0.6f},
                tintedFaded{0.2f, 0.9f, 0.5f, 0.35f};
    std::vector<QuadCase> cases;
    // Bilinear: scaled up, down, and one axis at one texel per pixel.
    for (Color c : {white, tint, faded, tintedFaded})
        for (bool opaque : {true, false}) {
            std::string tag =
                std::string(opaque ? "opaque" : "alpha") + " tint(" + std::to_string(c.r) + "," + std::to_string(c.a) + ")";
            cases.push_back({"bilinear up " + tag, {3, 2}, {56.5f, 41}, {0, 0}, {1, 1}, c, 16, 12, opaque, false, {}});
            cases.push_back({"bilinear down " + tag, {1.3f, 4}, {24.7f, 19}, {0, 0}, {1, 1}, c, 64, 48, opaque, false, {}});
            cases.push_back({"bilinear rows 1:1 " + tag, {5, 5}, {45, 17}, {0, 0}, {1, 1}, c, 13, 12, opaque, false, {}});
            cases.push_back({"nearest " + tag, {7, 3}, {20, 14}, {0, 0}, {1, 1}, c, 13, 11, opaque, false, {}});
            cases.push_back({"nearest wide " + tag, {0, 0}, {61, 9}, {0, 0}, {1, 1}, c, 61, 9, opaque, false, {}});
            cases.push_back({"solid " + tag, {2.5f, 1.5f}, {33.2f, 20.6f}, {0, 0}, {1, 1}, c, 0, 0, opaque, false, {}});
        }
    // Widths 1 to 17 (tails of every length, for groups of four and of eight) for both samplings.
    for (int w = 1; w <= 17; ++w) {
        cases.push_back({"bilinear width " + std::to_string(w),
                         {10, 10},
                         {10.0f + w, 30},
                         {0, 0},
                         {1, 1},
                         tint,
                         5,
                         7,
                         false,
                         false,
                         {}});
        cases.push_back(
            {"nearest width " + std::to_string(w), {10, 10}, {10.0f + w, 17}, {0, 0}, {1, 1}, tint, w, 7, false, false, {}});
    }
    // Coordinates beyond the texture (edge texels repeat), mirrored coordinates, a part of a
    // texture (a sliced sprite's piece), a one-texel texture.
    cases.push_back({"uv beyond edges", {4, 4}, {50, 40}, {-0.4f, -0.3f}, {1.5f, 1.25f}, tint, 9, 8, false, false, {}});
    cases.push_back({"uv mirrored", {4, 4}, {50, 40}, {1, 1}, {0, 0}, faded, 9, 8, false, false, {}});
    cases.push_back({"uv part", {4, 4}, {37, 29}, {0.125f, 0.25f}, {0.875f, 0.5f}, tint, 64, 64, false, false, {}});
    cases.push_back({"one texel", {4, 4}, {30, 30}, {0, 0}, {1, 1}, tintedFaded, 1, 1, false, false, {}});
    // Clipped on each side, to odd widths.
    const Rect clips[] = {{9.5f, 0, 13, 64}, {0, 7.2f, 64, 9}, {15.3f, 11.8f, 7.1f, 5.4f}, {-5, -5, 200, 200}};
    for (const Rect& r : clips) {
        cases.push_back({"clipped bilinear", {3, 2}, {56.5f, 41}, {0, 0}, {1, 1}, tint, 16, 12, false, true, r});
        cases.push_back({"clipped nearest", {6, 6}, {25, 30}, {0, 0}, {1, 1}, white, 19, 24, false, true, r});
        cases.push_back({"clipped solid", {3, 2}, {56.5f, 41}, {0, 0}, {1, 1}, tintedFaded, 0, 0, false, true, r});
    }
    return cases;
}

void ExpectSameBytes(const Texture2D& a, const Texture2D& b, const std::string& what) {
    ASSERT_EQ(a.pixels().size(), b.pixels().size());
    int shown = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i)
        if (a.pixels()[i] != b.pixels()[i] && shown++ < 3)
            ADD_FAILURE() << what << ": pixel (" << (i / 4) % a.width() << ", " << (i / 4) / a.width() << ") channel "
                          << i % 4 << " vector " << int(a.pixels()[i]) << " scalar " << int(b.pixels()[i]);
}

// The vector paths this build holds and this processor runs.
std::vector<PixelPath> VectorPaths() {
    std::vector<PixelPath> paths = QuadKernel::Available();
    paths.erase(paths.begin());  // the reference
    return paths;
}

TEST(RasterizerSimdTest, EveryVectorPathOfTheMachineIsTested) {
    const std::vector<PixelPath> paths = VectorPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.back(), QuadKernel::Best());
#if defined(__x86_64__)
    EXPECT_EQ(paths.front(), PixelPath::Sse2);
    if (__builtin_cpu_supports("avx2")) {
        EXPECT_EQ(QuadKernel::Best(), PixelPath::Avx2);
    }
#elif defined(__aarch64__)
    EXPECT_EQ(QuadKernel::Best(), PixelPath::Neon);
#endif
}

TEST(RasterizerSimdTest, VectorPathsMatchTheScalarReference) {
    for (PixelPath path : VectorPaths())
        for (const QuadCase& c : Cases())
            for (bool opaqueFrame : {true, false}) {
                auto tex = MakeTexture(c.texW ? c.texW : 1, c.texW ? c.texH : 1, c.opaqueTexture);
                Texture2D fast(64, 48), ref(64, 48);
                Background(fast, opaqueFrame);
                Background(ref, opaqueFrame);
                Rasterizer rf(fast), rr(ref);
                rf.SetPixelPath(path);
                rr.SetScalarReference(true);
                DrawQuad(rf, c, c.texW ? tex.get() : nullptr);
                DrawQuad(rr, c, c.texW ? tex.get() : nullptr);
                ExpectSameBytes(fast, ref,
                                std::string(QuadKernel::Name(path)) + " " + c.name +
                                    (opaqueFrame ? " over an opaque frame" : " over a clear frame"));
            }
}

// A screen's worth of overlapping random quads: nearest (as glyphs take it), bilinear, solid,
// tinted, faded and clipped.
void RandomScreen(Rasterizer& r, const Texture2D* tex, const Texture2D* glyphs) {
    r.Clear(Color::black());
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> px(-20, 640), py(-20, 360), size(1, 120), u(0, 1);
    for (int i = 0; i < 1500; ++i) {
        QuadCase c;
        c.min = {px(rng), py(rng)};
        c.max = {c.min.x + size(rng), c.min.y + size(rng)};
        c.color = Color(u(rng), u(rng), u(rng), i % 4 ? 1.0f : u(rng));
        if (i % 7 == 0) c.color = Color::white();
        c.uv0 = {0, 0};
        c.uv1 = {1, 1};
        c.clip = i % 5 == 0;
        c.clipRect = Rect(px(rng), py(rng), size(rng), size(rng));
        const Texture2D* t = i % 3 == 0 ? nullptr : tex;
        if (i % 6 == 1) {
            c.max = {c.min.x + 32, c.min.y + 16};  // one texel per pixel
            t = glyphs;
        }
        DrawQuad(r, c, t);
    }
}

// Recorded, the screen is drawn in bands on several threads (or on one, when limited); it must
// match the scalar reference drawing it quad by quad on this thread.
TEST(RasterizerSimdTest, BandedRandomScreenMatchesTheScalarReference) {
    auto tex = MakeTexture(64, 64, false), glyphs = MakeTexture(32, 16, false);
    Texture2D ref(640, 360);
    Rasterizer rr(ref);
    rr.SetScalarReference(true);
    RandomScreen(rr, tex.get(), glyphs.get());
    const int before = Rasterizer::threadLimit();
    for (PixelPath path : VectorPaths())
        for (int limit : {1, 3, 4}) {
            Rasterizer::SetThreadLimit(limit);
            Texture2D fast(640, 360);
            Rasterizer rf(fast);
            rf.SetPixelPath(path);
            rf.SetRecording(true);
            rf.BeginFrame();
            RandomScreen(rf, tex.get(), glyphs.get());
            EXPECT_TRUE(rf.Flush());
            ExpectSameBytes(
                fast, ref,
                std::string(QuadKernel::Name(path)) + " random screen on up to " + std::to_string(limit) + " threads");
        }
    Rasterizer::SetThreadLimit(before);
}

// Frames flushed from two threads at once share the band threads one frame at a time.
TEST(RasterizerSimdTest, FramesFlushedFromTwoThreadsAtOnce) {
    auto tex = MakeTexture(64, 64, false), glyphs = MakeTexture(32, 16, false);
    Texture2D ref(640, 360);
    Rasterizer rr(ref);
    rr.SetScalarReference(true);
    RandomScreen(rr, tex.get(), glyphs.get());
    Texture2D a(640, 360), b(640, 360);
    int drawn[2] = {0, 0};
    auto run = [&](Texture2D* frame, int* count) {
        Rasterizer r(*frame);
        r.SetRecording(true);
        for (int i = 0; i < 8; ++i) {
            r.BeginFrame();
            RandomScreen(r, tex.get(), glyphs.get());
            r.Invalidate();  // drawn again in full each time
            *count += r.Flush();
        }
    };
    std::thread other(run, &b, &drawn[1]);
    run(&a, &drawn[0]);
    other.join();
    EXPECT_EQ(drawn[0], 8);
    EXPECT_EQ(drawn[1], 8);
    ExpectSameBytes(a, ref, "first thread's frame");
    ExpectSameBytes(b, ref, "second thread's frame");
}

}  // namespace

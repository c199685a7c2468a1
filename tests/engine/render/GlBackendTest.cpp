// The GPU backend against the CPU rasterizer on the same recorded frames: the same pixels within
// the anti-aliasing tolerance, one draw call per run of calls sharing a texture and a clip, and
// no upload for a frame whose textures were all seen before. Runs on Mesa's llvmpipe through EGL.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlBackend.h"

namespace {

using namespace engine;
using namespace engine::render;

void GlQuad(Rasterizer& r, Vector2 min, Vector2 max, Color c, const Texture2D* tex, const Rect* clip = nullptr,
            Vector2 uvMax = {1, 1}) {
    RenderVertex v[4] = {
        {min, {0, 0}, c}, {{min.x, max.y}, {0, uvMax.y}, c}, {max, uvMax, c}, {{max.x, min.y}, {uvMax.x, 0}, c}};
    const uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
    r.DrawTriangles(v, 4, idx, 6, tex, clip);
}

// A frame of every kind of call: a clear, one-texel-per-pixel and scaled (bilinear) quads of one
// texture, a half-transparent tint, a clipped quad, a rotated triangle pair and a debug line.
void GlScene(Rasterizer& r, const Texture2D& tex, float shift) {
    r.BeginFrame();
    r.Clear(Color{0.1f, 0.1f, 0.2f, 1});
    GlQuad(r, {4, 4}, {20, 20}, Color::white(), &tex);                   // 16x16 texels, one per pixel
    GlQuad(r, {24 + shift, 4}, {80 + shift, 40}, Color::white(), &tex);  // scaled up
    GlQuad(r, {10, 30}, {60, 60}, Color{1, 0.5f, 0.2f, 0.5f}, &tex);
    const Rect clip(30, 45, 20, 10);
    GlQuad(r, {20, 40}, {70, 70}, Color::white(), &tex, &clip);
    RenderVertex v[3] = {
        {{70, 50}, {0, 0}, Color::green()}, {{95, 60}, {1, 0}, Color{0, 0, 1, 0.7f}}, {{80, 75}, {0.5f, 1}, Color::white()}};
    const uint32_t idx[3] = {0, 1, 2};
    r.DrawTriangles(v, 3, idx, 3, static_cast<const Texture2D*>(nullptr));
    r.DrawLine({2, 78}, {98, 70}, Color::red());
}

// One frame drawn by both renderers: the CPU rasterizer into `cpu`, and one that records and
// replays on the GPU backend, whose pixels `readBack` receives.
struct BothRenderers {
    BothRenderers(const gl::GlApi& api, int width, int height)
        : cpu(width, height),
          gpuFrame(width, height),
          readBack(width, height),
          onCpu(cpu),
          onGpu(gpuFrame),
          backend(api, false, width, height) {
        onCpu.SetRecording(true);
        onGpu.SetRecording(true);
        onGpu.SetReplayTarget(&backend);
    }
    Texture2D cpu, gpuFrame, readBack;
    Rasterizer onCpu, onGpu;
    gl::GlBackend backend;
};

class GlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's llvmpipe keeps JIT code and worker threads whose blocks LeakSanitizer reports
        // without a stack to suppress; the GPU path is tested in the plain build.
        GTEST_SKIP() << "the GPU backend's test runs in the plain build";
#endif
        std::string why;
        mContext = gl::EglContext::Create(&why);
        if (!mContext) GTEST_SKIP() << "no OpenGL ES 3 through EGL here (scripts/setup installs Mesa): " << why;
        mTexture = std::make_unique<Texture2D>(16, 16, "checker");
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                mTexture->SetPixel(x, y, ((x / 4 + y / 4) % 2) ? Color{1, 0.8f, 0.1f, 1} : Color{0.2f, 0.3f, 0.9f, 0.6f});
        mTexture->Apply();
    }
    std::unique_ptr<gl::EglContext> mContext;
    std::unique_ptr<Texture2D> mTexture;
};

TEST_F(GlBackendTest, DrawsTheCpuRasterizersPixelsBatchedAndUploadsEachTextureOnce) {
    BothRenderers both(mContext->api(), 100, 80);
    auto& [cpu, gpuFrame, readBack, onCpu, onGpu, backend] = both;
    for (float shift : {0.0f, 3.5f}) {
        GlScene(onCpu, *mTexture, shift);
        GlScene(onGpu, *mTexture, shift);
        ASSERT_TRUE(onCpu.Flush());
        ASSERT_TRUE(onGpu.Flush());
        backend.ReadInto(readBack);
        double sum = 0;
        int far = 0;
        for (size_t i = 0; i < cpu.pixels().size(); ++i) {
            int d = std::abs(cpu.pixels()[i] - readBack.pixels()[i]);
            sum += d;
            far += d > 8;
        }
        EXPECT_LE(sum / cpu.pixels().size(), 1.0) << "shift " << shift;
        EXPECT_LE(far, static_cast<int>(cpu.pixels().size() / 1000)) << "shift " << shift;
        // The one-texel quad samples its texels exactly, as the CPU does (blending rounds within 1).
        for (int x = 4; x < 20; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_LE(std::abs(cpu.pixels()[(5 * 100 + x) * 4 + c] - readBack.pixels()[(5 * 100 + x) * 4 + c]), 1)
                    << "x " << x;
        if (shift == 0) {
            // The texture once; the first three quads one call (one texture, no clip), then the
            // clipped quad, the untextured triangle, the line.
            EXPECT_EQ(backend.lastUploads(), 1);
            EXPECT_LE(backend.lastDrawCalls(), 4);
        } else {
            EXPECT_EQ(backend.lastUploads(), 0) << "a texture seen before is not uploaded again";
        }
    }
    EXPECT_EQ(backend.texturesHeld(), 1u);
    // A frame that no longer shows the texture lets it go.
    onGpu.BeginFrame();
    onGpu.Clear(Color::black());
    ASSERT_TRUE(onGpu.Flush());
    EXPECT_EQ(backend.texturesHeld(), 0u);
}

}  // namespace

// Calls of one texture go out together across calls of another only where no pixel is shared:
// where the later quad covers the other texture's, it must stay drawn over it.
TEST_F(GlBackendTest, JoinsCallsOfOneTextureAcrossOthersOnlyWherePixelsAreNotShared) {
    Texture2D other(8, 8, "other");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) other.SetPixel(x, y, Color{0.1f, 0.9f, 0.3f, 1});
    other.Apply();
    struct Case {
        const char* name;
        Vector2 min, max;  // the second quad of the first texture
        int calls;
    };
    for (const Case& c : {Case{"apart", {60, 4}, {80, 20}, 2}, Case{"over the other", {40, 10}, {60, 30}, 3}}) {
        BothRenderers both(mContext->api(), 100, 80);
        auto& [cpu, gpuFrame, readBack, onCpu, onGpu, backend] = both;
        for (Rasterizer* r : {&onCpu, &onGpu}) {
            r->BeginFrame();
            r->Clear(Color::black());
            GlQuad(*r, {4, 4}, {20, 20}, Color::white(), mTexture.get());
            GlQuad(*r, {30, 4}, {50, 20}, Color::white(), &other);
            GlQuad(*r, {52, 40}, {70, 60}, Color{1, 0, 0, 0.5f}, nullptr);  // untextured: joins any batch
            GlQuad(*r, c.min, c.max, Color{1, 1, 1, 0.8f}, mTexture.get());
            ASSERT_TRUE(r->Flush());
        }
        backend.ReadInto(readBack);
        EXPECT_EQ(backend.lastDrawCalls(), c.calls) << c.name;
        int far = 0;
        for (size_t i = 0; i < cpu.pixels().size(); ++i) far += std::abs(cpu.pixels()[i] - readBack.pixels()[i]) > 8;
        EXPECT_EQ(far, 0) << c.name;
    }
}

// Glyph atlases of every size share one texture: text of two sizes, interleaved and overlapping,
// goes out in one draw call with the CPU's pixels, at one texel per pixel and scaled (bilinear
// beside the other atlas's texels), also after an atlas gains glyphs (same size) and grows.
TEST_F(GlBackendTest, DrawsGlyphsOfSeveralAtlasesInOneCallAsTheCpuDoes) {
    GlyphAtlas::ClearAll();
    GlyphAtlas& small = GlyphAtlas::Get(nullptr, 14);
    GlyphAtlas& large = GlyphAtlas::Get(nullptr, 40);
    BothRenderers both(mContext->api(), 160, 100);
    auto& [cpu, gpuFrame, readBack, onCpu, onGpu, backend] = both;
    auto glyph = [](Rasterizer& r, GlyphAtlas& a, uint32_t cp, Vector2 at, float scale, Color c) {
        const Glyph& g = a.GetGlyph(cp);
        const TextureView t = a.texture();
        const Rect& q = g.atlasRect;
        const Vector2 max{at.x + g.width * scale, at.y + g.height * scale};
        const Vector2 uv0{q.xMin() / t.width, q.yMin() / t.height}, uv1{q.xMax() / t.width, q.yMax() / t.height};
        RenderVertex v[4] = {
            {at, uv0, c}, {{at.x, max.y}, {uv0.x, uv1.y}, c}, {max, uv1, c}, {{max.x, at.y}, {uv1.x, uv0.y}, c}};
        const uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
        r.DrawTriangles(v, 4, idx, 6, t, nullptr);
    };
    // Each frame: small and large glyphs in turn, each overlapping the one before.
    // (`pass` changes the background, so that each frame is drawn whole.)
    auto frame = [&](Rasterizer& r, const char* text, float scale, int pass) {
        r.BeginFrame();
        r.Clear(Color{0.1f, 0.2f, 0.3f + 0.1f * pass, 1});
        float x = 4;
        for (const char* p = text; *p; ++p, x += 9) {
            const bool big = (p - text) % 2;
            glyph(r, big ? large : small, static_cast<uint8_t>(*p), {x, big ? 30.0f : 40.0f}, big ? 1 : scale,
                  big ? Color{1, 0.9f, 0.2f, 0.9f} : Color::white());
        }
        return r.Flush();
    };
    auto compare = [&](const char* what) {
        backend.ReadInto(readBack);
        int far = 0;
        for (size_t i = 0; i < cpu.pixels().size(); ++i) far += std::abs(cpu.pixels()[i] - readBack.pixels()[i]) > 8;
        EXPECT_EQ(far, 0) << what;
    };
    struct Step {
        const char* what;
        const char* text;
        float scale;
    };
    const uint64_t largeGeneration = large.generation();
    for (const Step& s : {Step{"one texel per pixel", "WgAjMy@Q", 1}, Step{"scaled", "WgAjMy@Q", 1.7f},
                          Step{"new glyphs", "%W&A#M}@", 1.7f}}) {
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(frame(onCpu, s.text, s.scale, pass));
            ASSERT_TRUE(frame(onGpu, s.text, s.scale, pass));
            compare(s.what);
        }
        EXPECT_EQ(backend.lastDrawCalls(), 1) << s.what;
        EXPECT_EQ(backend.lastUploads(), 0) << s.what << ": nothing new in the frame drawn again";
    }
    // The large atlas grows (new pixels, a taller texture): drawn right, and the old one let go.
    for (uint32_t cp = 0x4E00; large.generation() == largeGeneration; ++cp) large.GetGlyph(cp);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(frame(onCpu, "%W&A#M}@", 1.7f, pass));
        ASSERT_TRUE(frame(onGpu, "%W&A#M}@", 1.7f, pass));
        compare("grown");
    }
    EXPECT_EQ(backend.lastDrawCalls(), 1);
    EXPECT_EQ(backend.lastUploads(), 0);
    EXPECT_EQ(backend.texturesHeld(), 2u);
    onGpu.BeginFrame();
    onGpu.Clear(Color::black());
    ASSERT_TRUE(onGpu.Flush());
    EXPECT_EQ(backend.texturesHeld(), 0u);
    GlyphAtlas::ClearAll();
}

// What a window shows: the frame copied into another framebuffer, as drawn where the sizes are
// the same, scaled where the window's is larger, rows bottom-up in both.
TEST_F(GlBackendTest, PresentsTheFrameIntoAnotherFramebufferScaledToIt) {
    Texture2D frame(100, 80);
    Rasterizer onGpu(frame);
    gl::GlBackend backend(mContext->api(), false, 100, 80);
    onGpu.SetRecording(true);
    onGpu.SetReplayTarget(&backend);
    GlScene(onGpu, *mTexture, 0);
    ASSERT_TRUE(onGpu.Flush());
    backend.ReadInto(frame);
    const gl::GlApi& gl = mContext->api();
    for (int scale : {1, 2}) {
        const int w = 100 * scale, h = 80 * scale;
        GLuint fbo = 0, color = 0;
        gl.glGenTextures(1, &color);
        gl.glBindTexture(GL_TEXTURE_2D, color);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.glGenFramebuffers(1, &fbo);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        ASSERT_EQ(gl.glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        backend.PresentTo(w, h, fbo);
        std::vector<uint8_t> shown(static_cast<size_t>(w) * h * 4);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
        // Pixels inside flat areas (the clear, the one-texel quad's cells) compare
        // exactly even when scaled.
        for (auto [x, y] : {std::pair{1, 1}, {5, 5}, {13, 9}, {50, 77}, {98, 2}, {90, 20}}) {
            const uint8_t* want = frame.pixels().data() + (static_cast<size_t>(y) * 100 + x) * 4;
            const uint8_t* got = shown.data() + (static_cast<size_t>(y * scale) * w + x * scale) * 4;
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], want[c], scale == 1 ? 0 : 8) << "scale " << scale << " at " << x << "," << y;
        }
        gl.glDeleteFramebuffers(1, &fbo);
        gl.glDeleteTextures(1, &color);
    }
    // The backend draws on after presenting.
    GlScene(onGpu, *mTexture, 3.5f);
    ASSERT_TRUE(onGpu.Flush());
}

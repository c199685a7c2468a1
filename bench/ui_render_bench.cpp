// One 1280 x 720 frame of a canvas with 500 images (plain, sprite and sliced) and 50 text labels,
// drawn by the CPU renderer: with the meshes already built (a steady screen, which the renderer
// finds unchanged and does not draw again), the same frame drawn in full each time (the
// rasterizer's own cost, in bands on its threads and on one thread), and with every label
// changing its text each frame (meshes rebuilt and laid out again). The anchor is pixman compositing the same frame: the
// same rectangles, fills and bilinear-scaled tinted images (nine pieces for the sliced ones) and the labels' glyphs as masks
// from the same atlas, on one thread. The floor is the bare blend over the same rectangles, vectorised at this machine's
// full width (BlendFloor.h). The renderer's pixel path (the vector instruction set its quad kernel runs) is printed first,
// and the one-thread frame is timed on each path this machine runs too.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include "BlendFloor.h"
#include "RatioReporter.h"
#include "UiScene.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/QuadKernel.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UI.h"
#include "support/Modules.h"

namespace {

using namespace engine;
using namespace engine::ui;
using lumen::bench::UiScene;

void BM_RenderSteadyFrame(benchmark::State& state) {
    UiScene scene;
    render::FrameRenderer fr;
    fr.Render();  // builds every mesh and glyph once
    for (auto _ : state) {
        fr.Render();
        benchmark::DoNotOptimize(fr.frame().pixels().data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderSteadyFrame)->Unit(benchmark::kMillisecond);

void BM_DrawSteadyFrameInFull(benchmark::State& state) {
    UiScene scene;
    render::FrameRenderer fr;
    fr.Render();
    for (auto _ : state) {
        fr.mutableFrame();  // the pixels shown are forgotten: the frame is drawn again whole
        fr.Render();
        benchmark::DoNotOptimize(fr.frame().pixels().data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawSteadyFrameInFull)->Unit(benchmark::kMillisecond);

// The same on the drawing thread alone, as the anchor draws.
void BM_DrawSteadyFrameInFullOneThread(benchmark::State& state) {
    // The limit is static and so shared by the whole process. The old value is put back because
    // other benchmarks run after this one.
    const int before = render::Rasterizer::threadLimit();
    render::Rasterizer::SetThreadLimit(1);
    BM_DrawSteadyFrameInFull(state);
    render::Rasterizer::SetThreadLimit(before);
}
BENCHMARK(BM_DrawSteadyFrameInFullOneThread)->Unit(benchmark::kMillisecond);

// The same on one thread with each pixel path this machine runs (the argument indexes
// QuadKernel::Available(), the scalar reference first).
void BM_DrawSteadyFrameInFullOneThreadOnPath(benchmark::State& state) {
    const std::vector<render::PixelPath> paths = render::QuadKernel::Available();
    if (state.range(0) >= static_cast<int64_t>(paths.size())) {
        state.SkipWithError("no such path on this machine");
        return;
    }
    const render::PixelPath path = paths[state.range(0)];
    state.SetLabel(render::QuadKernel::Name(path));
    const int before = render::Rasterizer::threadLimit();
    render::Rasterizer::SetThreadLimit(1);
    UiScene scene;
    render::FrameRenderer fr;
    fr.rasterizer().SetPixelPath(path);
    fr.Render();
    for (auto _ : state) {
        fr.mutableFrame();
        fr.Render();
        benchmark::DoNotOptimize(fr.frame().pixels().data());
    }
    render::Rasterizer::SetThreadLimit(before);
}
BENCHMARK(BM_DrawSteadyFrameInFullOneThreadOnPath)
    ->DenseRange(0, static_cast<int>(render::QuadKernel::Available().size()) - 1)
    ->Unit(benchmark::kMillisecond);

void BM_RenderFrameWithChangingLabels(benchmark::State& state) {
    UiScene scene;
    render::FrameRenderer fr;
    fr.Render();
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (size_t i = 0; i < scene.labels.size(); ++i)
            scene.labels[i]->SetText("Label " + std::to_string(i) + ": <color=#ffcc00>score</color> " +
                                     std::to_string(n * 7919 % 100000));
        fr.Render();
        benchmark::DoNotOptimize(fr.frame().pixels().data());
    }
}
BENCHMARK(BM_RenderFrameWithChangingLabels)->Unit(benchmark::kMillisecond);

// One label floating up and down over the rest, as the sample's title does: the frame is drawn
// and damaged only where the label was and is.
void BM_RenderFrameWithAMovingLabel(benchmark::State& state) {
    UiScene scene;
    render::FrameRenderer fr;
    fr.Render();
    auto* rt = static_cast<RectTransform*>(scene.labels[0]->transform());
    const Vector2 home = rt->anchoredPosition();
    int n = 0;
    int64_t pixels = 0;
    for (auto _ : state) {
        rt->SetAnchoredPosition({home.x, home.y + static_cast<float>(n++ % 8)});
        fr.Render();
        benchmark::DoNotOptimize(fr.frame().pixels().data());
        for (const RectInt& r : fr.rasterizer().lastDamage()) pixels += r.area();
    }
    state.counters["damaged_px"] =
        benchmark::Counter(static_cast<double>(pixels) / std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_RenderFrameWithAMovingLabel)->Unit(benchmark::kMillisecond);

// ---- the anchor: pixman draws what the scene above holds.
struct PixmanFrame {
    struct Item {
        int kind;  // 0 fill, 1 image, 2 sliced image
        // Left and top edge, then size, in pixels with y counted downward, as pixman places them.
        float x, y, w, h;
        pixman_color_t tint;  // premultiplied
    };
    // (dx, dy) is the glyph's top left corner in the frame, (sx, sy) its corner in the atlas; w
    // and h serve for both, since glyphs are copied unscaled.
    struct Glyph {
        int dx, dy, sx, sy, w, h;
        pixman_color_t color;
    };
    std::vector<Item> items;
    std::vector<Glyph> glyphs;
    // The pixman images below use the memory of these vectors directly, so none of them may be
    // resized once its image exists.
    std::vector<uint32_t> texels, frame, atlasPixels;
    pixman_image_t *texture = nullptr, *dst = nullptr, *atlas = nullptr;

    // Maps 0..1 to pixman's 16-bit channels, rounding to nearest: 0.5 gives 32768 and 1 gives
    // 65535. The clamp keeps values outside the range from wrapping around.
    static uint16_t U16(float v) { return static_cast<uint16_t>(std::clamp(v, 0.0f, 1.0f) * 65535.0f + 0.5f); }
    static pixman_color_t Premultiplied(float r, float g, float b, float a) {
        return {U16(r * a), U16(g * a), U16(b * a), U16(a)};
    }

    PixmanFrame() {
        // The same random rectangles and colours, drawn in the same order as UiScene's.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> px(0, 1240), py(0, 680), size(24, 96), c(0, 1);
        for (int i = 0; i < 500; ++i) {
            float w = size(rng), h = size(rng), x = px(rng), y = py(rng);
            float r = c(rng), g = c(rng), b = c(rng);
            items.push_back({i % 3, x - w / 2, 720 - y - h / 2, w, h, Premultiplied(r, g, b, i % 5 ? 1.0f : 0.6f)});
        }
        texels.resize(64 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float a = (x + y) % 7 ? 1.0f : 0.5f;
                auto ch = [&](float v) { return static_cast<uint32_t>(v * a * 255.0f + 0.5f); };
                texels[y * 64 + x] = ch(x / 63.0f) | ch(y / 63.0f) << 8 | ch(0.5f) << 16 | ch(1.0f) << 24;
            }
        texture = pixman_image_create_bits(PIXMAN_a8b8g8r8, 64, 64, texels.data(), 64 * 4);
        pixman_image_set_filter(texture, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        frame.resize(1280 * 720);
        dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, 1280, 720, frame.data(), 1280 * 4);
        // Glyphs laid out by the engine, composited as masks out of a copy of its atlas.
        std::mt19937 lrng(7);
        const render::GlyphAtlas* used = nullptr;
        for (int i = 0; i < 50; ++i) {
            render::TextSettings st;
            st.fontSize = 18 + i % 10;
            st.richText = true;
            st.extents = Rect(px(lrng), py(lrng), 220, 40);
            auto layout =
                render::TextLayout::Layout("Label " + std::to_string(i) + ": <color=#ffcc00>score</color> 12345", st);
            used = layout.atlas;
            render::TextureView t = layout.atlas->texture();
            for (const auto& q : layout.quads) {
                if (q.corners[0] == q.corners[2]) continue;
                // Corners run top-left to bottom-right with y up; the frame's rows here run down.
                const float top = std::max(q.corners[0].y, q.corners[2].y),
                            bottom = std::min(q.corners[0].y, q.corners[2].y);
                int sx = static_cast<int>(q.uvs[0].x * t.width);
                int sy = static_cast<int>(std::min(q.uvs[0].y, q.uvs[2].y) * t.height);
                int w = static_cast<int>(q.corners[2].x - q.corners[0].x), h = static_cast<int>(top - bottom);
                glyphs.push_back({static_cast<int>(q.corners[0].x), 720 - static_cast<int>(top), sx, sy, w, h,
                                  Premultiplied(q.color.r, q.color.g, q.color.b, q.color.a)});
            }
        }
        if (used) {
            render::TextureView t = used->texture();
            atlasPixels.resize(static_cast<size_t>(t.width) * t.height);
            std::memcpy(atlasPixels.data(), t.pixels, atlasPixels.size() * 4);
            atlas = pixman_image_create_bits(PIXMAN_a8b8g8r8, t.width, t.height, atlasPixels.data(), t.width * 4);
        }
    }
    ~PixmanFrame() {
        for (auto* img : {texture, dst, atlas})
            if (img) pixman_image_unref(img);
    }

    // Texture rectangle (sx, sy, sw, sh) scaled onto (x, y, w, h), tinted through a solid mask.
    void Piece(pixman_image_t* tint, float sx, float sy, float sw, float sh, float x, float y, float w, float h) {
        int dx = static_cast<int>(x), dy = static_cast<int>(y), dw = static_cast<int>(w), dh = static_cast<int>(h);
        // Sizes are cut to whole pixels, so a piece under one pixel wide or high is dropped. This
        // also keeps the divisions below away from zero.
        if (dw <= 0 || dh <= 0) return;
        pixman_transform_t m;
        // A pixman transform leads from destination to source, hence texels per pixel. The
        // translation is applied after the scale and so counts in texels: with sx = 8, sw = 48 and
        // w = 24, pixel 10 reads texel 8 + 10 * 2 = 28.
        pixman_transform_init_scale(&m, pixman_double_to_fixed(sw / w), pixman_double_to_fixed(sh / h));
        pixman_transform_translate(&m, nullptr, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
        pixman_image_set_transform(texture, &m);
        pixman_image_composite32(PIXMAN_OP_OVER, texture, tint, dst, 0, 0, 0, 0, dx, dy, dw, dh);
    }

    void Draw() {
        pixman_color_t black{0, 0, 0, 65535};
        pixman_box32_t all{0, 0, 1280, 720};
        // SRC overwrites the previous frame; with the old pixels left in place, the translucent
        // items would blend over them.
        pixman_image_fill_boxes(PIXMAN_OP_SRC, dst, &black, 1, &all);
        for (const Item& it : items) {
            pixman_image_t* tint = pixman_image_create_solid_fill(&it.tint);
            if (it.kind == 0) {
                pixman_image_composite32(PIXMAN_OP_OVER, tint, nullptr, dst, 0, 0, 0, 0, static_cast<int>(it.x),
                                         static_cast<int>(it.y), static_cast<int>(it.w), static_cast<int>(it.h));
            } else if (it.kind == 1) {
                Piece(tint, 0, 0, 64, 64, it.x, it.y, it.w, it.h);
            } else {
                // Nine pieces: 8-texel borders kept, the middle stretched.
                const float b = 8, xs[4] = {it.x, it.x + b, it.x + it.w - b, it.x + it.w};
                // An image 48 wide is cut at 0, 8, 40 and 48, the texture at 0, 8, 56 and 64, so
                // the middle squeezes 48 texels into 32 pixels while the corners stay 1:1. Sizes
                // start at 24, which leaves the middle at least 8 pixels.
                const float ys[4] = {it.y, it.y + b, it.y + it.h - b, it.y + it.h}, ts[4] = {0, b, 64 - b, 64};
                for (int r = 0; r < 3; ++r)
                    for (int k = 0; k < 3; ++k)
                        Piece(tint, ts[k], ts[r], ts[k + 1] - ts[k], ts[r + 1] - ts[r], xs[k], ys[r], xs[k + 1] - xs[k],
                              ys[r + 1] - ys[r]);
            }
            pixman_image_unref(tint);
        }
        // The transform stays on the shared texture after the last Piece, so it is cleared here.
        pixman_image_set_transform(texture, nullptr);
        for (const Glyph& g : glyphs) {
            pixman_image_t* colour = pixman_image_create_solid_fill(&g.color);
            // The solid colour is the source and the atlas the mask, whose alpha gives the glyph's
            // coverage; the atlas offset therefore goes into the mask coordinates.
            pixman_image_composite32(PIXMAN_OP_OVER, colour, atlas, dst, 0, 0, g.sx, g.sy, g.dx, g.dy, g.w, g.h);
            pixman_image_unref(colour);
        }
    }
};

// The constructor makes the texture and lays out the labels before the loop, so only compositing
// is timed, including the small solid fills Draw creates for each item and glyph.
void BM_PixmanAnchorFrame(benchmark::State& state) {
    Screen::SetSize(1280, 720);
    PixmanFrame f;
    for (auto _ : state) {
        f.Draw();
        benchmark::DoNotOptimize(f.frame.data());
    }
    state.counters["glyphs"] = static_cast<double>(f.glyphs.size());
}
BENCHMARK(BM_PixmanAnchorFrame)->Unit(benchmark::kMillisecond);

// ---- the floor: the bare vectorised blend over the rectangles the anchor draws (a sliced image
// as its one rectangle) and the labels' glyph boxes.
void BM_BlendFloorFrame(benchmark::State& state) {
    Screen::SetSize(1280, 720);
    PixmanFrame f;
    BlendFloor floor(1280, 720, f.texels, 64, 64);
    for (const auto& it : f.items)
        floor.Add({static_cast<int>(it.x), static_cast<int>(it.y), static_cast<int>(it.w), static_cast<int>(it.h)});
    for (const auto& g : f.glyphs) floor.Add({g.dx, g.dy, g.w, g.h});
    for (auto _ : state) {
        floor.Draw();
        benchmark::DoNotOptimize(floor.frame().data());
    }
    state.SetLabel(BlendFloor::Isa());
    state.counters["boxes"] = static_cast<double>(floor.boxes());
}
BENCHMARK(BM_BlendFloorFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("pixel path: %s (floor built for %s)\n", engine::render::QuadKernel::Name(engine::render::PixelPath::Best),
                BlendFloor::Isa());
    std::fflush(stdout);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("full frame / pixman anchor", "BM_DrawSteadyFrameInFull", "BM_PixmanAnchorFrame");
    reporter.PrintRatio("a moving label / the full frame", "BM_RenderFrameWithAMovingLabel", "BM_DrawSteadyFrameInFull");
    reporter.PrintRatio("full frame on one thread / pixman anchor", "BM_DrawSteadyFrameInFullOneThread",
                        "BM_PixmanAnchorFrame");
    reporter.PrintRatio("full frame on one thread / vectorised blend floor", "BM_DrawSteadyFrameInFullOneThread",
                        "BM_BlendFloorFrame");
    benchmark::Shutdown();
    return 0;
}

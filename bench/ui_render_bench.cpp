// One 1280 x 720 frame of a canvas with 500 images (plain, sprite and sliced) and 50 text labels,
// drawn by the CPU renderer: with the meshes already built (a steady screen, which the renderer
// finds unchanged and does not draw again), the same frame drawn in full each time (the
// rasterizer's own cost), and with every label changing its text each frame (meshes rebuilt and
// laid out again).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/UI.h"

namespace {

using namespace engine;
using namespace engine::ui;

struct Scene {
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<Texture2D> texture;
    std::unique_ptr<Sprite> sprite, sliced;
    std::vector<Text*> labels;

    Scene() {
        Screen::SetSize(1280, 720);
        RegisterUITypes();
        runtime = std::make_unique<Runtime>();
        texture = std::make_unique<Texture2D>(64, 64, "tile");
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, Color(x / 63.0f, y / 63.0f, 0.5f, (x + y) % 7 ? 1.0f : 0.5f));
        sprite = std::make_unique<Sprite>(texture.get(), Rect{0, 0, 64, 64});
        sliced = std::make_unique<Sprite>(texture.get(), Rect{0, 0, 64, 64}, Vector2{0.5f, 0.5f}, Vector4{8, 8, 8, 8});
        GameObject* root = CreateUIObject("Canvas");
        root->AddComponent<Canvas>();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> px(0, 1240), py(0, 680), size(24, 96), c(0, 1);
        for (int i = 0; i < 500; ++i) {
            GameObject* go = CreateUIObject("Image" + std::to_string(i), root->transform());
            auto* rt = static_cast<RectTransform*>(go->transform());
            rt->SetAnchorMin({0, 0});
            rt->SetAnchorMax({0, 0});
            rt->SetSizeDelta({size(rng), size(rng)});
            rt->SetAnchoredPosition({px(rng), py(rng)});
            auto* img = go->AddComponent<Image>();
            img->SetColor({c(rng), c(rng), c(rng), i % 5 ? 1.0f : 0.6f});
            if (i % 3 == 1) img->SetSprite(sprite.get());
            if (i % 3 == 2) {
                img->SetSprite(sliced.get());
                img->SetType(Image::Type::Sliced);
            }
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* go = CreateUIObject("Label" + std::to_string(i), root->transform());
            auto* rt = static_cast<RectTransform*>(go->transform());
            rt->SetAnchorMin({0, 0});
            rt->SetAnchorMax({0, 0});
            rt->SetSizeDelta({220, 40});
            rt->SetAnchoredPosition({px(rng), py(rng)});
            auto* t = go->AddComponent<Text>();
            t->SetFontSize(18 + i % 10);
            t->SetText("Label " + std::to_string(i) + ": <color=#ffcc00>score</color> 12345");
            labels.push_back(t);
        }
    }
};

void BM_RenderSteadyFrame(benchmark::State& state) {
    Scene scene;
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
    Scene scene;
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

void BM_RenderFrameWithChangingLabels(benchmark::State& state) {
    Scene scene;
    render::FrameRenderer fr;
    fr.Render();
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (size_t i = 0; i < scene.labels.size(); ++i)
            scene.labels[i]->SetText("Label " + std::to_string(i) + ": <color=#ffcc00>score</color> " + std::to_string(n * 7919 % 100000));
        fr.Render();
        benchmark::DoNotOptimize(fr.frame().pixels().data());
    }
}
BENCHMARK(BM_RenderFrameWithChangingLabels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

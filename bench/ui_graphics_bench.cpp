// The custom UI graphics' per-frame costs: one scratch-card brush stroke a frame (60 strokes a
// second) on a 512 x 512 card, for a few brush radii, the stroke walking across fresh cover;
// and a 1,000-point line's mesh rebuilt, with bevel and with miter joins.
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UI.h"
#include "host/gameplay/ScrapeImage.h"
#include "host/ui/UILineRenderer.h"
#include "support/Modules.h"

namespace {

using namespace engine;
using namespace engine::ui;

struct Stage {
    std::unique_ptr<Runtime> runtime;
    GameObject* root = nullptr;
    Stage() {
        Screen::SetSize(1280, 720);
        lumen::test::AddModules({&engine::RENDER_MODULE, &engine::UI_MODULE});
        runtime = std::make_unique<Runtime>();
        root = CreateUIObject("Canvas");
        root->AddComponent<Canvas>();
    }
    GameObject* Child(const char* name, float w, float h) {
        GameObject* go = CreateUIObject(name, root->transform());
        static_cast<RectTransform*>(go->transform())->SetSizeDelta({w, h});
        return go;
    }
};

void BM_ScratchStroke512(benchmark::State& state) {
    Stage stage;
    auto tex = std::make_unique<Texture2D>(512, 512, "cover");
    std::fill(tex->mutablePixels().begin(), tex->mutablePixels().end(), uint8_t{200});
    auto sprite = Sprite::Whole(tex.get());
    GameObject* go = stage.Child("Card", 512, 512);
    go->AddComponent<Image>()->SetSprite(sprite.get());
    auto* card = go->AddComponent<lumen::ScrapeImage>();
    card->radius = static_cast<int32_t>(state.range(0));
    stage.runtime->Tick(1.0f / 60);
    int k = 0;
    for (auto _ : state) {
        // A stroke sweeping the card row by row, so most frames find cover left to clear.
        int x = (k * 7) % 512, y = ((k * 7) / 512 * 13) % 512;
        card->SetPixel(x, y);
        if (++k % 20000 == 0) card->Reset();
        benchmark::DoNotOptimize(card->changePixels());
    }
}
BENCHMARK(BM_ScratchStroke512)->Arg(10)->Arg(40)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_LineRebuild1000(benchmark::State& state) {
    Stage stage;
    GameObject* go = stage.Child("Route", 1280, 720);
    auto* line = go->AddComponent<lumen::UILineRenderer>();
    for (int i = 0; i < 1000; ++i) line->AddVector2Point({-600.0f + i * 1.2f, 200.0f * std::sin(i * 0.05f)});
    line->lineCaps = true;
    line->lineJoin = state.range(0) ? lumen::JoinType::Miter : lumen::JoinType::Bevel;
    for (auto _ : state) {
        line->SetVerticesDirty();
        benchmark::DoNotOptimize(line->mesh().currentVertCount());
    }
}
BENCHMARK(BM_LineRebuild1000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

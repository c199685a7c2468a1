// Sheet animations per frame: 1,000 UIImageAnimation components on raw images under one
// canvas, stepping a column every frame (fps 60 at 60 frames a second), against the same scene
// where each raw image carries a component that only counts frames. The ratio between the two
// is what the animation's own work (UV stepping, the redraw it asks for) costs.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/asset/Texture2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UI.h"
#include "host/animation/UIImageAnimation.h"
#include "support/Modules.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int COUNT = 1000;

class FrameCounter : public engine::Behaviour {
public:
    long frames = 0;

protected:
    void Update() override { ++frames; }
};

void Run(benchmark::State& state, bool animated) {
    engine::Debug::SetStdoutEnabled(false);
    lumen::test::AddModules({&engine::RENDER_MODULE, &engine::UI_MODULE});
    lumen::test::AddModules({&lumen::ANIMATION_MODULE});
    engine::Runtime runtime;
    engine::Texture2D sheet(256, 128, "sheet");
    auto* root = engine::ui::CreateUIObject("UIRoot");
    root->AddComponent<engine::ui::Canvas>();
    std::vector<lumen::UIImageAnimation*> anims;
    for (int i = 0; i < COUNT; ++i) {
        auto* go = engine::ui::CreateUIObject("cell", root->transform());
        auto* image = go->AddComponent<engine::ui::RawImage>();
        if (animated) {
            auto* a = go->AddComponent<lumen::UIImageAnimation>();
            a->SetHCount(4);
            a->SetVCount(2);
            a->SetFps(60);
            a->SetTexture(&sheet);
            anims.push_back(a);
        } else {
            image->SetTexture(&sheet);
            image->SetUVRect({0, 0, 0.25f, 0.5f});
            go->AddComponent<FrameCounter>();
        }
    }
    runtime.Tick(0.0f);
    for (auto _ : state) runtime.Tick(FRAME);
    for (auto* a : anims)
        if (!a->isPlay()) state.SkipWithError("an animation stopped");
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(COUNT), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CountingComponents(benchmark::State& state) { Run(state, false); }
void BM_SheetAnimations(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_CountingComponents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SheetAnimations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Scrolling a virtualised vertical list by a steady 37 units a frame: a whole frame of the
// runtime (the scroll view reports the move, the list recycles its items and fills the ones that
// moved) for lists of 10^2 and 10^6 entries. The cost per frame must not depend on the count, and
// the fills per frame must equal the entries that entered the item ring. Cells are 10 high, so a
// million entries stay within the units a float holds exactly.
#include <cstdio>
#include <memory>
#include <set>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UI.h"
#include "host/ui/UILayoutVertical.h"
#include "support/Modules.h"

namespace {

using namespace engine;
using namespace engine::ui;

struct ListScene {
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<Template> item;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    lumen::UILayoutVertical* list = nullptr;
    int64_t updates = 0;

    explicit ListScene(int32_t count) {
        Screen::SetSize(1280, 720);
        lumen::test::AddModules({&engine::RENDER_MODULE, &engine::UI_MODULE});
        runtime = std::make_unique<Runtime>();
        item = std::make_unique<Template>(
            "Row", nlohmann::json::parse(R"({"name": "Row", "components": [{"type": "RectTransform"}]})"), "bench row");
        GameObject* root = CreateUIObject("Canvas");
        root->AddComponent<Canvas>();
        GameObject* view = CreateUIObject("Scroll", root->transform());
        static_cast<RectTransform*>(view->transform())->SetSizeDelta({300, 450});
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetInertia(false);
        GameObject* inner = CreateUIObject("Content", view->transform());
        content = static_cast<RectTransform*>(inner->transform());
        scroll->SetContent(content);
        list = inner->AddComponent<lumen::UILayoutVertical>();
        list->cellHeight = 10;
        list->onUpdate = [this](GameObject*, int32_t) { ++updates; };
        list->SetItemRenderer(item.get());
        list->SetDataCount(count);
        list->InvalidateData();
        runtime->Tick(1.0f / 60);
    }

    // The entries the active items stand for.
    std::set<int32_t> Ring() const {
        std::set<int32_t> ring;
        for (auto& ref : list->children())
            if (RectTransform* r = ref.Get(); r && r->gameObject()->activeSelf())
                ring.insert(list->CalculateIndex(r->anchoredPosition()));
        return ring;
    }
};

void BM_ScrollFrame(benchmark::State& state) {
    int32_t count = static_cast<int32_t>(state.range(0));
    ListScene scene(count);
    float end = 10.0f * count - 450;
    float y = 0, step = 37;
    int64_t entered = 0, frames = 0;
    std::set<int32_t> before = scene.Ring();
    scene.updates = 0;
    for (auto _ : state) {
        y += step;
        if (y > end || y < 0) {
            step = -step;
            y += 2 * step;
        }
        scene.content->SetAnchoredPosition({0, y});
        scene.runtime->Tick(1.0f / 60);
        state.PauseTiming();
        std::set<int32_t> after = scene.Ring();
        for (int32_t e : after) entered += before.count(e) == 0;
        before.swap(after);
        ++frames;
        state.ResumeTiming();
    }
    state.counters["fills/frame"] = static_cast<double>(scene.updates) / frames;
    state.counters["entered/frame"] = static_cast<double>(entered) / frames;
    state.counters["items"] = static_cast<double>(scene.list->children().size());
    if (scene.updates != entered) state.SkipWithError("fills differ from the entries that entered the ring");
}

BENCHMARK(BM_ScrollFrame)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("frame cost 10^6 / 10^2 entries", "BM_ScrollFrame/1000000", "BM_ScrollFrame/100");
    benchmark::Shutdown();
    return 0;
}

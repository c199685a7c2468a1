// Layout of 10,000 characters of wrapped text with colour tags: the text layout alone, and a
// UI text label building its mesh (four vertices per character) from it.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UI.h"
#include "support/Modules.h"

namespace {

using namespace engine;

// The words repeat every 7 and the newline comes every 23, so line breaks fall after different
// words.
std::string TenThousandCharacters() {
    const std::string words[] = {"lorem", "ipsum", "dolor", "sit", "amet", "<color=#ff0000>red</color>", "consectetur"};
    std::string s;
    for (int i = 0; s.size() < 10000; ++i) {
        s += words[i % 7];
        s += (i % 23 == 22) ? "\n" : " ";
    }
    // The loop stops at or past 10,000, so this only ever cuts. A round of seven words takes 66
    // characters; 151 rounds leave 34, and the text ends inside a tag, at "<color=".
    s.resize(10000);
    return s;
}

void BM_LayoutTenThousandCharacters(benchmark::State& state) {
    std::string text = TenThousandCharacters();
    render::TextSettings s;
    s.fontSize = 20;
    s.extents = {0, 0, 800, 100000};
    s.wrap = true;
    render::TextLayout::Layout(text, s);  // the glyphs are rasterised once, outside the timing
    for (auto _ : state) {
        auto r = render::TextLayout::Layout(text, s);
        benchmark::DoNotOptimize(r.quads.data());
    }
    // Counts source characters, tag markup included, not glyphs drawn.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LayoutTenThousandCharacters)->Unit(benchmark::kMillisecond);

void BM_TextMeshOfTenThousandCharacters(benchmark::State& state) {
    Screen::SetSize(1280, 720);
    lumen::test::AddModules({&engine::RENDER_MODULE, &engine::UI_MODULE});
    Runtime runtime;
    GameObject* root = ui::CreateUIObject("Canvas");
    root->AddComponent<ui::Canvas>();
    GameObject* go = ui::CreateUIObject("Text", root->transform());
    static_cast<ui::RectTransform*>(go->transform())->SetSizeDelta({800, 600});
    auto* t = go->AddComponent<ui::Text>();
    t->SetFontSize(20);
    // The text's 46 newlines alone make more lines than the 30 of 20 units that fit in 600, so the
    // label must let them run past its box.
    t->SetVerticalOverflow(ui::VerticalWrapMode::Overflow);
    std::string a = TenThousandCharacters(), b = a;
    b[0] = 'L';
    bool flip = false;
    for (auto _ : state) {
        // The first pass sets a, the next b, and so on: the text differs from the last one on
        // every pass, so no pass can reuse an unchanged label's mesh.
        t->SetText((flip = !flip) ? a : b);
        benchmark::DoNotOptimize(t->mesh().vertices().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(a.size()));
}
BENCHMARK(BM_TextMeshOfTenThousandCharacters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

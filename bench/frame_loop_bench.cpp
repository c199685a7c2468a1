// Frame loop cost per component: 10,000 components with a trivial Update, one per object or
// ten per object, ticked at 60 frames a second (so most frames also run one fixed step). The
// per_component counter is the time of one frame divided by the number of components.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class Ticker : public engine::Behaviour {
public:
    long updates = 0;

protected:
    void Update() override { ++updates; }
};

// range(0): components; range(1): components per scene object.
void BM_FrameLoop(benchmark::State& state) {
    engine::Debug::SetStdoutEnabled(false);
    const int count = static_cast<int>(state.range(0));
    const int perObject = static_cast<int>(state.range(1));
    engine::Runtime runtime;
    std::vector<Ticker*> tickers;
    tickers.reserve(count);
    for (int made = 0; made < count;) {
        engine::GameObject* go = engine::GameObject::Create("Ticker");
        for (int j = 0; j < perObject && made < count; ++j, ++made) tickers.push_back(go->AddComponent<Ticker>());
    }
    runtime.Tick(0.0f);  // runs every Start, so the timed frames are steady ones

    for (auto _ : state) runtime.Tick(FRAME);

    const long want = static_cast<long>(state.iterations()) + 1;
    for (Ticker* t : tickers)
        if (t->updates != want) {
            state.SkipWithError("a component missed an Update");
            return;
        }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_FrameLoop)
    ->ArgNames({"components", "per_object"})
    ->Args({10000, 1})
    ->Args({10000, 10})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

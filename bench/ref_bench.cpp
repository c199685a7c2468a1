// Ref<T> resolution over 10,000 refs: refs to live scene objects, and stale refs to destroyed
// ones, with their slots left free or taken again by new objects. per_ref is the time of one
// resolution.
#include <algorithm>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace {

using engine::GameObject;
using engine::Ref;

constexpr int COUNT = 10000;

std::vector<Ref<GameObject>> MakeRefs(int count, bool shuffled) {
    std::vector<Ref<GameObject>> refs;
    refs.reserve(count);
    for (int i = 0; i < count; ++i) refs.emplace_back(GameObject::Create("Target"));
    // Refs held by scattered scripts resolve in no particular slot order.
    if (shuffled) std::shuffle(refs.begin(), refs.end(), std::mt19937(1));
    return refs;
}

void Resolve(benchmark::State& state, const std::vector<Ref<GameObject>>& refs, size_t wantLive) {
    for (auto _ : state) {
        size_t live = 0;
        for (const auto& r : refs) live += r.Get() != nullptr;
        benchmark::DoNotOptimize(live);
        if (live != wantLive) {
            state.SkipWithError("wrong number of live refs");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * refs.size());
    state.counters["per_ref"] = benchmark::Counter(
        static_cast<double>(refs.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// range(0): 1 = refs visited in shuffled order.
void BM_RefResolveLive(benchmark::State& state) {
    engine::Debug::SetStdoutEnabled(false);
    engine::Runtime runtime;
    auto refs = MakeRefs(COUNT, state.range(0) != 0);
    Resolve(state, refs, refs.size());
}

// range(0): 1 = the freed slots hold new objects, so every lookup meets a live slot of a newer
// generation.
void BM_RefResolveStale(benchmark::State& state) {
    engine::Debug::SetStdoutEnabled(false);
    engine::Runtime runtime;
    auto refs = MakeRefs(COUNT, true);
    for (auto& r : refs) engine::DestroyImmediate(r.Get());
    if (state.range(0) != 0)
        for (int i = 0; i < COUNT; ++i) GameObject::Create("Successor");
    Resolve(state, refs, 0);
}

BENCHMARK(BM_RefResolveLive)->ArgName("shuffled")->Arg(0)->Arg(1);
BENCHMARK(BM_RefResolveStale)->ArgName("slots_reused")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();

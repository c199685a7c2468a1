// The two path finders on random 20 x 20 and 100 x 100 maps (a quarter of the cells barriers),
// corner to corner: NewAStar's heap-ordered search, the same search over plain lists with linear
// scans (the order it has always been written in; same paths), and AStar's greedy walk.
#include <random>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "host/gameplay/AStar.h"
#include "host/gameplay/ListAStar.h"
#include "host/gameplay/NewAStar.h"

namespace {

// A map whose corners are free and joined by some path.
std::string RandomMap(int size) {
    std::mt19937 rng(size);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string text = std::to_string(size) + "," + std::to_string(size);
        for (int x = 0; x < size; ++x) {
            text += "\n";
            for (int y = 0; y < size; ++y) {
                const bool corner = (x == 0 && y == 0) || (x == size - 1 && y == size - 1);
                if (y) text += ",";
                text += corner || rng() % 4 ? "1" : "0";
            }
        }
        lumen::NewAStar probe(text);
        if (probe.AStarFindWay({0, 0, 0}, {float(size - 1), float(size - 1), 0})) return text;
    }
    throw std::runtime_error("no connected map");
}

void BM_AStarFindWay(benchmark::State& state) {
    const int size = int(state.range(0));
    lumen::NewAStar astar(RandomMap(size));
    const engine::Vector3 goal(float(size - 1), float(size - 1), 0);
    size_t cells = 0;
    for (auto _ : state) {
        auto path = astar.AStarFindWay({0, 0, 0}, goal);
        cells = path->size();
        benchmark::DoNotOptimize(path);
    }
    state.counters["path"] = double(cells);
}

void BM_AStarFindWayLists(benchmark::State& state) {
    const int size = int(state.range(0));
    lumen::NewAStar astar(RandomMap(size));
    gameplaytest::ListAStar lists(astar);
    const engine::Vector3 goal(float(size - 1), float(size - 1), 0);
    for (auto _ : state) benchmark::DoNotOptimize(lists.FindWay({0, 0, 0}, goal));
}

void BM_FindPath(benchmark::State& state) {
    const int size = int(state.range(0));
    lumen::AStar astar(RandomMap(size));
    auto start = astar.maps[0][0], goal = astar.maps[size - 1][size - 1];
    size_t cells = 0;
    for (auto _ : state) {
        auto route = astar.FindPath(start, goal);
        cells = route.size();
        benchmark::DoNotOptimize(route);
    }
    state.counters["path"] = double(cells);
}

BENCHMARK(BM_AStarFindWay)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AStarFindWayLists)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindPath)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Benchmarks held to another program: each iteration runs ours and the anchor once, in turns of
// order (the anchor second, then first, ...), so a machine that speeds up or slows down over the
// run weighs on both alike. The iteration time is ours.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include <benchmark/benchmark.h>

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct PairedRuns {
    std::vector<double> ours, anchors;  // seconds, pair by pair

    // The pairs' ratios, ours over the anchor's (or the other way round).
    std::vector<double> OursOverAnchor() const { return Ratios(ours, anchors); }
    std::vector<double> AnchorOverOurs() const { return Ratios(anchors, ours); }

private:
    static std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b) {
        std::vector<double> out;
        for (size_t i = 0; i < a.size(); ++i) out.push_back(a[i] / b[i]);
        return out;
    }
};

// `runOurs` and `runAnchor` each run once and answer their time in seconds.
template <class Ours, class Anchor>
PairedRuns RunPaired(benchmark::State& state, Ours&& runOurs, Anchor&& runAnchor) {
    PairedRuns runs;
    for (auto _ : state) {
        const bool anchorFirst = runs.ours.size() % 2 == 1;
        double anchor = anchorFirst ? runAnchor() : 0;
        const double ours = runOurs();
        if (!anchorFirst) anchor = runAnchor();
        state.SetIterationTime(ours);
        runs.ours.push_back(ours);
        runs.anchors.push_back(anchor);
    }
    return runs;
}

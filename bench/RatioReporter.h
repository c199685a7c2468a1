// Benchmarks that compare against another program: prints as usual and keeps each run's time
// per iteration, so main() can print the ratios.
#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration) {
                mTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
                mCounters[run.benchmark_name()] = run.counters;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    // The time of the first run whose name starts with `prefix`; 0 when none ran.
    double Time(const std::string& prefix) const {
        for (const auto& [name, time] : mTimes)
            if (name.rfind(prefix, 0) == 0) return time;
        return 0;
    }

    // The counter `counter` of the first run whose name starts with `prefix`; 0 when none ran.
    double Counter(const std::string& prefix, const std::string& counter) const {
        for (const auto& [name, counters] : mCounters)
            if (name.rfind(prefix, 0) == 0) {
                auto it = counters.find(counter);
                return it == counters.end() ? 0 : it->second.value;
            }
        return 0;
    }

    // "ratio <label>: <ours / theirs>" with `decimals` places, when both benchmarks ran.
    void PrintRatio(const char* label, const std::string& ours, const std::string& theirs, int decimals = 2) const {
        double a = Time(ours), b = Time(theirs);
        if (a > 0 && b > 0) std::printf("ratio %s: %.*f\n", label, decimals, a / b);
    }

private:
    std::map<std::string, double> mTimes;
    std::map<std::string, benchmark::UserCounters> mCounters;
};

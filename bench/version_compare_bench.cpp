// GameManager::CompareVersionFile over 10,000 cached files: when the local list vouches for
// every file (no hashing) and when every file must be hashed (no local list), against the anchor
// `md5sum -c` checking the same files in one process. BM_VerifyBesideMd5sum is the figure to
// compare: each iteration decodes the list's text and hashes every file as a start without a
// local list does, and runs md5sum -c on the same files, in turns of order, after one untimed
// run of each has read the files into the page cache; it reports both medians, the median of
// the pairs' ratios, and the cores this process may run on and the threads that hashed. The last
// lines give the ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <sched.h>

#include "PairedRuns.h"
#include "RatioReporter.h"
#include "engine/core/Application.h"
#include "host/core/AppConst.h"
#include "host/update/GameManager.h"
#include "host/update/detail/CacheProbe.h"
#include "host/util/UtilFile.h"

namespace {

namespace fs = std::filesystem;

// Each benchmark pass walks the whole list, so one pass covers 10,000 entries. At 4096 bytes per
// file the cache holds 40,960,000 bytes, about 41 MB on disk.
constexpr int FILES = 10'000;
constexpr size_t FILE_SIZE = 4096;

// A cache folder of FILES bundles and the list that describes them, made once.
class BenchCache {
public:
    BenchCache() {
        std::random_device rd;
        mRoot = fs::temp_directory_path() / ("lumen-bench-compare-" + std::to_string(rd()));
        engine::Application::Configure(mRoot.string(), mRoot.string(), (mRoot / "data").string(), "Bench");
        lumen::AppConst::AppVersion = std::string("1.0.0");
        fs::path cache = lumen::AppConst::CachePath();
        fs::create_directories(cache);
        std::mt19937 gen(7);
        std::string bytes(FILE_SIZE, '\0');
        std::ofstream sums(mRoot / "md5sums");
        for (int i = 0; i < FILES; ++i) {
            for (auto& c : bytes) c = static_cast<char>(gen());
            std::string name = "bundle_" + std::to_string(i) + ".ab";
            std::ofstream(cache / name, std::ios::binary) << bytes;
            remote.Set(name, lumen::Util::md5(bytes));
            listText += name + "|" + lumen::Util::md5(bytes) + "|" + std::to_string(FILE_SIZE) + "\n";
            sums << lumen::Util::md5(bytes) << "  " << name << "\n";
        }
        checkCommand = "cd '" + cache.string() + "' && md5sum -c --quiet '" + (mRoot / "md5sums").string() + "'";
    }
    ~BenchCache() {
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }
    lumen::VersionDigests remote;
    std::string listText;  // the server's list of the same files
    std::string checkCommand;

private:
    fs::path mRoot;
};

BenchCache& Cache() {
    // Built on the first call and removed at normal exit. Compare calls this before its timed
    // loop, so writing the files is not measured.
    static BenchCache cache;
    return cache;
}

void Compare(benchmark::State& state, const lumen::VersionDigests& local) {
    const auto& remote = Cache().remote;
    for (auto _ : state) {
        std::vector<std::string> files;
        lumen::GameManager::CompareVersionFile(local, remote, files);
        // A listed file would mean that the pass took another path than the one being timed, so
        // the run stops instead of reporting a misleading number.
        if (!files.empty()) throw std::logic_error("every cached file should be current");
        benchmark::DoNotOptimize(files);
    }
    state.SetItemsProcessed(state.iterations() * FILES);
    // Seconds per list entry (printed with an SI prefix).
    state.counters["per_entry"] = benchmark::Counter(static_cast<double>(state.iterations()) * FILES,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Decoding the server's list of the 10,000 files alone.
void BM_DecodeList(benchmark::State& state) {
    for (auto _ : state) {
        lumen::VersionDigests digests;
        lumen::VersionSizes sizes;
        lumen::GameManager::DecodeVersionFile(Cache().listText, digests, sizes);
        benchmark::DoNotOptimize(digests);
    }
    state.SetItemsProcessed(state.iterations() * FILES);
}

void BM_CompareAllVouchedByLocalList(benchmark::State& state) { Compare(state, Cache().remote); }
// The empty local list vouches for nothing. The temporary lives until Compare returns.
void BM_CompareAllHashed(benchmark::State& state) { Compare(state, {}); }

void Md5sumCheck() {
    if (std::system(Cache().checkCommand.c_str()) != 0) throw std::runtime_error("md5sum -c failed");
}

void BM_Md5sumCheck(benchmark::State& state) {
    for (auto _ : state) Md5sumCheck();
    state.SetItemsProcessed(state.iterations() * FILES);
}

// What a start without a local list does with the server's list: decode it, compare it with the
// cache, every file hashed.
void VerifyList() {
    lumen::VersionDigests local, remote;
    lumen::VersionSizes localSizes, remoteSizes;
    lumen::GameManager::DecodeVersionFile(Cache().listText, remote, remoteSizes);
    std::vector<std::string> files;
    lumen::GameManager::CompareVersionFile(local, remote, files);
    if (!files.empty() || remote.size() != FILES) throw std::logic_error("every cached file should be current");
}

double Seconds(void (*run)()) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_VerifyBesideMd5sum(benchmark::State& state) {
    VerifyList();
    Md5sumCheck();
    const PairedRuns runs = RunPaired(
        state, [] { return Seconds(VerifyList); }, [] { return Seconds(Md5sumCheck); });
    state.counters["lumen_ms"] = Median(runs.ours) * 1e3;
    state.counters["md5sum_ms"] = Median(runs.anchors) * 1e3;
    state.counters["speedup"] = Median(runs.AnchorOverOurs());
    state.counters["threads"] = static_cast<double>(lumen::CacheProbe::Threads(FILES));
    cpu_set_t set;
    CPU_ZERO(&set);
    state.counters["cores"] = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    state.SetItemsProcessed(state.iterations() * FILES);
}

}  // namespace

BENCHMARK(BM_DecodeList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareAllVouchedByLocalList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareAllHashed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Md5sumCheck)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerifyBesideMd5sum)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Cache();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("CompareVersionFile hashing all / md5sum -c", "BM_CompareAllHashed", "BM_Md5sumCheck");
    if (double speedup = reporter.Counter("BM_VerifyBesideMd5sum", "speedup"))
        std::printf(
            "verifying %d files (list decoded, every file hashed) beside md5sum -c, median of pairs: %.2f times as fast, "
            "%.1f ms against %.1f ms, on %.0f cores with %.0f threads\n",
            FILES, speedup, reporter.Counter("BM_VerifyBesideMd5sum", "lumen_ms"),
            reporter.Counter("BM_VerifyBesideMd5sum", "md5sum_ms"), reporter.Counter("BM_VerifyBesideMd5sum", "cores"),
            reporter.Counter("BM_VerifyBesideMd5sum", "threads"));
    benchmark::Shutdown();
    return 0;
}

// GameManager::CompareVersionFile over 10,000 cached files: when the local list vouches for
// every file (no hashing) and when every file must be hashed (no local list), against the anchor
// `md5sum -c` checking the same files in one process. The last line gives the ratio.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "engine/core/Application.h"
#include "host/core/AppConst.h"
#include "host/update/GameManager.h"
#include "host/util/UtilFile.h"

namespace {

namespace fs = std::filesystem;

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
            sums << lumen::Util::md5(bytes) << "  " << name << "\n";
        }
        checkCommand = "cd '" + cache.string() + "' && md5sum -c --quiet '" + (mRoot / "md5sums").string() + "'";
    }
    ~BenchCache() {
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }
    lumen::VersionDigests remote;
    std::string checkCommand;

private:
    fs::path mRoot;
};

BenchCache& Cache() {
    static BenchCache cache;
    return cache;
}

void Compare(benchmark::State& state, const lumen::VersionDigests& local) {
    const auto& remote = Cache().remote;
    for (auto _ : state) {
        std::vector<std::string> files;
        lumen::GameManager::CompareVersionFile(local, remote, files);
        if (!files.empty()) throw std::logic_error("every cached file should be current");
        benchmark::DoNotOptimize(files);
    }
    state.SetItemsProcessed(state.iterations() * FILES);
    // Seconds per list entry (printed with an SI prefix).
    state.counters["per_entry"] = benchmark::Counter(static_cast<double>(state.iterations()) * FILES,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CompareAllVouchedByLocalList(benchmark::State& state) { Compare(state, Cache().remote); }
void BM_CompareAllHashed(benchmark::State& state) { Compare(state, {}); }

void BM_Md5sumCheck(benchmark::State& state) {
    for (auto _ : state)
        if (std::system(Cache().checkCommand.c_str()) != 0) throw std::runtime_error("md5sum -c failed");
    state.SetItemsProcessed(state.iterations() * FILES);
}

}  // namespace

BENCHMARK(BM_CompareAllVouchedByLocalList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareAllHashed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Md5sumCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Cache();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("CompareVersionFile hashing all / md5sum -c", "BM_CompareAllHashed", "BM_Md5sumCheck");
    benchmark::Shutdown();
    return 0;
}

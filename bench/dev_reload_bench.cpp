// How long `lumen dev` takes from a saved one-line script change to the frame that shows it: the
// sample game (a copy of samples/demo/src) plays headless under `lumen dev`.
// - BM_DevReloadOneScriptLine: each iteration rewrites a line of the shop's module, which is
//   reloaded in place (the game keeps its state), and times until lumen dev reports the first
//   frame drawn after the reload; a restart fails the run.
// - BM_DevRestartOneScriptLine, the anchor: the same for a line of main(), which restarts the
//   game: the time until the restarted script state logs the new line.
// The programs are found as the start-up benchmark finds them (LUMEN_BIN, LUMEN_SOURCE_DIR).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchPrograms.h"
#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using bench::ReadFile;

void WriteFile(const fs::path& p, const std::string& text) {
    fs::path tmp = p.string() + ".new";
    std::ofstream(tmp, std::ios::binary) << text;
    fs::rename(tmp, p);  // an editor's save: the whole file at once
}

struct DevRun {
    fs::path work;
    std::string lumen, source;

    DevRun() {
        fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
        const char* binEnv = std::getenv("LUMEN_BIN");
        lumen = binEnv && *binEnv ? binEnv : (build / "apps/lumen/lumen").string();
        const char* srcEnv = std::getenv("LUMEN_SOURCE_DIR");
        source = srcEnv && *srcEnv ? srcEnv : "";
        if (source.empty()) {
            std::smatch m;
            std::string cache = ReadFile(build / "CMakeCache.txt");
            if (std::regex_search(cache, m, std::regex("Lumen_SOURCE_DIR:STATIC=([^\n]*)"))) source = m[1];
        }
        work = fs::temp_directory_path() / ("lumen-dev-bench-" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work);
        fs::copy(fs::path(source) / "samples/demo/src", work / "src", fs::copy_options::recursive);
    }
    ~DevRun() { fs::remove_all(work); }

    std::unique_ptr<ChildProcess> Start() {
        return std::make_unique<ChildProcess>(std::vector<std::string>{lumen, "dev", (work / "src").string(), "--app",
                                                                       (fs::path(source) / "samples/demo/app").string(),
                                                                       "--headless", "--seconds", "3600"});
    }
};

// The file with one line after `anchor` that logs "<marker>: <n>".
std::string WithMarker(const std::string& original, const std::string& anchor, const std::string& marker, int n) {
    std::string text = original;
    text.replace(text.find(anchor), anchor.size(), anchor + "Util.Log(\"" + marker + ": " + std::to_string(n) + "\")\n");
    return text;
}

void BM_DevReloadOneScriptLine(benchmark::State& state) {
    DevRun run;
    fs::path shop = run.work / "src/Lua/Logic/Shop.lua";
    const std::string original = ReadFile(shop);
    const std::string anchor = "local Shop = {}\n";
    WriteFile(shop, WithMarker(original, anchor, "dev-bench-shop", 0));
    auto dev = run.Start();
    dev->WaitForLine("Crystal Quest: login screen", std::chrono::seconds(60));
    int n = 0;
    for (auto _ : state) {
        ++n;
        dev->SkipSeen();
        auto start = Clock::now();
        WriteFile(shop, WithMarker(original, anchor, "dev-bench-shop", n));
        dev->WaitForLine("dev-bench-shop: " + std::to_string(n), std::chrono::seconds(30));
        dev->WaitForLine("Lua/Logic/Shop.lua reloaded in place; shown", std::chrono::seconds(30));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (dev->output().find("restarting") != std::string::npos) state.SkipWithError("a reload restarted the game");
    dev->Kill();
}
BENCHMARK(BM_DevReloadOneScriptLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DevRestartOneScriptLine(benchmark::State& state) {
    DevRun run;
    fs::path main = run.work / "src/Lua/main.lua";
    const std::string original = ReadFile(main);
    const std::string anchor = "function main()\n";
    WriteFile(main, WithMarker(original, anchor, "dev-bench", 0));
    auto dev = run.Start();
    dev->WaitForLine("dev-bench: 0", std::chrono::seconds(60));
    int n = 0;
    for (auto _ : state) {
        ++n;
        auto start = Clock::now();
        WriteFile(main, WithMarker(original, anchor, "dev-bench", n));
        dev->WaitForLine("dev-bench: " + std::to_string(n), std::chrono::seconds(30));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    dev->Kill();
}
BENCHMARK(BM_DevRestartOneScriptLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

// How long `lumen dev` takes from a saved one-line script change to the restarted game: the
// sample game (a copy of samples/demo/src) plays headless under `lumen dev`; each iteration
// rewrites the line main() logs and times until the new line arrives, which the restarted
// script state logs in its first frame after the repack and the update pipeline's rerun.
// The programs are found as the start-up benchmark finds them (LUMEN_BIN, LUMEN_SOURCE_DIR).
#include <benchmark/benchmark.h>

#include "BenchPrograms.h"

#include "ChildProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using bench::ReadFile;

void WriteFile(const fs::path& p, const std::string& text) {
    fs::path tmp = p.string() + ".new";
    std::ofstream(tmp, std::ios::binary) << text;
    fs::rename(tmp, p);  // an editor's save: the whole file at once
}

void BM_DevReloadOneScriptLine(benchmark::State& state) {
    fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
    const char* binEnv = std::getenv("LUMEN_BIN");
    std::string lumen = binEnv && *binEnv ? binEnv : (build / "apps/lumen/lumen").string();
    const char* srcEnv = std::getenv("LUMEN_SOURCE_DIR");
    std::string source = srcEnv && *srcEnv ? srcEnv : "";
    if (source.empty()) {
        std::smatch m;
        std::string cache = ReadFile(build / "CMakeCache.txt");
        if (std::regex_search(cache, m, std::regex("Lumen_SOURCE_DIR:STATIC=([^\n]*)"))) source = m[1];
    }
    fs::path work = fs::temp_directory_path() / ("lumen-dev-bench-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy(fs::path(source) / "samples/demo/src", work / "src", fs::copy_options::recursive);
    fs::path main = work / "src/Lua/main.lua";
    const std::string original = ReadFile(main);
    const std::string line = "function main()\n";
    auto withMarker = [&](int n) {
        std::string text = original;
        text.replace(text.find(line), line.size(), line + "    Util.Log(\"dev-bench: " + std::to_string(n) + "\")\n");
        return text;
    };
    WriteFile(main, withMarker(0));
    ChildProcess dev({lumen, "dev", (work / "src").string(), "--app", (fs::path(source) / "samples/demo/app").string(),
                      "--headless", "--seconds", "3600"});
    dev.WaitForLine("dev-bench: 0", std::chrono::seconds(60));
    int n = 0;
    for (auto _ : state) {
        ++n;
        auto start = Clock::now();
        WriteFile(main, withMarker(n));
        dev.WaitForLine("dev-bench: " + std::to_string(n), std::chrono::seconds(30));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    dev.Kill();
    fs::remove_all(work);
}
BENCHMARK(BM_DevReloadOneScriptLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

// How long the player takes to bring a packed game up to its scripts' `main`, timed from the
// start of the `lumen run` process to the line the game's main logs:
//  - a warm start: the cache already holds the extracted resources, the server configuration
//    and the version list come from file:// URLs, nothing is downloaded;
//  - a first start over loopback HTTP: a fresh data folder each time (extraction of the
//    packaged archive, the configuration and the version list from lumen-serve on 127.0.0.1);
//  - for scale, one frame of the first scene (the whole process with --frames 1) and the bare
//    LuaJIT interpreter on an empty script;
//  - the anchor: lumen_anchor_framework (framework_anchor.cpp beside this file), which does
//    what a minimal Lua game framework does from start to quit without a window, linked
//    against what such a framework links.
//  - the warm start and the anchor side by side, one of each per iteration, with the median of
//    their ratios (BM_WarmStartBesideAnchor): the figure to compare, as the machine's pace drifts
//    less within a pair than between two benchmarks; the same for the first start and curl +
//    unzip (BM_FirstStartBesideCurlUnzip).
// The warm start and the anchor also count the shared libraries their process has mapped. The
// last lines give the ratios to the anchor and to LuaJIT.
// The game is samples/demo/src when it exists, else tests/data/packsrc; its main.lua gets a few
// lines that wrap `main` so it logs a marker first. The programs are found beside this one in
// the build tree (build/bench/.. -> build/apps/...) or through LUMEN_BIN, LUMEN_PACK_BIN,
// LUMEN_SERVE_BIN, LUMEN_SOURCE_DIR, LUAJIT_BIN and LUMEN_ANCHOR_BIN.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "BenchPrograms.h"
#include "ChildProcess.h"
#include "PairedRuns.h"
#include "RatioReporter.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string MARKER = "startup-bench: main";
constexpr std::chrono::seconds PLAYER_TIMEOUT{60};

using bench::Env;
using bench::ReadFile;

// The programs under test and the source tree, found once.
struct Programs : bench::BuiltPrograms {
    std::string luajit, anchor;

    static const Programs& Get() {
        static const Programs p;
        return p;
    }

private:
    Programs()
        : BuiltPrograms("samples/demo/app"),
          luajit(Env("LUAJIT_BIN")),
          anchor(bench::BuiltProgram("LUMEN_ANCHOR_BIN", "bench/lumen_anchor_framework")) {
        if (luajit.empty()) luajit = bench::OnPath("luajit");
    }
};

const fs::path& Scratch() { return bench::Scratch("lumen-bench-startup-"); }

// A packed copy of the game under `root`: root/src (the source with the marker), root/server
// and root/app (the sample's application package with the packed StreamingAssets).
class PackedGame {
public:
    PackedGame(const fs::path& root, const std::string& baseUrl) : mRoot(root) {
        const Programs& p = Programs::Get();
        fs::path source = fs::path(p.source) / "samples/demo/src";
        if (!fs::exists(source / "Lua/main.lua")) source = fs::path(p.source) / "tests/data/packsrc";
        fs::create_directories(root);
        fs::copy(source, src(), fs::copy_options::recursive);
        fs::copy(fs::path(p.source) / "samples/demo/app", app(), fs::copy_options::recursive);
        std::ofstream(src() / "Lua/main.lua", std::ios::app)
            << "\nlocal startupBenchGameMain = main\n"
               "function main()\n"
               "    Util.Log(\""
            << MARKER
            << "\")\n"
               "    if startupBenchGameMain then return startupBenchGameMain() end\n"
               "end\n";
        std::vector<std::string> args{p.pack, src().string(), "--out", server().string(), "--app", app().string()};
        if (!baseUrl.empty()) args.insert(args.end(), {"--base-url", baseUrl});
        fs::path log = root / "pack.log";
        ChildProcess pack(args, log.string());
        if (pack.Wait() != 0) throw std::runtime_error("lumen-pack failed:\n" + ReadFile(log));
        std::fprintf(stderr, "packed %s into %s\n", source.c_str(), root.c_str());
    }
    fs::path src() const { return mRoot / "src"; }
    fs::path server() const { return mRoot / "server"; }
    fs::path app() const { return mRoot / "app"; }

private:
    fs::path mRoot;
};

// lumen-serve on a free port of 127.0.0.1, serving `folder` (made empty when missing).
class Server {
public:
    explicit Server(const fs::path& folder) {
        fs::create_directories(folder);
        fs::path log = folder.parent_path() / "serve.log";
        mProcess = std::make_unique<ChildProcess>(
            std::vector<std::string>{Programs::Get().serve, folder.string(), "--port", "0"}, log.string());
        std::regex served("on (http://127\\.0\\.0\\.1:[0-9]+/)");
        for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
            std::smatch m;
            std::string text = ReadFile(log);
            if (std::regex_search(text, m, served)) {
                url = m[1];
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        throw std::runtime_error("lumen-serve did not say where it listens:\n" + ReadFile(log));
    }
    std::string url;

private:
    std::unique_ptr<ChildProcess> mProcess;
};

// The shared libraries (distinct mapped files named *.so*) of a running process.
int MappedLibraries(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        size_t slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) files.insert(line.substr(slash));
    }
    return static_cast<int>(files.size());
}

// Runs the player on `app` with `data` until the game's main has logged; answers the seconds
// from the process start and leaves the output in `output` and, with `libraries`, the count of
// libraries mapped at that moment.
double TimeToMain(const fs::path& app, const fs::path& data, std::string* output, int* libraries = nullptr) {
    auto start = Clock::now();
    ChildProcess player({Programs::Get().lumen, "run", app.string(), "--data", data.string(), "--headless"});
    player.WaitForLine(MARKER, PLAYER_TIMEOUT);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (libraries) *libraries = MappedLibraries(player.pid());
    player.Kill();
    if (output) *output = player.output();
    return seconds;
}

// The game with file:// URLs and a cache warmed by one run, played to its own end: what a first
// start records once its files are on disk is recorded by then.
struct WarmGame {
    PackedGame game{Scratch() / "warm", ""};
    fs::path data = Scratch() / "warm/data";
    WarmGame() {
        ChildProcess player(
            {Programs::Get().lumen, "run", game.app().string(), "--data", data.string(), "--headless", "--frames", "30"},
            "/dev/null");
        if (player.Wait() != 0) throw std::runtime_error("the warming run of the player failed");
    }
    static WarmGame& Get() {
        static WarmGame g;
        return g;
    }
};

void BM_WarmStartToMain(benchmark::State& state) {
    try {
        WarmGame& warm = WarmGame::Get();
        std::string output;
        int libraries = 0;
        for (auto _ : state) {
            state.SetIterationTime(TimeToMain(warm.game.app(), warm.data, &output, &libraries));
            if (output.find("Extract zip file") != std::string::npos || output.find("Update file: ") != std::string::npos) {
                state.SkipWithError("the cache was not warm: the player extracted or downloaded");
                return;
            }
        }
        state.counters["libraries"] = libraries;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The process start, the first scene and one frame, and the process end: the floor under the
// warm start.
void BM_PlayerOneFrame(benchmark::State& state) {
    try {
        WarmGame& warm = WarmGame::Get();
        std::vector<std::string> args{Programs::Get().lumen,
                                      "run",
                                      warm.game.app().string(),
                                      "--data",
                                      warm.data.string(),
                                      "--headless",
                                      "--frames",
                                      "1"};
        for (auto _ : state) {
            auto start = Clock::now();
            ChildProcess player(args, "/dev/null");
            int code = player.Wait();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            if (code != 0) {
                state.SkipWithError("the player failed");
                return;
            }
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void BM_LuajitEmptyScript(benchmark::State& state) {
    const std::string& luajit = Programs::Get().luajit;
    if (luajit.empty()) {
        state.SkipWithError("no luajit program on PATH (Debian package luajit2; or set LUAJIT_BIN)");
        return;
    }
    fs::path script = Scratch() / "empty.lua";
    std::ofstream(script).flush();
    for (auto _ : state) {
        auto start = Clock::now();
        ChildProcess lua({luajit, script.string()}, "/dev/null");
        int code = lua.Wait();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (code != 0) {
            state.SkipWithError("luajit failed on an empty script");
            return;
        }
    }
}

// The anchor's script: a main.lua whose `main` is empty.
const fs::path& AnchorScript() {
    static const fs::path script = [] {
        fs::path p = Scratch() / "anchor-main.lua";
        std::ofstream(p) << "function main()\nend\n";
        return p;
    }();
    return script;
}

// One run of the framework anchor from its start to its quit, in seconds.
double AnchorRun() {
    auto start = Clock::now();
    ChildProcess run({Programs::Get().anchor, AnchorScript().string()}, "/dev/null");
    int code = run.Wait();
    if (code != 0) throw std::runtime_error("the framework anchor failed");
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The warm start and the anchor side by side: each iteration runs one of each, in turns of
// order, so a machine that speeds up or slows down over the run weighs on both alike. The
// iteration time is the warm start's; the counters give both medians and the median of the
// iterations' ratios, the figure the start is held to.
void BM_WarmStartBesideAnchor(benchmark::State& state) {
    try {
        WarmGame& warm = WarmGame::Get();
        std::string output;
        const PairedRuns runs = RunPaired(
            state, [&] { return TimeToMain(warm.game.app(), warm.data, &output); }, AnchorRun);
        state.counters["warm_ms"] = Median(runs.ours) * 1e3;
        state.counters["anchor_ms"] = Median(runs.anchors) * 1e3;
        state.counters["ratio"] = Median(runs.OursOverAnchor());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The framework anchor from its start to its quit, on a main.lua whose `main` is empty.
void BM_FrameworkAnchorStartToQuit(benchmark::State& state) {
    try {
        const std::string& anchor = Programs::Get().anchor;
        for (auto _ : state) state.SetIterationTime(AnchorRun());
        // Counted in a run of its own: the count is taken at the end, after the timed work.
        ChildProcess count({anchor, AnchorScript().string(), "--libraries"});
        count.WaitForLine("libraries ", std::chrono::seconds(10));
        std::smatch m;
        if (std::regex_search(count.output(), m, std::regex("libraries ([0-9]+)")))
            state.counters["libraries"] = std::stoi(m[1]);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

Server& HttpServer() {
    static Server server(Scratch() / "http/server");
    return server;
}
PackedGame& HttpGame() {
    static PackedGame game(Scratch() / "http", HttpServer().url);
    return game;
}

// One first start over HTTP into a fresh data folder, in seconds to the game's main.
double FirstStartRun() {
    static int run = 0;
    Server& server = HttpServer();
    PackedGame& game = HttpGame();
    fs::path data = Scratch() / "http" / ("data-" + std::to_string(run++));
    std::string output;
    double seconds = TimeToMain(game.app(), data, &output);
    std::error_code ignored;
    fs::remove_all(data, ignored);
    if (output.find("Extract zip file") == std::string::npos || output.find(server.url) == std::string::npos)
        throw std::runtime_error("the player did not extract and fetch from the loopback server");
    return seconds;
}

void BM_FirstStartOverHttp(benchmark::State& state) {
    try {
        for (auto _ : state) state.SetIterationTime(FirstStartRun());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The anchor of the first start: one curl program fetching the configuration and the version
// list from the same server, then the unzip program unpacking the same archive.
double CurlUnzipRun() {
    const fs::path out = Scratch() / "http" / "anchor";
    static const std::string command = [&out] {
        const std::string curl = bench::OnPath("curl"), unzip = bench::OnPath("unzip");
        if (curl.empty() || unzip.empty()) throw std::runtime_error("curl and unzip are needed for the anchor");
        const std::string url = HttpServer().url;
        return curl + " -s -f -o /dev/null '" + url + "1.0.0/config.txt' -o /dev/null '" + url + "android/version.txt' && " +
               unzip + " -q -o '" + (HttpGame().app() / "StreamingAssets/abfile.zip").string() + "' -d '" + out.string() +
               "'";
    }();
    std::error_code ignored;
    fs::remove_all(out, ignored);
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("the anchor failed: " + command);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CurlUnzipFirstStart(benchmark::State& state) {
    try {
        for (auto _ : state) state.SetIterationTime(CurlUnzipRun());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The first start and its anchor side by side, in turns of order, as the warm start's pairs are:
// the median of the pairs' ratios is the figure the first start is held to.
void BM_FirstStartBesideCurlUnzip(benchmark::State& state) {
    try {
        const PairedRuns runs = RunPaired(state, FirstStartRun, CurlUnzipRun);
        state.counters["first_ms"] = Median(runs.ours) * 1e3;
        state.counters["anchor_ms"] = Median(runs.anchors) * 1e3;
        state.counters["ratio"] = Median(runs.OursOverAnchor());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace

BENCHMARK(BM_WarmStartToMain)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_PlayerOneFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_FirstStartOverHttp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_CurlUnzipFirstStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_FirstStartBesideCurlUnzip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_LuajitEmptyScript)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);
BENCHMARK(BM_FrameworkAnchorStartToQuit)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);
BENCHMARK(BM_WarmStartBesideAnchor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (double paired = reporter.Counter("BM_WarmStartBesideAnchor", "ratio"))
        std::printf("ratio warm start to main / framework anchor start to quit, side by side (median of pairs): %.2f\n",
                    paired);
    if (double paired = reporter.Counter("BM_FirstStartBesideCurlUnzip", "ratio"))
        std::printf("ratio first start over HTTP to main / curl + unzip, side by side (median of pairs): %.2f\n", paired);
    reporter.PrintRatio("warm start to main / framework anchor start to quit", "BM_WarmStartToMain",
                        "BM_FrameworkAnchorStartToQuit", 2);
    reporter.PrintRatio("warm start to main / luajit empty script", "BM_WarmStartToMain", "BM_LuajitEmptyScript", 1);
    reporter.PrintRatio("first start over HTTP to main / luajit empty script", "BM_FirstStartOverHttp",
                        "BM_LuajitEmptyScript", 1);
    reporter.PrintRatio("first start over HTTP to main / curl + unzip", "BM_FirstStartOverHttp", "BM_CurlUnzipFirstStart");
    benchmark::Shutdown();
    return 0;
}

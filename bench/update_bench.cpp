// How long an update of 400 files, 50 MB in all, takes when the real player plays it in real time
// (60 frames a second, the player's own clock; no display, so no window is drawn): the game of
// tests/data/e2egame packed with 400 extra files of 125,000 random bytes on its version list (or
// as many as LUMEN_BENCH_UPDATE_FILES says), a cache that holds everything but those files, and
// the time from the player's "check game version" line to its "Check version finish..." line.
// Served by
//  - lumen-serve, the development server;
//  - nginx (Debian's nginx-light), started with its own configuration on a free loopback port;
//  - nginx behind a proxy on 127.0.0.1 that adds 50 ms of round-trip delay (bench/DelayProxy.h);
// and, as the anchor, one curl program fetching the same 400 URLs over one kept-alive connection
// into files, from nginx and through the proxy (there also with -Z, 16 transfers at once). The
// last lines give the ratios; BM_PlayerUpdateBesideCurlNginx plays the update and the curl beside
// it in pairs, the figure to compare.
// BM_UpdateLongestFrame plays the same update from nginx with the host's pipeline in this process,
// at 60 frames a second, and reports the longest main-thread frame (Runtime::Tick: the pipeline's
// steps, the transfers' ends, the stores, the progress reports), the 99th percentile, and the
// longest frame's processor time of the main thread (the wall time holds the waits for a core on
// a loaded machine), in ms; a headless player draws nothing more during an update.
// The programs are found beside this one in the build tree (LUMEN_BIN, LUMEN_PACK_BIN,
// LUMEN_SERVE_BIN, LUMEN_SOURCE_DIR override); nginx on PATH or in /usr/sbin (NGINX_BIN).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "BenchPrograms.h"
#include "ChildProcess.h"
#include "DelayProxy.h"
#include "PairedRuns.h"
#include "RatioReporter.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Sha256Digest.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mvc/Facade.h"
#include "engine/mvc/Mediator.h"
#include "engine/net/WebRequestDriver.h"
#include "host/core/AppConst.h"
#include "host/core/AppFacade.h"
#include "host/core/GameConfig.h"
#include "host/core/NotiConst.h"
#include "host/update/GameManager.h"
#include "host/update/ThreadManager.h"
#include "host/util/SignedList.h"
#include "host/util/UpdateKeys.h"
#include "host/util/UtilFile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// LUMEN_BENCH_UPDATE_FILES sets another count (1 to 10,000), e.g. 200.
const int FILES = [] {
    const char* text = std::getenv("LUMEN_BENCH_UPDATE_FILES");
    const int n = text ? std::atoi(text) : 0;
    return n >= 1 && n <= 10'000 ? n : 400;
}();
constexpr size_t FILE_BYTES = 125'000;  // 400 of them: 50 MB
constexpr std::chrono::milliseconds ONE_WAY_DELAY{25};
constexpr std::chrono::seconds PLAYER_TIMEOUT{180};

using bench::Env;
using bench::OnPath;
using bench::ReadFile;

void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

struct Programs : bench::BuiltPrograms {
    std::string nginx, curl;

    static const Programs& Get() {
        static const Programs p;
        return p;
    }

private:
    Programs() : BuiltPrograms("tests/data/e2egame"), nginx(Env("NGINX_BIN")), curl(OnPath("curl")) {
        if (nginx.empty()) nginx = OnPath("nginx", {"/usr/sbin", "/sbin"});
    }
};

const fs::path& Scratch() { return bench::Scratch("lumen-bench-update-"); }

// The 400 files' bytes, made once (the same for every server).
const std::vector<std::string>& Payload() {
    static const std::vector<std::string> files = [] {
        std::mt19937_64 gen(18);
        std::vector<std::string> out(FILES, std::string(FILE_BYTES, '\0'));
        for (auto& f : out)
            for (size_t i = 0; i < f.size(); i += 8) {
                uint64_t v = gen();
                std::memcpy(f.data() + i, &v, std::min<size_t>(8, f.size() - i));
            }
        return out;
    }();
    return files;
}

// A port of 127.0.0.1 that was free a moment ago.
int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("cannot find a free port");
    ::close(fd);
    return ntohs(addr.sin_port);
}

std::string PayloadName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "update_%03d.bin", i);
    return name;
}

// nginx on a free port of 127.0.0.1 serving `root`, its configuration, pid file, logs and
// temporary folders in `dir`; one process (no master), stopped with the benchmark.
class Nginx {
public:
    Nginx(const fs::path& dir, const fs::path& root) {
        const std::string& nginx = Programs::Get().nginx;
        if (nginx.empty()) throw std::runtime_error("nginx is not installed (Debian package nginx-light; scripts/setup)");
        fs::create_directories(dir);
        for (int attempt = 0; attempt < 5; ++attempt) {
            port = FreePort();
            std::string d = fs::absolute(dir).string();
            std::ostringstream conf;
            conf << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << d << "/nginx.pid;\n"
                 << "error_log " << d << "/error.log warn;\nevents { worker_connections 256; }\nhttp {\n"
                 << "  access_log off;\n  default_type application/octet-stream;\n"
                 << "  types { text/plain txt; }\n  sendfile on;\n  tcp_nodelay on;\n"
                 << "  keepalive_requests 100000;\n  keepalive_timeout 60s;\n"
                 << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d << "/proxy;\n"
                 << "  fastcgi_temp_path " << d << "/fastcgi;\n  uwsgi_temp_path " << d << "/uwsgi;\n"
                 << "  scgi_temp_path " << d << "/scgi;\n"
                 << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << fs::absolute(root).string()
                 << ";\n  }\n}\n";
            WriteFile(dir / "nginx.conf", conf.str());
            mProcess = std::make_unique<ChildProcess>(
                std::vector<std::string>{nginx, "-p", d, "-c", d + "/nginx.conf", "-e", d + "/error.log"},
                (dir / "stdout.log").string());
            if (WaitUntilListening()) {
                url = "http://127.0.0.1:" + std::to_string(port) + "/";
                return;
            }
            mProcess.reset();
        }
        throw std::runtime_error("nginx did not start:\n" + ReadFile(dir / "error.log"));
    }
    int port = 0;
    std::string url;

private:
    bool WaitUntilListening() {
        for (auto end = Clock::now() + std::chrono::seconds(5); Clock::now() < end;) {
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(static_cast<uint16_t>(port));
            bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            ::close(fd);
            if (ok) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::unique_ptr<ChildProcess> mProcess;
};

class LumenServe {
public:
    explicit LumenServe(const fs::path& folder) {
        fs::create_directories(folder);
        fs::path log = folder.parent_path() / "serve.log";
        mProcess = std::make_unique<ChildProcess>(
            std::vector<std::string>{Programs::Get().serve, folder.string(), "--port", "0"}, log.string());
        std::regex served("on (http://127\\.0\\.0\\.1:([0-9]+)/)");
        for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
            std::smatch m;
            std::string text = ReadFile(log);
            if (std::regex_search(text, m, served)) {
                url = m[1];
                port = std::stoi(m[2]);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        throw std::runtime_error("lumen-serve did not say where it listens:\n" + ReadFile(log));
    }
    std::string url;
    int port = 0;

private:
    std::unique_ptr<ChildProcess> mProcess;
};

// The test game packed for `baseUrl` under `root` (root/server, root/app), the 400 files added to
// its server folder and version list, and a data folder warmed by one run that brought in all of
// them. Reset() takes the 400 files out of the cache again and puts back the list without them.
// Signed, the package trusts a key made for it (lumen-pack keygen, --sign) and the list with the
// 400 files is signed again by that key, one sequence on: the player then checks the signatures
// and every file's SHA-256 as well as its MD5.
class UpdateGame {
public:
    UpdateGame(const fs::path& root, const std::string& baseUrl, bool sign = false)
        : mRoot(root), mBaseUrl(baseUrl), mSigned(sign) {
        const Programs& p = Programs::Get();
        fs::create_directories(root);
        fs::copy(fs::path(p.source) / "tests/data/e2egame", root / "src", fs::copy_options::recursive);
        fs::copy(fs::path(p.source) / "samples/demo/app", app(), fs::copy_options::recursive);
        fs::remove_all(app() / "StreamingAssets");
        fs::path log = root / "pack.log";
        std::vector<std::string> packArgs{p.pack,  (root / "src").string(), "--out",      server().string(),
                                          "--app", app().string(),          "--base-url", baseUrl};
        const fs::path key = root / "game.key";
        if (sign) {
            ChildProcess keygen({p.pack, "keygen", key.string()}, (root / "keygen.log").string());
            if (keygen.Wait() != 0) throw std::runtime_error("lumen-pack keygen failed:\n" + ReadFile(root / "keygen.log"));
            packArgs.insert(packArgs.end(), {"--sign", key.string()});
        }
        ChildProcess pack(packArgs, log.string());
        if (pack.Wait() != 0) throw std::runtime_error("lumen-pack failed:\n" + ReadFile(log));
        fs::path list = server() / "android/version.txt";
        mBaseList = ReadFile(list);
        std::string full = mBaseList;
        if (!full.empty() && full.back() != '\n') full += '\n';
        for (int i = 0; i < FILES; ++i) {
            WriteFile(server() / "android" / PayloadName(i), Payload()[i]);
            full += PayloadName(i) + "|" + lumen::Util::md5(Payload()[i]) + "|" + std::to_string(FILE_BYTES) + "\n";
            urls.push_back(baseUrl + "android/" + PayloadName(i));
        }
        while (!full.empty() && full.back() == '\n') full.pop_back();
        WriteFile(list, full);
        if (sign) {
            mBaseSide = ReadFile(server() / "android/version.txt.sig");
            lumen::SignedList side = lumen::SignedList::Parse(mBaseSide);
            side.sha256 = engine::Sha256Digest::Of(full);
            side.sequence += 1;
            for (int i = 0; i < FILES; ++i)
                side.entries.emplace_back(PayloadName(i), engine::Sha256Digest::Of(Payload()[i]));
            WriteFile(server() / "android/version.txt.sig", side.Signed({lumen::UpdateKeys::ParseSecret(ReadFile(key))}));
        }
    }
    fs::path server() const { return mRoot / "server"; }
    fs::path app() const { return mRoot / "app"; }
    fs::path data() const { return mRoot / "data"; }
    fs::path cache() const { return data() / "cache/1.0.0"; }

    // The first start (unpacking, then the 400 files).
    void Warm() {
        if (mWarm) return;
        ChildProcess player({Programs::Get().lumen, "run", app().string(), "--data", data().string(), "--headless"});
        player.WaitForLine("e2egame quit", PLAYER_TIMEOUT);
        player.Wait();
        mWarm = true;
    }
    void Reset() {
        Warm();
        for (int i = 0; i < FILES; ++i) fs::remove(cache() / PayloadName(i));
        WriteFile(cache() / "version.txt", mBaseList);
        if (mSigned) WriteFile(cache() / "version.txt.sig", mBaseSide);
    }
    bool isSigned() const { return mSigned; }
    std::vector<std::string> urls;
    std::string baseUrl() const { return mBaseUrl; }

private:
    fs::path mRoot;
    std::string mBaseUrl;
    std::string mBaseList;
    bool mSigned;
    std::string mBaseSide;  // the side file of the list without the 400 files
    bool mWarm = false;
};

// Plays one update in real time; answers the seconds from "check game version" to "Check version
// finish...", or throws when the update did not run through.
double PlayUpdate(UpdateGame& game) {
    game.Reset();
    ChildProcess player({Programs::Get().lumen, "run", game.app().string(), "--data", game.data().string()});
    player.WaitForLine(": check game version: ", PLAYER_TIMEOUT);
    auto start = Clock::now();
    player.WaitForLine(": Check version finish...", PLAYER_TIMEOUT);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    player.WaitForLine("e2egame quit", PLAYER_TIMEOUT);
    player.Wait();
    const std::string& out = player.output();
    size_t updates = 0;
    for (size_t at = out.find(": Update file: "); at != std::string::npos; at = out.find(": Update file: ", at + 1))
        ++updates;
    if (updates != static_cast<size_t>(FILES) || out.find("Failed to load") != std::string::npos ||
        out.find("[Error]") != std::string::npos || out.find("Refused") != std::string::npos)
        throw std::runtime_error("the update did not fetch the " + std::to_string(FILES) + " files:\n" +
                                 out.substr(out.size() > 3000 ? out.size() - 3000 : 0));
    return seconds;
}

// One curl program over the 400 URLs: one connection kept alive, each body into its own file.
double CurlAll(const std::vector<std::string>& urls, const std::string& name, int parallel = 0) {
    const std::string& curl = Programs::Get().curl;
    if (curl.empty()) throw std::runtime_error("no curl program on PATH");
    fs::path out = Scratch() / ("curl-" + name);
    fs::remove_all(out);
    fs::create_directories(out);
    std::ostringstream config;
    for (size_t i = 0; i < urls.size(); ++i)
        config << "url = \"" << urls[i] << "?r=" << i << "\"\noutput = \"" << (out / std::to_string(i)).string() << "\"\n";
    WriteFile(out / "urls.curl", config.str());
    auto start = Clock::now();
    std::vector<std::string> args{curl, "-s", "-f", "-K", (out / "urls.curl").string()};
    if (parallel > 0) args.insert(args.end(), {"-Z", "--parallel-max", std::to_string(parallel)});
    ChildProcess run(args, "/dev/null");
    int code = run.Wait();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (code != 0) throw std::runtime_error("the curl program failed");
    if (fs::file_size(out / std::to_string(urls.size() - 1)) != FILE_BYTES)
        throw std::runtime_error("curl fetched short files");
    return seconds;
}

// The servers, made on first use and kept for the whole run.
struct Setup {
    std::unique_ptr<LumenServe> serve;
    std::unique_ptr<UpdateGame> serveGame;
    std::unique_ptr<Nginx> nginx;
    std::unique_ptr<UpdateGame> nginxGame;
    std::unique_ptr<DelayProxy> proxy;
    std::unique_ptr<UpdateGame> proxyGame;
    std::unique_ptr<Nginx> signedNginx;
    std::unique_ptr<UpdateGame> signedGame;

    static Setup& Get() {
        static Setup s;
        return s;
    }
    UpdateGame& ServeGame() {
        if (!serveGame) {
            serve = std::make_unique<LumenServe>(Scratch() / "serve/server");
            serveGame = std::make_unique<UpdateGame>(Scratch() / "serve", serve->url);
        }
        return *serveGame;
    }
    UpdateGame& NginxGame() {
        if (!nginxGame) {
            nginx = std::make_unique<Nginx>(Scratch() / "nginx-run", Scratch() / "nginx/server");
            nginxGame = std::make_unique<UpdateGame>(Scratch() / "nginx", nginx->url);
        }
        return *nginxGame;
    }
    UpdateGame& ProxyGame() {
        if (!proxyGame) {
            // Its own copy of the game: the proxy's address is the one its lists name.
            static std::unique_ptr<Nginx> proxied;
            proxied = std::make_unique<Nginx>(Scratch() / "proxy-nginx-run", Scratch() / "proxy/server");
            proxy = std::make_unique<DelayProxy>(proxied->port, ONE_WAY_DELAY);
            proxyGame = std::make_unique<UpdateGame>(Scratch() / "proxy", proxy->url());
        }
        return *proxyGame;
    }
    UpdateGame& SignedNginxGame() {
        if (!signedGame) {
            signedNginx = std::make_unique<Nginx>(Scratch() / "signed-nginx-run", Scratch() / "signed/server");
            signedGame = std::make_unique<UpdateGame>(Scratch() / "signed", signedNginx->url, true);
        }
        return *signedGame;
    }
};

template <class Fn>
void Timed(benchmark::State& state, Fn fn) {
    try {
        for (auto _ : state) state.SetIterationTime(fn());
        state.SetBytesProcessed(state.iterations() * int64_t(FILES * FILE_BYTES));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void BM_PlayerUpdateLumenServe(benchmark::State& state) {
    Timed(state, [] { return PlayUpdate(Setup::Get().ServeGame()); });
}
void BM_PlayerUpdateNginx(benchmark::State& state) {
    Timed(state, [] { return PlayUpdate(Setup::Get().NginxGame()); });
}
void BM_CurlNginx(benchmark::State& state) {
    Timed(state, [] { return CurlAll(Setup::Get().NginxGame().urls, "nginx"); });
}
void BM_CurlLumenServe(benchmark::State& state) {
    Timed(state, [] { return CurlAll(Setup::Get().ServeGame().urls, "serve"); });
}
void BM_PlayerUpdateDelayed50ms(benchmark::State& state) {
    Timed(state, [] { return PlayUpdate(Setup::Get().ProxyGame()); });
}
// What the signature and SHA-256 checks add: an unsigned and a signed update of the same 400
// files from nginx, one of each per iteration (so both meet the same load), and the median of
// the signed one's time over the unsigned one's.
void BM_SignedOverUnsignedNginx(benchmark::State& state) {
    try {
        // The unsigned update is the anchor the signed one is held to.
        const PairedRuns runs = RunPaired(
            state, [] { return PlayUpdate(Setup::Get().SignedNginxGame()); },
            [] { return PlayUpdate(Setup::Get().NginxGame()); });
        state.counters["unsigned_ms"] = Median(runs.anchors) * 1e3;
        state.counters["signed_ms"] = Median(runs.ours) * 1e3;
        // Both: the median of the pairs' ratios, and the ratio of the medians.
        state.counters["overhead_pct"] = (Median(runs.OursOverAnchor()) - 1) * 100;
        state.counters["medians_overhead_pct"] = (Median(runs.ours) / Median(runs.anchors) - 1) * 100;
        state.SetBytesProcessed(state.iterations() * int64_t(FILES * FILE_BYTES));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
// The player's update from nginx and one keep-alive curl of the same URLs side by side, in
// turns of order: the median of the pairs' ratios is the figure the update is held to.
void BM_PlayerUpdateBesideCurlNginx(benchmark::State& state) {
    try {
        const PairedRuns runs = RunPaired(
            state, [] { return PlayUpdate(Setup::Get().NginxGame()); },
            [] { return CurlAll(Setup::Get().NginxGame().urls, "nginx"); });
        state.counters["player_ms"] = Median(runs.ours) * 1e3;
        state.counters["curl_ms"] = Median(runs.anchors) * 1e3;
        state.counters["ratio"] = Median(runs.OursOverAnchor());
        state.counters["files"] = FILES;
        state.SetBytesProcessed(state.iterations() * int64_t(FILES * FILE_BYTES));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
void BM_CurlDelayed50ms(benchmark::State& state) {
    Timed(state, [] { return CurlAll(Setup::Get().ProxyGame().urls, "proxy"); });
}
// curl -Z: up to 16 transfers at once, as the anchor of a link whose round trips dominate.
void BM_Curl16Delayed50ms(benchmark::State& state) {
    Timed(state, [] { return CurlAll(Setup::Get().ProxyGame().urls, "proxy16", 16); });
}

// Notes "Startup".
class StartupWatch : public engine::mvc::Mediator {
public:
    StartupWatch() : Mediator("StartupWatch") {}
    std::vector<std::string> ListNotificationInterests() override { return {lumen::NotiConst::STARTUP}; }
    void HandleNotification(const engine::mvc::INotification&) override { started = true; }
    bool started = false;
};

struct FrameTimes {
    double seconds = 0;          // from the first frame to "Startup"
    std::vector<double> frames;  // each frame's Tick, in seconds
    std::vector<double> cpu;     // the main thread's processor time in each, in seconds
};

// The processor time of the calling thread: on a loaded machine a frame's wall time holds the
// waits for a core as well.
double ThreadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One update of `game` by the pipeline in this process, paced at 60 frames a second: the
// configuration, the version check and the 400 files, until "Startup".
FrameTimes UpdateInProcess(UpdateGame& game) {
    game.Reset();
    lumen::AppConst::ResetToInitialValues();
    lumen::GameConfig::Clear();
    engine::Application::Configure(game.app().string(), (game.app() / "StreamingAssets").string(), game.data().string(),
                                   "UpdateBench");
    engine::Application::ResetRunState();
    engine::PlayerPrefs::Reload();
    FrameTimes out;
    {
        auto runtime = std::make_unique<engine::Runtime>();
        lumen::AppConst::AppVersion = std::string("1.0.0");
        lumen::AppConst::ConfigURI = game.baseUrl();
        auto watch = std::make_shared<StartupWatch>();
        auto* facade = lumen::AppFacade::Instance();
        facade->RegisterMediator(watch);
        facade->Startup(engine::GameObject::Create("Main"));
        facade->AddManager<lumen::ThreadManager>();
        const auto start = Clock::now();
        const auto frame = std::chrono::microseconds(16'667);
        auto next = start;
        facade->AddManager<lumen::GameManager>();
        while (!watch->started) {
            if (Clock::now() - start > PLAYER_TIMEOUT) throw std::runtime_error("the update did not end");
            next += frame;
            auto t0 = Clock::now();
            double c0 = ThreadSeconds();
            runtime->Tick(1.0f / 60);
            out.frames.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
            out.cpu.push_back(ThreadSeconds() - c0);
            std::this_thread::sleep_until(next);
        }
        out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        runtime.reset();
    }
    engine::mvc::Facade::DestroyInstance();
    engine::Resources::UnloadAll();
    engine::net::WebRequestDriver::Instance().CloseIdleConnections();
    size_t stored = 0;
    for (int i = 0; i < FILES; ++i) stored += fs::exists(game.cache() / PayloadName(i)) ? 1 : 0;
    if (stored != static_cast<size_t>(FILES))
        throw std::runtime_error("the in-process update stored " + std::to_string(stored) + " files");
    return out;
}

void BM_UpdateLongestFrame(benchmark::State& state) {
    try {
        // The log lines of 400 files are not the benchmark's output.
        engine::Debug::SetStdoutEnabled(false);
        double longest = 0, p99 = 0, longestCpu = 0;
        size_t frames = 0;
        for (auto _ : state) {
            FrameTimes times = UpdateInProcess(Setup::Get().NginxGame());
            state.SetIterationTime(times.seconds);
            if (std::getenv("LUMEN_BENCH_FRAMES"))
                for (double f : times.frames) std::fprintf(stderr, "%.2f ", f * 1e3);
            std::vector<double> sorted = times.frames;
            std::sort(sorted.begin(), sorted.end());
            longest = std::max(longest, sorted.back());
            p99 = std::max(p99, sorted[sorted.size() * 99 / 100]);
            frames += sorted.size();
            longestCpu = std::max(longestCpu, *std::max_element(times.cpu.begin(), times.cpu.end()));
        }
        engine::Debug::SetStdoutEnabled(true);
        state.counters["longest_frame_ms"] = longest * 1e3;
        state.counters["p99_frame_ms"] = p99 * 1e3;
        state.counters["longest_frame_cpu_ms"] = longestCpu * 1e3;
        state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
        state.SetBytesProcessed(state.iterations() * int64_t(FILES * FILE_BYTES));
    } catch (const std::exception& e) {
        engine::Debug::SetStdoutEnabled(true);
        state.SkipWithError(e.what());
    }
}

}  // namespace

BENCHMARK(BM_CurlLumenServe)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlayerUpdateLumenServe)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CurlNginx)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlayerUpdateNginx)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlayerUpdateBesideCurlNginx)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SignedOverUnsignedNginx)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_UpdateLongestFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CurlDelayed50ms)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Curl16Delayed50ms)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlayerUpdateDelayed50ms)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    // The player runs in real time only without a display: unset, it runs windowless at its own
    // frame rate instead of opening a window.
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) ::unsetenv(var);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("player update / curl, lumen-serve", "BM_PlayerUpdateLumenServe", "BM_CurlLumenServe");
    reporter.PrintRatio("player update / curl, nginx", "BM_PlayerUpdateNginx", "BM_CurlNginx");
    if (double paired = reporter.Counter("BM_PlayerUpdateBesideCurlNginx", "ratio"))
        std::printf("ratio player update / curl, nginx, side by side (median of %d pairs, %d files): %.2f\n", 3, FILES,
                    paired);
    reporter.PrintRatio("player update / curl, nginx over a 50 ms link", "BM_PlayerUpdateDelayed50ms", "BM_CurlDelayed50ms");
    reporter.PrintRatio("player update / curl -Z (16 at once), nginx over a 50 ms link", "BM_PlayerUpdateDelayed50ms",
                        "BM_Curl16Delayed50ms");
    benchmark::Shutdown();
    return 0;
}

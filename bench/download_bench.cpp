// 500 small files from a loopback server, one after another: WebRequest (one libcurl multi
// handle, connections kept alive) against the curl program fetching the same URLs, once as one
// run over all URLs and once as one run per URL. The last lines give the ratios of the times.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "RatioReporter.h"
#include "engine/net/TestHttpServer.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestDriver.h"

namespace {

namespace fs = std::filesystem;

// Registers 500 files of random bytes with one shared local server, then times three ways of
// fetching them all. The main function builds the server first, each benchmark works from the same
// URL list or the curl config made from it, and the ratios are printed after the run. A failed
// fetch throws instead of being counted as a fast one.
constexpr int FILES = 500;
constexpr size_t FILE_SIZE = 2048;

class BenchServer {
public:
    BenchServer() {
        // The fixed seed gives the files the same contents on every run.
        std::mt19937 gen(3);
        std::string bytes(FILE_SIZE, '\0');
        for (int i = 0; i < FILES; ++i) {
            for (auto& c : bytes) c = static_cast<char>(gen());
            std::string path = "/android/bundle_" + std::to_string(i) + ".ab";
            server.Put(path, bytes);
            urls.push_back(server.Url(path));
        }
        std::random_device rd;
        // The random suffix keeps two runs at the same time from sharing, and deleting, one
        // folder.
        mFolder = fs::temp_directory_path() / ("lumen-bench-download-" + std::to_string(rd()));
        fs::create_directories(mFolder);
        config = (mFolder / "urls.curl").string();
        std::ofstream out(config);
        // Each URL needs its own output line, because curl pairs one output with one URL and would
        // print the other bodies to stdout.
        for (const auto& url : urls) out << "url = \"" << url << "\"\noutput = \"/dev/null\"\n";
    }
    ~BenchServer() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }
    testsupport::TestHttpServer server;
    std::vector<std::string> urls;
    std::string config;

private:
    fs::path mFolder;
};

BenchServer& Server() {
    static BenchServer server;
    return server;
}

void BM_WebRequestSequential(benchmark::State& state) {
    auto& driver = engine::net::WebRequestDriver::Instance();
    for (auto _ : state) {
        for (const auto& url : Server().urls) {
            auto request = engine::net::WebRequest::Get(url);
            request->SendWebRequest();
            while (!request->isDone()) driver.Poll(50);
            // The size check catches a body cut short, which would otherwise pass as a quicker
            // download.
            if (request->isNetworkError() || request->isHttpError() || request->downloadedBytes() != FILE_SIZE)
                throw std::runtime_error("download failed: " + request->error());
        }
    }
    state.SetItemsProcessed(state.iterations() * FILES);
}

void BM_CurlProgramOneRun(benchmark::State& state) {
    // With -f curl exits non-zero on an HTTP error status, which the check on system() relies on.
    const std::string cmd = "curl -s -f -K '" + Server().config + "'";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) throw std::runtime_error("the curl program failed");
    state.SetItemsProcessed(state.iterations() * FILES);
}

void BM_CurlProgramPerUrl(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& url : Server().urls) {
            const std::string cmd = "curl -s -f -o /dev/null '" + url + "'";
            if (std::system(cmd.c_str()) != 0) throw std::runtime_error("the curl program failed");
        }
    state.SetItemsProcessed(state.iterations() * FILES);
}

}  // namespace

// Real time is needed for a fair ratio: curl works in a child process, whose processor time is not
// in this process's own.
BENCHMARK(BM_WebRequestSequential)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CurlProgramOneRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
// Two iterations already start 1,000 curl processes, so the count is fixed.
BENCHMARK(BM_CurlProgramPerUrl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Built here so that the setup falls outside the first benchmark's timing.
    Server();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("WebRequest / curl program (one run, 500 URLs)", "BM_WebRequestSequential", "BM_CurlProgramOneRun");
    reporter.PrintRatio("WebRequest / curl program (one run per URL)", "BM_WebRequestSequential", "BM_CurlProgramPerUrl", 3);
    benchmark::Shutdown();
    return 0;
}

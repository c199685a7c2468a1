// lumen-pack's build of 2,000 small assets (32x32 images and short texts): one bundle per asset
// (mode 2, 2,000 bundle files) and all in a few bundles (mode 1).
#include <filesystem>
#include <fstream>
#include <map>

#include <benchmark/benchmark.h>

#include "engine/asset/Texture2D.h"
#include "host/assets/pack/Packer.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Every fourth asset is a text, which makes 500 notes and 1,500 icons.
constexpr int ASSETS = 2000;

void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when Write
    // returns.
    std::ofstream(p, std::ios::binary) << bytes;
}

// One source tree per mode, made once.
const std::string& Source(int mode) {
    // The TempDir objects are kept here so the trees last until the process ends. Map entries do
    // not move, so a returned path reference stays valid when another mode is added.
    static std::map<int, std::unique_ptr<testsupport::TempDir>> trees;
    static std::map<int, std::string> paths;
    if (!trees.count(mode)) {
        trees[mode] = std::make_unique<testsupport::TempDir>();
        std::string src = trees[mode]->str();
        Write(src + "/lumen-pack.json", R"({"version": "1.0.0"})");
        Write(src + "/AssetConfig.txt", "items|" + std::to_string(mode));
        for (int i = 0; i < ASSETS; ++i) {
            // 100 assets go to each of 20 folders. As 20 is a multiple of 4, the kinds do not mix:
            // set0, set4, set8, set12 and set16 get only notes, the other 15 only icons.
            std::string folder = src + "/Assets/items/set" + std::to_string(i % 20) + "/";
            if (i % 4 == 0) {
                Write(folder + "note" + std::to_string(i) + ".txt", "item " + std::to_string(i) + " description");
                continue;
            }
            // The pixels depend on i modulo 32 and modulo 7, so the pattern repeats every 224
            // assets: icon1 and icon225 have the same image.
            engine::Texture2D t(32, 32);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    t.SetPixel(x, y, engine::Color((x + i) % 32 / 32.0f, y / 32.0f, (i % 7) / 7.0f, 1));
            Write(folder + "icon" + std::to_string(i) + ".png", t.EncodePNG());
        }
        paths[mode] = src;
    }
    return paths[mode];
}

void BM_Pack2000Assets(benchmark::State& state) {
    int mode = static_cast<int>(state.range(0));
    const std::string& src = Source(mode);
    // All three iterations pack into the same output folders, so only the first starts with
    // nothing there.
    testsupport::TempDir out;
    lumen::pack::PackOptions o;
    o.source = src;
    o.out = out.str() + "/server";
    o.app = out.str() + "/app";
    o.progress = nullptr;
    size_t bundles = 0;
    for (auto _ : state) bundles = lumen::pack::Packer::Run(o).resources.size();
    state.counters["bundles"] = static_cast<double>(bundles);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * ASSETS);
}

BENCHMARK(BM_Pack2000Assets)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

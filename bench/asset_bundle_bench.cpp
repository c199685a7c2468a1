// Bundle reads on the paths a game takes all the time: opening a bundle and taking one sprite out
// of it, loading from a bundle that is already open (the engine's lookup and the asset manager's
// load by path), and naming the bundle of a path that the memo already knows.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/asset/AssetBundle.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/Sprite.h"
#include "engine/asset/Texture2D.h"
#include "engine/asset/ZipReader.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/mvc/Facade.h"
#include "host/assets/AssetManager.h"
#include "host/assets/pack/Packer.h"
#include "host/core/AppConst.h"
#include "support/Modules.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A UI folder of 40 sprites of 128x128 (one bundle, ui_login.ab), packed and unpacked into the
// cache of an asset manager.
class Game {
public:
    Game() {
        engine::Debug::SetStdoutEnabled(false);
        // The game lives to the end of the process; its folder goes with it.
        static std::string root;
        root = dir.str();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(root, ec);
        });
        std::string src = dir.str() + "/src";
        Write(src + "/lumen-pack.json", R"({"version": "1.0.0"})");
        Write(src + "/AssetConfig.txt", "ui|3");
        for (int i = 0; i < 40; ++i) {
            engine::Texture2D t(128, 128);
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x) t.SetPixel(x, y, engine::Color((x ^ i) / 128.0f, y / 128.0f, 0.5f, 1));
            Write(src + "/Assets/ui/login/sprite" + std::to_string(i) + ".png", t.EncodePNG());
        }
        lumen::pack::PackOptions o;
        o.source = src;
        o.out = dir.str() + "/server";
        o.app = dir.str() + "/app";
        o.progress = nullptr;
        lumen::pack::Packer::Run(o);
        bundle = o.out + "/android/ui_login.ab";

        engine::Application::Configure(o.app, o.app + "/StreamingAssets", dir.str() + "/data", "Bench");
        lumen::AppConst::AppVersion = std::string("1.0.0");
        std::string cache = lumen::AppConst::CachePath();
        fs::create_directories(cache);
        engine::ZipReader zip(o.app + "/StreamingAssets/abfile.zip");
        for (size_t i = 0; i < zip.EntryCount(); ++i) Write(cache + zip.EntryName(i), zip.Read(i));
        lumen::test::AddModules({&engine::ASSET_MODULE, &lumen::ASSETS_MODULE});
        runtime = std::make_unique<engine::Runtime>();
        manager = engine::GameObject::Create("Main")->AddComponent<lumen::AssetManager>();
        manager->Initialize();
    }

    testsupport::TempDir dir;
    std::string bundle;
    std::unique_ptr<engine::Runtime> runtime;
    lumen::AssetManager* manager = nullptr;
};

Game& TheGame() {
    static Game* game = new Game();
    return *game;
}

void BM_OpenBundleAndLoadSprite(benchmark::State& state) {
    const std::string path = TheGame().bundle;
    for (auto _ : state) {
        engine::AssetBundle* b = engine::AssetBundle::LoadFromFile(path);
        benchmark::DoNotOptimize(b->LoadAsset<engine::Sprite>("sprite17"));
        b->Unload(true);
    }
}

void BM_LoadFromOpenBundle(benchmark::State& state) {
    engine::AssetBundle* b = engine::AssetBundle::LoadFromFile(TheGame().bundle);
    b->LoadAsset<engine::Sprite>("sprite17");
    for (auto _ : state) benchmark::DoNotOptimize(b->LoadAsset<engine::Sprite>("Sprite17"));
    b->Unload(true);
}

void BM_ManagerLoadSpriteFromOpenBundle(benchmark::State& state) {
    lumen::AssetManager* m = TheGame().manager;
    m->LoadSprite("ui/login/sprite17.png");
    for (auto _ : state) benchmark::DoNotOptimize(m->LoadSprite("ui/login/sprite17.png"));
}

void BM_GetAssetBundleNameMemoHit(benchmark::State& state) {
    lumen::AssetManager* m = TheGame().manager;
    m->GetAssetBundleName("ui/login/sprite17.png");
    for (auto _ : state) benchmark::DoNotOptimize(m->GetAssetBundleName("ui/login/sprite17.png"));
}

BENCHMARK(BM_OpenBundleAndLoadSprite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFromOpenBundle);
BENCHMARK(BM_ManagerLoadSpriteFromOpenBundle);
BENCHMARK(BM_GetAssetBundleNameMemoHit);

}  // namespace

BENCHMARK_MAIN();

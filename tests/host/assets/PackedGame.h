// The test game of tests/data/packsrc packed by the packer once per test binary, and a running
// engine whose cache folder holds what the packaged archive unpacks to.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/asset/AssetBundle.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/BundleWriter.h"
#include "engine/asset/ZipReader.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mvc/Facade.h"
#include "host/assets/AssetManager.h"
#include "host/assets/pack/Packer.h"
#include "host/core/AppConst.h"
#include "support/Modules.h"
#include "support/TempDir.h"

namespace packedgame {

namespace fs = std::filesystem;

inline std::string SourceTree() {
    if (const char* root = std::getenv("LUMEN_SOURCE_DIR")) return std::string(root) + "/tests/data/packsrc";
    return (fs::path(__FILE__).parent_path() / "../../data/packsrc").lexically_normal().string();
}

// The packed outputs, shared by every test of the binary (nothing writes to them).
struct Packed {
    testsupport::TempDir dir;
    lumen::pack::PackResult result;
    std::string server() const { return dir.str() + "/server"; }
    std::string platform() const { return server() + "/android"; }
    std::string app() const { return dir.str() + "/app"; }
};

inline const Packed& Game() {
    // Destroyed at exit, which removes the folder.
    static std::unique_ptr<Packed> packed = [] {
        auto p = std::make_unique<Packed>();
        lumen::pack::PackOptions o;
        o.source = SourceTree();
        o.out = p->server();
        o.app = p->app();
        o.progress = nullptr;
        p->result = lumen::pack::Packer::Run(o);
        return p;
    }();
    return *packed;
}

// A component with asset references, as UI widgets have them; the test templates use it.
class AssetHolder : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<AssetHolder>& t) {
        t.Field("sprite", &AssetHolder::sprite).Field("texture", &AssetHolder::texture);
    }
    engine::Ref<engine::Sprite> sprite;
    engine::Ref<engine::Texture2D> texture;
};

class PackedGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::mvc::Facade::DestroyInstance();
        lumen::AppConst::ResetToInitialValues();
        lumen::test::AddModules({&engine::ASSET_MODULE, &lumen::ASSETS_MODULE});
        engine::TypeRegistry::Register<AssetHolder>("AssetHolder");
        engine::Application::Configure(Game().app(), Game().app() + "/StreamingAssets", dir.str() + "/data", "AssetsTest");
        lumen::AppConst::AppVersion = std::string("1.0.0");
        runtime = std::make_unique<engine::Runtime>();
        Unpack();
        main = engine::GameObject::Create("Main");
        assets = main->AddComponent<lumen::AssetManager>();
    }
    void TearDown() override {
        runtime.reset();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::AssetStore::CollectUnused();
        engine::mvc::Facade::DestroyInstance();
    }

    // What the extraction step leaves in the cache: the packaged archive's entries.
    void Unpack() {
        fs::create_directories(cache());
        engine::ZipReader zip(Game().app() + "/StreamingAssets/abfile.zip");
        for (size_t i = 0; i < zip.EntryCount(); ++i) {
            std::ofstream out(cache() + zip.EntryName(i), std::ios::binary);
            out << zip.Read(i);
        }
    }
    std::string cache() const { return lumen::AppConst::CachePath(); }
    // A patch arriving: its bundle copied from the server folder into the cache.
    void Arrive(const std::string& bundle) { fs::copy_file(Game().platform() + "/" + bundle, cache() + bundle); }

    testsupport::TempDir dir;
    std::unique_ptr<engine::Runtime> runtime;
    engine::GameObject* main = nullptr;
    lumen::AssetManager* assets = nullptr;
};

}  // namespace packedgame

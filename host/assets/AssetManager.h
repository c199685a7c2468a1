// assets: AssetManager, the manager that names, opens, counts and closes asset bundles in the
// cache folder and loads assets out of them (see AssetConfig.h for the module).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/asset/AssetBundle.h"
#include "engine/asset/AssetBundleManifest.h"
#include "engine/asset/AudioClip.h"
#include "engine/asset/Material.h"
#include "engine/asset/Sprite.h"
#include "engine/asset/Texture2D.h"
#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "host/core/Manager.h"

namespace lumen {

class AssetManager : public Manager {
public:
    static void Describe(auto& t) {
        t.Doc("Opens and counts asset bundles in the cache folder and loads assets out of them.").Base(engine::As<Manager>);
    }

    struct AssetData {
        engine::Ref<engine::AssetBundle> assetbundle;
        int32_t reference = 1;
    };

    // Starts with an empty cache and memo (bundles the previous cache still held are closed,
    // keeping their assets), then reads "index.ab" and "assetconfig.ab" from the cache folder.
    // When either cannot be read, one error line says so and no path can be named until the
    // next Initialize.
    void Initialize() override;

    // Naming, with its memo; none (and a log line) for a path no configuration key covers.
    std::optional<std::string> GetAssetBundleName(const std::string& path);

    // Bundles by file name ("ui_login.ab"), counted.
    engine::AssetBundle* LoadAssetBundle(const std::string& abname);
    void UnloadAssetBundle(const std::string& abname);
    void UnloadAllAssetBundle(bool dispose);
    engine::AssetBundle* GetAssetBundle(const std::string& abname);
    // Opens an open bundle's file anew (lumen dev's reload after the file changed), keeping its
    // count; assets loaded from the old one live on. False when it is not open or does not open.
    bool ReloadAssetBundle(const std::string& abname);

    // Loads by asset path ("ui/login/panel.png" -> asset "panel" of bundle "ui_login.ab") or by
    // bundle and asset name; typeid(engine::Object) asks for any type. The bundle stays open.
    engine::Object* LoadAsset(const std::string& path, const std::type_info& type);
    engine::Object* LoadAsset(const std::string& abname, const std::string& name, const std::type_info& type);
    template <class T>
    T* LoadAsset(const std::string& path) {
        return dynamic_cast<T*>(LoadAsset(path, typeid(T)));
    }
    template <class T>
    T* LoadAsset(const std::string& abname, const std::string& name) {
        return dynamic_cast<T*>(LoadAsset(abname, name, typeid(T)));
    }
    // A template for a path ending exactly in ".prefab", any asset otherwise.
    engine::Object* LoadAsset(const std::string& path);
    engine::Sprite* LoadSprite(const std::string& path) { return LoadAsset<engine::Sprite>(path); }
    engine::Texture2D* LoadTexture(const std::string& path) { return LoadAsset<engine::Texture2D>(path); }
    engine::TextAsset* LoadText(const std::string& path) { return LoadAsset<engine::TextAsset>(path); }
    engine::Material* LoadMaterial(const std::string& path) { return LoadAsset<engine::Material>(path); }
    engine::AudioClip* LoadAudioClip(const std::string& path) { return LoadAsset<engine::AudioClip>(path); }
    // A load that leaves the set of open bundles as it found it.
    engine::Object* LoadUncachedAsset(const std::string& path);
    void UnloadAsset(engine::Object* asset);
    void UnloadUnusedAssets();

    // What is open: the record of a bundle (null when closed) and its count (0 when closed).
    const AssetData* FindAssetData(const std::string& abname) const;
    int32_t GetReferenceCount(const std::string& abname) const;
    size_t openBundleCount() const { return mAssetCache ? mAssetCache->size() : 0; }
    engine::AssetBundleManifest* manifest() const { return mManifest.Get(); }

protected:
    engine::AssetBundle* LoadRawAssetBundle(const std::string& abname);
    void UnloadRawAssetBundle(const std::string& abname);
    void LoadDependencies(const std::string& abname);
    void UnloadDependencies(const std::string& abname);

    void OnDestroy() override;

private:
    engine::AssetBundleManifest* LoadAssetManifest(const std::string& path);
    std::map<std::string, int32_t> LoadAssetConfig(const std::string& path);
    void CloseEverything(bool dispose);
    std::map<std::string, AssetData>& Cache();
    const std::vector<std::string>& Dependencies(const std::string& abname) const;

    engine::Ref<engine::AssetBundleManifest> mManifest;
    // None before the first Initialize.
    std::unique_ptr<std::map<std::string, int32_t>> mAssetConfig;
    std::unique_ptr<std::map<std::string, std::string>> mAssetIndex;
    std::unique_ptr<std::map<std::string, AssetData>> mAssetCache;
};

}  // namespace lumen

// asset: an open bundle file (".ab"): a zip archive whose first entry "bundle.json" lists its
// assets as {"assets": [{"name", "type", "entry", ...type fields}]}. Opening reads the list only;
// LoadAsset decodes one asset on first request (names without regard to letter case) and hands
// the same object out again while it lives. Decoded assets belong to the AssetStore.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/asset/ZipReader.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class AssetBundle : public Object {
public:
    struct Asset {
        std::string name;
        std::string type;   // "Texture2D", "Sprite", "TextAsset", "Template", "Material", ...
        std::string entry;  // archive entry with the asset's bytes
        nlohmann::json fields;
    };

    // The bundle, open until Unload; null (and a warning naming the file's name and the reason)
    // when the file is missing, is not a zip archive, or has no valid "bundle.json".
    static AssetBundle* LoadFromFile(const std::string& path);
    // The same for a bundle file read into memory (`bytes`, checked by the caller); `path` names
    // it as its file would.
    static AssetBundle* LoadFromMemory(const std::string& path, std::string bytes);

    // The asset called `name` of the asked type (typeid(Object): any type, the first listed),
    // or null when the bundle has none; a damaged asset is logged as an error and answers null.
    Object* LoadAsset(const std::string& name, const std::type_info& type);
    Object* LoadAsset(const std::string& name) { return LoadAsset(name, typeid(Object)); }
    template <class T>
    T* LoadAsset(const std::string& name) {
        return dynamic_cast<T*>(LoadAsset(name, typeid(T)));
    }
    bool Contains(const std::string& name) const;
    std::vector<std::string> GetAllAssetNames() const;
    const std::vector<Asset>& assets() const { return mAssets; }
    const std::string& path() const { return mReader->path(); }

    // Where an asset's messages say it comes from. With a source root set (the folder of the
    // game's tree that the packer wrote the entries from, "Assets/"), the root and the entry;
    // otherwise the bundle file and the entry.
    void SetSourceRoot(std::string root) { mSourceRoot = std::move(root); }
    std::string SourceOf(const Asset& asset) const;

    // Closes the archive and destroys this handle. false: the assets decoded from it stay
    // usable; true: they are destroyed too.
    void Unload(bool unloadAllLoadedObjects);

    // The first open bundle whose file name is `bundleName` (letter case ignored).
    static AssetBundle* FindOpen(const std::string& bundleName);
    static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    // The "bundle" scheme of template references, "<bundle name>/<asset name>[#Type]": the
    // asset from the open bundle of that name (without a type, the first of that name).
    static Object* ResolveReference(const std::string& rest);

    // "Sprite" for typeid(Sprite), ...; null for a type bundles do not hold.
    static const char* TypeName(const std::type_info& type);

    AssetBundle(std::unique_ptr<ZipReader> reader, std::vector<Asset> assets, std::string name);

private:
    static AssetBundle* OpenWith(const std::string& path, const std::function<std::unique_ptr<ZipReader>()>& reader);
    std::unique_ptr<Object> Decode(size_t index);

    std::unique_ptr<ZipReader> mReader;
    std::vector<Asset> mAssets;
    std::vector<std::string> mLowerNames;
    // Lower-case name -> the assets of that name, in listed order.
    std::unordered_map<std::string, std::vector<size_t>> mByName;
    std::vector<Ref<Object>> mLoaded;
    std::string mSourceRoot;
};

}  // namespace engine

/*
 * Finds the bundle an asset path belongs to, opens it with its dependencies and loads the asset
 * from it. A path goes through the packing configuration to a bundle name, through the cache of
 * open bundles to a bundle, and from there to the asset by its bare file name. The cache keeps one
 * record with a count per open bundle; LoadAssetBundle and UnloadAssetBundle move that count and
 * have to be paired, while GetAssetBundle counts only when it has to open. Initialize must run
 * first, since it creates the cache, the name memo and the configuration that the rest relies on.
 */
#include "host/assets/AssetManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "engine/asset/AssetLoaders.h"
#include "engine/asset/AssetStore.h"
#include "engine/core/AssetMisses.h"
#include "engine/core/TypeRegistry.h"
#include "host/assets/AssetConfig.h"
#include "host/core/AppConst.h"
#include "host/core/UtilLog.h"

namespace lumen {
namespace {

// Dependencies returns a reference, so its answer without a manifest must be an object that
// outlives the call.
const std::vector<std::string> NO_DEPENDENCIES;

// std::tolower is undefined for negative values other than EOF, and a plain char can be negative
// for bytes above 127, hence the unsigned char.
std::string LowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// "ui/login/panel.png" -> "panel"; "icons/a.b.png" -> "a.b".
std::string AssetNameOf(const std::string& path) {
    // Without a "/" find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is taken
    // as the file name.
    std::string file = path.substr(path.find_last_of('/') + 1);
    auto dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// Keeps the dot and the case: "a.b.png" gives ".png". The dot is looked for in the file name only,
// so "v1.2/readme" has no extension.
std::string ExtensionOf(const std::string& path) {
    std::string file = path.substr(path.find_last_of('/') + 1);
    auto dot = file.rfind('.');
    return dot == std::string::npos ? "" : file.substr(dot);
}

// The folder of the game's source tree whose files the packer put into content bundles, under
// the same relative paths: messages about an asset name it there ("Assets/ui/main/Tile.prefab").
std::string SourceRootOf(const std::string& abname) { return abname == AppConst::PatchAsset ? "Patch/" : "Assets/"; }

// Shared by the first opening and the reload, so that a reloaded bundle names its assets in
// messages just as before. Null when the file does not open.
engine::AssetBundle* OpenContentBundle(const std::string& abname, const std::string& path) {
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(path);
    if (bundle) bundle->SetSourceRoot(SourceRootOf(abname));
    return bundle;
}

// A file of the cache by its name, as the packer wrote it ("index.ab").
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Why a start-up file could not be read, for the one error line of Initialize.
struct ReadFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

// Throws before the first Initialize and again after OnDestroy, which drops the map. Initialize
// puts a new map in place, so a reference from here must not be kept across it.
std::map<std::string, AssetManager::AssetData>& AssetManager::Cache() {
    if (!mAssetCache) throw std::logic_error("AssetManager is used before its Initialize");
    return *mAssetCache;
}

// Resets everything first and reads afterwards, so a failed start leaves an empty configuration
// and no manifest, and GetAssetBundleName finds no key for any path. Old bundles are closed
// without disposing of their assets, which stay usable.
void AssetManager::Initialize() {
    // Bundles the previous cache still holds would otherwise stay open for good, out of reach.
    if (mAssetCache) CloseEverything(false);
    mAssetCache = std::make_unique<std::map<std::string, AssetData>>();
    mAssetIndex = std::make_unique<std::map<std::string, std::string>>();
    if (engine::Object* old = mManifest.Get()) engine::AssetStore::UnloadAsset(old);
    mManifest = nullptr;
    mAssetConfig = std::make_unique<std::map<std::string, int32_t>>();

    // Both files are tried even if the first fails, and the reasons are joined into one line, such
    // as "cannot read index.ab (missing); cannot read assetconfig.ab (not a bundle)".
    std::string failures;
    std::string cache = AppConst::CachePath();
    engine::AssetBundleManifest* manifest = nullptr;
    std::map<std::string, int32_t> config;
    try {
        manifest = LoadAssetManifest(cache + "index.ab");
    } catch (const ReadFailure& e) {
        failures = e.what();
    }
    try {
        config = LoadAssetConfig(cache + "assetconfig.ab");
    } catch (const ReadFailure& e) {
        failures += (failures.empty() ? "" : "; ") + std::string(e.what());
    }
    if (!failures.empty()) {
        // Half of the pair names bundles that the other half cannot open in the right order;
        // without both no path is named at all.
        if (manifest) engine::AssetStore::UnloadAsset(manifest);
        Util::LogError("AssetManager: " + failures + "; no asset can be named until the next Initialize");
        return;
    }
    // The members are filled only here, once both reads have succeeded.
    mManifest = manifest;
    *mAssetConfig = std::move(config);
}

engine::AssetBundleManifest* AssetManager::LoadAssetManifest(const std::string& path) {
    std::error_code ec;
    // With an error_code the check returns false instead of throwing filesystem_error, so a path
    // that cannot be examined also becomes a ReadFailure, the one type Initialize catches.
    if (!std::filesystem::is_regular_file(path, ec)) throw ReadFailure("cannot read " + FileName(path) + " (missing)");
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(path);
    if (!bundle) throw ReadFailure("cannot read " + FileName(path) + " (not a bundle)");
    auto* manifest = bundle->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
    // Unload(false) closes the bundle but keeps the manifest, which is needed long after;
    // Initialize and OnDestroy unload it later.
    bundle->Unload(false);
    if (!manifest) throw ReadFailure("cannot read " + FileName(path) + " (no AssetBundleManifest in it)");
    return manifest;
}

std::map<std::string, int32_t> AssetManager::LoadAssetConfig(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw ReadFailure("cannot read " + FileName(path) + " (missing)");
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(path);
    if (!bundle) throw ReadFailure("cannot read " + FileName(path) + " (not a bundle)");
    auto* asset = bundle->LoadAsset<engine::TextAsset>("AssetConfig");
    // The text is copied before Unload(true) disposes of the asset along with its bundle. After
    // that, the pointer is only compared with null.
    std::string text = asset ? asset->text() : std::string();
    bundle->Unload(true);
    if (!asset) throw ReadFailure("cannot read " + FileName(path) + " (no AssetConfig in it)");
    try {
        return AssetConfig::Parse(text);
    } catch (const AssetConfigError& e) {
        // Turned into a ReadFailure because Initialize catches nothing else; a bad configuration
        // line is then reported like a missing file.
        throw ReadFailure("cannot read " + FileName(path) + " (AssetConfig " + e.what() + ")");
    }
}

// Remembers names under the lower-case path, so "UI/Login/a.png" and "ui/login/a.png" share the
// entry made by whichever resolved first. Only successes are stored: a path without a key is
// looked up, logged and noted anew on each call. Checking mAssetIndex also covers mAssetConfig, as
// Initialize creates both.
std::optional<std::string> AssetManager::GetAssetBundleName(const std::string& path) {
    if (!mAssetIndex) throw std::logic_error("AssetManager is used before its Initialize");
    std::string key = LowerCase(path);
    if (auto it = mAssetIndex->find(key); it != mAssetIndex->end()) return it->second;
    auto name = AssetConfig::BundleNameFor(*mAssetConfig, path);
    if (!name) {
        Util::Log("Failed to get AssetBundle name: " + path);
        engine::AssetMisses::Note("Assets/" + path + " (no key of the packing configuration covers it)");
        return std::nullopt;
    }
    (*mAssetIndex)[key] = *name;
    return name;
}

// Without a manifest the list is empty, so a bundle is then opened as if it had no dependencies.
const std::vector<std::string>& AssetManager::Dependencies(const std::string& abname) const {
    engine::AssetBundleManifest* m = mManifest.Get();
    return m ? m->GetAllDependencies(abname) : NO_DEPENDENCIES;
}

// Opens this one file, without its dependencies, and records it with a count of 1. Callers make
// sure beforehand that the cache has no record of that name, because the assignment would replace
// it and lose its count.
engine::AssetBundle* AssetManager::LoadRawAssetBundle(const std::string& abname) {
    std::string path = AppConst::CachePath() + abname;
    std::error_code ec;
    engine::AssetBundle* bundle = std::filesystem::is_regular_file(path, ec) ? OpenContentBundle(abname, path) : nullptr;
    if (!bundle) {
        Util::Log("Load AssetBundle failed: " + path);
        return nullptr;
    }
    Util::Log("Load AssetBundle: " + path);
    Cache()[abname] = AssetData{bundle, 1};
    return bundle;
}

// Closes whatever the count says; deciding that is up to the callers. The reference is empty if
// the bundle was closed elsewhere, and then only the record goes. Assets already loaded live on.
void AssetManager::UnloadRawAssetBundle(const std::string& abname) {
    Util::Log("Unload AssetBundle: " + abname);
    auto& cache = Cache();
    auto it = cache.find(abname);
    if (it == cache.end()) return;
    if (engine::AssetBundle* b = it->second.assetbundle.Get()) b->Unload(false);
    cache.erase(it);
}

// The walk is flat: each name in the list is counted or opened, but that dependency's own list is
// not consulted, so indirect dependencies have to be in the manifest's list already. One that
// fails to open is logged and leaves no record, and the walk goes on.
void AssetManager::LoadDependencies(const std::string& abname) {
    // Copied: opening a dependency never changes the manifest, but keep the walk independent.
    std::vector<std::string> deps = Dependencies(abname);
    auto& cache = Cache();
    for (const auto& dep : deps) {
        if (auto it = cache.find(dep); it != cache.end())
            ++it->second.reference;
        else
            LoadRawAssetBundle(dep);
    }
}

// Counterpart of LoadDependencies over the same list; names without a record are skipped. The loop
// runs over the copied list, not the cache, so erasing records on the way does not disturb it.
void AssetManager::UnloadDependencies(const std::string& abname) {
    std::vector<std::string> deps = Dependencies(abname);
    auto& cache = Cache();
    for (const auto& dep : deps) {
        auto it = cache.find(dep);
        if (it == cache.end()) continue;
        if (--it->second.reference <= 0) UnloadRawAssetBundle(dep);
    }
}

// Only the call that opens the bundle touches its dependencies. Two calls for a closed bundle
// leave it at 2, but a dependency that was also closed at 1, which matches UnloadAssetBundle
// releasing dependencies only at the last count.
engine::AssetBundle* AssetManager::LoadAssetBundle(const std::string& abname) {
    auto& cache = Cache();
    if (auto it = cache.find(abname); it != cache.end()) {
        if (engine::AssetBundle* b = it->second.assetbundle.Get()) {
            ++it->second.reference;
            return b;
        }
        cache.erase(it);  // closed behind the manager's back: open it anew
    }
    // Dependencies come first so that they are open before anything is loaded from the bundle that
    // refers to them.
    LoadDependencies(abname);
    engine::AssetBundle* bundle = LoadRawAssetBundle(abname);
    // The dependencies were opened or counted for this bundle; with the bundle missing nobody
    // would ever release them.
    if (!bundle) UnloadDependencies(abname);
    return bundle;
}

// A count of 2 drops to 1 and the call returns; from 1 it reaches 0, the dependencies are released
// and the bundle is closed. A name that is not open is ignored, so its count cannot fall below
// zero.
void AssetManager::UnloadAssetBundle(const std::string& abname) {
    auto& cache = Cache();
    auto it = cache.find(abname);
    if (it == cache.end()) return;
    if (--it->second.reference > 0) return;
    UnloadDependencies(abname);
    UnloadRawAssetBundle(abname);
}

// An open bundle is returned uncounted. Ten LoadAsset calls on a closed bundle therefore leave its
// count at 1, from the first, and one UnloadAssetBundle closes it.
engine::AssetBundle* AssetManager::GetAssetBundle(const std::string& abname) {
    auto& cache = Cache();
    if (auto it = cache.find(abname); it != cache.end())
        if (engine::AssetBundle* b = it->second.assetbundle.Get()) return b;
    return LoadAssetBundle(abname);
}

bool AssetManager::ReloadAssetBundle(const std::string& abname) {
    auto& cache = Cache();
    auto it = cache.find(abname);
    if (it == cache.end() || !it->second.assetbundle.Get()) return false;
    std::string path = AppConst::CachePath() + abname;
    // The new file is opened before the old bundle is closed, so a failure leaves the old one in
    // use. The record is then changed in place, which preserves its count; dependencies are not
    // touched.
    engine::AssetBundle* bundle = OpenContentBundle(abname, path);
    if (!bundle) {
        Util::Log("Load AssetBundle failed: " + path);
        return false;
    }
    it->second.assetbundle->Unload(false);
    it->second.assetbundle = bundle;
    Util::Log("Load AssetBundle: " + path);
    return true;
}

// Ignores counts and dependency lists: a dependency that is open has a record of its own, so one
// pass over the cache reaches it too. Unlike Cache() it accepts a missing map, which lets
// OnDestroy run without an Initialize.
void AssetManager::CloseEverything(bool dispose) {
    if (!mAssetCache) return;
    for (auto& [name, data] : *mAssetCache)
        if (engine::AssetBundle* b = data.assetbundle.Get()) b->Unload(dispose);
    mAssetCache->clear();
}

// The manifest, configuration and name memo stay, so bundles can be opened again without another
// Initialize. With dispose true the loaded assets go as well.
void AssetManager::UnloadAllAssetBundle(bool dispose) {
    if (Cache().empty()) return;
    CloseEverything(dispose);
}

// The folder and extension only help to find the bundle; inside it the asset is asked for by bare
// name and type, so "panel.png" and "panel.txt" in one bundle differ by type alone. Each way to
// fail returns null and leaves a note with its own reason.
engine::Object* AssetManager::LoadAsset(const std::string& path, const std::type_info& type) {
    auto abname = GetAssetBundleName(path);
    if (!abname) return nullptr;
    engine::AssetBundle* bundle = GetAssetBundle(*abname);
    if (!bundle) {
        Util::Log("Load '" + path + "' failed! Please load the AssetBundle '" + *abname + "' first.");
        std::error_code ec;
        // Tells a file that is there but does not open from one that is absent, for the note
        // below.
        bool there = std::filesystem::exists(AppConst::CachePath() + *abname, ec);
        engine::AssetMisses::Note(SourceRootOf(*abname) + path + " (its bundle " + *abname +
                                  (there ? " does not open)" : " is not among the game's files)"));
        return nullptr;
    }
    engine::Object* asset = bundle->LoadAsset(AssetNameOf(path), type);
    if (!asset) {
        Util::Log("Load Asset '" + path + "' Failed!!");
        // A listed asset that failed to decode has logged its own error.
        engine::AssetMisses::Note(SourceRootOf(*abname) + path + " (" +
                                  (bundle->Contains(AssetNameOf(path))
                                       ? std::string("it does not load from ") + *abname
                                       : "no asset \"" + AssetNameOf(path) + "\" in " + *abname) +
                                  ")");
    }
    return asset;
}

// The name goes to the bundle as given: no folder or extension is cut off, unlike in the overload
// that takes a path.
engine::Object* AssetManager::LoadAsset(const std::string& abname, const std::string& name, const std::type_info& type) {
    engine::AssetBundle* bundle = GetAssetBundle(abname);
    if (!bundle) {
        Util::Log("Load '" + name + "' failed! AssetBundle: " + abname);
        engine::AssetMisses::Note("'" + name + "' of " + abname + " (the bundle does not open)");
        return nullptr;
    }
    engine::Object* asset = bundle->LoadAsset(name, type);
    if (!asset) {
        Util::Log("Load Asset '" + name + "' in '" + abname + "' Failed!!");
        engine::AssetMisses::Note("'" + name + "' of " + abname + " (no such asset)");
    }
    return asset;
}

engine::Object* AssetManager::LoadAsset(const std::string& path) {
    // The comparison is exact, so a path ending in ".Prefab" takes the line below and accepts any
    // type.
    if (ExtensionOf(path) == ".prefab") return LoadAsset(path, typeid(engine::Template));
    return LoadAsset(path, typeid(engine::Object));
}

// The counted load and unload cancel out: an open bundle goes from 1 to 2 and back, a closed one
// is opened and closed again. Closing keeps loaded assets, so the result outlives its bundle, and
// the caller can release it with UnloadAsset.
engine::Object* AssetManager::LoadUncachedAsset(const std::string& path) {
    auto abname = GetAssetBundleName(path);
    if (!abname) return nullptr;
    engine::AssetBundle* bundle = LoadAssetBundle(*abname);
    if (!bundle) return nullptr;
    std::string name = AssetNameOf(path);
    Util::Log("Load '" + name + "' in the AssetBundle '" + *abname + "'.");
    engine::Object* asset = bundle->LoadAsset(name);
    UnloadAssetBundle(*abname);
    return asset;
}

void AssetManager::UnloadAsset(engine::Object* asset) { engine::AssetStore::UnloadAsset(asset); }

void AssetManager::UnloadUnusedAssets() { engine::AssetStore::UnloadUnusedAssets(); }

// Reads the map directly instead of through Cache(), so asking before Initialize gives null, not
// an exception. The pointer holds until that record is erased; opening other bundles does not move
// it.
const AssetManager::AssetData* AssetManager::FindAssetData(const std::string& abname) const {
    if (!mAssetCache) return nullptr;
    auto it = mAssetCache->find(abname);
    return it == mAssetCache->end() ? nullptr : &it->second;
}

int32_t AssetManager::GetReferenceCount(const std::string& abname) const {
    const AssetData* d = FindAssetData(abname);
    return d ? d->reference : 0;
}

// Bundles are closed before the map is dropped, since afterwards nothing here could reach them.
// Their assets survive, and later calls that need the cache throw until Initialize runs again.
void AssetManager::OnDestroy() {
    if (engine::Object* m = mManifest.Get()) engine::AssetStore::UnloadAsset(m);
    mManifest = nullptr;
    CloseEverything(false);
    mAssetCache.reset();
}

}  // namespace lumen

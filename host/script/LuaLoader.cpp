/*
 * Opens the script bundles named by a list in the cache folder and serves script bytes out of them
 * by name. AddBundles fills the table; ReadBundleFile then turns a script name into a bundle key
 * and an asset name and looks up both. The two sides meet only because bundle file names and
 * BundleKey start with the same `mode`, a static the constructor sets, so a loader must exist
 * before keys are asked for. The table's bundles are unloaded by the destructor.
 */
#include "host/script/LuaLoader.h"

#include <filesystem>
#include <sstream>

#include "engine/asset/AssetStore.h"
#include "engine/core/TextAsset.h"
#include "host/core/AppConst.h"
#include "host/core/UtilLog.h"
#include "host/script/VouchedScripts.h"
#include "host/util/PackageKeys.h"

namespace lumen {

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A string shorter than the prefix compares unequal, so an empty line in the list does not match.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

LuaLoader::LuaLoader() {
    mode = AppConst::Is32Bit() ? "lua32" : "lua64";
    SetBeZip(true);
}

LuaLoader::~LuaLoader() { UnloadBundles(); }

bool LuaLoader::AddBundles() {
    std::string configPath = AppConst::CachePath() + "luaconfig.ab";
    std::error_code ec;
    // With update keys, each bundle's bytes are read and checked once, and opened from memory.
    std::optional<VouchedScripts> vouched;
    // Stays empty without update keys, and this one test decides below how the list and the
    // bundles are read.
    if (PackageKeys::Enabled()) vouched.emplace(AppConst::CachePath());
    const bool there = std::filesystem::exists(configPath, ec);
    std::optional<std::string> configBytes;
    if (vouched) configBytes = vouched->Read("luaconfig.ab");
    // `there` only chooses the wording: a list that exists but did not pass the check "is
    // refused", an absent one "is missing".
    if (vouched ? !configBytes : !std::filesystem::is_regular_file(configPath, ec)) {
        Util::LogError(std::string("Cannot start the scripts: luaconfig.ab ") +
                       (there ? "is refused" : "is missing from the game's files"));
        return false;
    }
    engine::AssetBundle* config = configBytes ? engine::AssetBundle::LoadFromMemory(configPath, std::move(*configBytes))
                                              : engine::AssetBundle::LoadFromFile(configPath);
    auto* list = config ? config->LoadAsset<engine::TextAsset>("LuaConfig") : nullptr;
    if (!list) {
        Util::LogError("Cannot start the scripts: luaconfig.ab holds no \"LuaConfig\" list");
        if (config) config->Unload(true);
        return false;
    }
    // Copied before the bundle is unloaded, because `list` is an asset that belongs to it.
    std::string text = list->text();
    config->Unload(true);

    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line, '\n');) {
        // With mode "lua64" this keeps "lua64.ab" and "lua64_view.ab" and drops "lua32_view.ab".
        if (!StartsWith(line, mode)) continue;
        std::string path = AppConst::CachePath() + line;
        Util::Log("Load Lua Bundle:" + path);
        engine::AssetBundle* bundle = nullptr;
        if (vouched) {
            if (auto bytes = vouched->Read(line)) bundle = engine::AssetBundle::LoadFromMemory(path, std::move(*bytes));
        } else if (std::filesystem::is_regular_file(path, ec)) {
            // A listed bundle that is not there is skipped without a word.
            bundle = engine::AssetBundle::LoadFromFile(path);
        }
        // The stem of "lua64_view.ab" is "lua64_view", the key BundleKey builds. BundleKey gives
        // lower case, so a bundle listed with capitals would be registered but not found.
        if (bundle) AddSearchBundle(std::filesystem::path(line).stem().string(), bundle);
    }
    return true;
}

void LuaLoader::AddSearchBundle(const std::string& name, engine::AssetBundle* bundle) {
    auto it = mSearchBundles.find(name);
    // A different bundle under the same name is closed before its entry is overwritten.
    // Registering the same bundle twice must not close it, hence the pointer comparison.
    if (it != mSearchBundles.end() && it->second && it->second.Get() != bundle) it->second->Unload(true);
    mSearchBundles[name] = bundle;
}

engine::AssetBundle* LuaLoader::GetSearchBundle(const std::string& name) const {
    auto it = mSearchBundles.find(name);
    return it == mSearchBundles.end() ? nullptr : it->second.Get();
}

void LuaLoader::UnloadBundles() {
    for (auto& [name, bundle] : mSearchBundles)
        if (engine::AssetBundle* b = bundle.Get()) b->Unload(true);
    mSearchBundles.clear();
}

std::string LuaLoader::BundleKey(const std::string& fileName) {
    std::string key = mode;
    // Only the first folder picks the bundle: "View/Login.lua" and "View/Shop/Item.lua" both give
    // "lua64_view", and "main.lua" gives plain "lua64".
    if (auto slash = fileName.find('/'); slash != std::string::npos) key = mode + "_" + fileName.substr(0, slash);
    return Lower(key);
}

std::string LuaLoader::AssetName(const std::string& fileName) {
    // Folders are dropped, so "View/Shop/Item.lua" becomes "Item.lua.bytes". Two scripts with one
    // file name under the same first folder therefore share an asset name.
    return std::filesystem::path(fileName).stem().string() + ".lua.bytes";
}

std::string LuaLoader::FindFileError(const std::string& fileName) {
    std::string text = LuaFileLoader::FindFileError(fileName);
    if (!beZip()) return text;
    std::string name = fileName.ends_with(".lua") ? fileName : fileName + ".lua";
    return "\n\tno file 'Lua/" + name + "' in the game's scripts" + text;
}

std::string LuaLoader::ChunkName(const std::string& fileName) const {
    return beZip() ? "@Lua/" + fileName : LuaFileLoader::ChunkName(fileName);
}

std::optional<std::string> LuaLoader::ReadBundleFile(const std::string& fileName) {
    engine::AssetBundle* bundle = GetSearchBundle(BundleKey(fileName));
    if (!bundle) return std::nullopt;
    auto* asset = bundle->LoadAsset<engine::TextAsset>(AssetName(fileName));
    if (!asset) return std::nullopt;
    // The bytes are copied before the asset is released; the bundle stays open for later reads.
    std::string bytes = asset->bytes();
    engine::AssetStore::UnloadAsset(asset);
    return bytes;
}

}  // namespace lumen

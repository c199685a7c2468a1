/*
 * Turns a resource path into a loaded object. Load answers from the cache when it can; otherwise
 * it looks in the application's Resources folder for a file of that name and passes it to the
 * loader registered for the file's extension. Loaders and cache live in one state that adds the
 * built-in loaders on first use. The cache owns the objects and callers get plain pointers.
 */
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct ResourceState {
    std::map<std::string, Resources::Loader> loaders;
    std::map<std::string, std::unique_ptr<Object>> cache;
    bool defaultsAdded = false;
};

ResourceState& ResourceS() {
    static ResourceState s;
    // The built-in loaders go in before the state is first handed out, so a later RegisterLoader
    // for ".txt" replaces the built-in one.
    if (!s.defaultsAdded) {
        s.defaultsAdded = true;
        s.loaders[".json"] = [](const std::string& file, const std::string& name) -> std::unique_ptr<Object> {
            auto tree = nlohmann::json::parse(ReadAll(file));
            return std::make_unique<Template>(name, std::move(tree), file);
        };
        auto text = [](const std::string& file, const std::string& name) -> std::unique_ptr<Object> {
            return std::make_unique<TextAsset>(name, ReadAll(file));
        };
        for (const char* ext : {".txt", ".bytes", ".lua", ".xml", ".csv", ".md"}) s.loaders[ext] = text;
        AssetResolvers::Register("resource", [](const std::string& path) { return Resources::Load(path); });
    }
    return s;
}

// Refuses empty and absolute paths, backslashes and any part that is exactly "..": "a/../b" is
// refused, "a..b" is not.
bool Hostile(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return true;
    for (const auto& part : fs::path(path))
        if (part == "..") return true;
    return false;
}

}  // namespace

void Resources::RegisterLoader(const std::string& extension, Loader loader) {
    ResourceS().loaders[extension] = std::move(loader);
}

// Frees the cached objects, so pointers from earlier Load calls end here; the loaders stay
// registered.
void Resources::UnloadAll() { ResourceS().cache.clear(); }

Object* Resources::Load(const std::string& path) {
    auto& s = ResourceS();
    if (auto it = s.cache.find(path); it != s.cache.end()) {
        // An object destroyed since it was cached is dropped, and the file is loaded afresh below.
        if (!it->second->IsDestroyed()) return it->second.get();
        s.cache.erase(it);
    }
    if (Hostile(path)) {
        Debug::LogWarning("Resources.Load: refused the path \"" + path + "\"");
        return nullptr;
    }
    fs::path wanted = fs::path(Application::dataPath()) / "Resources" / path;
    fs::path dir = wanted.parent_path();
    std::string base = wanted.filename().string();
    auto missing = [&]() -> Object* {
        Debug::LogWarning("Resources.Load: no resource at \"" + path + "\"");
        return nullptr;
    };
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return missing();
    // Files are matched by name without their last extension; take the candidates in name order
    // so the choice does not depend on the directory listing.
    std::map<std::string, fs::path> candidates;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        fs::path p = entry.path();
        // stem() strips only the last extension: "Lua/x.lua" finds x.lua.txt, but not x.lua, whose
        // stem is "x". Files without a loader for their extension are passed over.
        if (p.stem().string() == base && s.loaders.count(p.extension().string())) candidates[p.filename().string()] = p;
    }
    if (candidates.empty()) return missing();
    // With icon.json and icon.txt both present, "icon" gives icon.json, the first in name order.
    const fs::path& file = candidates.begin()->second;
    std::unique_ptr<Object> object;
    try {
        object = s.loaders[file.extension().string()](file.string(), base);
    } catch (const std::exception& e) {
        // Nothing is cached on failure, so the next Load of this path tries the file again.
        Debug::LogError("Resources.Load(\"" + path + "\") failed: " + e.what());
        return nullptr;
    }
    if (!object) return nullptr;
    if (object->name().empty()) object->SetName(base);
    Object* raw = object.get();
    s.cache[path] = std::move(object);
    return raw;
}

}  // namespace engine

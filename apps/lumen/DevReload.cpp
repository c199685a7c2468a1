/*
 * Brings a repacked server folder into the running game. Apply compares the server's version list
 * with the cache's through ChangedBundles, copies the differing files, opens the changed bundles
 * anew, then runs the changed scripts and the reload hook, in that order, since each step reads
 * what the one before put in place. WhyRestart works from source paths alone and changes nothing,
 * so it can be asked before Apply. Reasons travel as strings, and an empty one means the change
 * was taken.
 */
#include "DevReload.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/lua/LuaState.h"
#include "engine/render/FrameRenderer.h"
#include "host/assets/AssetManager.h"
#include "host/core/AppConst.h"
#include "host/core/AppFacade.h"
#include "host/script/LuaLoader.h"
#include "host/script/LuaManager.h"
#include "host/script/ScriptReload.h"

namespace fs = std::filesystem;

namespace lumen::player {

namespace {

// A file that cannot be opened reads as "", so a cache without a version list has no digests and
// every server entry counts as changed.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// name -> digest of a version list ("name|md5|size" lines).
std::map<std::string, std::string> Digests(const std::string& list) {
    std::map<std::string, std::string> out;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        auto bar = line.find('|');
        // Lines without a bar or with an empty name are skipped; a name listed twice keeps its
        // last digest.
        if (bar == std::string::npos || bar == 0) continue;
        auto bar2 = line.find('|', bar + 1);
        // For "ui_hello.ab|9f3c|2048" the bars stand at 11 and 16, so the digest is the 4
        // characters from 12, "9f3c"; without a second bar it is the rest of the line.
        out[line.substr(0, bar)] = line.substr(bar + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar - 1);
    }
    return out;
}

// The folder of the packed server that holds the version list (the platform's).
fs::path ListFolder(const fs::path& server) {
    // With the error code, a missing server folder gives an empty walk instead of an exception,
    // and the caller gets the empty path.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(server, ec))
        if (e.is_directory() && fs::is_regular_file(e.path() / AppConst::VerionName)) return e.path();
    return {};
}

// rfind from position 0 is a prefix test: "lua64_x.ab" matches, "ui_lua64.ab" does not.
bool IsScriptBundle(const std::string& name) {
    return name == "luaconfig.ab" || name.rfind("lua32", 0) == 0 || name.rfind("lua64", 0) == 0;
}

// Written beside and renamed over: a reader never sees half a bundle.
void Store(const fs::path& from, const fs::path& to) {
    fs::path tmp = to.string() + ".dev-reload";
    // Overwriting lets a temporary file left by an interrupted copy be reused; a failed copy or
    // rename throws, which Apply turns into its answer.
    fs::copy_file(from, tmp, fs::copy_options::overwrite_existing);
    fs::rename(tmp, to);
}

}  // namespace

std::string DevReload::WhyRestart(const std::vector<std::string>& changed, const std::string& sourceDir) {
    for (const auto& path : changed) {
        // Tested first, because main.lua would also pass as an ordinary script below.
        if (path == "Lua/main.lua") return "Lua/main.lua is the game's entry (its main() runs at the start)";
        bool script = path.rfind("Lua/", 0) == 0 && path.ends_with(".lua");
        bool asset = path.rfind("Assets/", 0) == 0;
        if (!script && !asset) return path + " is no script or asset";
        std::error_code ec;
        if (!fs::exists(fs::path(sourceDir) / path, ec)) return path + " was removed";
    }
    return {};
}

std::vector<std::string> DevReload::ChangedBundles(const std::string& serverList, const std::string& cacheList) {
    std::vector<std::string> out;
    auto cached = Digests(cacheList);
    for (const auto& [name, md5] : Digests(serverList)) {
        auto it = cached.find(name);
        // Reports new names and changed digests, in name order as the map yields them; a file only
        // the cache lists is not reported.
        if (it == cached.end() || it->second != md5) out.push_back(name);
    }
    return out;
}

std::string DevReload::Apply(const std::string& serverDir, const std::vector<std::string>& changed) {
    auto* scripts = AppFacade::Instance()->GetManager<LuaManager>();
    engine::lua::LuaState* state = scripts ? scripts->state() : nullptr;
    if (!state || !state->IsOpen() || !state->started() || !scripts->loader()) return "the scripts are not running yet";
    fs::path from = ListFolder(serverDir);
    if (from.empty()) return "the packed server folder has no version list";
    fs::path cache = AppConst::CachePath();
    std::string serverList = ReadAll(from / AppConst::VerionName);
    // Must come before the copying below, which replaces the cache's list with the server's.
    std::vector<std::string> bundles = ChangedBundles(serverList, ReadAll(cache / AppConst::VerionName));

    bool scriptBundles = false;
    std::vector<std::string> assetBundles;
    for (const auto& name : bundles) {
        // Names become paths under both folders, so one with a slash or ".." ends the reload. This
        // loop refuses before the first copy, leaving the cache as it was.
        if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) return "the list names " + name;
        if (name == "index.ab") return "which bundles need which changed";
        if (name == "assetconfig.ab") return "the packing configuration changed";
        if (IsScriptBundle(name))
            scriptBundles = true;
        else
            assetBundles.push_back(name);
    }
    try {
        for (const auto& name : bundles) Store(from / name, cache / name);
        // The list goes last: if a bundle fails to copy, the cache keeps its old list and the next
        // comparison finds the same bundles changed again.
        Store(from / AppConst::VerionName, cache / AppConst::VerionName);
    } catch (const std::exception& e) {
        return std::string("the cache folder cannot take the new files: ") + e.what();
    }

    if (scriptBundles && !scripts->loader()->AddBundles()) return "the script bundles do not open";
    if (auto* assets = AppFacade::Instance()->GetManager<AssetManager>())
        for (const auto& name : assetBundles) assets->ReloadAssetBundle(name);

    std::vector<std::string> files;
    // Drops the "Lua/" prefix: "Lua/Logic/Shop.lua" becomes "Logic/Shop.lua".
    for (const auto& path : changed)
        if (path.rfind("Lua/", 0) == 0) files.push_back(path.substr(4));
    std::string why = ScriptReload::Reload(*state, files);
    if (!why.empty()) return why;
    // The hook gets the full source paths, assets included, and runs only after the scripts
    // reloaded without a complaint.
    ScriptReload::CallHook(*state, changed);
    // The whole frame is drawn anew, so what the reload changed shows at once.
    if (auto* renderer = engine::render::FrameRenderer::Current()) renderer->rasterizer().Invalidate();
    return {};
}

}  // namespace lumen::player

/*
 * Finds a script by putting its name into each search pattern in turn and returns the bytes of the
 * first file that opens. Loaders register themselves in a process-wide list whose last entry is
 * the current one, while the search paths are one list shared by all of them. ReadFile chooses
 * between bundles and this plain search.
 */
#include "engine/lua/LuaFileLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::lua {
namespace {

std::vector<LuaFileLoader*>& Loaders() {
    static std::vector<LuaFileLoader*> loaders;
    return loaders;
}

std::vector<std::string>& Paths() {
    static std::vector<std::string> paths;
    return paths;
}

std::string WithoutLuaExtension(const std::string& name) {
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".lua") == 0) return name.substr(0, name.size() - 4);
    return name;
}

// The search resumes after the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, or the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

LuaFileLoader::LuaFileLoader() { Loaders().push_back(this); }

// Removes by value, not from the back, so loaders may be destroyed in any order.
LuaFileLoader::~LuaFileLoader() {
    auto& all = Loaders();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

LuaFileLoader& LuaFileLoader::Current() {
    if (!Loaders().empty()) return *Loaders().back();
    // Never deleted, so the list cannot become empty again once this has run.
    static LuaFileLoader* plain = new LuaFileLoader();  // registers itself; lives for the process
    return *plain;
}

std::optional<std::string> LuaFileLoader::ReadFile(const std::string& fileName) {
    if (mBeZip) return ReadBundleFile(fileName);
    return FindFile(fileName);
}

std::string LuaFileLoader::FindFileError(const std::string& fileName) {
    std::string name = WithoutLuaExtension(fileName);
    std::string text;
    for (const auto& path : Paths()) text += "\n\tno file '" + path + "'";
    return Replace(text, "?", name);
}

void LuaFileLoader::AddSearchPath(const std::string& pattern, bool front) {
    auto& paths = Paths();
    // A pattern already listed keeps its place, even when `front` is set.
    if (std::find(paths.begin(), paths.end(), pattern) != paths.end()) return;
    if (front)
        paths.insert(paths.begin(), pattern);
    else
        paths.push_back(pattern);
}

void LuaFileLoader::RemoveSearchPath(const std::string& pattern) {
    auto& paths = Paths();
    paths.erase(std::remove(paths.begin(), paths.end(), pattern), paths.end());
}

const std::vector<std::string>& LuaFileLoader::SearchPaths() { return Paths(); }

void LuaFileLoader::ClearSearchPaths() { Paths().clear(); }

std::optional<std::string> LuaFileLoader::FindFile(const std::string& fileName) const {
    std::string name = WithoutLuaExtension(fileName);
    for (const auto& pattern : Paths()) {
        std::string file = Replace(pattern, "?", name);
        // With the error code, a path that cannot be examined counts as absent instead of
        // throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    return std::nullopt;
}

}  // namespace engine::lua

/*
 * Finds a script's text by asking three places in turn and taking the first hit, so a downloaded
 * file hides a built-in one of the same name. Each place answers nullopt for a miss, which sends
 * ReadFile on to the next. FindFileError builds the matching list of tried paths for the error
 * message.
 */
#include "host/script/LuaResLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextAsset.h"
#include "host/core/LuaConst.h"

namespace lumen {

namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsRooted(const std::string& path) { return !path.empty() && (path[0] == '/' || path[0] == '\\'); }

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

LuaResLoader::LuaResLoader() { SetBeZip(false); }

std::optional<std::string> LuaResLoader::ReadFile(const std::string& fileName) {
    if (auto bytes = ReadDownLoadFile(fileName)) return bytes;
    if (auto bytes = ReadResourceFile(fileName)) return bytes;
    return LuaFileLoader::ReadFile(fileName);
}

std::optional<std::string> LuaResLoader::ReadDownLoadFile(std::string fileName) {
    if (!EndsWith(fileName, ".lua")) fileName += ".lua";
    if (!IsRooted(fileName)) fileName = LuaConst::luaResDir() + "/" + fileName;
    std::error_code ec;
    // The error_code form reports a bad path as false instead of throwing, and a directory is
    // turned down as well.
    if (!std::filesystem::is_regular_file(fileName, ec)) return std::nullopt;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> LuaResLoader::ReadResourceFile(std::string fileName) {
    if (!EndsWith(fileName, ".lua")) fileName += ".lua";
    auto* asset = engine::Resources::Load<engine::TextAsset>("Lua/" + fileName);
    if (!asset) return std::nullopt;
    // The bytes are copied out before the asset that holds them is destroyed.
    std::string bytes = asset->bytes();
    engine::DestroyImmediate(asset);  // the resource cache lets go of it
    return bytes;
}

std::string LuaResLoader::FindFileError(const std::string& fileName) {
    if (IsRooted(fileName)) return fileName;
    std::string name = fileName;
    // The search patterns bring their own extension: "View/Login.lua" becomes "View/Login", and
    // "/?.lua" then gives "/View/Login.lua" instead of a doubled ".lua.lua".
    if (EndsWith(name, ".lua")) name = name.substr(0, name.size() - 4);
    std::string text;
    for (const auto& path : SearchPaths()) text += "\n\tno file '" + path + "'";
    text += "\n\tno file './Resources/" + name + ".lua'";
    text += "\n\tno file '" + LuaConst::luaResDir() + "/" + name + ".lua'";
    return ReplaceAll(text, "?", name);
}

}  // namespace lumen

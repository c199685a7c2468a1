/*
 * Looks for a script in several places in turn and returns the bytes of the first that has it.
 * ReadDownloaded checks a name twice, first as text and then as the real path with links resolved,
 * and only then reads. Its `refused` flag tells ReadFile the difference between a name out of
 * bounds, which ends the search, and a file that is just absent, which lets it go on.
 */
#include "host/script/LuaResLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextAsset.h"
#include "host/core/AppConst.h"
#include "host/core/LuaConst.h"
#include "host/core/UtilLog.h"
#include "host/util/PackageKeys.h"

namespace lumen {
namespace fs = std::filesystem;

namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsRooted(const std::string& path) { return !path.empty() && (path[0] == '/' || path[0] == '\\'); }

// Compares whole parts between either kind of slash: "a/../b" and "a\\.." match, "a..b" does not.
bool HasParentPart(const std::string& name) {
    for (size_t from = 0; from <= name.size();) {
        size_t end = name.find_first_of("/\\", from);
        if (end == std::string::npos) end = name.size();
        if (name.compare(from, end - from, "..") == 0) return true;
        from = end + 1;
    }
    return false;
}

// A hostile name in a log line stays one line of plain text.
std::string Printable(const std::string& name) {
    std::string out;
    // Bytes from 0x80 up pass unchanged, so UTF-8 names stay readable, though the cut at 200 bytes
    // may split a character.
    for (char c : name.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return name.size() > 200 ? out + "..." : out;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a name that itself contains "?" is not
    // replaced again without end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

LuaResLoader::LuaResLoader() { SetBeZip(false); }

std::optional<std::string> LuaResLoader::ReadFile(const std::string& fileName) {
    bool refused = false;
    if (auto bytes = ReadDownloaded(fileName, refused)) return bytes;
    // A name that tries to leave one folder is not tried in the others.
    if (refused) return std::nullopt;
    if (auto bytes = ReadResourceFile(fileName)) return bytes;
    return LuaFileLoader::ReadFile(fileName);
}

std::optional<std::string> LuaResLoader::ReadDownLoadFile(std::string fileName) {
    bool refused = false;
    return ReadDownloaded(std::move(fileName), refused);
}

std::optional<std::string> LuaResLoader::ReadDownloaded(std::string fileName, bool& refused) {
    // Added before the checks, so they see the name that will be opened.
    if (!EndsWith(fileName, ".lua")) fileName += ".lua";
    const std::string folder = LuaConst::luaResDir();
    auto refuse = [&](const std::string& why) {
        Util::LogWarning("Refused script name '" + Printable(fileName) + "': " + why + " " + folder);
        refused = true;
        return std::nullopt;
    };
    // File calls take a path as ending at the first NUL, so the file opened would differ from the
    // name checked.
    if (fileName.find('\0') != std::string::npos) return refuse("it holds a NUL byte, and is not read from");
    if (HasParentPart(fileName)) return refuse("it has a \"..\" part, and is not read from");
    std::string name = fileName;
    if (IsRooted(fileName)) {
        // With folder "/data/lua", "/data/lua/View/A.lua" becomes "View/A.lua" and goes on, while
        // "/data/other/A.lua" becomes "../other/A.lua" and is refused. A result of "." is the
        // folder itself.
        fs::path rel = fs::path(fileName).lexically_relative(fs::path(folder).lexically_normal());
        if (fileName[0] == '\\' || rel.empty() || *rel.begin() == ".." || *rel.begin() == ".")
            return refuse("it is rooted outside the downloaded-scripts folder");
        name = rel.string();
    } else if (fileName.size() >= 2 && fileName[1] == ':') {
        return refuse("it names a drive, outside the downloaded-scripts folder");
    }
    const std::string path = folder + "/" + name;
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    // A link inside the folder may lead anywhere: what is read is where it leads.
    fs::path real = fs::canonical(path, ec);
    // The folder is resolved too, since it may itself lie behind a link and would then not match
    // the file's real path. If resolving the file failed, this step is skipped and `ec` keeps that
    // error.
    fs::path realFolder = ec ? fs::path() : fs::canonical(folder, ec);
    if (ec) return std::nullopt;
    fs::path rel = real.lexically_relative(realFolder);
    if (rel.empty() || *rel.begin() == ".." || *rel.begin() == ".")
        return refuse("a link leads it out of the downloaded-scripts folder");
    if (!fs::is_regular_file(real, ec)) return std::nullopt;
    // Opens the resolved path that was just checked, not the name that led to it.
    std::ifstream in(real, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string bytes = ss.str();
    if (PackageKeys::Enabled()) {
        if (!mVouched) mVouched.emplace(AppConst::CachePath());
        // `name` is relative to the folder even when the caller gave a rooted one, so both forms
        // are looked up alike. The bytes checked are the ones returned, with no second read
        // between.
        const std::string refusal = mVouched->Refusal(name, bytes);
        if (!refusal.empty()) {
            Util::LogError("Refused downloaded script " + path + ": " + refusal);
            // `refused` stays false here, so ReadFile still tries the built-in resources and the
            // search paths.
            return std::nullopt;
        }
    }
    return bytes;
}

std::optional<std::string> LuaResLoader::ReadResourceFile(std::string fileName) {
    if (!EndsWith(fileName, ".lua")) fileName += ".lua";
    auto* asset = engine::Resources::Load<engine::TextAsset>("Lua/" + fileName);
    if (!asset) return std::nullopt;
    // Copied out first, because the asset is destroyed on the next line.
    std::string bytes = asset->bytes();
    engine::DestroyImmediate(asset);  // the resource cache lets go of it
    return bytes;
}

std::string LuaResLoader::FindFileError(const std::string& fileName) {
    if (IsRooted(fileName)) return fileName;
    std::string name = fileName;
    // The lines below add ".lua" themselves, so "View/A.lua" and "View/A" give the same text.
    if (EndsWith(name, ".lua")) name = name.substr(0, name.size() - 4);
    std::string text;
    for (const auto& path : SearchPaths()) text += "\n\tno file '" + path + "'";
    text += "\n\tno file './Resources/" + name + ".lua'";
    text += "\n\tno file '" + LuaConst::luaResDir() + "/" + name + ".lua'";
    // One pass fills in the search paths: "/lua/?.lua" with name "View/A" reads "/lua/View/A.lua".
    return ReplaceAll(text, "?", name);
}

}  // namespace lumen

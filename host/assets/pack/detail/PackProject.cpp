/*
 * Reads a project's JSON build settings into a PackProject and refuses bad values before a caller
 * can use them. Load parses the whole file, fetches the text settings through one local helper,
 * then walks the bundle list and the config object. The first problem ends the load with a
 * PackError that names the file, so a half-filled project is never returned. Keys it doesn't ask
 * for are ignored.
 */
#include "host/assets/pack/detail/PackProject.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/assets/pack/PackError.h"

namespace lumen::pack {
namespace {

bool SafeFolderName(const std::string& s) {
    if (s.empty() || s == "." || s == "..") return false;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be
    // negative, count as below 0x20 and be refused as a control character.
    for (char c : s)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// What the client's configuration reader would mangle: it strips every blank and cuts at "=".
bool SafeConfigText(const std::string& s, bool key) {
    for (char c : s)
        if (c == '\n' || c == '\r' || c == ' ' || c == '\t' || (key && c == '=')) return false;
    // An empty value passes, an empty key does not.
    return !key || !s.empty();
}

}  // namespace

PackProject PackProject::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw PackError(file, "cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::exception& e) {
        throw PackError(file, std::string("is not valid JSON: ") + e.what());
    }
    if (!j.is_object()) throw PackError(file, "must hold a JSON object");
    // An absent key gives nullopt, so callers can keep a default; a JSON null counts as present
    // and throws. The contains test comes first because operator[] on this non-const object would
    // insert the missing key.
    auto text = [&](const char* key) -> std::optional<std::string> {
        if (!j.contains(key)) return std::nullopt;
        if (!j[key].is_string()) throw PackError(file, std::string("\"") + key + "\" must be a text");
        return j[key].get<std::string>();
    };
    PackProject p;
    auto version = text("version");
    if (!version || !SafeFolderName(*version)) throw PackError(file, "\"version\" must name the application version");
    p.version = *version;
    p.baseUrl = text("baseUrl");
    if (auto platform = text("platform")) p.platform = *platform;
    // Checked after the override, so an explicit "" is refused while an absent key keeps the
    // default.
    if (!SafeFolderName(p.platform)) throw PackError(file, "\"platform\" must be a folder name");
    p.appid = text("appid");
    p.channel = text("channel");
    p.analyticskey = text("analyticskey");
    if (auto cfg = text("assetConfig")) p.assetConfig = *cfg;
    if (j.contains("patchBundles")) {
        if (!j["patchBundles"].is_array()) throw PackError(file, "\"patchBundles\" must be a list of bundle names");
        for (const auto& b : j["patchBundles"]) {
            if (!b.is_string()) throw PackError(file, "\"patchBundles\" must be a list of bundle names");
            p.patchBundles.insert(b.get<std::string>());
        }
    }
    if (j.contains("config")) {
        if (!j["config"].is_object()) throw PackError(file, "\"config\" must be an object of keys and values");
        for (const auto& [k, v] : j["config"].items()) {
            std::string value;
            // Everything is stored as text: true becomes "1", 30 becomes "30", and 1.5, null or a
            // nested list throws.
            if (v.is_string())
                value = v.get<std::string>();
            else if (v.is_number_integer() || v.is_boolean())
                value = v.is_boolean() ? (v.get<bool>() ? "1" : "0") : std::to_string(v.get<long long>());
            else
                throw PackError(file, "config \"" + k + "\" must be a text, an integer or true/false");
            if (!SafeConfigText(k, true) || !SafeConfigText(value, false))
                throw PackError(file,
                                "config \"" + k + "\": keys and values may not hold blanks, line breaks or (keys) \"=\"");
            if (k == "URL_RESOURCES_SERVER")
                throw PackError(file,
                                "config \"URL_RESOURCES_SERVER\" is the build's base URL: set \"baseUrl\" or --base-url");
            p.config[k] = value;
        }
    }
    return p;
}

}  // namespace lumen::pack

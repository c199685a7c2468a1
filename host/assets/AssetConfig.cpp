/*
 * Turns the packing text into a map from folder key to mode, and uses that map to work out which
 * bundle an asset path belongs to. Parse rejects a bad line by throwing, so a map it returns holds
 * just modes 1 to 3 and keys of one or two segments. BundleNameFor relies on that map and reports
 * an uncovered path with an empty result instead of an exception.
 */
#include "host/assets/AssetConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace lumen {
namespace {

// Empty pieces are kept and the result has at least one element, even for an empty string, so
// callers may read element 0 unchecked. "a||b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Underscored(std::string s) {
    std::replace(s.begin(), s.end(), '/', '_');
    return s;
}

// Mode 2: everything from the first "." of the whole path on is dropped.
std::string UpToFirstDot(const std::string& path) { return Underscored(path.substr(0, path.find('.'))); }

}  // namespace

AssetConfig::Map AssetConfig::Parse(const std::string& text) {
    Map out;
    auto lines = Split(text, '\n');
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        std::string where = "line " + std::to_string(n + 1) + " \"" + line + "\"";
        if (line.empty() || line == "\r") continue;
        auto parts = Split(line, '|');
        if (parts.size() < 2) throw AssetConfigError(where + ": no \"|\" between key and mode");
        const std::string& key = parts[0];
        if (key.empty()) throw AssetConfigError(where + ": empty key");
        if (std::count(key.begin(), key.end(), '/') > 1 || key.front() == '/' || key.back() == '/')
            throw AssetConfigError(where + ": a key is one folder or two joined by \"/\"");
        std::string num = parts[1];
        size_t b = 0, e = num.size();
        while (b < e && IsBlank(num[b])) ++b;
        while (e > b && IsBlank(num[e - 1])) --e;
        int32_t mode = 0;
        // from_chars skips no blanks, hence the trimming above. The check on ptr refuses trailing
        // text, so "2x" fails instead of passing as 2.
        auto [ptr, ec] = std::from_chars(num.data() + b, num.data() + e, mode);
        if (b == e || ec != std::errc() || ptr != num.data() + e)
            throw AssetConfigError(where + ": the mode is not a decimal number");
        if (mode < 1 || mode > 3) throw AssetConfigError(where + ": the mode must be 1, 2 or 3");
        if (!out.emplace(key, mode).second) throw AssetConfigError(where + ": the key \"" + key + "\" is listed twice");
    }
    return out;
}

std::optional<std::string> AssetConfig::BundleNameFor(const Map& config, const std::string& path) {
    auto segments = Split(path, '/');
    std::string base;
    // A one-segment key wins: once "scene" is listed, "scene/map" is not looked at for paths below
    // it. Keys are compared with their case as written; lower case is applied to the finished
    // name.
    if (auto it = config.find(segments[0]); it != config.end()) {
        switch (it->second) {
            case 1: base = segments[0]; break;
            case 2: base = UpToFirstDot(path); break;
            case 3:
                if (segments.size() < 2) return std::nullopt;
                base = segments[0] + "_" + segments[1];
                break;
            default: return std::nullopt;
        }
    } else {
        // A two-segment key needs a third segment for the asset below it. With "scene/map" in mode
        // 3, "scene/map/Town/a.png" becomes "scene_map_town.ab".
        if (segments.size() < 3) return std::nullopt;
        std::string key = segments[0] + "/" + segments[1];
        auto two = config.find(key);
        if (two == config.end()) return std::nullopt;
        switch (two->second) {
            case 1: base = Underscored(key); break;
            case 2: base = UpToFirstDot(path); break;
            case 3: base = Underscored(key) + "_" + segments[2]; break;
            default: return std::nullopt;
        }
    }
    return Lower(base) + ".ab";
}

}  // namespace lumen

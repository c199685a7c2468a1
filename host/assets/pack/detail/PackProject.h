// pack: lumen-pack.json, the build settings of a game's source tree:
//   {"version": "1.0.0",                 application version (names the configuration folder)
//    "baseUrl": "https://cdn.example/",  optional: where clients fetch configuration and resources
//    "platform": "android",              resource folder on the server
//    "appid": "...", "channel": "...", "analyticskey": "...",   Setting.xml attributes
//    "assetConfig": "AssetConfig.txt",   the packing configuration file
//    "patchBundles": ["icons_items.ab"], bundles that arrive as patches while the game runs
//    "config": {"IS_SHOWUPDATA": 1, ...}} further server configuration keys
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>

namespace lumen::pack {

class PackProject {
public:
    // Throws PackError naming the file on a missing file, bad JSON or a bad value.
    static PackProject Load(const std::string& file);

    std::string version;
    std::optional<std::string> baseUrl;
    std::string platform = "android";
    std::optional<std::string> appid, channel, analyticskey;
    std::string assetConfig = "AssetConfig.txt";
    std::set<std::string> patchBundles;
    std::map<std::string, std::string> config;
};

}  // namespace lumen::pack

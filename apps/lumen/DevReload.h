// lumen: DevReload, what `lumen dev` does with a repacked change instead of a restart when it
// can: the cache folder takes the packed files that differ (as the update pipeline would have
// downloaded them), the bundles those files are open anew, changed script modules run again
// in place (ScriptReload), and the game's onreload(changed) hears the changed paths. The game
// keeps its state, its screen and its place.
#pragma once
#include <string>
#include <vector>

namespace lumen::player {

class DevReload {
public:
    // Why `changed` (source paths: "Lua/Logic/Shop.lua") needs a restart, or "" when a reload
    // can take it: scripts other than main.lua and assets that still exist.
    static std::string WhyRestart(const std::vector<std::string>& changed, const std::string& sourceDir);

    // Reloads in place from the packed server folder. Answers "" or, when the reload could not
    // be done, one line saying why (the caller restarts).
    static std::string Apply(const std::string& serverDir, const std::vector<std::string>& changed);

    // The server list's files whose digest the cache's list does not have (names as listed).
    static std::vector<std::string> ChangedBundles(const std::string& serverList, const std::string& cacheList);
};

}  // namespace lumen::player

// pack: ScriptRequires, the check that every literal require of a script ("require 'View.UI'",
// require("Logic.Shop")) names a script of the tree's Lua/ or a module the host has built in, so a
// misspelt module fails the build instead of the game. Names made at run time are not judged.
#pragma once
#include <set>
#include <string>
#include <vector>

namespace lumen::pack {

class ScriptRequires {
public:
    // The literal module names `bytes` requires, with their lines, skipping comments and strings
    // that are no require's argument.
    static std::vector<std::pair<std::string, int>> Find(const std::string& bytes);
    // Problems "Lua/View/Hello.lua:3: require \"View.Helo\": ..." for the names that are neither
    // in `scripts` (the tree's scripts without ".lua", "View/Hello") nor built in.
    static void Check(const std::string& display, const std::string& bytes, const std::set<std::string>& scripts,
                      std::vector<std::string>& out);
    static bool BuiltIn(const std::string& module);
};

}  // namespace lumen::pack

// script: ScriptReload, the in-place reload of changed scripts that `lumen dev` does instead of
// a restart. A changed module's chunk runs again and its result is patched into the table that
// package.loaded already holds, so objects, closures and other modules that hold that table see
// the new functions while the game's state stays:
// - tables keep their identity; fields the chunk sets take its values, fields it does not set
//   (state the game added later, like Game.player) stay;
// - functions are the new ones; their module-level locals that hold a table or an object, or
//   that the new chunk leaves unset, share the old code's locals, and a local naming the
//   module's own table names the live one.
// The global onreload(changed) then hears the changed source paths.
#pragma once
#include <string>
#include <vector>

namespace engine::lua {
class LuaState;
}

namespace lumen {

class ScriptReload {
public:
    static constexpr const char* HOOK_FUNCTION = "onreload";

    // Runs each changed script again ("Logic/Shop.lua", as the file loader reads it) when it is
    // a loaded module; a script no one has required yet is read anew when it is.
    // Answers the empty string, or why the reload could not be done (one line: the caller
    // restarts the game instead).
    static std::string Reload(engine::lua::LuaState& state, const std::vector<std::string>& files);

    // Calls the optional global onreload(changed) with a list of the changed source paths
    // ("Lua/Logic/Shop.lua", "Assets/ui/main/MainView.prefab"). False when it raised an error
    // (reported as a script error).
    static bool CallHook(engine::lua::LuaState& state, const std::vector<std::string>& changed);

    // The names under which package.loaded holds the module read from `fileName`.
    static std::vector<std::string> LoadedModules(engine::lua::LuaState& state, const std::string& fileName);
};

}  // namespace lumen

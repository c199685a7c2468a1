/*
 * Swaps new code into modules that are already loaded, keeping the old module tables so that other
 * scripts' references to them stay good. Reload first builds the Lua patch function, then runs
 * each changed file again for every name it is loaded under and merges the new table into the old
 * one. The patch copies new functions across and ties their local variables to the old ones where
 * state should survive. Work stops at the first failure, and modules patched before it stay
 * patched. CallHook is a separate step that tells the scripts which files changed.
 */
#include "host/script/ScriptReload.h"

#include <lua.hpp>

#include "engine/lua/LuaCallScope.h"
#include "engine/lua/LuaFileLoader.h"
#include "engine/lua/LuaState.h"

namespace lumen {

namespace {

// The patch, in Lua: it walks tables and upvalues, which the C API would take five times the
// lines for. The upvalue functions come from the host, so a game that drops the debug library
// still reloads.
constexpr const char* PATCHER = R"lua(
local getup, setup, joinup = ...
local next, type, rawget, rawset, getmetatable, setmetatable = next, type, rawget, rawset, getmetatable, setmetatable

local function patch(old, new, into)
    local map, fresh, cells = {}, {}, {}
    -- The old code's locals by name, from the old functions the new chunk replaces.
    local function remember(f)
        local i = 1
        while true do
            local name, value = getup(f, i)
            if name == nil then return end
            if cells[name] == nil and type(value) ~= "function" then cells[name] = { f, i, value } end
            i = i + 1
        end
    end
    local seenNew = {}
    local function collect(v)  -- functions of a table the chunk made afresh
        if type(v) == "function" then
            fresh[#fresh + 1] = v
        elseif type(v) == "table" and not seenNew[v] and not map[v] then
            seenNew[v] = true
            for _, x in next, v do collect(x) end
        end
    end
    local function merge(o, n, target)
        map[n] = o
        for k, v in next, n do
            local ov = rawget(o, k)
            if type(v) == "table" and type(ov) == "table" and v ~= ov then
                if map[v] == nil then merge(ov, v, ov) end
                rawset(target, k, map[v])
            else
                if type(ov) == "function" and ov ~= v then remember(ov) end
                if v ~= ov then collect(v) end
                rawset(target, k, v)
            end
        end
        local om, nm = getmetatable(o), getmetatable(n)
        if type(nm) == "table" and nm ~= om then
            if type(om) == "table" then
                if map[nm] == nil then merge(om, nm, om) end
            elseif target == o then
                setmetatable(o, nm)
            end
        end
    end
    merge(old, new, into or old)
    for _, f in next, fresh do
        local i = 1
        while true do
            local name, value = getup(f, i)
            if name == nil then break end
            local cell = cells[name]
            if type(value) == "table" and map[value] then
                setup(f, i, map[value])
            elseif cell and type(value) ~= "function" then
                local kept = type(cell[3])
                if value == nil or kept == "table" or kept == "userdata" then joinup(f, i, cell[1], cell[2]) end
            end
            i = i + 1
        end
    end
    return old
end

return patch
)lua";

// Returns nothing past the last upvalue; the patch's loops see a nil name there and stop.
int GetUpvalue(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const char* name = lua_getupvalue(L, 1, static_cast<int>(luaL_checkinteger(L, 2)));
    if (!name) return 0;
    lua_pushstring(L, name);
    // lua_getupvalue left the value on the stack, so the name pushed after it is moved below to
    // return name, value.
    lua_insert(L, -2);
    return 2;
}

int SetUpvalue(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    // Forces exactly three slots: a missing value becomes nil, and the value is on top, where
    // lua_setupvalue takes it from.
    lua_settop(L, 3);
    lua_setupvalue(L, 1, static_cast<int>(luaL_checkinteger(L, 2)));
    return 0;
}

// Makes a new function share an old function's variable, not just its value, so later writes are
// seen by both. The patch joins when the new value is nil or the old one is a table or userdata.
// If the old local `count` held 5, a new `local count` goes on with 5, while a new `local count =
// 0` starts at 0.
int JoinUpvalue(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    luaL_checktype(L, 3, LUA_TFUNCTION);
    // Only Lua functions have cells to share; a C function's upvalues stay its own.
    if (lua_iscfunction(L, 1) || lua_iscfunction(L, 3)) return 0;
    // The first function's upvalue is redirected to the second's; the second is unchanged.
    lua_upvaluejoin(L, 1, static_cast<int>(luaL_checkinteger(L, 2)), 3, static_cast<int>(luaL_checkinteger(L, 4)));
    return 0;
}

// "View.Login" and "View/Login" both give "View/Login.lua", the form changed files must be named
// in to match.
std::string ModuleFileName(std::string name) {
    for (char& c : name)
        if (c == '.') c = '/';
    return name + ".lua";
}

std::string FirstLine(const char* text) {
    // lua_tostring gives null for an error that is neither a string nor a number, such as a table.
    std::string s = text ? text : "(an error without a message)";
    return s.substr(0, s.find('\n'));
}

// Calls the function below `nargs` arguments; on failure `why` gets the error's first line.
bool Call(lua_State* L, int nargs, int nresults, std::string& why) {
    // With five slots in use and two arguments, the function is at 3. The handler is inserted
    // there and the function moves to 4; after the call the handler is still at 3 and is removed.
    // The function and arguments are gone either way, and a failure leaves nothing in their place.
    int fn = lua_gettop(L) - nargs;
    engine::lua::LuaState::PushErrorHandler(L);
    lua_insert(L, fn);
    int status = engine::lua::LuaState::PCall(L, nargs, nresults, fn);
    lua_remove(L, fn);
    if (status == 0) return true;
    why = FirstLine(lua_tostring(L, -1));
    lua_pop(L, 1);
    return false;
}

// Pushes the patch function; false with `why` set when it failed.
bool PushPatcher(lua_State* L, std::string& why) {
    if (luaL_loadbuffer(L, PATCHER, std::char_traits<char>::length(PATCHER), "=(reload)") != 0) {
        why = FirstLine(lua_tostring(L, -1));
        lua_pop(L, 1);
        return false;
    }
    // These three arrive as the chunk's `...`, so their order must match `getup, setup, joinup` in
    // its first line. The single result is the patch function.
    lua_pushcfunction(L, &GetUpvalue);
    lua_pushcfunction(L, &SetUpvalue);
    lua_pushcfunction(L, &JoinUpvalue);
    return Call(L, 3, 1, why);
}

// The script as its errors name it ("Lua/View/Hello.lua"): the chunk name without its "@".
std::string SourceName(const std::string& fileName) {
    std::string chunk = engine::lua::LuaFileLoader::Current().ChunkName(fileName);
    return chunk.starts_with("@") ? chunk.substr(1) : chunk;
}

// "Lua/View/Hello.lua: why", said once when the error already starts with the script's name.
std::string Failure(const std::string& fileName, const std::string& why) {
    std::string source = SourceName(fileName);
    // A syntax error already reads "Lua/View/Hello.lua:12: ..." and is kept; "it cannot be read"
    // has no name and gets one.
    return why.starts_with(source + ":") ? why : source + ": " + why;
}

// Loads the script's new bytes as a chunk; false with `why` set.
bool LoadChunk(lua_State* L, const std::string& fileName, std::string& why) {
    engine::lua::LuaFileLoader& loader = engine::lua::LuaFileLoader::Current();
    std::optional<std::string> bytes = loader.ReadFile(fileName);
    if (!bytes) {
        why = "it cannot be read";
        return false;
    }
    // Uses the loader's own chunk name, which lets Failure recognise the script at the start of an
    // error.
    if (luaL_loadbuffer(L, bytes->data(), bytes->size(), loader.ChunkName(fileName).c_str()) != 0) {
        why = FirstLine(lua_tostring(L, -1));
        lua_pop(L, 1);
        return false;
    }
    return true;
}

}  // namespace

// Returns names, not values, and in no fixed order. One file can be loaded under several names,
// each with its own table to patch.
std::vector<std::string> ScriptReload::LoadedModules(engine::lua::LuaState& state, const std::string& fileName) {
    std::vector<std::string> names;
    lua_State* L = state.L();
    if (!L) return names;
    int top = lua_gettop(L);
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "loaded");
        if (lua_istable(L, -1)) {
            lua_pushnil(L);
            while (lua_next(L, -2) != 0) {
                // Number keys are skipped, not converted, as converting a key in place would break
                // the lua_next walk.
                if (lua_type(L, -2) == LUA_TSTRING) {
                    std::string name = lua_tostring(L, -2);
                    if (ModuleFileName(name) == fileName) names.push_back(name);
                }
                lua_pop(L, 1);
            }
        }
    }
    lua_settop(L, top);
    return names;
}

// Returns an empty string on success, otherwise one line saying what failed. A file that is not
// loaded under any name is passed over. The merge goes through the new table's keys only, so a
// field dropped from the script remains in the old table.
std::string ScriptReload::Reload(engine::lua::LuaState& state, const std::vector<std::string>& files) {
    lua_State* L = state.L();
    if (!L) return "the scripts are not running";
    engine::lua::LuaCallScope scope(state.handle());
    int top = lua_gettop(L);
    std::string why;
    if (!PushPatcher(L, why)) return "the reload itself failed: " + why;
    // The patch function keeps this slot for the whole run; each module works on a copy above it.
    int patchModule = top + 1;
    for (const auto& file : files) {
        // The names are gathered before any chunk runs, because a chunk may add to package.loaded
        // and that would disturb a walk in progress.
        for (const auto& name : LoadedModules(state, file)) {
            lua_pushvalue(L, patchModule);
            lua_getglobal(L, "package");
            lua_getfield(L, -1, "loaded");
            lua_remove(L, -2);
            // The stack from here: the patch copy just below `loaded`, package.loaded at it, then
            // the old value, then the new chunk.
            int loaded = lua_gettop(L);
            lua_getfield(L, loaded, name.c_str());  // old
            if (!LoadChunk(L, file, why)) {
                lua_settop(L, top);
                return Failure(file, why);
            }
            // The module name is passed as the chunk's argument, as require does.
            lua_pushstring(L, name.c_str());
            // The old module stays registered while the new chunk runs, so a failure leaves that
            // entry in place, though globals the chunk already set remain changed.
            if (!Call(L, 1, 1, why)) {
                lua_settop(L, top);
                return Failure(file, why);
            }
            // A chunk that returns nothing is `true` to require; so it is here.
            if (lua_isnil(L, -1)) {
                lua_pop(L, 1);
                lua_pushboolean(L, 1);
            }
            if (lua_istable(L, -1) && lua_istable(L, -2)) {
                // patch(old, new) answers old, patched
                lua_remove(L, loaded);
                // Taking package.loaded out put patch, old and new side by side, the layout Call
                // expects for two arguments.
                if (!Call(L, 2, 1, why)) {
                    lua_settop(L, top);
                    return Failure(file, why);
                }
                lua_getglobal(L, "package");
                lua_getfield(L, -1, "loaded");
                // Above the patched table now lie package and package.loaded, so the table is at
                // -3. It is stored again because the chunk may have changed its own entry while
                // running.
                lua_pushvalue(L, -3);
                lua_setfield(L, -2, name.c_str());
            } else {
                // Not a table on both sides: the new value replaces the old one.
                lua_setfield(L, loaded, name.c_str());
            }
            // Clears what either branch left, including the unused patch copy, and keeps the patch
            // function for the next module.
            lua_settop(L, top + 1);
        }
    }
    lua_settop(L, top);
    return {};
}

// True also when the scripts define no hook; false means that the state is closed or the hook
// failed.
bool ScriptReload::CallHook(engine::lua::LuaState& state, const std::vector<std::string>& changed) {
    lua_State* L = state.L();
    if (!L) return false;
    engine::lua::LuaCallScope scope(state.handle());
    int top = lua_gettop(L);
    lua_pushstring(L, HOOK_FUNCTION);
    // Read raw because a guarded globals table could raise an error here, outside any protected
    // call.
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_type(L, -1) != LUA_TFUNCTION) {
        lua_settop(L, top);
        return true;
    }
    lua_createtable(L, static_cast<int>(changed.size()), 0);
    for (size_t i = 0; i < changed.size(); ++i) {
        lua_pushlstring(L, changed[i].data(), changed[i].size());
        // Lua arrays start at 1, so changed[0] goes to index 1.
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    bool ok = engine::lua::LuaState::ProtectedCall(L, 1, 0);
    lua_settop(L, top);
    return ok;
}

}  // namespace lumen

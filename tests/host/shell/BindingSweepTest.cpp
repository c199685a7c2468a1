// Every form the registry binds, called with hostile values under pcall: nil, wrong kinds, NaN,
// huge numbers (and the largest whole numbers a member accepts, which a size or count must
// refuse) and destroyed objects, as the receiver and as each argument. A bound member may
// refuse (a script error) but never take the process down; run it under the sanitizers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <lua.hpp>

#include "ShellFixture.h"
#include "engine/core/Debug.h"
#include "engine/lua/Lua.h"
#include "host/shell/Modules.h"

namespace {

// The script half: `forms` is a list of {fn, name, self, params (kinds)}, `classes` maps a
// class name to its class table. It answers how many calls it made.
const char* DRIVER = R"lua(
local forms, classes = ...
local nan, huge = 0/0, 1e300
local dead = Engine.GameObject.New("sweep-dead")
Engine.Object.DestroyImmediate(dead)
local other = setmetatable({}, {__name = "NotAHostObject"})
local bad = {
  {n = 1, nil}, {n = 1, "text"}, {n = 1, {}}, {n = 1, nan}, {n = 1, huge}, {n = 1, -huge},
  {n = 1, 2^31}, {n = 1, 2^31 - 1}, {n = 1, 1.5e9}, {n = 1, -1}, {n = 1, true}, {n = 1, dead}, {n = 1, print},
  {n = 1, other},
  {n = 1, coroutine.create(print)},
}

-- A plausible value for each parameter kind, so that a bad value in one place reaches the
-- member rather than failing on a neighbour.
local function plausible(kind)
  if kind == "number" or kind == "integer" then return 0 end
  if kind == "string" then return "" end
  if kind == "boolean" then return false end
  if kind == "function" then return function() end end
  if kind == "table" or kind == "array" or kind == "value" then return {} end
  return nil
end

-- A live receiver for a class: a new object (engine objects as a component of a new game
-- object), or nil when the class cannot be made from a script.
local function receiver(cname, cls)
  if cname == "Engine.GameObject" then return Engine.GameObject.New("sweep") end
  local ok, obj = pcall(function()
    local go = Engine.GameObject.New("sweep")
    local c = go:AddComponent(cls)
    if c ~= nil then return c end
    return cls.New()
  end)
  if ok and type(obj) == "userdata" then return obj end
  return nil
end

local calls = 0
local function try(fn, args)
  calls = calls + 1
  pcall(fn, unpack(args, 1, args.n))
end

local live = {}
for _, f in ipairs(forms) do
  local nparams = #f.params
  local base = {n = nparams}
  for i = 1, nparams do base[i] = plausible(f.params[i]) end
  local selves = {}
  if f.self then
    for _, b in ipairs(bad) do selves[#selves + 1] = {b[1]} end
    if live[f.class] == nil then live[f.class] = receiver(f.class, classes[f.class]) or false end
    if live[f.class] then selves[#selves + 1] = {live[f.class]} end
  else
    selves[1] = {}
  end
  for _, s in ipairs(selves) do
    local off = f.self and 1 or 0
    local function call(args)
      local full = {n = args.n + off}
      if f.self then full[1] = s[1] end
      for i = 1, args.n do full[i + off] = args[i] end
      try(f.fn, full)
    end
    call({n = 0})
    call(base)
    for pos = 1, nparams do
      for _, b in ipairs(bad) do
        local args = {n = nparams}
        for i = 1, nparams do args[i] = base[i] end
        args[pos] = b[1]
        call(args)
      end
    end
  end
end
return calls
)lua";

// The names are the ones plausible() in the driver compares with, so the two must change together.
// An integer parameter gets 0 there, a string an empty text and an array an empty table; a kind
// that ends up as "other" gets nil.
const char* KindName(const engine::lua::LuaTypeDesc& d) {
    using K = engine::lua::LuaTypeDesc::Kind;
    switch (d.kind) {
        case K::Boolean: return "boolean";
        case K::Number: return "number";
        case K::Integer: return "integer";
        case K::String: return "string";
        case K::Function: return "function";
        case K::Table: return "table";
        case K::Array: return "array";
        default: return "other";
    }
}

// Pushes one entry of the form list.
void PushForm(lua_State* L, const engine::lua::LuaCallable& form, const std::string& cls, const std::string& name,
              bool self) {
    // Leaves the finished entry on top of the stack for the caller to store. Each value is pushed
    // first and then set at -2, where the entry lies by then.
    lua_newtable(L);
    form.Push(L);
    lua_setfield(L, -2, "fn");
    lua_pushstring(L, (cls + "." + name).c_str());
    lua_setfield(L, -2, "name");
    // The driver looks up classes[f.class] with this, so it has to be the key under which the
    // class table was stored.
    lua_pushstring(L, cls.c_str());
    lua_setfield(L, -2, "class");
    // When true, the driver puts a receiver before the arguments: each bad value in turn, then a
    // live object if it can make one.
    lua_pushboolean(L, self);
    lua_setfield(L, -2, "self");
    lua_newtable(L);
    for (size_t i = 0; i < form.params.size(); ++i) {
        lua_pushstring(L, KindName(form.params[i]));
        lua_rawseti(L, -2, static_cast<int>(i) + 1);
    }
    lua_setfield(L, -2, "params");
}

class BindingSweepTest : public ShellFixture {};

TEST_F(BindingSweepTest, EveryBoundFormSurvivesHostileValues) {
    lumen::RegisterAllModules();
    // Members that touch files do so in a folder of the test's own.
    auto cwd = std::filesystem::current_path();
    std::filesystem::create_directories(dir.str() + "/cwd");
    std::filesystem::current_path(dir.str() + "/cwd");
    {
        engine::LogCapture log;
        engine::lua::LuaState state;
        // The sweep is one long call from the host: 10 seconds (the player's limit) is near what
        // it takes under emulation (arm64 on qemu-user) or the sanitizers, so it has more here.
        engine::lua::LuaLimits limits = state.limits();
        limits.callSeconds = 120;
        state.SetLimits(limits);
        state.BindAll();
        state.tasks().Register();
        state.Start();
        lua_State* L = state.L();

        ASSERT_EQ(luaL_loadbuffer(L, DRIVER, strlen(DRIVER), "=sweep"), 0);
        lua_newtable(L);
        lua_newtable(L);
        int forms = lua_gettop(L) - 1, classes = lua_gettop(L);
        int n = 0;
        size_t members = 0;
        for (const auto& cls : state.binder().classes()) {
            if (cls->kind == engine::lua::LuaClassInfo::Kind::Enum) continue;
            state.binder().PushClassTable(L, *cls);
            lua_setfield(L, classes, cls->fullName.c_str());
            for (const auto& m : cls->members) {
                using K = engine::lua::LuaMember::Kind;
                bool self = m.kind == K::Method || m.kind == K::Property;
                ++members;
                auto add = [&](const engine::lua::LuaCallable& form, bool withSelf) {
                    PushForm(L, form, cls->fullName, m.name, withSelf);
                    lua_rawseti(L, forms, ++n);
                };
                for (const auto& form : m.overloads) add(form, self);
                // Metamethods take the instance first too, but as any operand.
                if (m.kind == K::Meta)
                    for (const auto& form : m.overloads) add(form, true);
                if (m.getter) add(*m.getter, self);
                if (m.setter) add(*m.setter, self);
            }
        }
        EXPECT_GT(members, 300u);
        ASSERT_TRUE(engine::lua::LuaState::ProtectedCall(L, 2, 1));
        EXPECT_GT(lua_tonumber(L, -1), 10000);
        lua_pop(L, 1);
        for (int i = 0; i < 5; ++i) runtime->Tick(1.0f / 60);
    }
    std::filesystem::current_path(cwd);
}

}  // namespace

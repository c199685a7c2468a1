#include "engine/lua/LuaBinder.h"

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

#include <lua.hpp>

#include "engine/lua/LuaObjects.h"

namespace engine::lua {
namespace {

// Makes the __index/__newindex pair of instance metatables and class tables. Written in Lua so
// that a method lookup is a plain table read the JIT compiles.
const char* FACTORY = R"lua(
local error, tostring = error, tostring
return function(kind, cname, methods, getters, setters)
  if kind == "class" then
    return function(self, key)
      local m = methods[key]
      if m ~= nil then return m end
      local g = getters[key]
      if g ~= nil then return g(self) end
      error("'" .. cname .. "' has no member '" .. tostring(key) .. "'", 2)
    end, function(self, key, value)
      local s = setters[key]
      if s ~= nil then s(self, value) return end
      if getters[key] ~= nil then
        error("the property '" .. tostring(key) .. "' of '" .. cname .. "' is read-only", 2)
      end
      error("'" .. cname .. "' has no property '" .. tostring(key) .. "'", 2)
    end
  elseif kind == "value" then
    return function(self, key)
      local m = methods[key]
      if m ~= nil then return m end
      local g = getters[key]
      if g ~= nil then return g(self) end
      return nil
    end, nil
  else
    return function(self, key)
      local m = methods[key]
      if m ~= nil then return m end
      local g = getters[key]
      if g ~= nil then return g() end
      error("'" .. cname .. "' has no member '" .. tostring(key) .. "'", 2)
    end, function(self, key, value)
      local s = setters[key]
      if s ~= nil then s(value) return end
      if getters[key] ~= nil then
        error("the property '" .. tostring(key) .. "' of '" .. cname .. "' is read-only", 2)
      end
      error("'" .. cname .. "' has no static property '" .. tostring(key) .. "'", 2)
    end
  end
end
)lua";

// The metamethods of a class table not built yet: build it, then do what was asked through the
// real ones. Tail calls, so an error they raise names the script's line as it would have.
const char* STAND_IN = R"lua(
local getmetatable = getmetatable
return function(build)
  return function(t, key)
    build(t)
    return getmetatable(t).__index(t, key)
  end, function(t, key, value)
    build(t)
    return getmetatable(t).__newindex(t, key, value)
  end
end
)lua";

using Matcher = bool (*)(lua_State*);

// Runs the first form whose parameters fit the arguments.
int Dispatch(lua_State* L) {
    // The closure's upvalues are set up by PushMemberClosure: the array of matchers, the member's
    // name for the error text, then the forms in the same order as the matchers. The array's byte
    // size gives the number of forms.
    auto* matchers = static_cast<Matcher*>(lua_touserdata(L, lua_upvalueindex(1)));
    size_t count = lua_objlen(L, lua_upvalueindex(1)) / sizeof(Matcher);
    for (size_t i = 0; i < count; ++i) {
        if (!matchers[i](L)) continue;
        // Form 0 is upvalue 3, after the matchers and the name. The first match wins, so a form
        // that accepts more has to be described after a narrower one.
        lua_pushvalue(L, lua_upvalueindex(static_cast<int>(i) + 3));
        lua_insert(L, 1);
        // The function now lies below its arguments: with two arguments the top is 3, so 2 are
        // passed. The call consumes them all, and what remains on the stack is exactly the
        // results.
        lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
        return lua_gettop(L);
    }
    std::string given;
    for (int i = 1; i <= lua_gettop(L); ++i) given += (i > 1 ? ", " : "") + LuaObjects::DescribeValue(L, i);
    std::string text = "no form of '" + std::string(lua_tostring(L, lua_upvalueindex(2))) + "' takes (" + given + ")";
    lua_pushlstring(L, text.data(), text.size());
    return lua_error(L);
}

int ReadOnlyEnum(lua_State* L) {
    return luaL_error(L, "the enum '%s' cannot be changed", lua_tostring(L, lua_upvalueindex(1)));
}

int UnknownEnumValue(lua_State* L) {
    // Runs only for names the enum's table does not hold. A key that is neither a text nor a
    // number makes luaL_optstring raise its own argument error instead.
    return luaL_error(L, "the enum '%s' has no value '%s'", lua_tostring(L, lua_upvalueindex(1)), luaL_optstring(L, 2, "?"));
}

int NewTableRef(lua_State* L) {
    lua_newtable(L);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

// "Engine.UI.Text" gives three parts, and a name without dots gives one. The result is never
// empty: an empty text gives one empty part, so back() can be used on it.
std::vector<std::string> Split(const std::string& dotted) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot; (dot = dotted.find('.', start)) != std::string::npos; start = dot + 1)
        parts.push_back(dotted.substr(start, dot - start));
    parts.push_back(dotted.substr(start));
    return parts;
}

}  // namespace

LuaBinder::LuaBinder(lua_State* L) : mL(L) {
    if (luaL_loadbuffer(L, FACTORY, std::char_traits<char>::length(FACTORY), "=binder") != 0 || lua_pcall(L, 0, 1, 0) != 0)
        throw std::logic_error(std::string("the binder's Lua half does not load: ") + lua_tostring(L, -1));
    mFactory = luaL_ref(L, LUA_REGISTRYINDEX);
    if (luaL_loadbuffer(L, STAND_IN, std::char_traits<char>::length(STAND_IN), "=binder") != 0 || lua_pcall(L, 0, 1, 0) != 0)
        throw std::logic_error(std::string("the binder's Lua half does not load: ") + lua_tostring(L, -1));
    // The function returned by STAND_IN is still on the stack and receives the build closure as
    // its argument. That closure holds this binder's bare address, so the binder must stay in
    // place for as long as scripts can touch an unbuilt class table.
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, &LuaBinder::BuildFromTable, 1);
    lua_call(L, 1, 2);
    // luaL_ref takes the top value, so the second result, the __newindex function, is stored
    // first. One pair serves every class table; the table passed in tells them apart.
    mLazyNewIndex = luaL_ref(L, LUA_REGISTRYINDEX);
    mLazyIndex = luaL_ref(L, LUA_REGISTRYINDEX);
}

LuaBinder::~LuaBinder() = default;

// Describing the same type again under the same name returns the existing record, so a class's
// members can be added in several places until Finish. The reference stays valid as more classes
// arrive, because the vector holds pointers and the records themselves do not move.
LuaClassInfo& LuaBinder::Describe(const std::type_info& type, const std::string& fullName, LuaClassInfo::Kind kind,
                                  bool isObject) {
    if (auto it = mByType.find(type); it != mByType.end()) {
        LuaClassInfo& info = *it->second;
        if (info.fullName != fullName)
            throw std::logic_error("one C++ type bound as both '" + info.fullName + "' and '" + fullName + "'");
        if (info.finished) throw std::logic_error("'" + fullName + "' is already built; describe it before Finish");
        return info;
    }
    if (mByName.count(fullName)) throw std::logic_error("two C++ types bound as '" + fullName + "'");
    auto info = std::make_unique<LuaClassInfo>();
    info->fullName = fullName;
    auto parts = Split(fullName);
    info->name = parts.back();
    parts.pop_back();
    // For "Engine.UI.Text" the name is "Text" and the remaining parts join to "Engine.UI". A name
    // without dots leaves the module empty, which stands for the globals.
    for (size_t i = 0; i < parts.size(); ++i) info->module += (i ? "." : "") + parts[i];
    info->kind = kind;
    info->type = type;
    info->typeInfo = &type;
    info->isObject = isObject;
    LuaClassInfo* raw = info.get();
    mClasses.push_back(std::move(info));
    mByType.emplace(std::type_index(type), raw);
    mByName.emplace(fullName, raw);
    // Most classes share a module already made; their tables go in at Finish, which makes a
    // missing module table again.
    if (!raw->module.empty() && std::find(mModules.begin(), mModules.end(), raw->module) == mModules.end())
        Module(raw->module);
    return *raw;
}

void LuaBinder::Module(const std::string& name) {
    auto parts = Split(name);
    std::string path;
    // The prefixes are recorded as well: "Engine.UI" adds "Engine" and then "Engine.UI".
    for (const auto& p : parts) {
        path += (path.empty() ? "" : ".") + p;
        if (std::find(mModules.begin(), mModules.end(), path) == mModules.end()) mModules.push_back(path);
    }
    PushModule(name);
    lua_pop(mL, 1);
}

// Leaves exactly one new value on the stack, the module's table or the globals table for an empty
// name, and the caller has to pop it.
void LuaBinder::PushModule(const std::string& module) {
    lua_pushvalue(mL, LUA_GLOBALSINDEX);
    if (module.empty()) return;
    for (const auto& part : Split(module)) {
        lua_getfield(mL, -1, part.c_str());
        // Missing parts are created on the way. A value of another type under that name is
        // replaced by a new table.
        if (!lua_istable(mL, -1)) {
            lua_pop(mL, 1);
            lua_newtable(mL);
            // The copy is consumed by lua_setfield; the original stays as the table to descend
            // into.
            lua_pushvalue(mL, -1);
            lua_setfield(mL, -3, part.c_str());
        }
        // Drops the parent from under the child, so the depth stays the same however many parts
        // the name has.
        lua_remove(mL, -2);
    }
}

const LuaClassInfo* LuaBinder::Find(std::type_index type) const {
    auto it = mByType.find(type);
    return it == mByType.end() ? nullptr : it->second;
}

const LuaClassInfo* LuaBinder::FindByName(const std::string& fullName) const {
    auto it = mByName.find(fullName);
    return it == mByName.end() ? nullptr : it->second;
}

void LuaBinder::Finish() {
    // Bases are built before the classes that derive from them.
    std::vector<LuaClassInfo*> pending;
    // mClasses keeps finished classes in front, so the ones from mFinished on are those described
    // since the last call.
    for (size_t i = mFinished; i < mClasses.size(); ++i) pending.push_back(mClasses[i].get());
    std::set<const LuaClassInfo*> built;
    for (size_t i = 0; i < mFinished; ++i) built.insert(mClasses[i].get());
    std::vector<LuaClassInfo*> order;
    std::function<void(LuaClassInfo*, int)> visit = [&](LuaClassInfo* c, int depth) {
        if (built.count(c)) return;
        // A class is marked only after its base has been visited, so a cycle would recurse without
        // end; the depth limit is what stops it.
        if (depth > 64) throw std::logic_error("the bases of '" + c->fullName + "' form a cycle");
        if (c->baseType) {
            auto it = mByType.find(*c->baseType);
            if (it == mByType.end()) throw std::logic_error("the base class of '" + c->fullName + "' is not bound");
            c->base = it->second;
            visit(it->second, depth + 1);
        }
        built.insert(c);
        order.push_back(c);
    };
    for (LuaClassInfo* c : pending) visit(c, 0);
    // Set only once every base has been resolved, so an exception from the visits marks no class
    // as finished. It has to come before building, since Ensure and BuildFromTable turn away
    // unfinished classes.
    for (LuaClassInfo* c : order) c->finished = true;
    // Each class table takes its place now, empty; what it answers is built on its first use.
    // Enums are built at once (a table of numbers), and value types too: their metatables are
    // found by type, not through a table a script touched.
    for (LuaClassInfo* c : order) {
        if (c->kind == LuaClassInfo::Kind::Enum) {
            // Enums skip PlaceClassTable because BuildEnum makes and places the table itself.
            BuildNow(mL, *c);
            continue;
        }
        // Build attaches the real metatable to the table placed here, so a value type has to be
        // placed before it is built.
        PlaceClassTable(*c);
        if (c->kind == LuaClassInfo::Kind::Value) BuildNow(mL, *c);
    }
    // Keep built classes first, in build order, so a later Finish only sees new ones.
    std::vector<std::unique_ptr<LuaClassInfo>> sorted;
    // Moving the pointers leaves nulls behind in mClasses, which the comparison below passes over.
    // The records keep their addresses, so the lookups by type and name and the base pointers stay
    // valid.
    for (size_t i = 0; i < mFinished; ++i) sorted.push_back(std::move(mClasses[i]));
    for (LuaClassInfo* c : order)
        for (auto& p : mClasses)
            if (p.get() == c) sorted.push_back(std::move(p));
    mClasses = std::move(sorted);
    mFinished = mClasses.size();
}

void LuaBinder::PlaceClassTable(LuaClassInfo& info) {
    lua_State* L = mL;
    lua_newtable(L);
    lua_createtable(L, 0, 3);
    lua_rawgeti(L, LUA_REGISTRYINDEX, mLazyIndex);
    lua_setfield(L, -2, "__index");
    lua_rawgeti(L, LUA_REGISTRYINDEX, mLazyNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pushstring(L, info.fullName.c_str());
    lua_setfield(L, -2, "__name");
    lua_setmetatable(L, -2);
    // One copy is consumed by luaL_ref and the other by SetInModule, so the stack ends as it
    // began.
    lua_pushvalue(L, -1);
    info.classTableRef = luaL_ref(L, LUA_REGISTRYINDEX);
    SetInModule(info);
}

// Called by a class table's stand-in metamethods with the table: builds its class (the table's
// real metatable replaces the stand-in).
int LuaBinder::BuildFromTable(lua_State* L) {
    auto* binder = static_cast<LuaBinder*>(lua_touserdata(L, lua_upvalueindex(1)));
    const LuaClassInfo* info = nullptr;
    if (lua_getmetatable(L, 1)) {
        lua_getfield(L, -1, "__name");
        // The name is looked up before the pop, while the string is still held on the stack.
        if (const char* name = lua_tostring(L, -1)) info = binder->FindByName(name);
        lua_pop(L, 2);
    }
    if (!info || !info->finished) return luaL_error(L, "a class table of no bound class");
    binder->Ensure(L, *info);
    return 0;
}

void LuaBinder::Ensure(lua_State* L, const LuaClassInfo& info) {
    // A class already built, or not yet through Finish, is left as it is, so calling this again
    // costs only the test.
    if (info.built || !info.finished) return;
    BuildNow(L, const_cast<LuaClassInfo&>(info));
}

void LuaBinder::BuildNow(lua_State* L, LuaClassInfo& info) {
    if (info.built) return;
    // Build copies the base's member tables, so they have to exist first; the recursion climbs to
    // the topmost unbuilt base.
    if (info.base && !info.base->built) BuildNow(L, const_cast<LuaClassInfo&>(*info.base));
    // Built on the stack in use; the registry and the globals are the same from every thread.
    struct Restore {
        lua_State*& slot;
        lua_State* saved;
        ~Restore() { slot = saved; }
    } restore{mL, mL};
    // The first use may come from a coroutine, whose stack is not the one the binder was made
    // with. The guard puts the old stack back on return and when a C++ exception passes through.
    mL = L;
    // The caller may be deep in its own stack, and a C function is only promised a small number of
    // free slots.
    luaL_checkstack(L, 24, "building a bound class");
    if (info.kind == LuaClassInfo::Kind::Enum)
        BuildEnum(info);
    else
        Build(info);
    info.built = true;
}

// Pushes one value in either case: the class table, or nil for a class that has not been through
// Finish.
void LuaBinder::PushClassTable(lua_State* L, const LuaClassInfo& info) {
    Ensure(L, info);
    if (info.built)
        lua_rawgeti(L, LUA_REGISTRYINDEX, info.classTableRef);
    else
        lua_pushnil(L);
}

// Expects the class table on top and pops it.
void LuaBinder::SetInModule(const LuaClassInfo& info) {
    PushModule(info.module);
    // Puts the module under the class table, so that lua_setfield finds the value on top and the
    // module at -2.
    lua_insert(mL, -2);
    lua_setfield(mL, -2, info.name.c_str());
    lua_pop(mL, 1);
}

void LuaBinder::CopyInto(int fromRef, int toIndex) {
    // A relative index would point elsewhere after the pushes below, so it is made absolute: with
    // five values on the stack, -1 becomes 5.
    toIndex = toIndex < 0 ? lua_gettop(mL) + toIndex + 1 : toIndex;
    lua_rawgeti(mL, LUA_REGISTRYINDEX, fromRef);
    lua_pushnil(mL);
    while (lua_next(mL, -2) != 0) {
        // lua_next needs the key left in place to go on. The stack goes from key, value to key,
        // key, value; the raw set consumes the upper two and leaves the first key for the next
        // round.
        lua_pushvalue(mL, -2);
        lua_insert(mL, -2);
        lua_rawset(mL, toIndex);
    }
    lua_pop(mL, 1);
}

void LuaBinder::PushMemberClosure(const LuaMember& member) {
    const auto& forms = member.overloads;
    // A single form is pushed as it is, without Dispatch and its matchers.
    if (forms.size() == 1) {
        forms.front().Push(mL);
        return;
    }
    // The userdata holds plain function pointers, so it needs no metatable or cleanup. The closure
    // below keeps it alive as its first upvalue.
    auto* matchers = static_cast<Matcher*>(lua_newuserdata(mL, sizeof(Matcher) * forms.size()));
    for (size_t i = 0; i < forms.size(); ++i) matchers[i] = forms[i].matches;
    lua_pushstring(mL, member.name.c_str());
    for (const auto& f : forms) f.Push(mL);
    lua_pushcclosure(mL, &Dispatch, static_cast<int>(forms.size()) + 2);
}

void LuaBinder::Build(LuaClassInfo& info) {
    lua_State* L = mL;
    Tables t;
    for (int* r : {&t.methods, &t.getters, &t.setters, &t.statics, &t.sgetters, &t.ssetters, &t.metas}) *r = NewTableRef(L);
    // Base members are copied instead of chained, so an inherited member is found in one table
    // read at any depth. Copying before the class's own members are set lets those replace
    // inherited ones of the same name.
    if (info.base) {
        const Tables& b = mTables.at(info.base);
        const std::pair<int, int> pairs[] = {{b.methods, t.methods}, {b.getters, t.getters},   {b.setters, t.setters},
                                             {b.statics, t.statics}, {b.sgetters, t.sgetters}, {b.ssetters, t.ssetters},
                                             {b.metas, t.metas}};
        for (auto [from, to] : pairs) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, to);
            CopyInto(from, -1);
            lua_pop(L, 1);
        }
    }
    auto set = [&](int tableRef, const std::string& name, const std::function<void()>& pushValue) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
        lua_pushstring(L, name.c_str());
        pushValue();
        lua_rawset(L, -3);
        lua_pop(L, 1);
    };
    for (const auto& m : info.members) {
        switch (m.kind) {
            case LuaMember::Kind::Method: set(t.methods, m.name, [&] { PushMemberClosure(m); }); break;
            case LuaMember::Kind::Static: set(t.statics, m.name, [&] { PushMemberClosure(m); }); break;
            case LuaMember::Kind::Meta: set(t.metas, m.name, [&] { PushMemberClosure(m); }); break;
            // Without a setter a nil is stored, which also removes a setter copied from the base.
            // A property redeclared as read-only is therefore read-only in this class, and the
            // factory's error for it says so.
            case LuaMember::Kind::Property:
                set(t.getters, m.name, [&] { m.getter->Push(L); });
                set(t.setters, m.name, [&] { m.setter ? m.setter->Push(L) : lua_pushnil(L); });
                break;
            case LuaMember::Kind::StaticProperty:
                set(t.sgetters, m.name, [&] { m.getter->Push(L); });
                set(t.ssetters, m.name, [&] { m.setter ? m.setter->Push(L) : lua_pushnil(L); });
                break;
        }
    }
    // Kept for classes that derive from this one, which may be built much later.
    mTables[&info] = t;

    bool value = info.kind == LuaClassInfo::Kind::Value;
    // The instances' metatable.
    lua_newtable(L);
    int mt = lua_gettop(L);
    // The class's own metamethods go in first, so the tests below can see a bound __eq or
    // __tostring and leave it alone. __gc is set regardless, since boxes rely on BoxGc.
    CopyInto(t.metas, mt);
    if (!value) {
        lua_pushcfunction(L, &LuaObjects::BoxGc);
        lua_setfield(L, mt, "__gc");
        lua_getfield(L, mt, "__eq");
        if (lua_isnil(L, -1)) {
            lua_pushcfunction(L, &LuaObjects::BoxEq);
            lua_setfield(L, mt, "__eq");
        }
        lua_pop(L, 1);
        lua_getfield(L, mt, "__tostring");
        if (lua_isnil(L, -1)) {
            lua_pushcfunction(L, &LuaObjects::BoxToString);
            lua_setfield(L, mt, "__tostring");
        }
        lua_pop(L, 1);
    }
    lua_pushstring(L, info.fullName.c_str());
    lua_setfield(L, mt, "__name");
    // The factory takes the kind, the name and the three member tables, and returns the __index
    // and __newindex functions, the latter on top.
    lua_rawgeti(L, LUA_REGISTRYINDEX, mFactory);
    lua_pushstring(L, value ? "value" : "class");
    lua_pushstring(L, info.fullName.c_str());
    lua_rawgeti(L, LUA_REGISTRYINDEX, t.methods);
    lua_rawgeti(L, LUA_REGISTRYINDEX, t.getters);
    lua_rawgeti(L, LUA_REGISTRYINDEX, t.setters);
    lua_call(L, 5, 2);
    // For value types the factory returns nil here, so assignments to their fields remain ordinary
    // table writes.
    if (!lua_isnil(L, -1))
        lua_setfield(L, mt, "__newindex");
    else
        lua_pop(L, 1);
    lua_setfield(L, mt, "__index");
    if (value) {
        // Value metatables are also stored in the registry under a fixed address as key, so they
        // can be reached without the class table. at() throws if no key was recorded for the
        // class.
        lua_pushlightuserdata(L, const_cast<void*>(mValueKeys.at(&info)));
        lua_pushvalue(L, mt);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    info.metatableRef = luaL_ref(L, LUA_REGISTRYINDEX);

    // The class table: statics, static properties, and the methods too (Class.Method(obj, ...)).
    // The table itself was placed by Finish; it gets its real metatable.
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.classTableRef);
    int ct = lua_gettop(L);
    lua_newtable(L);
    int ctm = lua_gettop(L);
    lua_newtable(L);
    int all = lua_gettop(L);
    // Statics are copied after the methods, so a static replaces a method of the same name in the
    // class table, while instances still see the method.
    CopyInto(t.methods, all);
    CopyInto(t.statics, all);
    lua_rawgeti(L, LUA_REGISTRYINDEX, mFactory);
    // The "static" kind calls getters with no argument and setters with the value alone, since
    // there is no object to pass.
    lua_pushstring(L, "static");
    lua_pushstring(L, info.fullName.c_str());
    lua_pushvalue(L, all);
    lua_rawgeti(L, LUA_REGISTRYINDEX, t.sgetters);
    lua_rawgeti(L, LUA_REGISTRYINDEX, t.ssetters);
    lua_call(L, 5, 2);
    lua_setfield(L, ctm, "__newindex");
    lua_setfield(L, ctm, "__index");
    lua_pushstring(L, info.fullName.c_str());
    lua_setfield(L, ctm, "__name");
    lua_pop(L, 1);  // all
    lua_setmetatable(L, ct);
    lua_pop(L, 1);
}

void LuaBinder::BuildEnum(LuaClassInfo& info) {
    lua_State* L = mL;
    lua_newtable(L);
    for (const auto& [name, value] : info.enumValues) {
        lua_pushnumber(L, value);
        lua_setfield(L, -2, name.c_str());
    }
    // Names that exist are read straight from the table; the metatable comes into play only for
    // names the table lacks, so a misspelt value raises an error instead of giving nil.
    lua_newtable(L);
    lua_pushstring(L, info.fullName.c_str());
    lua_pushcclosure(L, &ReadOnlyEnum, 1);
    lua_setfield(L, -2, "__newindex");
    lua_pushstring(L, info.fullName.c_str());
    lua_pushcclosure(L, &UnknownEnumValue, 1);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    // One copy goes to the registry for PushClassTable, the other is consumed by SetInModule.
    lua_pushvalue(L, -1);
    info.classTableRef = luaL_ref(L, LUA_REGISTRYINDEX);
    SetInModule(info);
}

}  // namespace engine::lua

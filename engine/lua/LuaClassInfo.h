// lua: what the binding layer knows of one bound type: its script name, base, members and the
// C closures behind them. The same record drives the metatables and the `lumen api` listing.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/lua/LuaTypeDesc.h"

struct lua_State;

namespace engine::lua {

struct LuaClassInfo;

// One callable form: a method (self first), a static function, a getter or a setter.
struct LuaCallable {
    // Pushes the C closure that runs it.
    std::function<void(lua_State*)> push;
    // Whether the values on the stack fit this form (overload choice).
    bool (*matches)(lua_State*) = nullptr;
    std::vector<LuaTypeDesc> params;  // self excluded
    LuaTypeDesc result;
    std::vector<std::string> names;   // parameter names for the listing, may be short
    bool variadic = false;            // a raw function taking any values
};

struct LuaMember {
    enum class Kind { Method, Static, Property, StaticProperty, Meta };
    std::string name;
    Kind kind = Kind::Method;
    std::vector<LuaCallable> overloads;  // Method, Static, Meta
    std::optional<LuaCallable> getter;   // Property, StaticProperty
    std::optional<LuaCallable> setter;
};

struct LuaClassInfo {
    enum class Kind { Class, Value, Enum };

    std::string fullName;  // "Engine.GameObject", "LuaListener"
    std::string name;      // "GameObject"
    std::string module;    // "Engine", "" for globals
    Kind kind = Kind::Class;
    std::type_index type = typeid(void);
    const std::type_info* typeInfo = &typeid(void);
    std::optional<std::type_index> baseType;
    const LuaClassInfo* base = nullptr;  // resolved when the bindings are finished
    void* (*toBase)(void*) = nullptr;    // this type's pointer to the base's pointer
    bool isObject = false;               // an engine::Object: held by Ref, null once destroyed
    std::vector<LuaMember> members;      // in the order they were bound
    std::vector<std::pair<std::string, double>> enumValues;
    int metatableRef = -2;               // LUA_NOREF until finished
    int classTableRef = -2;
    bool built = false;                  // its tables exist in the state

    LuaMember* Find(const std::string& memberName);
    const LuaMember* Find(const std::string& memberName) const;
    LuaMember& Member(const std::string& memberName, LuaMember::Kind kind);
    // True when this class is `type` or derives from it.
    bool IsA(std::type_index other) const {
        for (const LuaClassInfo* c = this; c; c = c->base)
            if (c->type == other) return true;
        return false;
    }
    // Turns a pointer of this class into a pointer of the bound class `target` above it.
    void* CastTo(void* p, std::type_index target) const {
        for (const LuaClassInfo* c = this; c; c = c->base) {
            if (c->type == target) return p;
            if (!c->toBase) return nullptr;
            p = c->toBase(p);
        }
        return nullptr;
    }
};

}  // namespace engine::lua

// lua: what the binding layer knows of one bound type: its script name, base, members and the
// C closures behind them. The same record drives the metatables and the `lumen api` listing.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/lua/LuaTypeDesc.h"

struct lua_State;

namespace engine::lua {

struct LuaClassInfo;

// How one C++ callable type is kept in a closure and described. The binding templates make one
// per type (LuaInvoke.h); everything else about a form is built from it by code that is not a
// template, so a binding line compiles to little more than its call thunk.
struct LuaFunctorType {
    int (*call)(lua_State*) = nullptr;                   // the closure: runs the functor in upvalue 1
    int (*method)(lua_State*) = nullptr;                 // the same, first checking the receiver
    int (*gc)(lua_State*) = nullptr;                     // the functor userdata's __gc; null when trivial
    void (*copy)(void* to, const void* from) = nullptr;  // copy-constructs; null: copied as bytes
    void (*destroy)(void* p) = nullptr;                  // null when trivially destructible
    size_t size = 0;
    bool (*matches)(lua_State*) = nullptr;               // whether the stack fits the parameters
    LuaTypeDesc (*result)() = nullptr;
    LuaTypeDesc (*const* params)() = nullptr;            // `arity` entries
    size_t arity = 0;
};

// Pushes a C closure holding a copy of `functor`, an object of the type `type` describes.
// `receiver`: the first value must be a live object of a bound class (a method's own object).
void PushFunctorCopy(lua_State* L, const LuaFunctorType& type, const void* functor, bool receiver = false);

// One callable form: a method (self first), a static function, a getter or a setter.
struct LuaCallable {
    LuaCallable() = default;
    // A form running a copy of `functor`; its first `self` parameters (the object) are not listed.
    // `receiver`: the object is a host object, checked before the form runs.
    LuaCallable(const LuaFunctorType& type, const void* functor, size_t self, std::vector<std::string> names,
                bool receiver = false);
    // A C function that reads the stack itself, any number of values.
    LuaCallable(int (*raw)(lua_State*), std::vector<LuaTypeDesc> params, LuaTypeDesc result,
                std::vector<std::string> names, bool receiver = false);
    LuaCallable(const LuaCallable& other);
    LuaCallable(LuaCallable&& other) noexcept;
    LuaCallable& operator=(LuaCallable other) noexcept;
    ~LuaCallable();

    // Pushes the C closure that runs it.
    void Push(lua_State* L) const;

    // Whether the values on the stack fit this form (overload choice).
    bool (*matches)(lua_State*) = nullptr;
    std::vector<LuaTypeDesc> params;  // self excluded
    LuaTypeDesc result;
    std::vector<std::string> names;   // parameter names for the listing, may be short
    bool variadic = false;            // a raw function taking any values

private:
    const LuaFunctorType* mType = nullptr;  // null for a raw function
    void* mFunctor = nullptr;               // this form's own copy
    int (*mRaw)(lua_State*) = nullptr;
    bool mReceiver = false;
};

struct LuaMember {
    enum class Kind { Method, Static, Property, StaticProperty, Meta };
    std::string name;
    Kind kind = Kind::Method;
    std::vector<LuaCallable> overloads;  // Method, Static, Meta
    std::optional<LuaCallable> getter;   // Property, StaticProperty
    std::optional<LuaCallable> setter;
    std::string doc;  // one line for the listing and the editor stubs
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
    std::vector<std::pair<std::string, LuaTypeDesc>> fields;  // Value: the fields of its tables
    std::vector<std::string> fieldDocs;  // Value: one line per field, in the order of `fields`
    std::string doc;                     // one line for the listing and the editor stubs
    std::vector<std::pair<std::string, double>> enumValues;
    int metatableRef = -2;               // LUA_NOREF until built
    int classTableRef = -2;
    bool finished = false;               // its base resolved: built when a script first reaches it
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

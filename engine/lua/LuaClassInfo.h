// lua: what the binding layer knows of one bound type: its script name, base, members and the
// C closures behind them. The same record drives the metatables and the `lumen api` listing.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/DocText.h"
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
    bool (*matches)(lua_State*) = nullptr;  // whether the stack fits the parameters
    LuaTypeDesc (*result)() = nullptr;
    LuaTypeDesc (*const* params)() = nullptr;  // `arity` entries
    size_t arity = 0;
};

// Pushes a C closure holding a copy of `functor`, an object of the type `type` describes.
// `receiver`: the first value must be a live object of a bound class (a method's own object).
void PushFunctorCopy(lua_State* L, const LuaFunctorType& type, const void* functor, bool receiver = false);

// The descriptions of a form's parameters (or its one result). A typed form keeps the functions
// that make them and builds them when first asked (the listing, the editor stubs, a Callback
// retype): building a description per form at registration was a noticeable share of the start.
class LuaDescList {
public:
    LuaDescList() = default;
    LuaDescList(std::vector<LuaTypeDesc> built) : mItems(std::make_unique<std::vector<LuaTypeDesc>>(std::move(built))) {}
    LuaDescList(LuaTypeDesc (*const* make)(), size_t count) : mMake(make), mCount(count) {}
    LuaDescList(const LuaDescList& other)
        : mItems(other.mItems ? std::make_unique<std::vector<LuaTypeDesc>>(*other.mItems) : nullptr),
          mMake(other.mMake),
          mCount(other.mCount) {}
    LuaDescList(LuaDescList&&) noexcept = default;
    LuaDescList& operator=(LuaDescList other) noexcept {
        mItems = std::move(other.mItems);
        mMake = other.mMake;
        mCount = other.mCount;
        return *this;
    }

    size_t size() const { return mItems ? mItems->size() : mCount; }
    bool empty() const { return size() == 0; }
    const LuaTypeDesc& operator[](size_t i) const { return Items()[i]; }
    LuaTypeDesc& operator[](size_t i) { return Items()[i]; }
    const LuaTypeDesc& front() const { return Items().front(); }
    LuaTypeDesc& front() { return Items().front(); }
    std::vector<LuaTypeDesc>::const_iterator begin() const { return Items().begin(); }
    std::vector<LuaTypeDesc>::const_iterator end() const { return Items().end(); }
    std::vector<LuaTypeDesc>::iterator begin() { return Items().begin(); }
    std::vector<LuaTypeDesc>::iterator end() { return Items().end(); }

    const std::vector<LuaTypeDesc>& Items() const;
    std::vector<LuaTypeDesc>& Items() { return const_cast<std::vector<LuaTypeDesc>&>(std::as_const(*this).Items()); }

private:
    // Built on first use, held apart: thousands of forms are made at each start and few are
    // ever described.
    mutable std::unique_ptr<std::vector<LuaTypeDesc>> mItems;
    LuaTypeDesc (*const* mMake)() = nullptr;  // `mCount` entries, used once
    size_t mCount = 0;
};

// A form's parameter names for the listing: string literals kept by their address, in the form
// itself. Thousands of forms are made at each start, and lists of strings for their names were
// a quarter of the binding layer's start.
class LuaParamNames {
public:
    static constexpr size_t MAX = 8;
    LuaParamNames() = default;
    // Throws std::logic_error past MAX names.
    LuaParamNames(std::initializer_list<const char*> names);

    size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    std::string_view operator[](size_t i) const { return mItems[i]; }
    std::vector<std::string> Strings() const { return {mItems, mItems + mCount}; }

private:
    const char* mItems[MAX] = {};
    size_t mCount = 0;
};

// One callable form: a method (self first), a static function, a getter or a setter.
struct LuaCallable {
    LuaCallable() = default;
    // A form running a copy of `functor`; its first `self` parameters (the object) are not listed.
    // `receiver`: the object is a host object, checked before the form runs.
    LuaCallable(const LuaFunctorType& type, const void* functor, size_t self, LuaParamNames names, bool receiver = false);
    // A C function that reads the stack itself, any number of values.
    LuaCallable(int (*raw)(lua_State*), std::vector<LuaTypeDesc> params, LuaTypeDesc result, LuaParamNames names,
                bool receiver = false);
    LuaCallable(const LuaCallable& other);
    LuaCallable(LuaCallable&& other) noexcept;
    LuaCallable& operator=(LuaCallable other) noexcept;
    ~LuaCallable();

    // Pushes the C closure that runs it.
    void Push(lua_State* L) const;

    // What it returns (Multi for several values), built when first asked.
    const LuaTypeDesc& Result() const { return mResult.front(); }
    LuaTypeDesc& Result() { return mResult.front(); }

    // Whether the values on the stack fit this form (overload choice).
    bool (*matches)(lua_State*) = nullptr;
    LuaDescList params;     // self excluded
    LuaParamNames names;    // parameter names for the listing, may be short
    bool variadic = false;  // a raw function taking any values

private:
    LuaDescList mResult;                    // one entry
    const LuaFunctorType* mType = nullptr;  // null for a raw function
    void* mFunctor = nullptr;               // this form's own copy, when it is not inline
    int (*mRaw)(lua_State*) = nullptr;
    bool mReceiver = false;
    // A small functor copied as bytes (a function pointer, a lambda without captures) is kept
    // in the form itself: hundreds of forms are made at each start.
    static constexpr size_t INLINE_SIZE = 16;
    alignas(8) unsigned char mInline[INLINE_SIZE] = {};
    static bool FitsInline(const LuaFunctorType& type) { return !type.copy && !type.destroy && type.size <= INLINE_SIZE; }
    const void* Functor() const { return mFunctor ? mFunctor : mInline; }
};

// A one-line description for the listing: a string literal, kept by its address rather than
// copied at registration (there is one per member, and the start made them all).
using LuaDocText = engine::DocText;

struct LuaMember {
    enum class Kind { Method, Static, Property, StaticProperty, Meta };
    std::string name;
    Kind kind = Kind::Method;
    std::vector<LuaCallable> overloads;  // Method, Static, Meta
    // Property, StaticProperty. Held apart: most members are methods, and a member carrying two
    // empty forms was most of what the registry's two thousand members cost at each start.
    std::unique_ptr<LuaCallable> getter;
    std::unique_ptr<LuaCallable> setter;
    const char* doc = "";  // one line for the listing and the editor stubs (a literal)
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
    const LuaClassInfo* base = nullptr;                       // resolved when the bindings are finished
    void* (*toBase)(void*) = nullptr;                         // this type's pointer to the base's pointer
    bool isObject = false;                                    // an engine::Object: held by Ref, null once destroyed
    std::vector<LuaMember> members;                           // in the order they were bound
    std::vector<std::pair<std::string, LuaTypeDesc>> fields;  // Value: the fields of its tables
    std::vector<const char*> fieldDocs;  // Value: one line per field, in the order of `fields` (literals)
    const char* doc = "";                // one line for the listing and the editor stubs (a literal)
    std::vector<std::pair<std::string, double>> enumValues;
    int metatableRef = -2;  // LUA_NOREF until built
    int classTableRef = -2;
    bool finished = false;  // its base resolved: built when a script first reaches it
    bool built = false;     // its tables exist in the state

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

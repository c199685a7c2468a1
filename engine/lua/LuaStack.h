// lua: conversions between C++ values and the script stack. Numbers, texts and truth values map
// to their Lua kinds; value types (vectors, colours, rectangles) to tables with a metatable;
// host objects to userdata; script functions to handles or to host callbacks.
#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <lua.hpp>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/lua/LuaBox.h"
#include "engine/lua/LuaFunction.h"
#include "engine/lua/LuaObjects.h"
#include "engine/lua/LuaRef.h"
#include "engine/lua/LuaStackFwd.h"
#include "engine/lua/LuaTypeDesc.h"

namespace engine::lua {

// Types without a conversion have none of the members; a bound class's reference is read as a
// pointer to it.
template <class T, class Enable>
struct LuaStack {
    using NotSpecialized = void;
};

template <class T>
concept HasLuaStack = !requires {
    typename LuaStack<T>::NotSpecialized;
};

// A distinct address per C++ type, used as a registry key (value-type metatables).
template <class T>
const void* LuaTypeKey() {
    static const char key = 0;
    return &key;
}

namespace detail {
inline int AbsIndex(lua_State* L, int i) { return (i > 0 || i <= LUA_REGISTRYINDEX) ? i : lua_gettop(L) + i + 1; }
[[noreturn]] void TypeError(lua_State* L, int index, const char* expected);
[[noreturn]] void RangeError(lua_State* L, int index);
// Pushes the metatable registered under `key` (or nothing, answering false).
bool PushRegistryTable(lua_State* L, const void* key);
}  // namespace detail

template <>
struct LuaStack<bool> {
    static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
    static bool Check(lua_State* L, int i) {
        int t = lua_type(L, i);
        if (t != LUA_TBOOLEAN && t > LUA_TNIL) detail::TypeError(L, i, "boolean");
        return lua_toboolean(L, i) != 0;
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN; }
    static LuaTypeDesc Desc() { return LuaTypeDesc::Of(LuaTypeDesc::Kind::Boolean); }
};

template <class T>
struct LuaStack<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
    static T Check(lua_State* L, int i) {
        lua_Number n = luaL_checknumber(L, i);
        if constexpr (std::is_integral_v<T>) {
            // Truncated toward zero, as a cast would; out of range is an error, not wrapping.
            if (!(n >= static_cast<lua_Number>(std::numeric_limits<T>::min()) &&
                  n <= static_cast<lua_Number>(std::numeric_limits<T>::max())))
                detail::RangeError(L, i);
        }
        return static_cast<T>(n);
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static LuaTypeDesc Desc() {
        return LuaTypeDesc::Of(std::is_integral_v<T> ? LuaTypeDesc::Kind::Integer : LuaTypeDesc::Kind::Number);
    }
};

template <class E>
struct LuaStack<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static void Push(lua_State* L, E v) { lua_pushnumber(L, static_cast<lua_Number>(static_cast<U>(v))); }
    static E Check(lua_State* L, int i) { return static_cast<E>(LuaStack<U>::Check(L, i)); }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static LuaTypeDesc Desc() { return LuaTypeDesc::ClassOf(typeid(E)); }
};

template <>
struct LuaStack<std::string> {
    static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
    static std::string Check(lua_State* L, int i) {
        size_t n = 0;
        const char* s = luaL_checklstring(L, i, &n);
        return std::string(s, n);
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    static LuaTypeDesc Desc() { return LuaTypeDesc::Of(LuaTypeDesc::Kind::String); }
};

template <>
struct LuaStack<std::string_view> {
    static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
    static LuaTypeDesc Desc() { return LuaTypeDesc::Of(LuaTypeDesc::Kind::String); }
};

// Valid while the value stays on the stack, which covers the call it is an argument of.
template <>
struct LuaStack<const char*> {
    static void Push(lua_State* L, const char* v) {
        if (v)
            lua_pushstring(L, v);
        else
            lua_pushnil(L);
    }
    static const char* Check(lua_State* L, int i) { return luaL_checkstring(L, i); }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    static LuaTypeDesc Desc() { return LuaTypeDesc::Of(LuaTypeDesc::Kind::String); }
};

template <class T>
struct LuaStack<std::optional<T>> {
    static void Push(lua_State* L, const std::optional<T>& v) {
        if (v)
            LuaStack<T>::Push(L, *v);
        else
            lua_pushnil(L);
    }
    static std::optional<T> Check(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return std::nullopt;
        return LuaStack<T>::Check(L, i);
    }
    static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || LuaStack<T>::Is(L, i); }
    static LuaTypeDesc Desc() { return LuaTypeDesc::Wrap(LuaTypeDesc::Kind::Optional, LuaStack<T>::Desc()); }
};

// An array table, 1-based.
template <class T>
struct LuaStack<std::vector<T>> {
    static void Push(lua_State* L, const std::vector<T>& v) {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        for (size_t k = 0; k < v.size(); ++k) {
            LuaStack<T>::Push(L, v[k]);
            lua_rawseti(L, -2, static_cast<int>(k + 1));
        }
    }
    static std::vector<T> Check(lua_State* L, int i) {
        i = detail::AbsIndex(L, i);
        if (lua_isnoneornil(L, i)) return {};
        luaL_checktype(L, i, LUA_TTABLE);
        std::vector<T> out;
        int n = static_cast<int>(lua_objlen(L, i));
        out.reserve(n);
        for (int k = 1; k <= n; ++k) {
            lua_rawgeti(L, i, k);
            out.push_back(LuaStack<T>::Check(L, lua_gettop(L)));
            lua_pop(L, 1);
        }
        return out;
    }
    static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
    static LuaTypeDesc Desc() { return LuaTypeDesc::Wrap(LuaTypeDesc::Kind::Array, LuaStack<T>::Desc()); }
};

// Any script value, held by reference.
template <>
struct LuaStack<LuaRef> {
    static void Push(lua_State* L, const LuaRef& v) { v.Push(L); }
    static LuaRef Check(lua_State* L, int i) { return LuaRef(L, i); }
    static bool Is(lua_State*, int) { return true; }
    static LuaTypeDesc Desc() { return LuaTypeDesc::Of(LuaTypeDesc::Kind::Any); }
};

// A script-function handle field: nil clears it; reading a dead handle gives nil.
template <>
struct LuaStack<std::shared_ptr<LuaFunction>> {
    static void Push(lua_State* L, const std::shared_ptr<LuaFunction>& f) {
        if (f && f->IsAlive())
            f->ref().Push(L);
        else
            lua_pushnil(L);
    }
    static std::shared_ptr<LuaFunction> Check(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return nullptr;
        if (lua_type(L, i) != LUA_TFUNCTION) detail::TypeError(L, i, "function");
        return std::make_shared<LuaFunction>(L, i);
    }
    static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_type(L, i) == LUA_TFUNCTION; }
    static LuaTypeDesc Desc() { return LuaTypeDesc::Of(LuaTypeDesc::Kind::Function); }
};

// Any host value kept as std::any (notification bodies, call-by-name arguments).
template <>
struct LuaStack<std::any> {
    static void Push(lua_State* L, const std::any& v);
    static std::any Check(lua_State* L, int i);
    static bool Is(lua_State*, int) { return true; }
    static LuaTypeDesc Desc() { return LuaTypeDesc::Of(LuaTypeDesc::Kind::Any); }
};

// Value types: tables with named number fields and the type's metatable. A missing field keeps
// the type's default, so {x = 1} reads as a vector with y = 0.
template <class T>
struct LuaValueFields;

template <class T>
struct LuaValueStack {
    using F = LuaValueFields<T>;
    static constexpr const auto& names = F::names;
    static constexpr const auto& members = F::members;
    static void Push(lua_State* L, const T& v) {
        lua_createtable(L, 0, static_cast<int>(F::names.size()));
        for (size_t k = 0; k < F::names.size(); ++k) {
            lua_pushnumber(L, v.*(F::members[k]));
            lua_setfield(L, -2, F::names[k]);
        }
        if (detail::PushRegistryTable(L, LuaTypeKey<T>())) lua_setmetatable(L, -2);
    }
    static T Check(lua_State* L, int i) {
        i = detail::AbsIndex(L, i);
        if (lua_type(L, i) != LUA_TTABLE) detail::TypeError(L, i, F::typeName);
        T v{};
        for (size_t k = 0; k < F::names.size(); ++k) {
            lua_getfield(L, i, F::names[k]);
            if (lua_type(L, -1) == LUA_TNUMBER)
                v.*(F::members[k]) = static_cast<float>(lua_tonumber(L, -1));
            else if (!lua_isnil(L, -1))
                detail::TypeError(L, i, F::typeName);
            lua_pop(L, 1);
        }
        return v;
    }
    // A table of this value type, or a plain table (read by its fields); a table of another
    // value type does not fit, so overloads such as q * q and q * v tell their operands apart.
    static bool Is(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TTABLE) return false;
        if (!lua_getmetatable(L, i)) return true;
        bool fits = false;
        if (detail::PushRegistryTable(L, LuaTypeKey<T>())) {
            fits = lua_rawequal(L, -1, -2);
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return fits;
    }
    static LuaTypeDesc Desc() { return LuaTypeDesc::ClassOf(typeid(T)); }
};

template <>
struct LuaValueFields<Vector2> {
    static constexpr const char* typeName = "Vector2";
    static constexpr std::array<const char*, 2> names{"x", "y"};
    static constexpr std::array<float Vector2::*, 2> members{&Vector2::x, &Vector2::y};
};
template <>
struct LuaValueFields<Vector3> {
    static constexpr const char* typeName = "Vector3";
    static constexpr std::array<const char*, 3> names{"x", "y", "z"};
    static constexpr std::array<float Vector3::*, 3> members{&Vector3::x, &Vector3::y, &Vector3::z};
};
template <>
struct LuaValueFields<Vector4> {
    static constexpr const char* typeName = "Vector4";
    static constexpr std::array<const char*, 4> names{"x", "y", "z", "w"};
    static constexpr std::array<float Vector4::*, 4> members{&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};
};
template <>
struct LuaValueFields<Quaternion> {
    static constexpr const char* typeName = "Quaternion";
    static constexpr std::array<const char*, 4> names{"x", "y", "z", "w"};
    static constexpr std::array<float Quaternion::*, 4> members{&Quaternion::x, &Quaternion::y, &Quaternion::z,
                                                                &Quaternion::w};
};
template <>
struct LuaValueFields<Color> {
    static constexpr const char* typeName = "Color";
    static constexpr std::array<const char*, 4> names{"r", "g", "b", "a"};
    static constexpr std::array<float Color::*, 4> members{&Color::r, &Color::g, &Color::b, &Color::a};
};
template <>
struct LuaValueFields<Rect> {
    static constexpr const char* typeName = "Rect";
    static constexpr std::array<const char*, 4> names{"x", "y", "width", "height"};
    static constexpr std::array<float Rect::*, 4> members{&Rect::x, &Rect::y, &Rect::width, &Rect::height};
};

template <>
struct LuaStack<Vector2> : LuaValueStack<Vector2> {};
template <>
struct LuaStack<Vector3> : LuaValueStack<Vector3> {};
template <>
struct LuaStack<Vector4> : LuaValueStack<Vector4> {};
template <>
struct LuaStack<Quaternion> : LuaValueStack<Quaternion> {};
template <>
struct LuaStack<Color> : LuaValueStack<Color> {};
template <>
struct LuaStack<Rect> : LuaValueStack<Rect> {};

// A pointer to a bound class. Null and destroyed objects go out as nil.
template <class T>
struct LuaStack<T*, std::enable_if_t<std::is_class_v<T>>> {
    using U = std::remove_const_t<T>;
    static void Push(lua_State* L, T* p) {
        U* q = const_cast<U*>(p);
        if constexpr (std::is_base_of_v<Object, U>) {
            LuaObjects::PushObject(L, q, typeid(U));
        } else if constexpr (std::is_polymorphic_v<U>) {
            if (!q) return lua_pushnil(L);
            LuaObjects::PushPointer(L, dynamic_cast<void*>(q), typeid(*q), q, typeid(U), nullptr);
        } else {
            LuaObjects::PushPointer(L, q, typeid(U), q, typeid(U), nullptr);
        }
    }
    static T* Check(lua_State* L, int i) {
        // The common case inline (a live object of the right class); the rest, with its errors,
        // out of line.
        if (T* p = TryFast(L, i)) return p;
        LuaBox* box = LuaObjects::CheckBox(L, i, typeid(U));
        return box ? box->As<U>() : nullptr;
    }
    // A live object of the class at `i`, or null for anything else (never raises).
    static T* TryFast(lua_State* L, int i) {
        if (lua_type(L, i) == LUA_TUSERDATA && lua_objlen(L, i) == sizeof(LuaBox)) {
            auto* box = static_cast<LuaBox*>(lua_touserdata(L, i));
            if (box->magic == LuaBox::MAGIC) {
                if constexpr (std::is_base_of_v<Object, U>) {
                    if (box->kind == LuaBox::Kind::Object && box->cls->IsA(typeid(U)))
                        if (Object* o = Object::Resolve(box->id)) return static_cast<U*>(o);
                } else if (box->ptr) {
                    if (void* p = box->cls->CastTo(box->ptr, typeid(U))) return static_cast<U*>(p);
                }
            }
        }
        return nullptr;
    }
    static bool Is(lua_State* L, int i) { return LuaObjects::IsBox(L, i, typeid(U)); }
    static LuaTypeDesc Desc() { return LuaTypeDesc::ClassOf(typeid(U)); }
};

// A weak handle to an engine object crosses as the object (nil once it is destroyed), and a
// list of them as an array, so a descriptor's reference fields need no hand-written accessor.
template <class T>
struct LuaStack<Ref<T>> {
    static void Push(lua_State* L, const Ref<T>& r) { LuaStack<T*>::Push(L, r.Get()); }
    static Ref<T> Check(lua_State* L, int i) { return Ref<T>(LuaStack<T*>::Check(L, i)); }
    static bool Is(lua_State* L, int i) { return LuaStack<T*>::Is(L, i); }
    static LuaTypeDesc Desc() { return LuaStack<T*>::Desc(); }
};

// A non-engine object whose ownership the script shares (made by a script's New, or handed out
// by the host as shared).
template <class T>
struct LuaStack<std::shared_ptr<T>, std::enable_if_t<std::is_class_v<T> && !std::is_same_v<T, LuaFunction>>> {
    static void Push(lua_State* L, const std::shared_ptr<T>& p) {
        if (!p) return lua_pushnil(L);
        if constexpr (std::is_polymorphic_v<T>)
            LuaObjects::PushPointer(L, dynamic_cast<void*>(p.get()), typeid(*p), p.get(), typeid(T), p);
        else
            LuaObjects::PushPointer(L, p.get(), typeid(T), p.get(), typeid(T), p);
    }
    static std::shared_ptr<T> Check(lua_State* L, int i) {
        LuaBox* box = LuaObjects::CheckBox(L, i, typeid(T));
        if (!box) return nullptr;
        T* p = box->As<T>();
        if (!box->owner) detail::TypeError(L, i, "an object made by a script");
        return std::shared_ptr<T>(box->owner, p);
    }
    static bool Is(lua_State* L, int i) { return LuaObjects::IsBox(L, i, typeid(T)); }
    static LuaTypeDesc Desc() { return LuaTypeDesc::ClassOf(typeid(T)); }
};

// A host class passed by value: the script gets its own copy as an object of the bound class.
// Opt in with `template <> struct LuaStack<X> : LuaCopyStack<X> {};`.
template <class T>
struct LuaCopyStack {
    static constexpr bool boxed = true;
    static void Push(lua_State* L, const T& v) { LuaStack<std::shared_ptr<T>>::Push(L, std::make_shared<T>(v)); }
    static T Check(lua_State* L, int i) {
        LuaBox* box = LuaObjects::CheckBox(L, i, typeid(T));
        if (!box) detail::TypeError(L, i, LuaValueName());
        return *box->As<T>();
    }
    static bool Is(lua_State* L, int i) { return !lua_isnil(L, i) && LuaObjects::IsBox(L, i, typeid(T)); }
    static LuaTypeDesc Desc() { return LuaTypeDesc::ClassOf(typeid(T)); }
    static const char* LuaValueName() { return "object"; }
};

}  // namespace engine::lua

#include "engine/lua/LuaInvoke.h"

namespace engine::lua {

// A host callback: a script function passed where the host takes one is wrapped into it, and
// the wrapper releases the function when the host drops the callback. A host callback handed
// to a script becomes a function the script can call.
template <class R, class... A>
struct LuaStack<std::function<R(A...)>> {
    static void Push(lua_State* L, const std::function<R(A...)>& f) {
        if (!f) return lua_pushnil(L);
        PushFunctor(L, f);
    }
    static std::function<R(A...)> Check(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return {};
        if (lua_type(L, i) != LUA_TFUNCTION) detail::TypeError(L, i, "function");
        auto fn = std::make_shared<LuaFunction>(L, i);
        return [fn](A... args) -> R {
            if constexpr (std::is_void_v<R>)
                fn->Call(args...);
            else
                return fn->template Invoke<R>(args...);
        };
    }
    static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_type(L, i) == LUA_TFUNCTION; }
    static LuaTypeDesc Desc() {
        LuaTypeDesc d = LuaTypeDesc::Of(LuaTypeDesc::Kind::Function);
        (d.inner.push_back(ArgOf<A>::Desc()), ...);
        if constexpr (std::is_void_v<R>)
            d.inner.push_back(LuaTypeDesc::Of(LuaTypeDesc::Kind::Void));
        else
            d.inner.push_back(ResultDesc<R>());
        return d;
    }
};

}  // namespace engine::lua

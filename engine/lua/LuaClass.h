// lua: the description of one bound class, written as a chain:
//   b.Class<Transform>("Engine.Transform").Base<Component>()
//       .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
//       .ReadOnly("parent", &Transform::parent)
//       .Method("SetParent", [](Transform& t, Transform* p) { t.SetParent(p); })
//       .Method("SetParent", &Transform::SetParent);   // a second form, chosen by its arguments
// Methods take the object first (a member function, or a lambda whose first parameter is it);
// statics do not. Several forms under one name are overloads, tried in the order bound: the
// first whose parameters fit the arguments in number and kind runs.
#pragma once
#include <lua.hpp>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/lua/LuaClassInfo.h"
#include "engine/lua/LuaStack.h"

namespace engine::lua {

class LuaBinder;

template <class T>
class LuaClass {
public:
    using Names = std::vector<std::string>;

    LuaClass(LuaBinder& binder, LuaClassInfo& info) : mBinder(binder), mInfo(info) {}

    template <class B>
    LuaClass& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        mInfo.baseType = typeid(B);
        mInfo.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        return *this;
    }

    // "New": scripts construct the class. Non-engine objects are shared with the script.
    template <class... A>
    LuaClass& Constructor(Names names = {}) {
        return Static(
            "New", [](A... args) { return std::make_shared<T>(std::forward<A>(args)...); }, std::move(names));
    }

    template <class F>
    LuaClass& Method(const std::string& name, F f, Names names = {}) {
        Add(name, LuaMember::Kind::Method, MakeCallable(std::move(f), 1, std::move(names)));
        return *this;
    }

    template <class F>
    LuaClass& Static(const std::string& name, F f, Names names = {}) {
        Add(name, LuaMember::Kind::Static, MakeCallable(std::move(f), 0, std::move(names)));
        return *this;
    }

    // A metamethod of the instances ("__add", "__tostring", "__eq", ...).
    template <class F>
    LuaClass& Meta(const std::string& name, F f) {
        Add(name, LuaMember::Kind::Meta, MakeCallable(std::move(f), 0, {}));
        return *this;
    }

    // A C function that reads the stack itself (any number of values). `params` and `result`
    // describe it for the listing.
    LuaClass& Raw(const std::string& name, lua_CFunction f, bool isStatic, std::vector<LuaTypeDesc> params,
                  LuaTypeDesc result, Names names = {}) {
        LuaCallable c;
        c.push = [f](lua_State* L) { lua_pushcfunction(L, f); };
        c.matches = [](lua_State*) { return true; };
        c.params = std::move(params);
        c.result = std::move(result);
        c.names = std::move(names);
        c.variadic = true;
        Add(name, isStatic ? LuaMember::Kind::Static : LuaMember::Kind::Method, std::move(c));
        return *this;
    }

    // A read-only property: a member function (or data member) of T, or a lambda taking T.
    template <class G>
    LuaClass& ReadOnly(const std::string& name, G getter) {
        auto& m = mInfo.Member(name, LuaMember::Kind::Property);
        m.getter = MakeCallable(Getter(getter), 1, {});
        return *this;
    }

    template <class G, class S>
    LuaClass& Property(const std::string& name, G getter, S setter) {
        auto& m = mInfo.Member(name, LuaMember::Kind::Property);
        m.getter = MakeCallable(Getter(getter), 1, {});
        m.setter = MakeCallable(Setter(setter), 1, {});
        return *this;
    }

    // A data member, read and written.
    template <class V, class C>
    LuaClass& Property(const std::string& name, V C::*field) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        return Property(name, field, field);
    }

    template <class G>
    LuaClass& StaticReadOnly(const std::string& name, G getter) {
        auto& m = mInfo.Member(name, LuaMember::Kind::StaticProperty);
        m.getter = MakeCallable(StaticGetter(getter), 0, {});
        return *this;
    }

    template <class G, class S>
    LuaClass& StaticProperty(const std::string& name, G getter, S setter) {
        auto& m = mInfo.Member(name, LuaMember::Kind::StaticProperty);
        m.getter = MakeCallable(StaticGetter(getter), 0, {});
        m.setter = MakeCallable(std::move(setter), 0, {});
        return *this;
    }

    // A static variable, read and written.
    template <class V>
    LuaClass& StaticProperty(const std::string& name, V* variable) {
        return StaticProperty(
            name, [variable]() -> V { return *variable; }, [variable](V v) { *variable = std::move(v); });
    }

    LuaClassInfo& info() { return mInfo; }

private:
    template <class F>
    static LuaCallable MakeCallable(F f, size_t self, Names names) {
        using Sig = FnTraits<F>;
        LuaCallable c;
        c.push = [f](lua_State* L) { PushFunctor(L, f); };
        c.matches = &Matches<F>;
        c.params = ParamDescs<F>(self);
        c.result = ResultDesc<typename Sig::Result>();
        c.names = std::move(names);
        return c;
    }

    template <class G>
    static auto Getter(G g) {
        if constexpr (std::is_member_object_pointer_v<G>) {
            using V = std::remove_cvref_t<decltype(std::declval<T&>().*g)>;
            return [g](const T& self) -> V { return self.*g; };
        } else {
            return g;
        }
    }
    template <class S>
    static auto Setter(S s) {
        if constexpr (std::is_member_object_pointer_v<S>) {
            using V = std::remove_cvref_t<decltype(std::declval<T&>().*s)>;
            return [s](T& self, V v) { self.*s = std::move(v); };
        } else {
            return s;
        }
    }
    template <class G>
    static auto StaticGetter(G g) {
        return g;
    }

    void Add(const std::string& name, LuaMember::Kind kind, LuaCallable c) {
        mInfo.Member(name, kind).overloads.push_back(std::move(c));
    }

    LuaBinder& mBinder;
    LuaClassInfo& mInfo;
};

}  // namespace engine::lua

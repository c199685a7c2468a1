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
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "engine/lua/LuaClassInfo.h"
#include "engine/lua/LuaStack.h"

namespace engine::lua {

class LuaBinder;

// The part of a class description that does not depend on the class: it files forms under their
// member names and builds their descriptions (in LuaClassInfo.cpp, once, not per binding line).
class LuaClassBase {
public:
    using Names = LuaParamNames;

    LuaClassInfo& info() { return mInfo; }

protected:
    explicit LuaClassBase(LuaClassInfo& info) : mInfo(info) {}

    void SetBase(const std::type_info& base, void* (*toBase)(void*));
    void AddForm(const std::string& name, LuaMember::Kind kind, const LuaFunctorType& type, const void* f, size_t self,
                 Names names);
    void AddRaw(const std::string& name, lua_CFunction f, bool isStatic, std::vector<LuaTypeDesc> params, LuaTypeDesc result,
                Names names);
    // A property's getter (and setter, when `setterType` is given); `self` is 1 for instance
    // properties, 0 for static ones.
    void SetAccessors(const std::string& name, LuaMember::Kind kind, size_t self, const LuaFunctorType& getterType,
                      const void* getter, const LuaFunctorType* setterType, const void* setter);

    // Describes the member bound last, or the class when no member is bound yet.
    void SetDoc(const char* text);
    // Describes a value type's field; throws std::logic_error for a field it does not have.
    void SetFieldDoc(const std::string& field, const char* text);
    // Gives the callbacks of the member bound last (its value, or the function parameters of its
    // last form) the type `desc` makes, with these parameter names. Throws std::logic_error
    // when that member takes or holds no function.
    void SetCallback(LuaTypeDesc (*desc)(), Names names);

    // Whether a method's object is a host object (checked before it runs), not a value table.
    bool HostReceiver() const;

    LuaClassInfo& mInfo;
    // The member bound last, for Doc and Callback (null before the first): its place, not its
    // name, so that describing it is no search.
    void Remember(const LuaMember& m);
    LuaMember* Last();
    size_t mLast = 0;  // 1 + its index in mInfo.members, 0 for none
};

template <class T>
class LuaClass : public LuaClassBase {
public:
    LuaClass(LuaBinder&, LuaClassInfo& info) : LuaClassBase(info) {}

    template <class B>
    LuaClass& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        SetBase(typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
        return *this;
    }

    // A one-line description of the member bound just before (of the class, when first):
    //   .Method("Play", &A::Play).Doc("Starts the animation from its first frame.")
    LuaClass& Doc(LuaDocText text) {
        SetDoc(text.text);
        return *this;
    }

    // The parameters a callback is called with, for the listing and the editor stubs: the
    // member bound just before holds or takes a script function that the host calls so.
    //   .Property("onClick", &L::onClick).Callback<void(GameObject*, LuaRef)>({"go", "data"})
    template <class Sig>
    LuaClass& Callback(Names names = {}) {
        SetCallback(&LuaStack<std::function<Sig>>::Desc, std::move(names));
        return *this;
    }

    // A one-line description of a value type's table field ("x", "width", ...).
    LuaClass& FieldDoc(const std::string& field, LuaDocText text) {
        SetFieldDoc(field, text.text);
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
        AddForm(name, LuaMember::Kind::Method, FunctorTypeOf<F>, &f, 1, std::move(names));
        return *this;
    }

    template <class F>
    LuaClass& Static(const std::string& name, F f, Names names = {}) {
        AddForm(name, LuaMember::Kind::Static, FunctorTypeOf<F>, &f, 0, std::move(names));
        return *this;
    }

    // A metamethod of the instances ("__add", "__tostring", "__eq", ...).
    template <class F>
    LuaClass& Meta(const std::string& name, F f) {
        AddForm(name, LuaMember::Kind::Meta, FunctorTypeOf<F>, &f, 0, {});
        return *this;
    }

    // A C function that reads the stack itself (any number of values). `params` and `result`
    // describe it for the listing.
    LuaClass& Raw(const std::string& name, lua_CFunction f, bool isStatic, std::vector<LuaTypeDesc> params,
                  LuaTypeDesc result, Names names = {}) {
        AddRaw(name, f, isStatic, std::move(params), std::move(result), std::move(names));
        return *this;
    }

    // A read-only property: a member function (or data member) of T, or a lambda taking T.
    template <class G>
    LuaClass& ReadOnly(const std::string& name, G getter) {
        auto g = Getter(getter);
        SetAccessors(name, LuaMember::Kind::Property, 1, FunctorTypeOf<decltype(g)>, &g, nullptr, nullptr);
        return *this;
    }

    template <class G, class S>
    LuaClass& Property(const std::string& name, G getter, S setter) {
        auto g = Getter(getter);
        auto s = Setter(setter);
        SetAccessors(name, LuaMember::Kind::Property, 1, FunctorTypeOf<decltype(g)>, &g, &FunctorTypeOf<decltype(s)>, &s);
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
        SetAccessors(name, LuaMember::Kind::StaticProperty, 0, FunctorTypeOf<G>, &getter, nullptr, nullptr);
        return *this;
    }

    template <class G, class S>
    LuaClass& StaticProperty(const std::string& name, G getter, S setter) {
        SetAccessors(name, LuaMember::Kind::StaticProperty, 0, FunctorTypeOf<G>, &getter, &FunctorTypeOf<S>, &setter);
        return *this;
    }

    // A static variable, read and written.
    template <class V>
    LuaClass& StaticProperty(const std::string& name, V* variable) {
        return StaticProperty(
            name, [variable]() -> V { return *variable; }, [variable](V v) { *variable = std::move(v); });
    }

private:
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
};

}  // namespace engine::lua

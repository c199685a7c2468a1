// lua: reads a component's descriptor (its Describe, engine/core/TypeRegistry.h) into its bound
// class: each field becomes a property of the same name and documentation, read/write or
// read-only as its Face says; a field only templates set is skipped.
#pragma once
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/DocText.h"
#include "engine/lua/LuaClass.h"

namespace engine::lua {

// Whether scripts can read and write a field of type V: its conversion must be in view where the
// module's descriptor is compiled (a type converted in a bind header needs that header included
// there), or the field would cross as a boxed object.
template <class V>
constexpr bool FieldConvertible = HasLuaStack<V>;
template <class E>
constexpr bool FieldConvertible<std::vector<E>> = FieldConvertible<E>;

template <class T>
class LuaFields {
public:
    explicit LuaFields(LuaClass<T>& cls) : mClass(cls) {}

    LuaFields& Doc(DocText text) {
        mClass.info().doc = text.text;
        return *this;
    }
    template <class B>
    LuaFields& Base(TypeTag<B>) {
        mClass.template Base<B>();
        return *this;
    }
    template <class B>
    LuaFields& ScriptBase(TypeTag<B> base) {
        return Base(base);
    }

    template <class V, class Owner>
    LuaFields& Field(const std::string& name, V Owner::*member, DocText doc, Face face = Face::Script) {
        static_assert(std::is_base_of_v<Owner, T>);
        if (face == Face::TemplateOnly) return *this;
        if constexpr (!FieldConvertible<V>) {
            Unconvertible(name);
        } else {
            auto get = [member](const T& t) -> V { return t.*member; };
            if (face == Face::ReadOnly)
                mClass.ReadOnly(name, get);
            else
                mClass.Property(name, get, [member](T& t, V v) { t.*member = std::move(v); });
            mClass.Doc(doc);
        }
        return *this;
    }

    template <class G, class S>
    LuaFields& Property(const std::string& name, G get, S set, DocText doc, Face face = Face::Script) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        if (face == Face::TemplateOnly) return *this;
        if constexpr (!FieldConvertible<V>) {
            Unconvertible(name);
        } else {
            auto getter = [get](const T& t) -> V { return std::invoke(get, t); };
            if (face == Face::ReadOnly)
                mClass.ReadOnly(name, getter);
            else
                mClass.Property(name, getter, [set](T& t, V v) { std::invoke(set, t, std::move(v)); });
            mClass.Doc(doc);
        }
        return *this;
    }

    // The template's own forms (no line of meaning): nothing for scripts.
    template <class V, class Owner>
    LuaFields& Field(const std::string&, V Owner::*) {
        return *this;
    }

private:
    [[noreturn]] void Unconvertible(const std::string& name) {
        throw std::logic_error("the field '" + name + "' of '" + mClass.info().fullName +
                               "' has no script conversion where its module is described (include its bind header)");
    }

    LuaClass<T>& mClass;
};

}  // namespace engine::lua

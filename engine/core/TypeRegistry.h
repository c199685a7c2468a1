// core: the one description of each component type (name + serialised fields). It drives loading
// of templates and scenes and Instantiate; through the same descriptor, the script properties
// and the generated docs. Each type describes itself once, in its header, as a template over
// the builder that reads it (this TypeBuilder, or the binder's, engine/lua/LuaFields.h):
//   static void Describe(auto& t) {
//       t.Doc("A coloured quad.").Base(engine::As<Graphic>);
//       t.Field("fill", &Image::fill, "How much of the image shows, 0 to 1.");
//       t.Property("sprite", &Image::sprite, &Image::SetSprite, "The sprite drawn.");
//       t.Field("seed", &Image::seed, "Only templates set it.", engine::Face::TemplateOnly);
//   }
// and its module's descriptor names it once (engine/lua/LuaModule.h), which registers it here.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DocText.h"
#include "engine/core/FieldCodec.h"

namespace engine {

class Component;

struct FieldInfo {
    std::string name;
    std::function<nlohmann::json(const Component&, SaveContext&)> save;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
    std::string type;      // what a template writes for it ("float", "Vector2", "reference to Sprite"), for references
    const char* doc = "";  // one line of meaning (a literal), for the template reference
    std::type_index enumType = typeid(void);  // an enumeration's type, whose names the reference gives
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    // Fills `fields`; run once, when the type is first looked up (Find, FindByTypeIndex), so a
    // start that loads a few component types does not describe all of them.
    void (*describe)(TypeInfo&) = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    const char* doc = "";      // one line for the template reference (a literal)
    bool isTransform = false;  // replaces the object's transform instead of being added
};

// "engine::ui::Image" -> "Image".
std::string SimpleTypeName(const std::type_info& type);

template <class V>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};

template <class V>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};

// The name the template reference gives a field's value type.
template <class V>
std::string FieldTypeName() {
    if constexpr (std::is_same_v<V, bool>)
        return "bool";
    else if constexpr (std::is_integral_v<V>)
        return "int";
    else if constexpr (std::is_floating_point_v<V>)
        return "float";
    else if constexpr (std::is_enum_v<V>)
        return SimpleTypeName(typeid(V)) + " (int)";
    else if constexpr (std::is_same_v<V, std::string>)
        return "string";
    else if constexpr (IsRef<V>::value)
        return "reference to " + SimpleTypeName(typeid(typename IsRef<V>::Target));
    else if constexpr (IsOptional<V>::value)
        return FieldTypeName<typename V::value_type>() + " or null";
    else if constexpr (requires {
                           typename V::value_type;
                           typename V::allocator_type;
                       })
        return "list of " + FieldTypeName<typename V::value_type>();
    else
        return SimpleTypeName(typeid(V));
}

// The enumeration a field holds (itself or in a list), or void.
template <class V>
std::type_index FieldEnumType() {
    if constexpr (std::is_enum_v<V>)
        return typeid(V);
    else if constexpr (requires {
                           typename V::value_type;
                           typename V::allocator_type;
                       })
        return FieldEnumType<typename V::value_type>();
    else
        return typeid(void);
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : mInfo(info) {}

    template <class V, class Owner>
    TypeBuilder& Field(const std::string& name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        mInfo.fields.push_back({name,
                                [member](const Component& c, SaveContext& ctx) {
                                    return FieldCodec<V>::Save(static_cast<const T&>(c).*member, ctx);
                                },
                                [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                    FieldCodec<V>::Load(static_cast<T&>(c).*member, j, ctx);
                                },
                                FieldTypeName<V>()});
        mInfo.fields.back().enumType = FieldEnumType<V>();
        return *this;
    }

    // A field reached through accessors, for values with side effects on write.
    template <class V>
    TypeBuilder& Property(const std::string& name, std::function<V(const T&)> get, std::function<void(T&, V)> set) {
        mInfo.fields.push_back(
            {name,
             [get](const Component& c, SaveContext& ctx) { return FieldCodec<V>::Save(get(static_cast<const T&>(c)), ctx); },
             [set](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                 if constexpr (IsRef<V>::value) {
                     // A path inside the template resolves once the whole tree
                     // exists: the setter runs then, with the object found.
                     using U = typename IsRef<V>::Target;
                     Component* owner = &c;
                     ctx.LoadRef(
                         j, [set, owner](Object* o) { set(static_cast<T&>(*owner), V(RefViews::As<U>(o))); },
                         [](GameObject* go) { return detail::PickFrom<U>(go); });
                 } else {
                     V value{};
                     FieldCodec<V>::Load(value, j, ctx);
                     set(static_cast<T&>(c), value);
                 }
             },
             FieldTypeName<V>()});
        mInfo.fields.back().enumType = FieldEnumType<V>();
        return *this;
    }

    // Takes over the fields of an already registered base type.
    template <class B>
    TypeBuilder& Base();

    // The descriptor's forms (a Describe written once for every builder that reads it).
    TypeBuilder& Doc(DocText text) {
        mInfo.doc = text.text;
        return *this;
    }
    template <class B>
    TypeBuilder& Base(TypeTag<B>) {
        return Base<B>();
    }
    // The script class derives from B, but templates set none of B's fields here (a UI
    // rectangle places itself from its anchors, not from the plain transform's position).
    template <class B>
    TypeBuilder& ScriptBase(TypeTag<B>) {
        static_assert(std::is_base_of_v<B, T>);
        return *this;
    }
    // A data member; `face` says what scripts see of it (the script binder reads it).
    template <class V, class Owner>
    TypeBuilder& Field(const std::string& name, V Owner::*member, DocText doc, Face = Face::Script) {
        Field(name, member);
        mInfo.fields.back().doc = doc.text;
        return *this;
    }
    // A field read and written through accessors: a member function or a callable taking the
    // object (`get`), and one taking the object and the value (`set`). Accessors of an object
    // pointer (`Sprite* sprite()`) make a reference field.
    template <class G, class S>
    TypeBuilder& Property(const std::string& name, G get, S set, DocText doc, Face = Face::Script) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        if constexpr (std::is_pointer_v<V>) {
            using U = std::remove_cv_t<std::remove_pointer_t<V>>;
            static_assert(std::is_base_of_v<Object, U>);
            Property<Ref<U>>(
                name, [get](const T& t) { return Ref<U>(std::invoke(get, t)); },
                [set](T& t, Ref<U> r) { std::invoke(set, t, r.Get()); });
        } else {
            Property<V>(
                name, [get](const T& t) -> V { return std::invoke(get, t); },
                [set](T& t, V v) { std::invoke(set, t, std::move(v)); });
        }
        mInfo.fields.back().doc = doc.text;
        return *this;
    }

private:
    TypeInfo& mInfo;
};

class TypeRegistry {
public:
    // The transform every object has ("Transform") is registered from the start.
    template <class T>
    static const TypeInfo& Register(const std::string& name) {
        return Add(Info<T>(name));
    }
    template <class T>
    static TypeInfo Info(const std::string& name) {
        TypeInfo info;
        info.name = name;
        info.type = typeid(T);
        if constexpr (std::is_default_constructible_v<T>) info.create = [] { return std::make_unique<T>(); };
        info.isTransform = IsTransformType<T>();
        info.describe = [](TypeInfo& described) {
            TypeBuilder<T> builder(described);
            if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
        };
        return info;
    }

    // The type with its fields described.
    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* FindByTypeIndex(std::type_index type);
    static std::vector<std::string> Names();

private:
    template <class T>
    static bool IsTransformType();
    // The record kept for `info`'s name; its fields are described on the first lookup.
    static const TypeInfo& Add(TypeInfo info);
    static const TypeInfo* Described(TypeInfo* info);
};

}  // namespace engine

#include "engine/core/FieldPick.h"
#include "engine/core/Transform.h"

template <class T>
bool engine::TypeRegistry::IsTransformType() {
    return std::is_base_of_v<engine::Transform, T>;
}

template <class T>
template <class B>
engine::TypeBuilder<T>& engine::TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    if (const auto* base = TypeRegistry::FindByTypeIndex(typeid(B))) {
        for (const auto& f : base->fields) mInfo.fields.push_back(f);
    } else if constexpr (requires(TypeBuilder<B> & b) { B::Describe(b); }) {
        // A base that templates never name (its module gives it a script class only): its
        // descriptor adds its fields here, and the type's own line stays.
        const char* doc = mInfo.doc;
        TypeBuilder<B> fields(mInfo);
        B::Describe(fields);
        mInfo.doc = doc;
    }
    return *this;
}

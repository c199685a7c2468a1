// core: how a serialised field is written to and read from template JSON. References to scene
// objects inside a template are paths from its root; other objects by id; assets by name.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;

// Writing a live subtree (for Instantiate).
class SaveContext {
public:
    explicit SaveContext(GameObject* root);
    // {"ref": path} inside the subtree, {"object": id} outside it, null for none.
    nlohmann::json SaveRef(const Object* object) const;

private:
    std::map<const Object*, std::string> mPaths;
};

// Reading a template: references are resolved once the whole tree exists.
class LoadContext {
public:
    explicit LoadContext(std::string source) : mSource(std::move(source)) {}
    void SetRoot(GameObject* root) { mRoot = root; }
    const std::string& source() const { return mSource; }

    using Setter = std::function<void(Object*)>;
    using Picker = std::function<Object*(GameObject*)>;
    void LoadRef(const nlohmann::json& j, Setter set, Picker pick);
    // Runs the pending reference fix-ups; a path that names nothing is an error.
    void ResolvePending();

private:
    std::string mSource;
    GameObject* mRoot = nullptr;
    struct Pending {
        std::string path;
        Setter set;
        Picker pick;
    };
    std::vector<Pending> mPending;
};

// Resolves {"asset": "scheme:rest"} references; modules that own assets register a scheme.
class AssetResolvers {
public:
    using Resolver = std::function<Object*(const std::string& rest)>;
    static void Register(const std::string& scheme, Resolver resolver);
    static Object* Resolve(const std::string& key);
};

// How an asset is seen by a reference field of another asset type: a module that owns both kinds
// registers the view once (a sprite field given an image's texture takes its whole-image sprite,
// engine/render). Without a view a field takes only objects of its own type.
class RefViews {
public:
    using View = Object* (*)(Object*);
    static void Register(std::type_index wanted, View view);
    template <class T>
    static T* As(Object* o) {
        if (View view = Find(typeid(T))) o = view(o);
        return dynamic_cast<T*>(o);
    }

private:
    static View Find(std::type_index wanted);
};

[[noreturn]] void ThrowFieldError(const std::string& what, const nlohmann::json& j);

template <class V, class Enable = void>
struct FieldCodec;

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static nlohmann::json Save(const V& v, SaveContext&) { return v; }
    // A number the field cannot hold (a fraction for an integer, one out of range) is an
    // authoring error; converting it would cut it or be undefined.
    static void Load(V& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_number()) ThrowFieldError("a number", j);
        using Limits = std::numeric_limits<V>;
        if constexpr (std::is_integral_v<V>) {
            if (j.is_number_unsigned()) {
                auto u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(Limits::max())) ThrowFieldError("an integer in range", j);
                v = static_cast<V>(u);
                return;
            }
            if (j.is_number_integer()) {
                auto s = j.get<int64_t>();
                if (s < static_cast<int64_t>(Limits::min()) ||
                    (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(Limits::max())))
                    ThrowFieldError("an integer in range", j);
                v = static_cast<V>(s);
                return;
            }
            auto d = j.get<double>();
            if (d != std::trunc(d)) ThrowFieldError("an integer", j);
            // max() + 1 is exact in double for every width (a 64-bit max() would round up to it).
            if (!(d >= static_cast<double>(Limits::min()) && d < static_cast<double>(Limits::max()) + 1.0))
                ThrowFieldError("an integer in range", j);
            v = static_cast<V>(d);
        } else {
            auto d = j.get<double>();
            if (!(std::fabs(d) <= static_cast<double>(Limits::max()))) ThrowFieldError("a number in range", j);
            v = static_cast<V>(d);
        }
    }
};

template <>
struct FieldCodec<bool> {
    static nlohmann::json Save(const bool& v, SaveContext&) { return v; }
    static void Load(bool& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_boolean()) ThrowFieldError("true or false", j);
        v = j.get<bool>();
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static nlohmann::json Save(const V& v, SaveContext&) { return static_cast<int>(v); }
    static void Load(V& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_number_integer()) ThrowFieldError("an integer", j);
        v = static_cast<V>(j.get<int>());
    }
};

template <>
struct FieldCodec<std::string> {
    static nlohmann::json Save(const std::string& v, SaveContext&) { return v; }
    static void Load(std::string& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_string()) ThrowFieldError("a text", j);
        v = j.get<std::string>();
    }
};

// Fixed-size float tuples: vectors, quaternions, colours, rects.
std::vector<float> ReadFloats(const nlohmann::json& j, size_t count, const char* what);

template <>
struct FieldCodec<Vector2> {
    static nlohmann::json Save(const Vector2& v, SaveContext&) { return {v.x, v.y}; }
    static void Load(Vector2& v, const nlohmann::json& j, LoadContext&) {
        auto f = ReadFloats(j, 2, "[x, y]");
        v = {f[0], f[1]};
    }
};
template <>
struct FieldCodec<Vector3> {
    static nlohmann::json Save(const Vector3& v, SaveContext&) { return {v.x, v.y, v.z}; }
    static void Load(Vector3& v, const nlohmann::json& j, LoadContext&) {
        auto f = ReadFloats(j, 3, "[x, y, z]");
        v = {f[0], f[1], f[2]};
    }
};
template <>
struct FieldCodec<Quaternion> {
    static nlohmann::json Save(const Quaternion& q, SaveContext&) { return {q.x, q.y, q.z, q.w}; }
    static void Load(Quaternion& q, const nlohmann::json& j, LoadContext&) {
        auto f = ReadFloats(j, 4, "[x, y, z, w]");
        q = {f[0], f[1], f[2], f[3]};
    }
};
template <>
struct FieldCodec<Color> {
    static nlohmann::json Save(const Color& c, SaveContext&) { return {c.r, c.g, c.b, c.a}; }
    // [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static void Load(Color& c, const nlohmann::json& j, LoadContext&);
};
template <>
struct FieldCodec<Rect> {
    static nlohmann::json Save(const Rect& r, SaveContext&) { return {r.x, r.y, r.width, r.height}; }
    static void Load(Rect& r, const nlohmann::json& j, LoadContext&) {
        auto f = ReadFloats(j, 4, "[x, y, width, height]");
        r = {f[0], f[1], f[2], f[3]};
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static nlohmann::json Save(const std::vector<V>& v, SaveContext& ctx) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : v) out.push_back(FieldCodec<V>::Save(e, ctx));
        return out;
    }
    static void Load(std::vector<V>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) ThrowFieldError("a list", j);
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<V>::Load(v[i], j[i], ctx);
    }
};

namespace detail {
// Defined once GameObject is complete (FieldPick.h).
template <class T>
Object* PickFrom(GameObject* go);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
    static nlohmann::json Save(const Ref<T>& r, SaveContext& ctx) { return ctx.SaveRef(r.Get()); }
    static void Load(Ref<T>& r, const nlohmann::json& j, LoadContext& ctx) {
        ctx.LoadRef(
            j, [&r](Object* o) { r = RefViews::As<T>(o); }, [](GameObject* go) { return detail::PickFrom<T>(go); });
    }
};

// A value that may be missing: null in the template.
template <class V>
struct FieldCodec<std::optional<V>> {
    static nlohmann::json Save(const std::optional<V>& v, SaveContext& ctx) {
        return v ? FieldCodec<V>::Save(*v, ctx) : nlohmann::json();
    }
    static void Load(std::optional<V>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        V value{};
        FieldCodec<V>::Load(value, j, ctx);
        v = std::move(value);
    }
};

}  // namespace engine

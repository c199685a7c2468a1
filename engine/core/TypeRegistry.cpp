/*
 * Keeps the process-wide tables that loading and saving consult: component types by name and by
 * type index, asset resolvers by scheme, and reference views by wanted type. Types are stored
 * undescribed, and the first lookup fills in their fields. Saving writes a reference inside the
 * saved tree as a path of child indices; loading queues such paths and resolves them in a separate
 * pass against the root.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include <cxxabi.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// byName owns the records and byType points into them. Each record has its own heap allocation, so
// references handed out stay valid as the maps grow.
struct Registry {
    // Fills the maps directly instead of calling TypeRegistry::Add, which would re-enter Reg()
    // while its static is still being constructed.
    Registry() {
        auto transform = std::make_unique<TypeInfo>(TypeRegistry::Info<Transform>("Transform"));
        // The raw pointer is stored first, because the next line moves ownership out of the local.
        byType[transform->type] = transform.get();
        byName[transform->name] = std::move(transform);
    }
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::map<std::type_index, TypeInfo*> byType;
    // Describing a type may look up its base (TypeBuilder::Base), hence recursive; loaders on
    // other threads may look types up too.
    std::recursive_mutex describing;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates the result with malloc, hence the free below, which also accepts the
    // null of a failed call. The mangled name serves as fallback.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    auto lt = name.find('<');
    // Searches backwards from the first '<' so that colons inside template arguments do not count:
    // "a::Ref<b::C>" becomes "Ref<b::C>".
    auto colon = name.rfind("::", lt == std::string::npos ? std::string::npos : lt);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// A name belongs to one type: the same pair again returns the existing record, while another type
// under that name throws.
const TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto& r = Reg();
    auto it = r.byName.find(info.name);
    if (it != r.byName.end()) {
        // Registering twice (two modules calling their Register functions) keeps the first.
        if (it->second->type == info.type) return *it->second;
        throw std::logic_error("Component type name '" + info.name + "' is registered twice");
    }
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = owned.get();
    r.byType[raw->type] = raw;
    r.byName[raw->name] = std::move(owned);
    return *raw;
}

// Null passes through, so the lookups can hand over a miss directly.
const TypeInfo* TypeRegistry::Described(TypeInfo* info) {
    if (!info) return nullptr;
    std::lock_guard lock(Reg().describing);
    if (auto describe = info->describe) {
        // Cleared before the call, so a lookup of the same type from inside its description
        // returns at once, and later lookups do not append the fields again.
        info->describe = nullptr;
        describe(*info);
    }
    return info;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto& r = Reg();
    auto it = r.byName.find(name);
    return Described(it == r.byName.end() ? nullptr : it->second.get());
}

const TypeInfo* TypeRegistry::FindByTypeIndex(std::type_index type) {
    auto& r = Reg();
    auto it = r.byType.find(type);
    return Described(it == r.byType.end() ? nullptr : it->second);
}

// The map's order makes the names sorted; listing them does not trigger any description.
std::vector<std::string> TypeRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, info] : Reg().byName) out.push_back(name);
    return out;
}

// ---- field codecs -------------------------------------------------------------------------

void ThrowFieldError(const std::string& what, const nlohmann::json& j) {
    throw std::runtime_error("expected " + what + ", found " + j.dump());
}

// The length must match exactly and each element must be a number; the error quotes the whole
// array, not just the bad element.
std::vector<float> ReadFloats(const nlohmann::json& j, size_t count, const char* what) {
    if (!j.is_array() || j.size() != count) ThrowFieldError(what, j);
    std::vector<float> out;
    for (auto& e : j) {
        if (!e.is_number()) ThrowFieldError(what, j);
        out.push_back(e.get<float>());
    }
    return out;
}

void FieldCodec<Color>::Load(Color& c, const nlohmann::json& j, LoadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Every digit checked: stoul alone stops at the first bad one ("#12345G") or takes a sign.
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   std::all_of(s.begin() + 1, s.end(), [](unsigned char ch) { return std::isxdigit(ch) != 0; });
        if (hex) {
            try {
                unsigned long v = std::stoul(s.substr(1), nullptr, 16);
                // Six digits get an opaque alpha appended: "#FF8000" becomes 0xFF8000FF, read as
                // red 255, green 128, blue 0, alpha 255.
                if (s.size() == 7) v = (v << 8) | 0xFF;
                c = Color::FromBytes((v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
                return;
            } catch (const std::exception&) {
            }
        }
        ThrowFieldError("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
    }
    // Three numbers get alpha 1. Everything else falls through to the four-number read, which also
    // rejects values that are not arrays.
    if (j.is_array() && j.size() == 3) {
        auto f = ReadFloats(j, 3, "[r, g, b, a]");
        c = {f[0], f[1], f[2], 1};
        return;
    }
    auto f = ReadFloats(j, 4, "[r, g, b, a]");
    c = {f[0], f[1], f[2], f[3]};
}

SaveContext::SaveContext(GameObject* root) {
    // Paths by child index, so siblings with the same name stay apart.
    std::function<void(GameObject*, const std::string&)> walk = [&](GameObject* g, const std::string& path) {
        mPaths[g] = path;
        // A component shares its object's path; the picker given to LoadRef finds the wanted kind
        // on that object again.
        for (auto& c : g->components()) mPaths[c.get()] = path;
        int i = 0;
        for (Transform* child : g->transform()->children()) {
            // The root's path is empty, its first child is "#0", and that child's third child is
            // "#0/#2".
            walk(child->gameObject(), (path.empty() ? "#" : path + "/#") + std::to_string(i));
            ++i;
        }
    };
    if (root) walk(root, "");
}

nlohmann::json SaveContext::SaveRef(const Object* object) const {
    if (IsNull(object)) return nullptr;
    auto it = mPaths.find(object);
    if (it != mPaths.end()) return {{"ref", it->second}};
    ObjectId id = object->GetInstanceID();
    // An object outside the saved tree has no path, so its instance id is written as index and
    // generation, the pair LoadRef passes to Object::Resolve.
    return {{"object", {id.index, id.generation}}};
}

namespace {
std::map<std::string, AssetResolvers::Resolver>& Resolvers() {
    static std::map<std::string, AssetResolvers::Resolver> r;
    return r;
}

// Written while modules register, before any template loads; read-only after.
std::map<std::type_index, RefViews::View>& Views() {
    static std::map<std::type_index, RefViews::View> v;
    return v;
}

// Reads the paths SaveContext writes as well as names, and the two can mix: "#0/arm" is the child
// "arm" of the first child. An empty path or "." means the root itself.
GameObject* FindRelative(GameObject* root, const std::string& path) {
    if (path.empty() || path == ".") return root;
    Transform* cur = root->transform();
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            if (part[0] == '#') {
                // Stays -1 when no number can be parsed, which the range check below turns into a
                // missing target instead of an exception from GetChild.
                int index = -1;
                try {
                    index = std::stoi(part.substr(1));
                } catch (const std::exception&) {
                }
                cur = index >= 0 && index < cur->childCount() ? cur->GetChild(index) : nullptr;
            } else {
                cur = cur->Find(part);
            }
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur ? cur->gameObject() : nullptr;
}
}  // namespace

// A second registration for a scheme replaces the first.
void AssetResolvers::Register(const std::string& scheme, Resolver resolver) { Resolvers()[scheme] = std::move(resolver); }

// Splits at the first colon, so the resolver gets the rest unchanged, further colons included. No
// colon or an unknown scheme gives null.
Object* AssetResolvers::Resolve(const std::string& key) {
    auto colon = key.find(':');
    if (colon == std::string::npos) return nullptr;
    auto it = Resolvers().find(key.substr(0, colon));
    return it == Resolvers().end() ? nullptr : it->second(key.substr(colon + 1));
}

void RefViews::Register(std::type_index wanted, View view) { Views()[wanted] = view; }

RefViews::View RefViews::Find(std::type_index wanted) {
    auto it = Views().find(wanted);
    return it == Views().end() ? nullptr : it->second;
}

// Null, ids, resources and assets reach the setter immediately. Only "ref" paths wait for
// ResolvePending, and only they use the picker.
void LoadContext::LoadRef(const nlohmann::json& j, Setter set, Picker pick) {
    if (j.is_null()) {
        set(nullptr);
        return;
    }
    if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
        // The target may not have been created yet at this point of the load, so the path is kept
        // with its setter and picker.
        mPending.push_back({j["ref"].get<std::string>(), std::move(set), std::move(pick)});
        return;
    }
    if (j.is_object() && j.contains("object") && j["object"].is_array() && j["object"].size() == 2) {
        ObjectId id{j["object"][0].get<uint32_t>(), j["object"][1].get<uint32_t>()};
        set(Object::Resolve(id));
        return;
    }
    if (j.is_object() && j.contains("resource") && j["resource"].is_string()) {
        std::string path = j["resource"].get<std::string>();
        Object* o = AssetResolvers::Resolve("resource:" + path);
        if (!o) throw std::runtime_error("built-in resource \"" + path + "\" not found");
        set(o);
        return;
    }
    if (j.is_object() && j.contains("asset") && j["asset"].is_string()) {
        std::string key = j["asset"].get<std::string>();
        Object* o = AssetResolvers::Resolve(key);
        if (!o) {
            // The packer keeps the developer's own path of a reference it rewrote.
            auto source = j.find("source");
            if (source == j.end() || !source->is_string()) throw std::runtime_error("asset \"" + key + "\" not found");
            // Takes the text between "bundle:" and the first slash: "bundle:ui/icon" gives "ui".
            // Other schemes leave it empty, which drops the hint from the message.
            std::string bundle = key.rfind("bundle:", 0) == 0 ? key.substr(7, key.find('/') - 7) : "";
            throw std::runtime_error(source->get<std::string>() + " not found" +
                                     (bundle.empty() ? "" : " (its bundle " + bundle + " is not open)"));
        }
        set(o);
        return;
    }
    ThrowFieldError("a reference {\"ref\": path}, {\"resource\": path} or {\"asset\": name}", j);
}

void LoadContext::ResolvePending() {
    // Taken out of the member first, so a setter that queues another reference does not disturb
    // this loop.
    auto pending = std::move(mPending);
    mPending.clear();
    for (auto& p : pending) {
        GameObject* target = mRoot ? FindRelative(mRoot, p.path) : nullptr;
        Object* picked = target ? p.pick(target) : nullptr;
        // Covers a missing root, a path that leads nowhere and a target without the wanted kind.
        // References before the failing one have already been set.
        if (!picked) throw std::runtime_error(mSource + ": reference \"" + p.path + "\" names no object of the wanted kind");
        p.set(picked);
    }
}

}  // namespace engine

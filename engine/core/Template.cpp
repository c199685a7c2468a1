/*
 * Builds scene objects from JSON and writes live ones back to it; copying a live object is a
 * capture followed by a build. BuildTree has BuildNode create the objects depth first, resolves
 * the references once all of them exist, and only then applies the root's active flag. A failure
 * while building destroys the partial tree before the error goes on to the caller.
 */
#include "engine/core/Template.h"

#include <stdexcept>

#include "engine/core/AssetMisses.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// Gives "a.json (Panel/Icon)", or just "a.json" when no object path is known yet.
std::string Where(const std::string& source, const std::string& path) {
    return source + (path.empty() ? "" : " (" + path + ")");
}

void LoadFields(Component& c, const TypeInfo& info, const nlohmann::json& fields, LoadContext& ctx,
                const std::string& where) {
    if (fields.is_null()) return;
    if (!fields.is_object()) throw std::runtime_error(where + ": \"fields\" of " + info.name + " must be an object");
    // The registered fields drive the loop, not the JSON: a missing field keeps the value the
    // component already has, and an unknown key is ignored without an error.
    for (const auto& f : info.fields) {
        auto it = fields.find(f.name);
        if (it == fields.end()) continue;
        try {
            f.load(c, *it, ctx);
        } catch (const std::exception& e) {
            throw std::runtime_error(where + ": field " + info.name + "." + f.name + ": " + e.what());
        }
    }
}

// The "active" flag of an entry; true when absent.
bool ActiveFlag(const nlohmann::json& node, const std::string& where) {
    auto it = node.find("active");
    if (it == node.end()) return true;
    if (!it->is_boolean()) throw std::runtime_error(where + ": \"active\" must be true or false");
    return it->get<bool>();
}

// The "type" of a component entry.
std::string TypeOf(const nlohmann::json& entry, const std::string& where) {
    if (!entry.is_object()) throw std::runtime_error(where + ": a component entry must be a JSON object");
    auto it = entry.find("type");
    if (it == entry.end() || !it->is_string()) throw std::runtime_error(where + ": a component entry needs a \"type\" text");
    return it->get<std::string>();
}

// `built` is set as soon as the root exists, so a failure further down can take it away again.
GameObject* BuildNode(const nlohmann::json& node, Transform* parent, LoadContext& ctx, const std::string& path,
                      const std::string& nameOverride, bool isRoot, GameObject*& built) {
    const std::string& source = ctx.source();
    if (!node.is_object()) throw std::runtime_error(Where(source, path) + ": an object entry must be a JSON object");
    auto nameIt = node.find("name");
    if (nameIt != node.end() && !nameIt->is_string())
        throw std::runtime_error(Where(source, path) + ": \"name\" must be a text");
    // Only the root can get an override, since the recursion below passes an empty one.
    std::string name = !nameOverride.empty()  ? nameOverride
                       : nameIt != node.end() ? nameIt->get<std::string>()
                                              : std::string("GameObject");
    std::string here = path.empty() ? name : path + "/" + name;
    const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json& comps = node.contains("components") ? node["components"] : empty;
    if (!comps.is_array()) throw std::runtime_error(Where(source, here) + ": \"components\" must be a list");
    bool active = ActiveFlag(node, Where(source, here));
    // Checks every entry before anything is created. The loops below rely on it when they read
    // "type" without testing for it.
    for (const auto& entry : comps) TypeOf(entry, Where(source, here));

    // The transform comes first: a UI rectangle replaces the plain transform at creation.
    std::unique_ptr<Transform> transform;
    const nlohmann::json* transformEntry = nullptr;
    const TypeInfo* transformInfo = nullptr;
    for (const auto& entry : comps) {
        std::string type = entry["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Find(type);
        if (info && info->isTransform) {
            transformEntry = &entry;
            transformInfo = info;
            // A plain "Transform" entry makes no object here; its fields are loaded into the
            // transform that the new object has anyway.
            if (type != "Transform") {
                auto made = info->create();
                // Ownership passes from the component pointer to the transform pointer; the cast
                // rests on isTransform being set only for transform types.
                transform.reset(static_cast<Transform*>(made.release()));
            }
            break;
        }
    }
    GameObject* go = GameObject::Create(name, parent, std::move(transform));
    if (isRoot) {
        built = go;
        // Stay inactive while building so that Awake sees a complete tree.
        go->SetActive(false);
        // The root's own flag has been checked by now but is not applied here; BuildTree does that
        // last.
        ctx.SetRoot(go);
    } else if (!active) {
        go->SetActive(false);
    }
    if (transformEntry)
        LoadFields(*go->transform(), *transformInfo, transformEntry->value("fields", nlohmann::json()), ctx,
                   Where(source, here));

    for (const auto& entry : comps) {
        // Compared by address, not by type, so a second transform entry is not skipped and reaches
        // the error below.
        if (&entry == transformEntry) continue;
        std::string type = entry["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Find(type);
        // The transform search above passes over unknown types, so they are reported here, when
        // the object already exists and BuildTree has to remove it.
        if (!info) throw std::runtime_error(Where(source, here) + ": unknown component type \"" + type + "\"");
        if (info->isTransform) throw std::runtime_error(Where(source, here) + ": a second transform \"" + type + "\"");
        if (!info->create) throw std::runtime_error(Where(source, here) + ": " + type + " cannot be created");
        Component* c = go->AttachComponent(info->create());
        LoadFields(*c, *info, entry.value("fields", nlohmann::json()), ctx, Where(source, here));
    }
    if (node.contains("children")) {
        const auto& children = node["children"];
        if (!children.is_array()) throw std::runtime_error(Where(source, here) + ": \"children\" must be a list");
        // Children are built in list order with the path growing, "Panel" and then "Panel/Icon",
        // so that errors name the exact object.
        for (const auto& child : children) BuildNode(child, go->transform(), ctx, here, "", false, built);
    }
    return go;
}

}  // namespace

Template::Template(std::string name, nlohmann::json tree, std::string source)
    : Object(std::move(name)), mTree(std::move(tree)), mSource(std::move(source)) {}

GameObject* Template::Build(Transform* parent, const std::string& rootName) const {
    return BuildTree(mTree, parent, mSource, rootName);
}

GameObject* Template::BuildTree(const nlohmann::json& tree, Transform* parent, const std::string& source,
                                const std::string& rootName) {
    LoadContext ctx(source);
    GameObject* root = nullptr;
    bool active = true;
    try {
        BuildNode(tree, parent, ctx, "", rootName, true, root);
        // A field may refer to an object that comes later in the JSON, so references wait until
        // the whole tree is built.
        ctx.ResolvePending();
        active = ActiveFlag(tree, source);
    } catch (const nlohmann::json::exception& e) {
        // A shape the checks above missed: still an error about this template.
        if (root) DestroyImmediate(root);
        throw std::runtime_error(source + ": " + e.what());
    } catch (...) {
        // Nothing of a bad template stays (the tree is asleep, so no lifecycle step runs).
        if (root) DestroyImmediate(root);
        throw;
    }
    // Waking comes after the references are in place. For scenes BuildScene has forced the flag to
    // false, so the root sleeps on until all of the scene's objects are woken together.
    root->SetActive(active);
    return root;
}

nlohmann::json Template::Capture(GameObject* root) {
    SaveContext ctx(root);
    // A std::function, because the lambda has to call itself for the children.
    std::function<nlohmann::json(GameObject*)> save = [&](GameObject* g) {
        nlohmann::json node;
        node["name"] = g->name();
        // The object's own flag, not the effect of its parents: an active child below an inactive
        // parent is saved as active.
        node["active"] = g->activeSelf();
        nlohmann::json comps = nlohmann::json::array();
        for (auto& c : g->components()) {
            const Component& component = *c;  // typeid of a plain reference: nothing to evaluate
            const TypeInfo* info = TypeRegistry::FindByTypeIndex(typeid(component));
            if (!info) {
                // The copy goes ahead without this component, so one unregistered type does not
                // stop Instantiate.
                Debug::LogWarning("Instantiate: component " + c->TypeName() + " of '" + g->name() +
                                  "' has no registered type and is not copied");
                continue;
            }
            nlohmann::json fields = nlohmann::json::object();
            for (const auto& f : info->fields) fields[f.name] = f.save(*c, ctx);
            // The two pairs become one object with the keys "type" and "fields", the shape
            // BuildNode reads.
            comps.push_back({{"type", info->name}, {"fields", fields}});
        }
        node["components"] = comps;
        nlohmann::json children = nlohmann::json::array();
        for (Transform* t : g->transform()->children()) children.push_back(save(t->gameObject()));
        node["children"] = children;
        return node;
    };
    return save(root);
}

GameObject* Instantiate(const Template* original, Transform* parent) {
    if (!original) throw std::invalid_argument("Instantiate: the template is null" + AssetMisses::Hint());
    const nlohmann::json& tree = original->tree();
    // The end iterator stands for "no name" when the tree is not an object; Build then throws the
    // error that names the source.
    auto name = tree.is_object() ? tree.find("name") : tree.end();
    // A tree named "Door" gives "Door(Clone)"; without a text name in the tree, the template's own
    // name is used.
    return original->Build(
        parent, (name != tree.end() && name->is_string() ? name->get<std::string>() : original->name()) + "(Clone)");
}

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    if (IsNull(original)) throw std::invalid_argument("Instantiate: the object to copy is null" + AssetMisses::Hint());
    nlohmann::json tree = Template::Capture(original);
    Vector3 worldPos = original->transform()->position();
    Quaternion worldRot = original->transform()->rotation();
    // The name passed here wins over the one captured in the tree, and the quoted source text
    // appears in errors about the copy.
    GameObject* copy = Template::BuildTree(tree, parent, "copy of '" + original->name() + "'", original->name() + "(Clone)");
    // The placement is set after BuildTree has returned, so components woken by the build ran
    // before the copy was moved to the original's world position and rotation.
    if (worldPositionStays) {
        copy->transform()->SetPosition(worldPos);
        copy->transform()->SetRotation(worldRot);
    }
    return copy;
}

}  // namespace engine

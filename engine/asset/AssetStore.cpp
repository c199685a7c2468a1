/*
 * Holds adopted assets in one process-wide table that owns them, each tagged with the id of its
 * bundle. Entries leave the table one at a time, by bundle tag, or through a mark and sweep. The
 * sweep gathers object ids from the live scene and from registered providers, follows sprite and
 * material references to textures, and frees held assets it did not reach. Objects that Destroy()
 * only marked stay in the table until a count or a sweep purges them.
 */
#include "engine/asset/AssetStore.h"

#include <map>
#include <set>
#include <unordered_map>

#include "engine/asset/Material.h"
#include "engine/asset/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

struct Held {
    std::unique_ptr<Object> asset;
    // Tag matched by UnloadFrom. Detach resets it to the default id, so a later UnloadFrom with
    // the old id passes the asset by.
    ObjectId bundle;
};

struct StoreState {
    // Keyed by the object's address; the entry's asset pointer is the owner.
    std::unordered_map<const Object*, Held> held;
    std::map<int, AssetStore::RootProvider> providers;
    int nextToken = 1;
};

StoreState& S() {
    static StoreState* s = new StoreState();  // assets may be released during static teardown
    return *s;
}

// Assets destroyed by Destroy() only turned their refs null; free them.
void DropDestroyed() {
    auto& held = S().held;
    for (auto it = held.begin(); it != held.end();) {
        if (it->second.asset->IsDestroyed())
            it = held.erase(it);
        else
            ++it;
    }
}

// Finds references of the form {"object": [index, generation]} at any depth: {"a": [{"object": [7,
// 2]}]} adds the pair (7, 2). Other shapes are simply descended into, and the set absorbs repeats.
void CollectIds(const nlohmann::json& j, std::set<std::pair<uint32_t, uint32_t>>& out) {
    if (j.is_object()) {
        auto it = j.find("object");
        if (it != j.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number_unsigned() &&
            (*it)[1].is_number_unsigned())
            out.insert({(*it)[0].get<uint32_t>(), (*it)[1].get<uint32_t>()});
        for (const auto& v : j) CollectIds(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) CollectIds(v, out);
    }
}

// References are found by saving each registered field to JSON and searching the result, so a
// component whose type is not registered keeps nothing alive.
void ScanScene(GameObject* go, SaveContext& ctx, std::set<std::pair<uint32_t, uint32_t>>& out) {
    for (auto& c : go->components()) {
        const Component& component = *c;  // typeid of a plain reference: nothing to evaluate
        const TypeInfo* info = TypeRegistry::FindByTypeIndex(typeid(component));
        if (!info) continue;
        for (const auto& f : info->fields) CollectIds(f.save(*c, ctx), out);
    }
    for (Transform* t : go->transform()->children()) ScanScene(t->gameObject(), ctx, out);
}

}  // namespace

Object* AssetStore::Adopt(std::unique_ptr<Object> asset, ObjectId bundle) {
    if (!asset) return nullptr;
    Object* raw = asset.get();
    S().held[raw] = {std::move(asset), bundle};
    return raw;
}

void AssetStore::UnloadAsset(Object* asset) {
    if (!asset || dynamic_cast<GameObject*>(asset) || dynamic_cast<Component*>(asset)) return;
    auto& held = S().held;
    auto it = held.find(asset);
    if (it == held.end()) {
        if (!asset->IsDestroyed()) DestroyImmediate(asset);
        return;
    }
    held.erase(it);
}

void AssetStore::UnloadFrom(ObjectId bundle) {
    auto& held = S().held;
    // Assets are moved out and destroyed only after the loop, so no destructor runs while the
    // table is being iterated.
    std::vector<std::unique_ptr<Object>> doomed;
    for (auto it = held.begin(); it != held.end();) {
        if (it->second.bundle == bundle) {
            doomed.push_back(std::move(it->second.asset));
            it = held.erase(it);
        } else {
            ++it;
        }
    }
    doomed.clear();
}

void AssetStore::Detach(ObjectId bundle) {
    for (auto& [ptr, h] : S().held)
        if (h.bundle == bundle) h.bundle = {};
}

size_t AssetStore::Count() {
    DropDestroyed();
    return S().held.size();
}

bool AssetStore::Owns(const Object* asset) {
    auto it = S().held.find(asset);
    return it != S().held.end() && !it->second.asset->IsDestroyed();
}

void AssetStore::UnloadUnusedAssets() {
    if (!Runtime::HasCurrent()) {
        CollectUnused();
        return;
    }
    // A one-shot hook: it removes itself (hooks run from a copy of the list, so that is safe).
    Runtime& rt = Runtime::Current();
    // The hook's token is known only once AddHook returns, after the lambda has been built. The
    // shared int lets the lambda read the value assigned later.
    auto token = std::make_shared<int>(0);
    *token = rt.AddHook(Runtime::Phase::EndOfFrame, [token, &rt] {
        rt.RemoveHook(*token);
        CollectUnused();
    });
}

size_t AssetStore::CollectUnused() {
    DropDestroyed();
    auto& s = S();
    std::set<std::pair<uint32_t, uint32_t>> roots;
    // Without a running engine there are no scene roots, and only what the providers report keeps
    // assets alive.
    if (Runtime::HasCurrent())
        for (GameObject* root : Runtime::Current().roots()) {
            SaveContext ctx(root);
            ScanScene(root, ctx, roots);
        }
    std::vector<ObjectId> provided;
    for (auto& [token, provider] : s.providers) provider(provided);
    for (const auto& id : provided) roots.insert({id.index, id.generation});

    // Mark: everything reachable from the roots through asset-to-asset references.
    std::set<const Object*> kept;
    std::vector<const Object*> todo;
    // Ids that no longer resolve, or that name objects outside the store, are dropped here.
    for (const auto& [index, generation] : roots)
        if (Object* o = Object::Resolve({index, generation}); o && s.held.count(o)) todo.push_back(o);
    while (!todo.empty()) {
        const Object* o = todo.back();
        todo.pop_back();
        // A texture shared by several sprites is queued more than once but expanded once, which
        // also bounds the walk.
        if (!kept.insert(o).second) continue;
        if (auto* sprite = dynamic_cast<const Sprite*>(o)) {
            if (Texture2D* t = sprite->texture()) todo.push_back(t);
        } else if (auto* mat = dynamic_cast<const Material*>(o)) {
            for (const auto& name : mat->GetTexturePropertyNames())
                if (Texture2D* t = mat->GetTexture(name)) todo.push_back(t);
        }
    }
    std::vector<std::unique_ptr<Object>> doomed;
    for (auto it = s.held.begin(); it != s.held.end();) {
        if (!kept.count(it->first)) {
            doomed.push_back(std::move(it->second.asset));
            it = s.held.erase(it);
        } else {
            ++it;
        }
    }
    // Taken before the clear. Assets that DropDestroyed removed at the start are not part of this
    // number.
    size_t freed = doomed.size();
    doomed.clear();
    return freed;
}

int AssetStore::AddRootProvider(RootProvider provider) {
    int token = S().nextToken++;
    S().providers[token] = std::move(provider);
    return token;
}

void AssetStore::RemoveRootProvider(int token) { S().providers.erase(token); }

}  // namespace engine

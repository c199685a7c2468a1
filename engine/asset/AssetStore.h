// asset: the owner of every asset decoded from a bundle. Assets outlive the bundle that made them
// (a bundle closed with Unload(false) leaves them usable) until they are unloaded one by one,
// with their bundle (Unload(true)), or as unused.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AssetStore {
public:
    // Takes ownership; `bundle` is the id of the bundle that decoded it.
    static Object* Adopt(std::unique_ptr<Object> asset, ObjectId bundle);
    // Destroys one asset (refs to it turn null) and frees it. Scene objects are not assets and
    // are left alone; an object the store does not own is only marked destroyed.
    static void UnloadAsset(Object* asset);
    // Destroys every asset that `bundle` decoded (Unload(true)).
    static void UnloadFrom(ObjectId bundle);
    // The assets of `bundle` stay, owned by nobody but the store (Unload(false)).
    static void Detach(ObjectId bundle);
    static size_t Count();
    static bool Owns(const Object* asset);

    // Frees every stored asset that nothing references: references are the serialised fields of
    // the live scene objects, the roots that providers report (the script runtime adds one),
    // and what a kept asset references in turn (a sprite its texture, a material its
    // textures). Runs at the end of the current frame and returns at once; without a running
    // engine it runs now.
    static void UnloadUnusedAssets();
    // The sweep itself; answers how many assets it freed.
    static size_t CollectUnused();

    using RootProvider = std::function<void(std::vector<ObjectId>& out)>;
    static int AddRootProvider(RootProvider provider);
    static void RemoveRootProvider(int token);
};

}  // namespace engine

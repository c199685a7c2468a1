/*
 * Keeps a fixed stock of copies as a stack. The constructor sends its new copies through
 * ReturnObjectToPool, so fresh and returned objects enter the same way, and NextAvailableObject
 * takes from the back.
 */
#include "host/util/SceneObjectPool.h"

#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Template.h"

namespace lumen {

SceneObjectPool::SceneObjectPool(std::string poolName, engine::Object* templateObject, int initSize, int maxSize,
                                 engine::Transform* root)
    : mPoolName(std::move(poolName)), mTemplate(templateObject), mInitSize(initSize), mMaxSize(maxSize), mRoot(root) {
    // Tested before the first copy, so a refusal leaves nothing behind in the scene. 4096 passes
    // and 4097 throws; zero or a negative size gives an empty pool.
    if (initSize > MAX_INIT_SIZE)
        throw std::length_error("PoolManager.CreatePool \"" + mPoolName + "\": " + std::to_string(initSize) +
                                " copies are more than the " + std::to_string(MAX_INIT_SIZE) + " a pool may make");
    for (int i = 0; i < initSize; ++i) ReturnObjectToPool(MakeCopy());
}

engine::GameObject* SceneObjectPool::MakeCopy() {
    engine::Object* t = mTemplate.Get();
    if (auto* asset = dynamic_cast<engine::Template*>(t)) return engine::Instantiate(asset, mRoot.Get());
    if (auto* live = dynamic_cast<engine::GameObject*>(t)) return engine::Instantiate(live, mRoot.Get());
    // A null template ends here as well, since both casts yield null. With no copies asked for,
    // MakeCopy never runs and the template goes unchecked.
    throw std::invalid_argument("CreatePool \"" + mPoolName + "\": the template is not an object template");
}

engine::GameObject* SceneObjectPool::NextAvailableObject() {
    while (!mAvailable.empty()) {
        engine::GameObject* go = mAvailable.back().Get();
        mAvailable.pop_back();
        // The dead entry is already popped, so it is dropped for good and the search goes on with
        // the one below.
        if (!go) continue;  // destroyed while pooled
        go->SetActive(true);
        return go;
    }
    engine::Debug::LogWarning("No object available & cannot grow pool: " + mPoolName);
    return nullptr;
}

void SceneObjectPool::ReturnObjectToPool(engine::GameObject* go) {
    if (engine::IsNull(go)) return;
    go->SetActive(false);
    mAvailable.push_back(go);
    go->transform()->SetParent(mRoot.Get(), false);
}

}  // namespace lumen

/*
 * Scene objects are pooled by name: each call looks its pool up in mSceneObjectPools and leaves
 * the work to it, adding log messages for unknown names and for pools with nothing to give. The
 * pools made here hang their objects under one shared root, which is created when first needed.
 */
#include "host/util/PoolManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace lumen {

engine::Transform* PoolManager::PoolRootObject() {
    // A root that has been destroyed counts as missing and is made anew, but pools created earlier
    // keep their reference to the old one.
    if (!mPoolRootObject) {
        auto* root = engine::GameObject::Create("ObjectPool");
        root->transform()->SetParent(transform(), true);
        // Scale and position are set after the parent because they are relative to it.
        root->transform()->SetLocalScale(engine::Vector3::one());
        root->transform()->SetLocalPosition(engine::Vector3::zero());
        mPoolRootObject = root->transform();
    }
    return mPoolRootObject.Get();
}

SceneObjectPool* PoolManager::CreatePool(const std::string& poolName, int initSize, int maxSize,
                                         engine::Object* templateObject) {
    auto pool = std::make_unique<SceneObjectPool>(poolName, templateObject, initSize, maxSize, PoolRootObject());
    SceneObjectPool* raw = pool.get();
    // An existing pool of this name is destroyed here, so pointers to it from CreatePool or
    // GetPool become invalid; its scene objects are not destroyed with it. If the constructor
    // above throws, the old pool stays.
    mSceneObjectPools[poolName] = std::move(pool);
    return raw;
}

SceneObjectPool* PoolManager::GetPool(const std::string& poolName) {
    auto it = mSceneObjectPools.find(poolName);
    return it == mSceneObjectPools.end() ? nullptr : it->second.get();
}

engine::GameObject* PoolManager::Get(const std::string& poolName) {
    SceneObjectPool* pool = GetPool(poolName);
    if (!pool) {
        engine::Debug::LogError("Invalid pool name specified: " + poolName);
        return nullptr;
    }
    engine::GameObject* go = pool->NextAvailableObject();
    if (!go) engine::Debug::LogWarning("No object available in pool. Consider setting fixedSize to false.: " + poolName);
    return go;
}

void PoolManager::Release(const std::string& poolName, engine::GameObject* go) {
    SceneObjectPool* pool = GetPool(poolName);
    if (!pool) {
        engine::Debug::LogWarning("No pool available with name: " + poolName);
        return;
    }
    pool->ReturnObjectToPool(go);
}

}  // namespace lumen

// util: the manager of reusable objects: named pools of scene objects and typed pools of plain
// objects, side by side.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "host/core/Manager.h"
#include "host/util/ObjectPool.h"
#include "host/util/SceneObjectPool.h"

namespace lumen {

class PoolManager : public Manager {
public:
    // The parent of every pooled scene object, made on first use under the manager's object.
    engine::Transform* PoolRootObject();

    SceneObjectPool* CreatePool(const std::string& poolName, int initSize, int maxSize, engine::Object* templateObject);
    SceneObjectPool* GetPool(const std::string& poolName);
    engine::GameObject* Get(const std::string& poolName);
    void Release(const std::string& poolName, engine::GameObject* go);

    template <class T>
    ObjectPool<T>* CreatePool(typename ObjectPool<T>::Action actionOnGet, typename ObjectPool<T>::Action actionOnRelease) {
        auto pool = std::make_shared<ObjectPool<T>>(std::move(actionOnGet), std::move(actionOnRelease));
        mObjectPools[engine::SimpleTypeName(typeid(T))] = pool;
        return pool.get();
    }
    // None when no pool is stored under T's simple name or the stored one holds another type.
    template <class T>
    ObjectPool<T>* GetPool() {
        auto it = mObjectPools.find(engine::SimpleTypeName(typeid(T)));
        return it == mObjectPools.end() ? nullptr : dynamic_cast<ObjectPool<T>*>(it->second.get());
    }
    template <class T>
    T Get() {
        auto* pool = GetPool<T>();
        return pool ? pool->Get() : T{};
    }
    template <class T>
    void Release(T obj) {
        if (auto* pool = GetPool<T>()) pool->Release(std::move(obj));
    }

private:
    engine::Ref<engine::Transform> mPoolRootObject;
    std::map<std::string, std::shared_ptr<IObjectPool>> mObjectPools;
    std::map<std::string, std::unique_ptr<SceneObjectPool>> mSceneObjectPools;
};

}  // namespace lumen

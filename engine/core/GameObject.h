// core: a scene object. It owns its components (the Transform always first) and, through its
// transform, its children. Objects are created with GameObject::Create and belong to the runtime.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;

class GameObject final : public Object {
public:
    // A new active object at the root of the current scene, or under `parent` (std::logic_error
    // when the parent's teardown is running).
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    // The same with a transform of another kind (a UI rectangle) in place of the plain one.
    static GameObject* Create(const std::string& name, Transform* parent, std::unique_ptr<Transform> transform);
    ~GameObject() override;

    Transform* transform() const { return mTransform; }
    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool value);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Attaches a component made elsewhere (the type registry); runs Awake/OnEnable when active.
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyed()) out.push_back(t);
        return out;
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const;
    // This object and its descendants in depth-first order; inactive ones only when asked.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

    // Finds an active object by name, or by a path from a root ("Canvas/Panel").
    static GameObject* Find(const std::string& nameOrPath);

    // Scene the object belongs to: the loaded scene's index, or -1 once kept across loads.
    int scene() const;
    bool IsPendingDestroy() const { return mPendingDestroy; }
    GameObject* ParentObject() const;

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    friend class SceneManager;
    explicit GameObject(const std::string& name);
    void RefreshActive(bool parentActive);
    // Activates several roots as one, the way RefreshActive does a subtree (a scene load).
    static void ActivateTogether(const std::vector<GameObject*>& roots);
    void MarkActive(bool parentActive, std::vector<GameObject*>& changed);
    static void RunStepsInOrder(const std::vector<GameObject*>& changed);
    void RunActivationSteps();
    void CollectComponents(std::vector<Component*>& out, bool includeInactive) const;

    Transform* mTransform = nullptr;
    std::vector<std::unique_ptr<Component>> mComponents;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mPendingDestroy = false;
    bool mDestroying = false;  // teardown has begun; a second destroy is ignored
    int mScene = 0;            // meaningful on roots only
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

template <class T>
T* engine::GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->ParentObject())
        if (T* c = g->template GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> engine::GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    CollectComponents(all, includeInactive);
    std::vector<T*> out;
    for (Component* c : all)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

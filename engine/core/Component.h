// core: a behaviour attached to a scene object. The runtime calls the lifecycle steps in a fixed
// order: Awake, OnEnable, Start (once, before the first Update), Update, LateUpdate,
// FixedUpdate, OnGUI, OnDisable, OnDestroy.
#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return mGameObject; }
    Transform* transform() const;
    template <class T>
    T* GetComponent() const;

    // The scene object's name; renaming a component renames its object.
    const std::string& name() const override;
    void SetName(std::string name) override;

    // The registered type name ("Image", "Main"), or the C++ name when unregistered.
    virtual std::string TypeName() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class Behaviour;
    GameObject* mGameObject = nullptr;
    bool mAwoken = false;
    bool mDestroying = false;  // teardown has begun; a second destroy is ignored
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return mGameObject ? mGameObject->GetComponent<T>() : nullptr;
}

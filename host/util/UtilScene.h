// util: Util's scene helpers: finding, creating, removing, re-parenting and placing objects.
// The setters do nothing when the object is absent or lacks the component they work on.
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Vector3.h"

namespace engine {
class AudioListener;
class AudioSource;
class Template;
}  // namespace engine

namespace lumen::Util {

// The object at the child path `subnode` ("a/b") below `go`, or none.
engine::GameObject* Child(engine::GameObject* go, const std::string& subnode);
engine::GameObject* Child(engine::Transform* go, const std::string& subnode);
engine::GameObject* GetChild(engine::GameObject* _go, const std::string& _subnode);
// The same below `go`'s parent; none at the top of the scene.
engine::GameObject* Peer(engine::GameObject* go, const std::string& subnode);
engine::GameObject* Peer(engine::Transform* go, const std::string& subnode);
// An active object of the whole scene by name or path.
engine::GameObject* FindSceneObject(const std::string& _name);
template <class T>
T* Get(engine::GameObject* go, const std::string& subnode);
template <class T>
T* Get(engine::Component* go, const std::string& subnode);
// A copy of `_obj` at the top of the scene, where `_obj` is in the world.
engine::GameObject* Instance(engine::GameObject* _obj);

// A copy of the template under `parent` with the template's own local position and scale.
engine::GameObject* AddChild(engine::Transform* parent, const engine::Template* prefab);
engine::GameObject* AddChild(engine::Transform* parent, engine::GameObject* prefab);
template <class T>
T* AddChild(engine::Transform* parent, const engine::Template* prefab);
template <class T>
T* AddChild(engine::Transform* parent, engine::GameObject* prefab);
// Destroys the T components `go` has (at the end of the frame) and adds a new one.
template <class T>
T* Add(engine::GameObject* go);
template <class T>
T* Add(engine::Transform* go);
engine::AudioListener* AddAudioListener(engine::GameObject* _go);
engine::AudioSource* AddAudioSource(engine::GameObject* _go);
// Children go at the end of the frame, so they are still there while the frame runs.
void ClearChild(engine::Transform* go);          // last to first
void DestroyAllChild(engine::GameObject* _obj);  // first to last
void DestroyDelay(engine::GameObject* _obj, float _time);

// With a father: world placement kept, then local position 0, scale 1, angles 0. Without
// one: only detached to the top of the scene.
void SetParent(engine::GameObject* _child, engine::GameObject* _father);
// The UI rectangle moves under `_father`, then local scale 1 and position 0.
void SetUIParent(engine::GameObject* _child, engine::GameObject* _father);

void SetPosition(engine::GameObject* _child, float _x, float _y, float _z);
void SetLocalPosition(engine::GameObject* _child, float _x, float _y, float _z);
void SetEulerAngles(engine::GameObject* _child, float _x, float _y, float _z);
void SetLocalEulerAngles(engine::GameObject* _child, float _x, float _y, float _z);
void SetLocalScale(engine::GameObject* _child, float _x, float _y, float _z);

float Distance(engine::Vector3 _start, engine::Vector3 _end);
// Degrees (0..180) between `_base` and the direction from `_start` to `_end`.
float Angle(engine::Vector3 _base, engine::Vector3 _start, engine::Vector3 _end);

template <class T>
T* Get(engine::GameObject* go, const std::string& subnode) {
    engine::GameObject* found = Child(go, subnode);
    return found ? found->GetComponent<T>() : nullptr;
}

template <class T>
T* Get(engine::Component* go, const std::string& subnode) {
    return go ? Get<T>(go->gameObject(), subnode) : nullptr;
}

template <class T>
T* AddChild(engine::Transform* parent, const engine::Template* prefab) {
    engine::GameObject* copy = AddChild(parent, prefab);
    return copy ? copy->GetComponent<T>() : nullptr;
}

template <class T>
T* AddChild(engine::Transform* parent, engine::GameObject* prefab) {
    engine::GameObject* copy = AddChild(parent, prefab);
    return copy ? copy->GetComponent<T>() : nullptr;
}

template <class T>
T* Add(engine::GameObject* go) {
    if (!go) return nullptr;
    for (T* old : go->GetComponents<T>()) engine::Destroy(old);
    return go->AddComponent<T>();
}

template <class T>
T* Add(engine::Transform* go) {
    return go ? Add<T>(go->gameObject()) : nullptr;
}
}  // namespace lumen::Util

// Util: finding, creating, removing, re-parenting and placing scene objects.
#include "host/util/UtilScene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/DelayedDestroy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"

namespace lumen {
namespace {

// Takes a null transform as well as a failed search, which lets Child and Peer pass on whatever
// they have.
engine::GameObject* FindBelow(engine::Transform* t, const std::string& subnode) {
    engine::Transform* found = t ? t->Find(subnode) : nullptr;
    return found ? found->gameObject() : nullptr;
}

// Lays a fresh copy under its new parent the way a copy made at the top of the scene and then
// moved there would lie: world rotation kept, local position and scale those of the original.
void PlaceCopy(engine::Transform* t, engine::Vector3 localPosition, engine::Vector3 localScale,
               engine::Quaternion worldRotation) {
    // The copy already has its parent, so setting the world rotation makes the local one absorb
    // the parent's turn. Position and scale are set as local values and do follow the parent.
    t->SetRotation(worldRotation);
    t->SetLocalScale(localScale);
    t->SetLocalPosition(localPosition);
}

}  // namespace

engine::GameObject* Util::Child(engine::GameObject* go, const std::string& subnode) {
    return go ? FindBelow(go->transform(), subnode) : nullptr;
}

engine::GameObject* Util::Child(engine::Transform* go, const std::string& subnode) { return FindBelow(go, subnode); }

engine::GameObject* Util::GetChild(engine::GameObject* _go, const std::string& _subnode) { return Child(_go, _subnode); }

engine::GameObject* Util::Peer(engine::GameObject* go, const std::string& subnode) {
    return go ? Peer(go->transform(), subnode) : nullptr;
}

engine::GameObject* Util::Peer(engine::Transform* go, const std::string& subnode) {
    // Searches from the parent, so the path can also lead back to `go` itself. An object at the
    // top has no parent, and FindBelow then returns null.
    return go ? FindBelow(go->parent(), subnode) : nullptr;
}

engine::GameObject* Util::FindSceneObject(const std::string& _name) { return engine::GameObject::Find(_name); }

engine::GameObject* Util::Instance(engine::GameObject* _obj) {
    return _obj ? engine::Instantiate(_obj, nullptr, true) : nullptr;
}

engine::GameObject* Util::AddChild(engine::Transform* parent, const engine::Template* prefab) {
    // Built under its parent at once, so its components wake where they will live (a canvas
    // made at the top of the scene would first size itself as a root canvas).
    engine::GameObject* copy = engine::Instantiate(prefab, parent);
    engine::Transform* t = copy->transform();
    engine::Vector3 position = t->localPosition();
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(t)) {
        // On its own a UI rectangle has no parent rectangle: its local position is its anchored one.
        engine::Vector2 anchored = rect->anchoredPosition();
        // Only x and y are replaced; z stays. A local position of (50, 20, 3) with an anchored
        // position of (10, -5) becomes (10, -5, 3).
        position = {anchored.x, anchored.y, position.z};
    }
    // The local rotation is passed as the world rotation, because for an object without a parent
    // the two are the same. A turned parent therefore doesn't turn the copy.
    PlaceCopy(t, position, t->localScale(), t->localRotation());
    return copy;
}

engine::GameObject* Util::AddChild(engine::Transform* parent, engine::GameObject* prefab) {
    // Unlike the lookups and setters here, a null object throws instead of being passed over.
    if (!prefab) throw std::invalid_argument("AddChild: the object to copy is null");
    engine::Transform* original = prefab->transform();
    engine::Vector3 position = original->localPosition();
    engine::Vector3 scale = original->localScale();
    // The world rotation is taken, not the local one, so the copy faces as the original does even
    // when their parents are turned differently.
    engine::Quaternion rotation = original->rotation();
    engine::GameObject* copy = engine::Instantiate(prefab, parent, false);
    PlaceCopy(copy->transform(), position, scale, rotation);
    return copy;
}

engine::AudioListener* Util::AddAudioListener(engine::GameObject* _go) {
    // Adds another component on each call; it doesn't remove an existing one as Add<T> does.
    return _go ? _go->AddComponent<engine::AudioListener>() : nullptr;
}

engine::AudioSource* Util::AddAudioSource(engine::GameObject* _go) {
    return _go ? _go->AddComponent<engine::AudioSource>() : nullptr;
}

void Util::ClearChild(engine::Transform* go) {
    if (!go) return;
    // Counting down keeps the remaining indexes valid whether or not a child leaves the list at
    // once.
    for (int i = go->childCount() - 1; i >= 0; --i) engine::Destroy(go->GetChild(i)->gameObject());
}

void Util::DestroyAllChild(engine::GameObject* _obj) {
    if (!_obj) return;
    engine::Transform* t = _obj->transform();
    int count = t->childCount();
    // Counting up relies on Destroy taking effect only at the end of the frame. If children left
    // the list at once, the indexes would shift, every second child would be skipped and GetChild
    // would run past the end.
    for (int i = 0; i < count; ++i) engine::Destroy(t->GetChild(i)->gameObject());
}

void Util::DestroyDelay(engine::GameObject* _obj, float _time) {
    if (_obj) engine::DelayedDestroy::Schedule(_obj, _time);
}

void Util::SetParent(engine::GameObject* _child, engine::GameObject* _father) {
    if (!_child) return;
    engine::Transform* t = _child->transform();
    if (!_father) {
        t->SetParent(nullptr, true);
        return;
    }
    // Re-parenting comes first: keeping the world placement rewrites the local values, so resets
    // made earlier would be lost.
    t->SetParent(_father->transform(), true);
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale({1, 1, 1});
    t->SetLocalEulerAngles({0, 0, 0});
}

void Util::SetUIParent(engine::GameObject* _child, engine::GameObject* _father) {
    // A null father leaves the child where it is, whereas SetParent would detach it.
    if (!_child || !_father) return;
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(_child->transform());
    // An object without a UI rectangle is not moved at all.
    if (!rect) return;
    // The rotation is not reset afterwards, so the child keeps the world rotation it had;
    // SetParent sets the local angles to 0.
    rect->SetParent(_father->transform(), true);
    rect->SetLocalScale({1, 1, 1});
    rect->SetLocalPosition({0, 0, 0});
}

void Util::SetPosition(engine::GameObject* _child, float _x, float _y, float _z) {
    // World coordinates, so the result doesn't depend on the parent; SetLocalPosition below
    // measures from the parent instead.
    if (_child) _child->transform()->SetPosition({_x, _y, _z});
}

void Util::SetLocalPosition(engine::GameObject* _child, float _x, float _y, float _z) {
    if (_child) _child->transform()->SetLocalPosition({_x, _y, _z});
}

void Util::SetEulerAngles(engine::GameObject* _child, float _x, float _y, float _z) {
    if (_child) _child->transform()->SetEulerAngles({_x, _y, _z});
}

void Util::SetLocalEulerAngles(engine::GameObject* _child, float _x, float _y, float _z) {
    if (_child) _child->transform()->SetLocalEulerAngles({_x, _y, _z});
}

void Util::SetLocalScale(engine::GameObject* _child, float _x, float _y, float _z) {
    if (_child) _child->transform()->SetLocalScale({_x, _y, _z});
}

float Util::Distance(engine::Vector3 _start, engine::Vector3 _end) { return engine::Vector3::Distance(_start, _end); }

// From the dot product: base (1, 0, 0), start (0, 0, 0) and end (1, 1, 0) give 1 / sqrt(1 * 2) =
// 0.7071, which is 45 degrees. The result has no sign, so it doesn't tell to which side the
// direction turns.
float Util::Angle(engine::Vector3 _base, engine::Vector3 _start, engine::Vector3 _end) {
    engine::Vector3 dir = _end - _start;
    // One root serves for both lengths. The cast makes the product a double, so two large squared
    // lengths don't overflow a float.
    double denominator = std::sqrt(static_cast<double>(engine::Vector3::Dot(_base, _base)) * engine::Vector3::Dot(dir, dir));
    // Also keeps the division below from dividing by zero, as when start and end are the same
    // point.
    if (denominator < 1e-15) return 0;  // no direction to measure against
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
    // NaN.
    double cosine = std::clamp(engine::Vector3::Dot(_base, dir) / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

}  // namespace lumen

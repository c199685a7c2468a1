/*
 * Derives world placement by walking the parent chain on each read; the world setters convert into
 * the parent's space, so only local values are stored. The hierarchy lives in two records that
 * must change together: each object's parent pointer, and either the parent's ordered child list
 * or, without a parent, the runtime's list of roots. Reparenting and reordering edit both and note
 * a scene change.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneChanges.h"

namespace engine {

// The parent's matrix stands on the left, so a point is placed by the local values first and then
// by each ancestor up to the root.
Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(mLocalPosition, mLocalRotation, mLocalScale);
    return mParent ? mParent->localToWorldMatrix() * local : local;
}

// Under an unrotated parent at (10, 0, 0) with scale 2, local (1, 0, 0) gives world (12, 0, 0).
Vector3 Transform::position() const { return mParent ? mParent->TransformPoint(mLocalPosition) : mLocalPosition; }

// Ends in the virtual SetLocalPosition, so an override sees world moves too.
void Transform::SetPosition(Vector3 p) { SetLocalPosition(mParent ? mParent->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const { return mParent ? mParent->rotation() * mLocalRotation : mLocalRotation; }

// World is parent times local, so local is the parent's inverse times world; the order matters
// because quaternion products do not commute.
void Transform::SetRotation(const Quaternion& q) { mLocalRotation = mParent ? mParent->rotation().Inverse() * q : q; }

Vector3 Transform::lossyScale() const { return mParent ? Vector3::Scale(mParent->lossyScale(), mLocalScale) : mLocalScale; }

// The walk starts at this object, so it counts as its own child; SetParent relies on that to
// refuse parenting to itself. A null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->mParent)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == mParent) return;
    if (parent && parent->IsChildOf(this))
        throw std::invalid_argument("SetParent: '" + gameObject()->name() +
                                    "' cannot become a child of itself or of its own descendant");
    // A teardown deletes the subtree it collected; moving objects in or out of it would leave
    // one deleted in the scene or one alive under a deleted parent.
    if (gameObject()->mDestroying) throw std::logic_error("SetParent: '" + gameObject()->name() + "' is being destroyed");
    if (parent && parent->gameObject()->mDestroying)
        throw std::logic_error("SetParent: the new parent '" + parent->gameObject()->name() + "' of '" +
                               gameObject()->name() + "' is being destroyed");
    // Read before the links change, since world values are derived from the current parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    GameObject* go = gameObject();
    // Kept so that an object moved to the root list gets its own scene back after AddRoot.
    int scene = go->scene();

    if (mParent) {
        auto& siblings = mParent->mChildren;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        Runtime::Current().RemoveRoot(go);
    }
    mParent = parent;
    if (parent) {
        parent->mChildren.push_back(this);
    } else {
        Runtime::Current().AddRoot(go);
        go->mScene = scene;
    }

    // Runs after the new parent is linked, because both setters convert through it.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // World scale 6 under parent scale 2 stores 3; a zero parent axis stores the world value
        // undivided.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        mLocalScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    SceneChanges::Note();
    OnTransformParentChanged();
    go->RefreshActive(parent ? parent->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->mParent) t = t->mParent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("Transform child out of bounds: " + std::to_string(index));
    return mChildren[index];
}

int Transform::GetSiblingIndex() const {
    if (mParent) {
        auto& s = mParent->mChildren;
        return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
    }
    auto& roots = Runtime::Current().roots();
    return static_cast<int>(std::find(roots.begin(), roots.end(), gameObject()) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    SceneChanges::Note();
    if (!mParent) {
        Runtime& rt = Runtime::Current();
        GameObject* go = gameObject();
        int scene = go->mScene;
        // Removed before the clamp, so the upper limit is the end of the list without this object.
        rt.RemoveRoot(go);
        // Clamped like a child's index (AddRoot would append a negative one).
        rt.AddRoot(go, std::clamp(index, 0, static_cast<int>(rt.roots().size())));
        go->mScene = scene;
        return;
    }
    auto& s = mParent->mChildren;
    s.erase(std::find(s.begin(), s.end(), this));
    // In [A, B, C], moving A to 5 leaves [B, C], clamps to 2 and gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The count still includes this object, so count - 1 is the end once SetSiblingIndex has taken
    // it out.
    int count = mParent ? mParent->childCount() : static_cast<int>(Runtime::Current().roots().size());
    SetSiblingIndex(count - 1);
}

// Takes the first living child of each name in sibling order and never backtracks to a later
// namesake. Empty parts are skipped, so "a//b" equals "a/b" and "" returns this object.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : cur->mChildren)
                if (c->gameObject()->name() == part && !c->gameObject()->IsDestroyed()) {
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

std::string Transform::GetPath() const {
    std::string path = gameObject()->name();
    for (const Transform* t = mParent; t; t = t->mParent) path = t->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace engine

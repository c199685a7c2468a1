// core: placement of a scene object: local position, rotation and scale under an ordered parent.
// World values are derived on every read, so they are never stale.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DocText.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

template <class T>
class TypeBuilder;

class Transform : public Component {
public:
    static void Describe(auto& t) {
        using T = Transform;
        t.Doc("Position, rotation and scale of a scene object under an ordered parent.").Base(As<Component>);
        t.Property("localPosition", &T::localPosition, &T::SetLocalPosition,
                   "The position relative to the parent (to the scene when there is none).")
            .Property("localRotation", &T::localRotation, &T::SetLocalRotation,
                      "The rotation relative to the parent, as a Quaternion.")
            .Property("localScale", &T::localScale, &T::SetLocalScale,
                      "The scale relative to the parent; (1, 1, 1) is unscaled.");
    }
    Transform() = default;
    ~Transform() override = default;
    std::string TypeName() const override { return "Transform"; }

    Vector3 localPosition() const { return mLocalPosition; }
    virtual void SetLocalPosition(Vector3 p) { mLocalPosition = p; }
    Quaternion localRotation() const { return mLocalRotation; }
    void SetLocalRotation(const Quaternion& q) { mLocalRotation = q; }
    Vector3 localScale() const { return mLocalScale; }
    void SetLocalScale(Vector3 s) { mLocalScale = s; }
    Vector3 localEulerAngles() const { return mLocalRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { mLocalRotation = Quaternion::Euler(deg); }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    // World scale ignoring skew from rotated, non-uniformly scaled parents.
    Vector3 lossyScale() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vector3 TransformDirection(Vector3 v) const { return rotation() * v; }
    void Translate(Vector3 delta) { SetLocalPosition(mLocalPosition + delta); }
    void Rotate(Vector3 eulerDeg) { mLocalRotation = mLocalRotation * Quaternion::Euler(eulerDeg); }

    Transform* parent() const { return mParent; }
    // Moves this object under `parent` (null = scene root), appended as last child. With
    // worldPositionStays the world placement is kept, otherwise the local values are.
    // Parenting to oneself or a descendant throws, and so does moving an object into or out of
    // one whose teardown is running (std::logic_error).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();

    int childCount() const { return static_cast<int>(mChildren.size()); }
    // Throws std::out_of_range for a bad index.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return mChildren; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    // Finds a descendant by a path of child names ("a/b/c"); null when any step is missing.
    Transform* Find(const std::string& path) const;
    // The names from the root down to this object, joined with "/".
    std::string GetPath() const;

protected:
    // Called after the parent changed (SetParent, or creation under a parent); UI rectangles
    // re-place themselves in the new parent's rectangle here.
    virtual void OnTransformParentChanged() {}

    Vector3 mLocalPosition{};
    Quaternion mLocalRotation{};
    Vector3 mLocalScale{1, 1, 1};

private:
    friend class GameObject;
    friend class Runtime;
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
};

}  // namespace engine

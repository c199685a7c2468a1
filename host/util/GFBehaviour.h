// util: the base component of the host's play and effect components. Its properties read and
// write the transform of the component's own object, looked up on every access.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace GameFramework {

// Forwards each accessor to the Transform that transform() returns at the moment of the call and
// stores nothing itself, so no copy can fall out of step when other code moves the object. Getters
// hand out values rather than references: changing one coordinate means reading the vector,
// editing the copy and passing the whole of it to the matching setter.
class GFBehaviour : public engine::Behaviour {
public:
    static void Describe(auto& t) {
        t.Doc("Base of the host's play components; shows its object's placement as properties.")
            .Base(engine::As<engine::Behaviour>);
    }

    // The pointer from transform() is used unchecked here and in the accessors below, so they need
    // a component whose object still has its transform.
    engine::Transform* parent() const { return transform()->parent(); }

    engine::Vector3 position() const { return transform()->position(); }
    void SetPosition(engine::Vector3 v) { transform()->SetPosition(v); }
    engine::Quaternion rotation() const { return transform()->rotation(); }
    void SetRotation(const engine::Quaternion& q) { transform()->SetRotation(q); }
    engine::Vector3 eulerAngles() const { return transform()->eulerAngles(); }
    void SetEulerAngles(engine::Vector3 v) { transform()->SetEulerAngles(v); }
    // Has no setter beside it; a change of scale goes through SetLocalScale.
    engine::Vector3 lossyScale() const { return transform()->lossyScale(); }

    engine::Vector3 localPosition() const { return transform()->localPosition(); }
    void SetLocalPosition(engine::Vector3 v) { transform()->SetLocalPosition(v); }
    engine::Quaternion localRotation() const { return transform()->localRotation(); }
    void SetLocalRotation(const engine::Quaternion& q) { transform()->SetLocalRotation(q); }
    engine::Vector3 localEulerAngles() const { return transform()->localEulerAngles(); }
    void SetLocalEulerAngles(engine::Vector3 v) { transform()->SetLocalEulerAngles(v); }
    engine::Vector3 localScale() const { return transform()->localScale(); }
    void SetLocalScale(engine::Vector3 v) { transform()->SetLocalScale(v); }
};

}  // namespace GameFramework

/*
 * Finds components below a view in two steps: the path is resolved to a child object, then that
 * object's components are scanned in order. Both FindChild overloads here skip destroyed
 * components and return the first match, or null.
 */
#include "host/ui/BaseView.h"

#include <typeindex>

#include "engine/core/TypeRegistry.h"

namespace lumen {

// Accepts a null object, so FindChild can pass on a failed path lookup unchecked.
engine::Component* FindComponentNamed(const engine::GameObject* go, const std::string& type) {
    if (!go) return nullptr;
    for (const auto& c : go->components()) {
        if (c->IsDestroyed()) continue;
        const engine::Component& component = *c;  // typeid of a plain reference: nothing to evaluate
        if (c->TypeName() == type || engine::SimpleTypeName(typeid(component)) == type) return c.get();
    }
    return nullptr;
}

engine::GameObject* BaseView::FindChildObject(const std::string& subnode) const {
    engine::Transform* t = transform() ? transform()->Find(subnode) : nullptr;
    return t ? t->gameObject() : nullptr;
}

engine::Component* BaseView::FindChild(const std::string& subnode, const std::string& type) const {
    return FindComponentNamed(FindChildObject(subnode), type);
}

engine::Component* BaseView::FindChild(const std::string& subnode, const std::type_info& type) const {
    engine::GameObject* child = FindChildObject(subnode);
    if (!child) return nullptr;
    for (const auto& c : child->components()) {
        const engine::Component& component = *c;
        // Compares the dynamic type, so asking for a base class does not find a component of a
        // derived class.
        if (!c->IsDestroyed() && std::type_index(typeid(component)) == std::type_index(type)) return c.get();
    }
    return nullptr;
}

}  // namespace lumen

/*
 * Finds widgets below a view, first by child path and then by component type. Both FindChild
 * overloads resolve the path through FindChildObject and return null when the object or the
 * component is missing.
 */
#include "host/ui/BaseView.h"

#include <typeindex>

#include "engine/core/TypeRegistry.h"

namespace lumen {

engine::Component* FindComponentNamed(const engine::GameObject* go, const std::string& type) {
    if (!go) return nullptr;
    for (const auto& c : go->components()) {
        if (c->IsDestroyed()) continue;
        // Either name is enough, and the first match in component order wins.
        if (c->TypeName() == type || engine::SimpleTypeName(typeid(*c)) == type) return c.get();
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
    // typeid gives the object's dynamic type, so asking for a base class does not find a derived
    // component.
    for (const auto& c : child->components())
        if (!c->IsDestroyed() && std::type_index(typeid(*c)) == std::type_index(type)) return c.get();
    return nullptr;
}

}  // namespace lumen

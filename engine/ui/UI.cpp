/*
 * Hands GameObject::Create a RectTransform, so the object starts with a UI rectangle.
 */
#include "engine/ui/UI.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
    return GameObject::Create(name, parent, std::make_unique<RectTransform>());
}

}  // namespace engine::ui

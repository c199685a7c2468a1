/*
 * Gives a component its scene object's name and transform, or its own name and a null transform
 * while it has no object.
 */
#include "engine/core/Component.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/core/TypeRegistry.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const { return mGameObject ? mGameObject->name() : Object::name(); }

void Component::SetName(std::string name) {
    if (mGameObject)
        mGameObject->SetName(std::move(name));
    else
        Object::SetName(std::move(name));
}

Transform* Component::transform() const { return mGameObject ? mGameObject->transform() : nullptr; }

std::string Component::TypeName() const {
    // typeid(*this) yields the most derived type, so subclasses find their own registration.
    if (const auto* info = TypeRegistry::FindByTypeIndex(typeid(*this))) return info->name;
    return SimpleTypeName(typeid(*this));
}

}  // namespace engine

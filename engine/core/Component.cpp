#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/TypeRegistry.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return mGameObject ? mGameObject->transform() : nullptr; }

std::string Component::TypeName() const {
    if (const auto* info = TypeRegistry::FindByTypeIndex(typeid(*this))) return info->name;
    return SimpleTypeName(typeid(*this));
}

}  // namespace engine

// core: picks the object a reference field wants from the scene object a path names.
#pragma once
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::detail {

template <class T>
Object* PickFrom(GameObject* go) {
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>)
        return go;
    else if constexpr (std::is_base_of_v<Component, T>)
        return go->GetComponent<T>();
    else
        return nullptr;
}

}  // namespace engine::detail

// ui: one hit of a pointer raycast.
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class GraphicRaycaster;

struct RaycastResult {
    Ref<GameObject> gameObject;
    const GraphicRaycaster* module = nullptr;
    float distance = 0;
    int sortingOrder = 0;  // of the canvas group the graphic is drawn in
    int depth = 0;         // drawing order within that group; higher is in front
    int index = 0;         // position in the sorted result list
    Vector2 screenPosition;
    bool isValid() const { return gameObject.Get() != nullptr; }
    void Clear() { *this = {}; }
};

}  // namespace engine::ui

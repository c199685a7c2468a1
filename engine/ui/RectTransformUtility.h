// ui: conversions between screen points and UI rectangles.
#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine::render {
class Camera;
}

namespace engine::ui {

class RectTransform;

class RectTransformUtility {
public:
    // The point in `rect`'s local coordinates where the screen point's ray meets the rectangle's
    // plane. `camera` is the canvas's camera, null for an overlay canvas (screen space). False
    // when the ray misses the plane (localPoint is then left as it was).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const render::Camera* camera, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const render::Camera* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const render::Camera* camera = nullptr);
    // A world point to the screen (overlay canvases: world is screen).
    static Vector2 WorldToScreenPoint(const render::Camera* camera, Vector3 world);
};

}  // namespace engine::ui

/*
 * Maps screen points onto UI rectangles by intersecting a ray with the rectangle's plane. The
 * containment test builds on the local conversion, which builds on the world one, so a failed
 * intersection passes up as false. A null camera selects the overlay case, where world x and y are
 * already screen coordinates.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const render::Camera* camera, Vector3& worldPoint) {
    if (!rect) return false;
    // The ray through the screen point: straight into the screen for overlay canvases (whose
    // world is screen space), or out of the camera along its view.
    Vector3 origin{screenPoint.x, screenPoint.y, -10000.0f};
    Vector3 dir{0, 0, 1};
    if (camera) {
        origin = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
        origin = origin - camera->transform()->TransformDirection({0, 0, 1}) * 10000.0f;
        dir = camera->transform()->TransformDirection({0, 0, 1});
    }
    Vector3 planePoint = rect->position();
    // The normal's sign does not matter, since it cancels in the division for t.
    Vector3 normal = rect->rotation() * Vector3{0, 0, -1};
    float denom = Vector3::Dot(dir, normal);
    // A ray almost parallel to the plane, as with a rectangle seen edge-on, would divide by nearly
    // zero.
    if (std::fabs(denom) < 1e-6f) return false;
    // For an unrotated overlay rectangle at z = 0, the dot product is -10000 and denom is -1, so t
    // = 10000 and the hit lies at z = 0.
    float t = Vector3::Dot(planePoint - origin, normal) / denom;
    worldPoint = origin + dir * t;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const render::Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    Vector3 local = rect->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const render::Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    Rect r = rect->rect();
    // Testing in local space makes rotation and scale count; points exactly on an edge are inside.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const render::Camera* camera, Vector3 world) {
    if (!camera) return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace engine::ui

// ui: what the event system knows about the pointer when it sends an event: positions, the
// objects pressed, dragged and entered, the raycast hits and the cameras of press and enter.
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RaycastResult.h"

namespace engine {
class GameObject;
namespace render {
class Camera;
}
}  // namespace engine

namespace engine::ui {

class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position;       // screen pixels, bottom-left origin
    Vector2 delta;          // since the previous event
    Vector2 pressPosition;  // where the press began
    Vector2 scrollDelta;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;  // every object the pointer is inside, innermost first
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;

    GameObject* pointerEnter() const { return mPointerEnter.Get(); }
    void SetPointerEnter(GameObject* go) { mPointerEnter = go; }
    // The object that took the press (its down handler, or its click handler).
    GameObject* pointerPress() const { return mPointerPress.Get(); }
    void SetPointerPress(GameObject* go) { mPointerPress = go; }
    // The object under the pointer at the press, whether or not it handles anything.
    GameObject* rawPointerPress() const { return mRawPointerPress.Get(); }
    void SetRawPointerPress(GameObject* go) { mRawPointerPress = go; }
    GameObject* pointerDrag() const { return mPointerDrag.Get(); }
    void SetPointerDrag(GameObject* go) { mPointerDrag = go; }
    GameObject* lastPress() const { return mLastPress.Get(); }
    void SetLastPress(GameObject* go) { mLastPress = go; }

    // The cameras of the canvases hit at the press and now; null for overlay canvases, which
    // the screen-point conversions take as screen space.
    const render::Camera* pressEventCamera() const { return mPressEventCamera; }
    const render::Camera* enterEventCamera() const { return mEnterEventCamera; }
    void SetPressEventCamera(const render::Camera* c) { mPressEventCamera = c; }
    void SetEnterEventCamera(const render::Camera* c) { mEnterEventCamera = c; }

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    // Marks the event as consumed (a handler that wants no one else to act on it).
    void Use() { mUsed = true; }
    bool used() const { return mUsed; }
    void Reset() { mUsed = false; }

private:
    Ref<GameObject> mPointerEnter, mPointerPress, mRawPointerPress, mPointerDrag, mLastPress;
    const render::Camera* mPressEventCamera = nullptr;
    const render::Camera* mEnterEventCamera = nullptr;
    bool mUsed = false;
};

}  // namespace engine::ui

// ui: clips the maskable graphics below it to its rectangle (and to the masks above it), in
// drawing and in pointer raycasts.
#pragma once
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Rect.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;

class RectMask2D : public Behaviour {
public:
    static void Describe(auto& t) {
        t.Doc("Clips the maskable graphics below it to its rectangle, in drawing and in pointer hits.").Base(As<Behaviour>);
    }

    RectMask2D() = default;
    RectTransform* rectTransform() const;
    // This mask's rectangle in screen pixels (the bounding box of its world corners).
    Rect canvasRect() const;
    // The clip that applies to `go`: the intersection of the enabled masks on it and above it,
    // or nothing when none applies.
    static std::optional<Rect> ClipFor(const GameObject* go);
};

}  // namespace engine::ui

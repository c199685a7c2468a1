// ui: finds the graphics of its canvas under a screen point, front to back. A canvas without one
// receives no pointer events.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/ui/RaycastResult.h"

namespace engine::ui {

class Canvas;
class PointerEventData;

class GraphicRaycaster : public Behaviour {
public:
    static void Describe(auto& t) {
        t.Doc(
             "Finds the graphics of its canvas under a pointer, front to back; a canvas without one gets no pointer events.")
            .Base(As<Behaviour>);
    }

    GraphicRaycaster() = default;
    bool ignoreReversedGraphics() const { return mIgnoreReversedGraphics; }
    void SetIgnoreReversedGraphics(bool v) { mIgnoreReversedGraphics = v; }

    Canvas* canvas() const;
    // Appends the hits of this canvas (not sorted across canvases).
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

private:
    bool mIgnoreReversedGraphics = true;
};

}  // namespace engine::ui

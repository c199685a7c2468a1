// ui: draws the canvases into the frame: root canvases and override-sorted nested canvases in
// ascending sorting order (ties in hierarchy order), each in hierarchy order, with canvas-group
// alpha and rectangle-mask clipping. Every canvas is drawn in screen space (world-space canvases
// as if their world units were pixels).
#pragma once
#include <optional>
#include <vector>

#include "engine/core/Rect.h"

namespace engine::render {
class Rasterizer;
}

namespace engine::ui {

class Canvas;
class Graphic;

class UIRenderer {
public:
    struct Item {
        Graphic* graphic;
        Canvas* sortCanvas;  // the canvas whose sorting order places it
        int sortingOrder;
        int depth;    // position in the whole drawing order
        float alpha;  // canvas groups above it
        std::optional<Rect> clip;
    };
    // Every graphic that would be drawn now, in drawing order (back first).
    static std::vector<Item> DrawList();
    // Rebuilds the meshes of every graphic drawn now that needs it.
    static void RebuildMeshes();
    // Draws the overlay canvases (placing root canvases and rebuilding meshes first).
    static void Draw(render::Rasterizer& target);
};

}  // namespace engine::ui

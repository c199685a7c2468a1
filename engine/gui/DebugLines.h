// gui: world-space debug lines, drawn through the main camera over the world sprites.
#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine::gui {

class DebugLines {
public:
    // A line shown for `duration` seconds; 0 shows it for the current frame only.
    static void DrawLine(Vector3 start, Vector3 end, const Color& color = Color::white(), float duration = 0);

    struct Line {
        Vector3 start, end;
        Color color;
        double until;  // unscaled time it stays to
        int frame;     // frame it was drawn in
    };
    // The lines still shown (for tests).
    static std::vector<Line> active();
    static void Clear();
};

}  // namespace engine::gui

// gui: immediate-mode labels drawn over the frame during the OnGUI pass, and debug lines.
// GUI rectangles are in screen pixels from the top-left corner, as immediate-mode GUIs have them.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"

namespace engine::gui {

class GUI {
public:
    // The colour the next labels are drawn in (white at the start of every frame).
    static Color color();
    static void SetColor(const Color& c);
    static int fontSize();
    static void SetFontSize(int size);  // 14 by default

    // Draws `text` at the top-left of `rect` (wrapped at its width) into the frame being drawn.
    static void Label(const Rect& rect, const std::string& text);

    // Every label of the current frame, in call order (for tests and tools).
    struct LabelCall {
        Rect rect;
        std::string text;
        Color color;
        int frame;
    };
    static const std::vector<LabelCall>& labels();
};

}  // namespace engine::gui

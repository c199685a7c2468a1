// ui: one link of a HyperlinkText: the mesh vertices of its text, its href value and the areas
// its characters cover.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Rect.h"

namespace lumen {

struct HyperlinkInfo {
    int32_t startIndex = 0;  // first mesh vertex of the link's text
    int32_t endIndex = 0;    // last mesh vertex of the link's text
    std::string name;        // the href value
    // In the text's local coordinates, one per line of text the link spans.
    std::vector<engine::Rect> boxes;
};

}  // namespace lumen

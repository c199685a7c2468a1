// render: where a recorded frame's calls are drawn when not into the frame's own pixels (the GPU
// backend). It keeps what it drew, as the frame's pixels do, so only `box` is drawn again.
#pragma once
#include "engine/core/RectInt.h"

namespace engine {
class Texture2D;
}

namespace engine::render {

class DrawList;

class ReplayTarget {
public:
    virtual ~ReplayTarget() = default;
    // Draws `list`'s calls over the pixels of `box` (frame pixels, rows bottom-up). `wholeFrame`:
    // the list is the whole frame (not calls drawn over it), so textures it does not name are
    // no longer shown.
    virtual void Replay(const DrawList& list, RectInt box, bool wholeFrame) = 0;
    // Copies what was drawn into `frame`'s pixels (its size), rows bottom-up.
    virtual void ReadInto(Texture2D& frame) = 0;
};

}  // namespace engine::render

#include "engine/ui/DefaultTextures.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::ui {

Texture2D* WhiteTexture() {
    // Never freed: objects outlive static destruction order otherwise, and it is 64 bytes.
    static Texture2D* white = [] {
        auto* t = new Texture2D(4, 4, "WhiteTexture");
        std::vector<uint8_t>& px = t->mutablePixels();
        std::fill(px.begin(), px.end(), uint8_t{255});
        t->Apply();
        return t;
    }();
    return white;
}

}  // namespace engine::ui

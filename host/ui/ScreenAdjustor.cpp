/*
 * Compares the screen's width-to-height ratio with the reference and scales the object up when it
 * is smaller; wider screens keep the authored scale.
 */
#include "host/ui/ScreenAdjustor.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"

namespace lumen {

void ScreenAdjustor::Start() {
    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    if (height <= 0) return;
    float r = width / height;
    if (r < REFERENCE_RATIO) {
        // A 1080 x 2400 screen has ratio 0.45, giving a scale of 0.5625 / 0.45 = 1.25.
        float s = REFERENCE_RATIO / r;
        transform()->SetLocalScale({s, s, 1});
    }
}

}  // namespace lumen

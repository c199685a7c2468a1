#include "engine/ui/MaskableGraphic.h"

#include "engine/ui/RectMask2D.h"

namespace engine::ui {

bool MaskableGraphic::Raycast(Vector2 screenPoint, const render::Camera* eventCamera) const {
    if (!Graphic::Raycast(screenPoint, eventCamera)) return false;
    if (!mMaskable) return true;
    // A point outside the masks above is outside the graphic as far as the pointer is concerned.
    auto clip = RectMask2D::ClipFor(gameObject());
    return !clip || clip->Contains(screenPoint);
}

}  // namespace engine::ui

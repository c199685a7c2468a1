// ui: a graphic that rectangle masks (RectMask2D) above it clip.
#pragma once
#include "engine/ui/Graphic.h"

namespace engine::ui {

class MaskableGraphic : public Graphic {
public:
    static void Describe(TypeBuilder<MaskableGraphic>& t);
    bool maskable() const { return mMaskable; }
    void SetMaskable(bool v) { mMaskable = v; }
    bool Raycast(Vector2 screenPoint, const render::Camera* eventCamera) const override;

protected:
    MaskableGraphic() = default;
    bool mMaskable = true;
};

}  // namespace engine::ui

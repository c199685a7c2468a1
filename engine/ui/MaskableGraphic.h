// ui: a graphic that rectangle masks (RectMask2D) above it clip.
#pragma once
#include "engine/core/SceneChanges.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class MaskableGraphic : public Graphic {
public:
    static void Describe(TypeBuilder<MaskableGraphic>& t);
    bool maskable() const { return mMaskable; }
    void SetMaskable(bool v) {
        if (v != mMaskable) SceneChanges::Note();  // the UI's draw list holds who is clipped
        mMaskable = v;
    }
    bool Raycast(Vector2 screenPoint, const render::Camera* eventCamera) const override;

protected:
    MaskableGraphic() = default;
    bool mMaskable = true;
};

}  // namespace engine::ui

// ui: a graphic that rectangle masks (RectMask2D) above it clip.
#pragma once
#include "engine/core/SceneChanges.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class MaskableGraphic : public Graphic {
public:
    static void Describe(auto& t) {
        t.Doc("A graphic that rectangle masks above it clip.").Base(As<Graphic>);
        t.Property("maskable", &MaskableGraphic::maskable, &MaskableGraphic::SetMaskable,
                   "True lets the rectangle masks above clip the graphic and its pointer hits.", Face::TemplateOnly);
    }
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

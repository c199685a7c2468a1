// ui: draws a texture through a UV rectangle (normalised texture coordinates).
#pragma once
#include "engine/asset/Texture2D.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine::ui {

class RawImage : public MaskableGraphic {
public:
    static void Describe(auto& t) {
        t.Doc("Draws a texture through a UV rectangle.").Base(As<MaskableGraphic>);
        t.Property("texture", &RawImage::texture, &RawImage::SetTexture,
                   "The texture drawn; nil draws a plain rectangle in color.")
            .Property("uvRect", &RawImage::uvRect, &RawImage::SetUVRect,
                      "The part of the texture drawn, in normalised texture coordinates 0 to 1.");
    }
    RawImage() = default;

    Texture2D* texture() const { return mTexture.Get(); }
    void SetTexture(Texture2D* t);
    Rect uvRect() const { return mUVRect; }
    void SetUVRect(const Rect& r);
    // Sizes the rectangle to the texture's pixel size times the UV rectangle's size.
    void SetNativeSize();
    const Texture2D* mainTexture() const override { return mTexture.Get(); }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Ref<Texture2D> mTexture;
    Rect mUVRect{0, 0, 1, 1};
};

}  // namespace engine::ui

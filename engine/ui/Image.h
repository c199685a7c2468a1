// ui: draws a sprite in its rectangle: whole (simple), nine-sliced by the sprite's border, tiled,
// or filled to a fill amount (horizontal, vertical or radial).
#pragma once
#include "engine/asset/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine::ui {

class Image : public MaskableGraphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Fill origins: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; radial Bottom 0,
    // Right 1, Top 2, Left 3 (Radial90: the corners BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3).

    static void Describe(auto& t) {
        using I = Image;
        t.Doc("Draws a sprite: whole, nine-sliced, tiled or filled.").Base(As<MaskableGraphic>);
        t.Property("sprite", &I::sprite, &I::SetSprite, "The sprite drawn; nil draws a plain rectangle in color.")
            .Property("type", &I::type, &I::SetType, "How the sprite fills the rectangle, an ImageType value.")
            .Property("fillMethod", &I::fillMethod, &I::SetFillMethod,
                      "How a Filled image fills: 0 horizontal, 1 vertical, 2 radial 90, 3 radial 180, 4 radial 360.",
                      Face::TemplateOnly)
            .Property("fillOrigin", &I::fillOrigin, &I::SetFillOrigin,
                      "Fill start: 0 left or bottom, 1 right or top; radial 0 bottom, 1 right, 2 top, 3 left.")
            .Property("fillAmount", &I::fillAmount, &I::SetFillAmount, "How much of a Filled image shows, 0 to 1 (clamped).")
            .Property("fillClockwise", &I::fillClockwise, &I::SetFillClockwise, "Whether a radial fill grows clockwise.")
            .Property("fillCenter", &I::fillCenter, &I::SetFillCenter, "Whether a Sliced image draws its middle part.",
                      Face::TemplateOnly)
            .Property("preserveAspect", &I::preserveAspect, &I::SetPreserveAspect,
                      "True keeps the sprite's proportions inside the rectangle.");
    }
    Image() = default;

    Sprite* sprite() const { return mSprite.Get(); }
    void SetSprite(Sprite* s);
    Type type() const { return mType; }
    // Both take a value out of range (a number from a template or a script) as the nearest one.
    void SetType(Type t);
    FillMethod fillMethod() const { return mFillMethod; }
    void SetFillMethod(FillMethod m);
    int fillOrigin() const { return mFillOrigin; }
    void SetFillOrigin(int origin);
    float fillAmount() const { return mFillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool fillClockwise() const { return mFillClockwise; }
    void SetFillClockwise(bool v);
    bool fillCenter() const { return mFillCenter; }
    void SetFillCenter(bool v);
    bool preserveAspect() const { return mPreserveAspect; }
    void SetPreserveAspect(bool v);

    // Sizes the rectangle to the sprite's pixel size (its size delta, anchors kept together).
    void SetNativeSize();
    const Texture2D* mainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void GenerateSimple(VertexHelper& vh, const Rect& r) const;
    void GenerateSliced(VertexHelper& vh, const Rect& r) const;
    void GenerateTiled(VertexHelper& vh, const Rect& r) const;
    void GenerateFilled(VertexHelper& vh, const Rect& r) const;

    Ref<Sprite> mSprite;
    Type mType = Type::Simple;
    FillMethod mFillMethod = FillMethod::Radial360;
    int mFillOrigin = 0;
    float mFillAmount = 1;
    bool mFillClockwise = true;
    bool mFillCenter = true;
    bool mPreserveAspect = false;
};

}  // namespace engine::ui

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

    static void Describe(TypeBuilder<Image>& t);
    Image() = default;

    Sprite* sprite() const { return mSprite.Get(); }
    void SetSprite(Sprite* s);
    Type type() const { return mType; }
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

// asset: a rectangle of a texture with a pivot and a border (for sliced drawing).
#pragma once
#include "engine/asset/Texture2D.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"

namespace engine {

class Sprite : public Object {
public:
    // rect in texture pixels (bottom-left origin); pivot normalised (0.5, 0.5 = centre).
    Sprite(Texture2D* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, Vector4 border = {}, std::string name = "");
    // The whole texture with a centred pivot.
    static std::unique_ptr<Sprite> Whole(Texture2D* texture, std::string name = "");

    Texture2D* texture() const { return mTexture.Get(); }
    const Rect& rect() const { return mRect; }
    Vector2 pivot() const { return mPivot; }
    const Vector4& border() const { return mBorder; }
    float pixelsPerUnit() const { return mPixelsPerUnit; }
    void SetPixelsPerUnit(float v) { mPixelsPerUnit = v > 0 ? v : mPixelsPerUnit; }
    // UV rectangle of the sprite in its texture (0..1).
    Rect uv() const;

private:
    Ref<Texture2D> mTexture;
    Rect mRect;
    Vector2 mPivot;
    Vector4 mBorder;
    float mPixelsPerUnit = 100.0f;
};

}  // namespace engine

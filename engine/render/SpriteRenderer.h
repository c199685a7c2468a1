// render: draws a sprite in the world, at its object's placement, sized by pixels per unit.
#pragma once
#include "engine/asset/Sprite.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine::render {

class SpriteRenderer : public Renderer {
public:
    static void Describe(TypeBuilder<SpriteRenderer>& t);

    Sprite* sprite() const { return mSprite.Get(); }
    void SetSprite(Sprite* s) { mSprite = s; }
    Color color() const { return mColor; }
    void SetColor(const Color& c) { mColor = c; }
    bool flipX() const { return mFlipX; }
    void SetFlipX(bool v) { mFlipX = v; }
    bool flipY() const { return mFlipY; }
    void SetFlipY(bool v) { mFlipY = v; }

    void Draw(Rasterizer& target, const Camera& camera) const override;

private:
    Ref<Sprite> mSprite;
    Color mColor = Color::white();
    bool mFlipX = false;
    bool mFlipY = false;
};

}  // namespace engine::render

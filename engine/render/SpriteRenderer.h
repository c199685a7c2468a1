// render: draws a sprite in the world, at its object's placement, sized by pixels per unit.
#pragma once
#include "engine/asset/Sprite.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine::render {

class SpriteRenderer : public Renderer {
public:
    static void Describe(auto& t) {
        t.Doc("Draws a sprite in the world at its object's placement, sized by the sprite's pixels per unit.")
            .Base(engine::As<Renderer>);
        t.Property("sprite", &SpriteRenderer::SpriteField, &SpriteRenderer::SetSpriteField,
                   "The sprite drawn (a texture given is drawn whole); nil draws nothing.")
            .Field("color", &SpriteRenderer::mColor, "The tint the sprite's pixels are multiplied by.")
            .Field("flipX", &SpriteRenderer::mFlipX, "Draws the sprite mirrored left to right.")
            .Field("flipY", &SpriteRenderer::mFlipY, "Draws the sprite mirrored top to bottom.");
    }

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
    // The template's and the scripts' view of the sprite: any object that is or makes one.
    static Ref<Object> SpriteField(const SpriteRenderer& r) { return Ref<Object>(r.mSprite.Get()); }
    static void SetSpriteField(SpriteRenderer& r, Ref<Object> o);

    Ref<Sprite> mSprite;
    Color mColor = Color::white();
    bool mFlipX = false;
    bool mFlipY = false;
};

}  // namespace engine::render

/*
 * Stores a rectangle of a texture and converts it to texture coordinates on request.
 */
#include "engine/asset/Sprite.h"

namespace engine {

Sprite::Sprite(Texture2D* texture, Rect rect, Vector2 pivot, Vector4 border, std::string name)
    : Object(std::move(name)), mTexture(texture), mRect(rect), mPivot(pivot), mBorder(border) {}

std::unique_ptr<Sprite> Sprite::Whole(Texture2D* texture, std::string name) {
    // A null texture gives a rectangle of size 0.
    Rect r{0, 0, static_cast<float>(texture ? texture->width() : 0), static_cast<float>(texture ? texture->height() : 0)};
    return std::make_unique<Sprite>(texture, r, Vector2{0.5f, 0.5f}, Vector4{},
                                    name.empty() && texture ? texture->name() : std::move(name));
}

Rect Sprite::uv() const {
    Texture2D* t = texture();
    // Avoids dividing by zero. Otherwise x 64 and width 32 in a texture 128 wide give 0.5 and
    // 0.25.
    if (!t || t->width() == 0 || t->height() == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    return {mRect.x / w, mRect.y / h, mRect.width / w, mRect.height / h};
}

}  // namespace engine

// render: what a template's asset reference gives for a sprite or texture field. An image file
// among the built-in resources loads as a texture that also carries a whole-image sprite, so one
// {"resource": "UI/button"} serves both kinds of field.
#pragma once
#include <memory>

#include "engine/asset/Sprite.h"
#include "engine/asset/Texture2D.h"

namespace engine::render {

// A texture loaded from an image file, with its whole-image sprite (made on first use, owned here).
class LoadedTexture : public Texture2D {
public:
    using Texture2D::Texture2D;
    static std::unique_ptr<LoadedTexture> FromFile(const std::string& path, const std::string& name);
    Sprite* wholeSprite();

private:
    std::unique_ptr<Sprite> mSprite;
};

class AssetRefs {
public:
    // A sprite as it is, or the whole-image sprite of a texture; null otherwise.
    static Sprite* AsSprite(Object* o);
    // A texture as it is, or a sprite's texture; null otherwise.
    static Texture2D* AsTexture(Object* o);
    // Makes template references to sprites and textures take either kind, as above (RefViews).
    static void RegisterViews();
};

}  // namespace engine::render

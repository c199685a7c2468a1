/*
 * Lets a sprite field and a texture field accept the same asset by converting either kind to the
 * other. Textures loaded here own their whole-image sprite, while other textures get one from a
 * shared table keyed by object id. RegisterViews installs both conversions for template
 * references.
 */
#include "engine/render/AssetRefs.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/core/FieldCodec.h"

namespace engine::render {

// The pixels are copied into a LoadedTexture of the same size because only that type can carry its
// own sprite.
std::unique_ptr<LoadedTexture> LoadedTexture::FromFile(const std::string& path, const std::string& name) {
    auto decoded = Texture2D::LoadFile(path);
    auto tex = std::make_unique<LoadedTexture>(decoded->width(), decoded->height(), name);
    tex->mutablePixels() = decoded->pixels();
    return tex;
}

Sprite* LoadedTexture::wholeSprite() {
    if (!mSprite) mSprite = Sprite::Whole(this, name());
    return mSprite.get();
}

namespace {
// Whole-image sprites of textures that carry none of their own (an image loader other than ours
// made them). Each is dropped once its texture is gone.
std::map<ObjectId, std::unique_ptr<Sprite>, bool (*)(const ObjectId&, const ObjectId&)>& Wrappers() {
    static std::map<ObjectId, std::unique_ptr<Sprite>, bool (*)(const ObjectId&, const ObjectId&)> m(
        [](const ObjectId& a, const ObjectId& b) {
            // Comparing the generation too keeps a reused index apart: index 5 generation 1 and
            // index 5 generation 2 are separate keys.
            return a.index != b.index ? a.index < b.index : a.generation < b.generation;
        });
    return m;
}
}  // namespace

Sprite* AssetRefs::AsSprite(Object* o) {
    auto& w = Wrappers();
    // Each call first drops sprites whose texture no longer resolves, even when o is null.
    for (auto it = w.begin(); it != w.end();) it = Object::Resolve(it->first) ? std::next(it) : w.erase(it);
    if (!o || o->IsDestroyed()) return nullptr;
    if (auto* s = dynamic_cast<Sprite*>(o)) return s;
    // Must come before the Texture2D test, which a LoadedTexture would also pass.
    if (auto* t = dynamic_cast<LoadedTexture*>(o)) return t->wholeSprite();
    if (auto* t = dynamic_cast<Texture2D*>(o)) {
        // A first request inserts an empty entry and fills it; later ones return the same sprite.
        auto& sprite = w[t->GetInstanceID()];
        if (!sprite) sprite = Sprite::Whole(t, t->name());
        return sprite.get();
    }
    return nullptr;
}

Texture2D* AssetRefs::AsTexture(Object* o) {
    if (!o || o->IsDestroyed()) return nullptr;
    if (auto* t = dynamic_cast<Texture2D*>(o)) return t;
    if (auto* s = dynamic_cast<Sprite*>(o)) return s->texture();
    return nullptr;
}

void AssetRefs::RegisterViews() {
    RefViews::Register(typeid(Sprite), [](Object* o) -> Object* { return AsSprite(o); });
    RefViews::Register(typeid(Texture2D), [](Object* o) -> Object* { return AsTexture(o); });
}

}  // namespace engine::render

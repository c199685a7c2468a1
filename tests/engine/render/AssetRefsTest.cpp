// What sprite and texture fields take from asset references: sprites, image textures, and plain
// textures given a whole-image sprite that goes away with them.
#include <gtest/gtest.h>

#include "engine/render/AssetRefs.h"

namespace {

using namespace engine;
using namespace engine::render;

TEST(AssetRefsTest, TexturesServeSpriteFieldsAndSpritesServeTextureFields) {
    size_t live = Object::LiveCount();
    {
        auto tex = std::make_unique<Texture2D>(6, 4, "plain");
        Sprite* whole = AssetRefs::AsSprite(tex.get());
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(whole->rect(), Rect(0, 0, 6, 4));
        EXPECT_EQ(whole->texture(), tex.get());
        EXPECT_EQ(AssetRefs::AsSprite(tex.get()), whole) << "one sprite per texture";
        EXPECT_EQ(AssetRefs::AsTexture(whole), tex.get());
        EXPECT_EQ(AssetRefs::AsSprite(nullptr), nullptr);
        Sprite own(tex.get(), {1, 1, 2, 2});
        EXPECT_EQ(AssetRefs::AsSprite(&own), &own);
    }
    // The texture is gone: its sprite goes at the next look-up.
    {
        Texture2D other(1, 1);
        AssetRefs::AsSprite(&other);
        EXPECT_EQ(Object::LiveCount(), live + 2);  // `other` and its sprite
    }
    AssetRefs::AsSprite(nullptr);
    EXPECT_EQ(Object::LiveCount(), live);
}

}  // namespace

// What UnloadUnusedAssets keeps: assets that scene objects reference, and what those reference.
#include <gtest/gtest.h>

#include "engine/asset/AssetBundle.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/BundleWriter.h"
#include "engine/asset/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Stands for a scene object's use of an asset: the sprite is held in a described field of a
// component.
class SpriteUser : public Behaviour {
public:
    static void Describe(TypeBuilder<SpriteUser>& t) { t.Field("sprite", &SpriteUser::sprite); }
    Ref<Sprite> sprite;
};

TEST(AssetStoreTest, UnusedAssetsGoAtTheEndOfTheFrame) {
    TypeRegistry::Register<SpriteUser>("SpriteUser");
    testsupport::TempDir dir;
    BundleWriter w;
    for (const char* n : {"a", "b", "c"}) {
        w.AddEntry(std::string(n) + ".png", Texture2D(2, 2).EncodePNG(), false);
        // Texture and sprite share a name and an entry, so the type given to LoadAsset picks
        // between them.
        w.AddAsset(n, "Texture2D", std::string(n) + ".png");
        w.AddAsset(n, "Sprite", std::string(n) + ".png");
    }
    w.Write(dir.str() + "/abc.ab");

    Runtime rt;
    AssetBundle* b = AssetBundle::LoadFromFile(dir.str() + "/abc.ab");
    // The three names take different routes: "a" will be held by a component, "c" by a root
    // provider and "b" only by a local Ref, which does not keep it alive.
    Ref<Sprite> used = b->LoadAsset<Sprite>("a");
    Ref<Texture2D> usedTexture = used->texture();
    Ref<Texture2D> loose = b->LoadAsset<Texture2D>("b");
    Ref<Sprite> provided = b->LoadAsset<Sprite>("c");
    b->Unload(false);

    GameObject* go = GameObject::Create("user");
    go->AddComponent<SpriteUser>()->sprite = used.Get();
    // The lambda reads `provided` by reference, so it must be removed by its token before that
    // variable goes out of scope.
    int token = AssetStore::AddRootProvider([&](std::vector<ObjectId>& out) { out.push_back(provided.id()); });

    AssetStore::UnloadUnusedAssets();
    EXPECT_TRUE(loose) << "nothing is freed before the end of the frame";
    // The request above takes effect in this tick, which runs the frame to its end.
    rt.Tick(1.0f / 60);
    EXPECT_FALSE(loose);
    EXPECT_TRUE(used);
    EXPECT_TRUE(usedTexture) << "a kept sprite keeps its texture";
    EXPECT_TRUE(provided);
    EXPECT_TRUE(provided->texture());

    AssetStore::RemoveRootProvider(token);
    DestroyImmediate(go);
    // With both roots gone, the sprites of "a" and "c" and their two textures make 4; the texture
    // of "b" went in the tick. CollectUnused frees at once, without a frame.
    EXPECT_EQ(AssetStore::CollectUnused(), 4u);
    EXPECT_FALSE(used);
    EXPECT_FALSE(provided);
    EXPECT_EQ(AssetStore::Count(), 0u);
}

}  // namespace

// The image loader on the packed test game: icons/items/shield.png lives in a patch bundle that
// the package does not carry, with a placeholder "shield" in patch.ab.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/ui/UI.h"
#include "host/assets/PackedGame.h"
#include "host/core/AppFacade.h"
#include "host/update/GameManager.h"
#include "host/update/UIImageLoader.h"
#include "support/Modules.h"

using namespace packedgame;

namespace {

const std::string SHIELD = "icons/items/shield.png";
const std::string SHIELD_BUNDLE = "icons_items_shield.ab";
const engine::Color PLACEHOLDER = engine::Color::FromBytes(255, 0, 255);
const engine::Color REAL = engine::Color::FromBytes(0, 0, 255);

class UIImageLoaderTest : public PackedGameFixture {
protected:
    void SetUp() override {
        PackedGameFixture::SetUp();
        lumen::test::AddModules({&engine::RENDER_MODULE, &engine::UI_MODULE});
        lumen::test::AddModules({&lumen::UPDATE_MODULE});
        // The managers sit on an inactive main object, so the pipeline's own start (which would
        // fetch the server configuration) does not run; the patch listener table is made by
        // CheckPatch as the scripts would.
        managers = engine::GameObject::Create("Managers");
        managers->SetActive(false);
        auto* facade = lumen::AppFacade::Instance();
        facade->Startup(managers);
        facade->AddManager<lumen::AssetManager>()->Initialize();
        game = facade->AddManager<lumen::GameManager>();
        game->CheckPatch();
    }

    lumen::UIImageLoader* MakeLoader(engine::ui::RawImage** image) {
        auto* go = engine::ui::CreateUIObject("Icon");
        *image = go->AddComponent<engine::ui::RawImage>();
        return go->AddComponent<lumen::UIImageLoader>();
    }
    static engine::Color Shown(engine::ui::RawImage* image) {
        return image->texture() ? image->texture()->GetPixel(0, 0) : engine::Color::clear();
    }
    void Frame() { runtime->Tick(1.0f / 60); }

    engine::GameObject* managers = nullptr;
    lumen::GameManager* game = nullptr;
};

TEST_F(UIImageLoaderTest, ASourceSetBeforeStartLoadsOnceAtStart) {
    engine::ui::RawImage* image = nullptr;
    auto* loader = MakeLoader(&image);
    engine::LogCapture log;
    loader->SetSource(std::string("ui/login/gone.png"));
    loader->SetSource(std::string("ui/login/panel.png"));
    EXPECT_EQ(image->texture(), nullptr) << "nothing before start";
    EXPECT_TRUE(log.Texts().empty());
    Frame();
    ASSERT_NE(image->texture(), nullptr);
    EXPECT_EQ(image->texture()->width(), 64);
    EXPECT_FALSE(log.Contains("gone")) << "only the last source is loaded";
    EXPECT_EQ(loader->eventName(), std::nullopt);

    // Once started, a new source loads at once.
    loader->SetSource(std::string("ui/theme/skin.png"));
    EXPECT_EQ(image->texture()->width(), 4);
}

TEST_F(UIImageLoaderTest, AMissingTextureShowsThePlaceholderUntilItsPatchArrives) {
    engine::ui::RawImage* image = nullptr;
    auto* loader = MakeLoader(&image);
    loader->SetSource(SHIELD);
    Frame();
    EXPECT_EQ(Shown(image), PLACEHOLDER);
    EXPECT_EQ(loader->eventName(), SHIELD_BUNDLE);

    // What the patch check does once the file is stored.
    Arrive(SHIELD_BUNDLE);
    game->InvokePatchEvent(SHIELD_BUNDLE);
    EXPECT_EQ(Shown(image), REAL);
    EXPECT_EQ(loader->eventName(), std::nullopt);

    // The wait is over: a second event for that bundle does not reach the loader.
    image->SetTexture(nullptr);
    game->InvokePatchEvent(SHIELD_BUNDLE);
    EXPECT_EQ(image->texture(), nullptr);
}

TEST_F(UIImageLoaderTest, ADestroyedLoaderNoLongerWaits) {
    engine::ui::RawImage *first = nullptr, *second = nullptr;
    auto* doomed = MakeLoader(&first);
    auto* other = MakeLoader(&second);
    doomed->SetSource(SHIELD);
    other->SetSource(SHIELD);
    Frame();
    EXPECT_EQ(Shown(first), PLACEHOLDER);
    int calls = 0;
    lumen::PatchAction count([&] { ++calls; });
    game->AddPatchEvent(SHIELD_BUNDLE, count);

    engine::DestroyImmediate(doomed->gameObject());
    Arrive(SHIELD_BUNDLE);
    game->InvokePatchEvent(SHIELD_BUNDLE);
    EXPECT_EQ(Shown(second), REAL);
    EXPECT_EQ(calls, 1);
    game->RemovePatchEvent(SHIELD_BUNDLE, count);
}

TEST_F(UIImageLoaderTest, NeitherTextureNorPlaceholderClearsThePictureAndStillWaits) {
    engine::ui::RawImage* image = nullptr;
    auto* loader = MakeLoader(&image);
    loader->SetSource(std::string("ui/login/panel.png"));
    Frame();
    ASSERT_NE(image->texture(), nullptr);
    loader->SetSource(std::string("ui/login/nothing.png"));
    EXPECT_EQ(image->texture(), nullptr);
    EXPECT_EQ(loader->eventName(), "ui_login.ab");
}

TEST_F(UIImageLoaderTest, WithoutAnAssetManagerNothingIsLoaded) {
    lumen::AppFacade::Instance()->RemoveManager<lumen::AssetManager>();
    engine::ui::RawImage* image = nullptr;
    auto* loader = MakeLoader(&image);
    loader->SetSource(SHIELD);
    engine::LogCapture log;
    Frame();
    EXPECT_EQ(image->texture(), nullptr);
    EXPECT_EQ(loader->eventName(), std::nullopt);
    EXPECT_TRUE(log.Texts().empty());
}

}  // namespace

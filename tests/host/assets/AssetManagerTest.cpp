// The asset manager on the test game as the packer builds it and the packaged archive unpacks it:
// ui_login.ab needs ui_common.ab, which needs ui_theme.ab (A, B and C below).
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "host/assets/PackedGame.h"

using namespace packedgame;
using engine::LogCapture;

namespace {

// Follows the asset manager from a path to a loaded asset: Initialize reads the index and the
// configuration, a path is turned into a bundle name, the bundle is opened with its dependencies,
// and the asset is taken from it. The tests judge this by three things: reference counts per
// bundle, the order of log lines, and Refs that show whether an asset outlived its bundle. The
// three names form a chain, so loading the first one touches all of them.
const std::string A = "ui_login.ab", B = "ui_common.ab", C = "ui_theme.ab";

// Each test starts with an initialised manager and no counts. Counts reports the references in the
// order A, B, C, so {2, 1, 1} means A was taken twice and each dependency once.
class AssetManagerTest : public PackedGameFixture {
protected:
    void SetUp() override {
        PackedGameFixture::SetUp();
        assets->Initialize();
    }
    std::vector<int> Counts() {
        return {assets->GetReferenceCount(A), assets->GetReferenceCount(B), assets->GetReferenceCount(C)};
    }
    // Position of each text in the log, in order; -1 when a text is missing or out of order.
    static bool InOrder(const LogCapture& log, const std::vector<std::string>& texts) {
        // Each search starts just past the previous match, so every text needs its own later place
        // in the log. Other lines may lie between them.
        int at = 0;
        for (const auto& t : texts) {
            at = log.Find(t, at);
            if (at < 0) return false;
            ++at;
        }
        return true;
    }
};

TEST_F(AssetManagerTest, NamesPathsWithAMemoThatKeepsTheFirstLetterCase) {
    // The list is transitive: A names only B itself, and C comes in through B.
    EXPECT_EQ(assets->manifest()->GetAllDependencies(A), (std::vector<std::string>{B, C}));
    // This lookup fills the memo under the lower-case path, which is the only reason the
    // upper-case spelling below is found.
    EXPECT_EQ(assets->GetAssetBundleName("ui/login/panel.png"), "ui_login.ab");
    // Keys compare with case, but the memo is looked up in lower case.
    EXPECT_EQ(assets->GetAssetBundleName("UI/LOGIN/PANEL.PNG"), "ui_login.ab");
    LogCapture log;
    // This path was never looked up in its proper case, so the memo has nothing for it and the
    // case-sensitive keys do not match. Asking twice must log twice.
    EXPECT_EQ(assets->GetAssetBundleName("UI/LOGIN/other.png"), std::nullopt);
    EXPECT_EQ(assets->GetAssetBundleName("UI/LOGIN/other.png"), std::nullopt);
    auto texts = log.Texts();
    ASSERT_EQ(texts.size(), 2u) << "failures are not memoised";
    EXPECT_NE(texts[1].find("Failed to get AssetBundle name: UI/LOGIN/other.png"), std::string::npos);
}

TEST_F(AssetManagerTest, LoadingABOpensItsDependenciesOnceAndTheLastUnloadClosesThemInOrder) {
    LogCapture log;
    ASSERT_NE(assets->LoadAssetBundle(A), nullptr);
    // Dependencies open before the bundle that needs them, in the order of its dependency list.
    EXPECT_TRUE(InOrder(
        log, {"Load AssetBundle: " + cache() + B, "Load AssetBundle: " + cache() + C, "Load AssetBundle: " + cache() + A}));
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 1}));
    // A is already open, so only its own count rises; dependencies are counted just when A itself
    // opens.
    assets->LoadAssetBundle(A);
    EXPECT_EQ(Counts(), (std::vector<int>{2, 1, 1}));
    assets->UnloadAssetBundle(A);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 1}));
    log.Clear();
    // A's count reaches 0, and only then are B and C released. The unload above left them alone
    // because A was still at 1.
    assets->UnloadAssetBundle(A);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(InOrder(log, {"Unload AssetBundle: " + B, "Unload AssetBundle: " + C, "Unload AssetBundle: " + A}));
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    assets->UnloadAssetBundle(A);  // not open: nothing, no line
    // The three lines are those of the last real unload, as the log was cleared just before it.
    EXPECT_EQ(log.Texts().size(), 3u);
}

TEST_F(AssetManagerTest, ASecondLoadOfADependencyCountsItAlone) {
    assets->LoadAssetBundle(A);
    // B was opened for A with count 1, so this load makes it 2. C is not counted again, although B
    // needs it.
    assets->LoadAssetBundle(B);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 2, 1}));
    // Closing A gives back one count of each bundle in its list: B goes from 2 to 1, while C goes
    // from 1 to 0 and closes even though B is still open.
    assets->UnloadAssetBundle(A);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 1, 0}));

    // A bundle open only as a dependency closes on one release, its user still open.
    assets->LoadAssetBundle(A);
    // Loading A again opened C with a count of 1, so this single release takes it to 0 whatever
    // still uses it.
    assets->UnloadAssetBundle(C);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 2, 0}));
}

TEST_F(AssetManagerTest, GetAssetBundleOpensOnceAndCountsNothingMore) {
    ASSERT_NE(assets->GetAssetBundle(C), nullptr);
    EXPECT_EQ(assets->GetReferenceCount(C), 1);
    // The bundle is open, so it is handed back with its count unchanged, and the one unload below
    // is enough to close it.
    assets->GetAssetBundle(C);
    EXPECT_EQ(assets->GetReferenceCount(C), 1);
    assets->UnloadAssetBundle(C);
    EXPECT_EQ(assets->FindAssetData(C), nullptr);
}

TEST_F(AssetManagerTest, UnloadAllKeepsOrDestroysLoadedAssets) {
    engine::Ref<engine::Sprite> sprite = assets->LoadSprite("ui/login/panel.png");
    ASSERT_TRUE(sprite);
    LogCapture log;
    // False closes the bundles but leaves loaded assets alive, so the sprite and its texture can
    // still be read.
    assets->UnloadAllAssetBundle(false);
    EXPECT_TRUE(log.Texts().empty()) << "no lines, no counts";
    EXPECT_EQ(assets->openBundleCount(), 0u);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture()->width(), 64);
    EXPECT_EQ(sprite->rect(), engine::Rect(0, 0, 32, 16));
    EXPECT_EQ(assets->GetAssetBundleName("ui/login/panel.png"), "ui_login.ab") << "the memo stays";

    ASSERT_NE(assets->LoadAssetBundle(A), nullptr);
    EXPECT_TRUE(log.Contains("Load AssetBundle: " + cache() + A)) << "opened from its file again";
    // Comes from the newly opened bundle, so it is not the texture that the surviving sprite uses.
    engine::Ref<engine::Texture2D> tex = assets->LoadTexture("ui/login/panel.png");
    // True destroys what was loaded through the bundles now open: `tex` goes, while the sprite
    // from the earlier opening stays.
    assets->UnloadAllAssetBundle(true);
    EXPECT_FALSE(tex);
    EXPECT_TRUE(sprite) << "loaded through the earlier handle";
}

TEST_F(AssetManagerTest, AMissingDependencyIsSkippedAndAMissingBundleReleasesItsDependencies) {
    std::filesystem::remove(cache() + C);
    LogCapture log;
    ASSERT_NE(assets->LoadAssetBundle(A), nullptr);
    EXPECT_TRUE(log.Contains("Load AssetBundle failed: " + cache() + C));
    // A missing dependency does not stop the load. It stays at 0 while the bundles that did open
    // are counted.
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 0}));
    assets->UnloadAllAssetBundle(false);

    // Restores C from the packer's output, so that the second half fails for A's file alone.
    std::filesystem::copy_file(Game().platform() + "/" + C, cache() + C);
    std::filesystem::remove(cache() + A);
    // Opens B, and C for it, beforehand, so that the failed load of A has existing counts it must
    // leave intact.
    assets->LoadAssetBundle(B);
    EXPECT_EQ(assets->LoadAssetBundle(A), nullptr);
    EXPECT_TRUE(log.Contains("Load AssetBundle failed: " + cache() + A));
    // What was counted for A is given back: B and C (opened for B) keep B's counts.
    EXPECT_EQ(Counts(), (std::vector<int>{0, 1, 1}));
    assets->UnloadAssetBundle(B);
    // Nothing is open this time, so B and C are opened for A and must be closed again when A's
    // file proves missing.
    EXPECT_EQ(assets->LoadAssetBundle(A), nullptr);
    EXPECT_EQ(assets->openBundleCount(), 0u) << "dependencies opened for A alone close again";
}

TEST_F(AssetManagerTest, AMissingStartUpFileIsOneErrorAndNoPathIsNamed) {
    for (const char* file : {"index.ab", "assetconfig.ab"}) {
        // Renamed rather than removed, so the end of the loop can put it back and the next file is
        // tested with the rest of the cache whole.
        std::filesystem::rename(cache() + file, cache() + file + ".away");
        LogCapture log;
        assets->Initialize();
        auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u) << file;
        EXPECT_EQ(entries[0].level, engine::LogLevel::Error);
        // Named as the packer wrote it; the cache folder is the host's business.
        EXPECT_NE(entries[0].text.find(std::string("cannot read ") + file + " (missing)"), std::string::npos)
            << entries[0].text;
        EXPECT_EQ(entries[0].text.find(cache()), std::string::npos) << entries[0].text;
        // After a failed Initialize, lookups fail with a log line and an empty result. They do not
        // throw, as they do when Initialize was never called.
        EXPECT_EQ(assets->GetAssetBundleName("ui/login/panel.png"), std::nullopt);
        EXPECT_EQ(assets->LoadSprite("ui/login/panel.png"), nullptr);
        EXPECT_TRUE(log.Contains("Failed to get AssetBundle name: ui/login/panel.png"));
        // Holds for either file, so a good index is not kept when only the configuration is
        // missing.
        EXPECT_EQ(assets->manifest(), nullptr);
        std::filesystem::rename(cache() + file + ".away", cache() + file);
    }
    // A damaged configuration counts as unreadable.
    {
        engine::BundleWriter w;
        // The second line lacks the '|' part that the first one has, and the error has to quote it
        // with its line number.
        w.AddEntry("AssetConfig.txt", "ui|3\nicons");
        w.AddAsset("AssetConfig", "TextAsset", "AssetConfig.txt");
        w.Write(cache() + "assetconfig.ab");
        LogCapture log;
        assets->Initialize();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "line 2 \"icons\""));
        EXPECT_EQ(assets->GetAssetBundleName("ui/login/panel.png"), std::nullopt);
    }
}

TEST_F(AssetManagerTest, InitializeAgainStartsOverAndClosesWhatWasOpen) {
    engine::Ref<engine::Texture2D> tex = assets->LoadTexture("ui/login/panel.png");
    EXPECT_EQ(assets->openBundleCount(), 3u);
    // Closes the bundles the way UnloadAllAssetBundle(false) does: the texture loaded before stays
    // alive, and the load below opens its bundle afresh.
    assets->Initialize();
    EXPECT_EQ(assets->openBundleCount(), 0u);
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_TRUE(tex);
    EXPECT_NE(assets->LoadTexture("ui/login/panel.png"), nullptr);
}

TEST_F(AssetManagerTest, LoadsEveryKindByPath) {
    auto* sprite = assets->LoadSprite("ui/login/panel.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->pivot().y, 1.0f);
    EXPECT_EQ(sprite->border(), engine::Vector4(2, 3, 4, 5));
    // One path serves both kinds: the requested type decides whether the sprite or its texture
    // comes back, and both calls reach the same texture object.
    EXPECT_EQ(sprite->texture(), assets->LoadTexture("ui/login/panel.png"));
    // The top half of panel.png is red; textures keep the bottom row first.
    EXPECT_EQ(sprite->texture()->GetPixel(0, 31), engine::Color::FromBytes(200, 40, 40));

    auto* whole = assets->LoadSprite("icons/items/sword.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->rect(), engine::Rect(0, 0, 8, 8));
    EXPECT_EQ(whole->pivot().x, 0.5f);

    EXPECT_EQ(assets->LoadText("data/text/hello.txt")->text(), "hello bundles");
    auto* clip = assets->LoadAudioClip("sound/bgm/main.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 8000);
    auto* mat = assets->LoadMaterial("ui/common/button.mat");
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->GetFloat("_Cutoff"), 0.25f);
    ASSERT_NE(mat->mainTexture(), nullptr) << "its texture lives in ui_theme.ab, opened as a dependency";
    EXPECT_EQ(mat->mainTexture()->width(), 4);
    // Looked up under the file name without its last extension.
    EXPECT_NE(assets->LoadTexture("icons/a.b.png"), nullptr);

    // This overload returns the base type, so the casts show which kind of object the path's
    // ending selected.
    EXPECT_NE(dynamic_cast<engine::Template*>(assets->LoadAsset("ui/login/Banner.prefab")), nullptr);
    // Only ".prefab" exactly asks for a template; Banner's first asset is its material.
    EXPECT_NE(dynamic_cast<engine::Material*>(assets->LoadAsset("ui/login/Banner.PREFAB")), nullptr);
}

TEST_F(AssetManagerTest, ATemplateBuildsWithAssetsOfItsDependencies) {
    auto* view = dynamic_cast<engine::Template*>(assets->LoadAsset("ui/login/LoginView.prefab"));
    ASSERT_NE(view, nullptr);
    engine::GameObject* go = engine::Instantiate(view);
    auto* holder = go->GetComponent<AssetHolder>();
    ASSERT_NE(holder, nullptr);
    // Compares pointers, not contents: the built object has to share the assets that path loading
    // returns, here one from ui_common.ab, and not hold copies of its own.
    EXPECT_EQ(holder->sprite.Get(), assets->LoadSprite("ui/common/frame.png"));
    EXPECT_EQ(holder->texture.Get(), assets->LoadTexture("ui/login/panel.png"));
    auto* child = go->transform()->Find("Panel")->gameObject()->GetComponent<AssetHolder>();
    EXPECT_EQ(child->sprite.Get(), assets->LoadSprite("ui/login/panel.png"));
}

TEST_F(AssetManagerTest, LoadsByPathOpenTheBundleOnce) {
    LogCapture log;
    assets->LoadTexture("ui/theme/skin.png");
    assets->LoadSprite("ui/theme/skin.png");
    // The second load found the bundle open and did not count it, so the one unload at the end
    // closes it.
    EXPECT_EQ(assets->GetReferenceCount(C), 1);
    auto texts = log.Texts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("Load AssetBundle: ") != std::string::npos; }),
              1);
    assets->UnloadAssetBundle(C);
    EXPECT_EQ(assets->openBundleCount(), 0u);
}

TEST_F(AssetManagerTest, AnUncachedLoadLeavesTheOpenBundlesAsItFoundThem) {
    LogCapture log;
    // Opens the bundle, loads and closes it again in one call. The asset has to survive that
    // closing, which the Ref shows.
    engine::Ref<engine::Object> panel = assets->LoadUncachedAsset("ui/login/panel.png");
    ASSERT_TRUE(panel);
    EXPECT_NE(dynamic_cast<engine::Texture2D*>(panel.Get()), nullptr);
    EXPECT_TRUE(log.Contains("Load 'panel' in the AssetBundle 'ui_login.ab'."));
    EXPECT_TRUE(InOrder(log, {"Load AssetBundle: " + cache() + A, "Unload AssetBundle: " + B, "Unload AssetBundle: " + C,
                              "Unload AssetBundle: " + A}));
    EXPECT_EQ(assets->openBundleCount(), 0u);

    assets->LoadAssetBundle(A);
    assets->LoadAssetBundle(A);
    // With A already held twice, the temporary use must give back just what it took, leaving {2,
    // 1, 1}.
    EXPECT_NE(assets->LoadUncachedAsset("ui/login/LoginView.prefab"), nullptr);
    EXPECT_EQ(Counts(), (std::vector<int>{2, 1, 1}));
    log.Clear();
    // The caller learns of a missing asset only from the null result, whereas LoadTexture logs a
    // "Failed!!" line for the same path.
    EXPECT_EQ(assets->LoadUncachedAsset("ui/login/nothing.png"), nullptr);
    EXPECT_FALSE(log.Contains("Failed!!")) << "no line for a missing asset here";
}

TEST_F(AssetManagerTest, FailedLoadsSayWhy) {
    LogCapture log;
    // The cases go down the stages of a load: no bundle name for the path, a named bundle whose
    // file is absent, then an open bundle without the asset. Each stage has its own message, so
    // the log tells where a load stopped.
    EXPECT_EQ(assets->LoadTexture("nowhere/at/all.png"), nullptr);
    EXPECT_TRUE(log.Contains("Failed to get AssetBundle name: nowhere/at/all.png"));
    // A patch bundle is not in the package: it arrives while the game runs.
    EXPECT_EQ(assets->LoadTexture("icons/items/shield.png"), nullptr);
    EXPECT_TRUE(
        InOrder(log, {"Load AssetBundle failed: " + cache() + "icons_items_shield.ab",
                      "Load 'icons/items/shield.png' failed! Please load the AssetBundle 'icons_items_shield.ab' first."}));
    EXPECT_EQ(assets->LoadTexture("ui/login/nothing.png"), nullptr);
    EXPECT_TRUE(log.Contains("Load Asset 'ui/login/nothing.png' Failed!!"));
    EXPECT_EQ(assets->LoadAsset<engine::Texture2D>("nobundle.ab", "x"), nullptr);
    EXPECT_TRUE(log.Contains("Load 'x' failed! AssetBundle: nobundle.ab"));
    EXPECT_EQ(assets->LoadAsset<engine::Texture2D>(A, "nothing"), nullptr);
    EXPECT_TRUE(log.Contains("Load Asset 'nothing' in 'ui_login.ab' Failed!!"));

    // The placeholder bundle opens from the cache like any other.
    auto* placeholder = assets->LoadAsset<engine::Texture2D>(lumen::AppConst::PatchAsset, "shield");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetPixel(0, 0), engine::Color::FromBytes(255, 0, 255));
    Arrive("icons_items_shield.ab");
    // The same path failed above, so a failed opening is not remembered and the load works once
    // the bundle has arrived.
    EXPECT_NE(assets->LoadTexture("icons/items/shield.png"), nullptr);
}

TEST_F(AssetManagerTest, DestroyingTheManagerClosesBundlesAndKeepsAssets) {
    engine::Ref<engine::Sprite> sprite = assets->LoadSprite("ui/login/panel.png");
    // Takes effect at once, with no frame in between, so `assets` must not be used after this
    // line.
    engine::DestroyImmediate(assets);
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_TRUE(sprite);
}

// Uses no fixture, because the fixture's SetUp would call Initialize. The facade is dropped before
// and after, so no instance passes between this test and others. The runtime has to exist before
// the GameObject is created.
TEST(AssetManagerBeforeInitialize, IsAClearError) {
    engine::mvc::Facade::DestroyInstance();
    engine::Runtime rt;
    auto* m = engine::GameObject::Create("Main")->AddComponent<lumen::AssetManager>();
    EXPECT_THROW(m->GetAssetBundleName("ui/x.png"), std::logic_error);
    EXPECT_THROW(m->LoadAssetBundle("ui.ab"), std::logic_error);
    engine::mvc::Facade::DestroyInstance();
}

}  // namespace

// The scripted animations as a script drives them: their script names, properties and
// completion callbacks, GFBehaviour's placement on them, and the assets they keep surviving the
// unused-asset sweep.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AnimationFixture.h"
#include "engine/asset/AssetStore.h"
#include "engine/lua/Lua.h"
#include "host/animation/LMShowFlyingEccect001.h"
#include "host/animation/LMSpriteAnimation.h"
#include "host/animation/UIImageAnimation.h"
#include "support/Modules.h"

namespace {

// Exercises the animation components from Lua: C++ builds the objects, Global hands them to the
// script, Run executes a chunk of checks, and Frame moves time between chunks. One Lua state
// serves a whole test, so globals set in one chunk are still there in the next. The eq helper
// raises its error at level 2, which blames the calling line rather than the helper. The last test
// also follows which assets stay alive while a component or a script handle refers to them.
const char* HARNESS = R"lua(
function eq(actual, expected, what)
    if actual ~= expected then
        error((what or "value") .. ": expected " .. tostring(expected) .. ", got " .. tostring(actual), 2)
    end
end
)lua";

// Adds a Lua state to the running engine. The modules are registered before BindAll, and the
// harness is loaded last because it needs a started state.
class AnimationScriptTest : public AnimationFixture {
protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        lumen::test::AddEngineModules();
        lumen::test::AddModules({&lumen::CORE_MODULE});
        lumen::test::AddModules({&lumen::UTIL_MODULE});
        lumen::test::AddModules({&lumen::ANIMATION_MODULE});
        state = std::make_unique<engine::lua::LuaState>();
        state->BindAll();
        state->Start();
        ASSERT_TRUE(state->DoString(HARNESS, "=harness"));
    }
    void TearDown() override {
        // The state goes first because its globals refer to engine objects that the base TearDown
        // destroys.
        state.reset();
        AnimationFixture::TearDown();
    }
    template <class T>
    void Global(const char* name, T* value) {
        // T picks the Lua type the value is pushed as; lua_setglobal then pops it, leaving the
        // stack balanced.
        engine::lua::LuaStack<T*>::Push(state->L(), value);
        lua_setglobal(state->L(), name);
    }
    ::testing::AssertionResult Run(const std::string& code) {
        // Capture starts before the chunk runs, so a script error's text can become the
        // assertion's failure message.
        engine::LogCapture log;
        if (state->DoString(code, "=test")) return ::testing::AssertionSuccess();
        auto texts = log.Texts();
        return ::testing::AssertionFailure() << (texts.empty() ? "failed" : texts.back());
    }
    // A texture the asset store owns, as a loaded asset is.
    engine::Texture2D* StoredTexture(int w, int h) {
        // Unlike a texture from Texture(), this one belongs to the store, so CollectUnused can
        // free it.
        return static_cast<engine::Texture2D*>(
            engine::AssetStore::Adopt(std::make_unique<engine::Texture2D>(w, h, "stored"), {}));
    }

    std::unique_ptr<engine::lua::LuaState> state;
};

TEST_F(AnimationScriptTest, ASheetAnimationPlaysOnceAndCallsBack) {
    auto* go = UIObject("sheet");
    go->AddComponent<engine::ui::RawImage>();
    go->AddComponent<lumen::UIImageAnimation>();
    Global("sheetObject", go);
    Global("tex", Texture(256, 128));
    // Length is one pass over a row: 4 columns at 8 a second make 0.5 s. The callback counts its
    // calls in a global, which the second chunk reads.
    ASSERT_TRUE(Run(R"lua(
        local a = sheetObject:GetComponent("UIImageAnimation")
        eq(tostring(a):match("^%a+"), "UIImageAnimation")
        a.hCount = 4; a.vCount = 2; a.fps = 8; a.times = 0; a.dir = 1
        a.texture = tex
        eq(a.Length, 0.5, "Length")
        calls = 0
        a.onComplete = function() calls = calls + 1; doneAt = Engine.Time.frameCount end
        eq(a.isPlay, true)
    )lua"));
    Frame(0.001f);
    // The steps fall due at 0.125, 0.25, 0.375 and 0.5 s. The sixth frame runs after the end and
    // would expose a second callback.
    Frames(6, 0.1f);  // 0.125 s a column: columns 1..3 and the pass end fall in frames 2 to 5
    // The picture rests on the last column, 3 / 4 = 0.75, and on row 1 of 2, which starts at 0.5.
    ASSERT_TRUE(Run(R"lua(
        eq(calls, 1, "completed once")
        local a = sheetObject:GetComponent("UIImageAnimation")
        eq(a.isPlay, false)
        eq(a.times, 0)
        local uv = sheetObject:GetComponent("Engine.UI.RawImage").uvRect
        eq(uv.x, 0.75); eq(uv.y, 0.5)
    )lua"));
}

TEST_F(AnimationScriptTest, GFBehaviourPropertiesOnTheLMComponents) {
    auto* hero = UIObject("hero");
    // Inactive while its fields are set, so that the creation step run by SetActive(true) already
    // finds the texture and the mode.
    hero->SetActive(false);
    auto* anim = hero->AddComponent<LM_Game::LMSpriteAnimation>();
    anim->texture = Texture(256, 256);
    anim->ui = true;
    hero->SetActive(true);
    auto* effect = engine::GameObject::Create("effect")->AddComponent<LM_Game::LMShowFlyingEccect001>();
    Global("hero", hero);
    Global("effect", effect->gameObject());
    // Four columns in 0.4 s are 10 sprites a second at the default speed. That check has a
    // tolerance because a float widened to a Lua number is not exactly 0.4.
    ASSERT_TRUE(Run(R"lua(
        local a = hero:GetComponent("LM_Game.LMSpriteAnimation")
        eq(tostring(a):match("^[%a_]+"), "LM_Game")
        assert(math.abs(a.onceTime - 0.4) < 1e-6, "onceTime")
        a.speed = 2; a.limit = 100; a.loop = false
        a:SetAction(0)
        a:SetStop(false)
        eq(a.aniTriget, 0)
        a.localScale = {x = 2, y = 2, z = 2}
        eq(a.localScale.x, 2)
        a.localPosition = {x = 5, y = 6, z = 0}
        eq(hero.transform.localPosition.y, 6, "written through to the transform")
        eq(GameFramework.GFBehaviour.Get(hero), a, "the same object through its base")
        eq(hero:GetComponent(GameFramework.GFBehaviour), a)
        -- a play component scripts have no class for is reached as a GFBehaviour
        local e = GameFramework.GFBehaviour.Get(effect)
        e.position = {x = 30, y = 0, z = 0}
        eq(effect.transform.position.x, 30)
        eq(e.parent, nil)
    )lua"));
    // Reads from C++ what the script wrote, to show that the properties reach the component and
    // its transform and not a script-side copy.
    EXPECT_EQ(anim->speed, 2);
    EXPECT_EQ(anim->transform()->localScale(), engine::Vector3(2, 2, 2));
}

TEST_F(AnimationScriptTest, KeptAssetsSurviveTheUnusedAssetSweep) {
    auto* go = UIObject("sheet");
    go->AddComponent<engine::ui::RawImage>();
    auto* a = go->AddComponent<lumen::UIImageAnimation>();
    engine::Texture2D* kept = StoredTexture(64, 64);
    // A Ref does not keep its target alive; it turns false once the target is destroyed, which
    // lets the test watch the sweep.
    engine::Ref<engine::Texture2D> keptRef(kept);
    engine::Ref<engine::Texture2D> loose(StoredTexture(8, 8));
    Global("sheetObject", go);
    Global("tex", kept);
    // Clearing the global drops the script's name for the texture, but its handle lives on until
    // Lua collects garbage.
    ASSERT_TRUE(Run(R"lua(sheetObject:GetComponent("UIImageAnimation").texture = tex; tex = nil)lua"));
    go->GetComponent<engine::ui::RawImage>()->SetTexture(nullptr);  // only the animation holds it now
    engine::AssetStore::CollectUnused();
    EXPECT_TRUE(keptRef) << "the animation's texture is held";
    EXPECT_FALSE(loose) << "an asset nothing keeps is freed";

    // The sprites a sheet component cut keep their texture through the component.
    auto* hero = UIObject("hero");
    hero->SetActive(false);
    auto* anim = hero->AddComponent<LM_Game::LMSpriteAnimation>();
    engine::Ref<engine::Texture2D> sheet(StoredTexture(128, 128));
    anim->texture = sheet.Get();
    anim->ui = true;
    hero->SetActive(true);
    engine::AssetStore::CollectUnused();
    EXPECT_TRUE(sheet);
    EXPECT_EQ(anim->sprites()[0]->texture(), sheet.Get());
    EXPECT_EQ(a->texture(), kept);
    engine::Destroy(go);
    engine::Destroy(hero);
    // Destroy takes effect with this frame, so the sweep has to come after it.
    Frame();
    ASSERT_TRUE(Run("collectgarbage()"));  // the script's own handle on the texture goes too
    engine::AssetStore::CollectUnused();
    EXPECT_FALSE(keptRef) << "released with its component";
    EXPECT_FALSE(sheet);
}

}  // namespace

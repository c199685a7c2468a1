// Script bindings of the animation components.
#include "engine/lua/Lua.h"
#include "host/animation/AnimationBindings.h"
#include "host/animation/LMSpriteAnimation.h"
#include "host/animation/LMText.h"
#include "host/animation/UIImageAnimation.h"
#include "host/animation/UISpriteAnimation.h"

namespace lumen {

namespace {

void BindAnimation(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;
    using engine::Sprite;
    using engine::Texture2D;

    b.Class<UIImageAnimation>("UIImageAnimation").Doc("Plays the cells of a sprite sheet on an image.")
        .Base<engine::Behaviour>()
        .Method("RebuildData", &UIImageAnimation::RebuildData)
        .Method("RebuildRect", &UIImageAnimation::RebuildRect)
        .Method("RebuildTexture", &UIImageAnimation::RebuildTexture)
        .Method("RebuildAll", &UIImageAnimation::RebuildAll)
        .Method("Play", &UIImageAnimation::Play).Doc("Starts the animation from its first frame.")
        .Method("Stop", &UIImageAnimation::Stop)
        .Property("dir", &UIImageAnimation::dir, &UIImageAnimation::SetDir)
        .Property("fps", &UIImageAnimation::fps, &UIImageAnimation::SetFps)
        .Property("hCount", &UIImageAnimation::hCount, &UIImageAnimation::SetHCount)
        .Property("vCount", &UIImageAnimation::vCount, &UIImageAnimation::SetVCount)
        .Property("isPlay", &UIImageAnimation::isPlay, &UIImageAnimation::SetIsPlay)
        .Property("onComplete", &UIImageAnimation::onComplete)
        .Property("texture", &UIImageAnimation::texture, &UIImageAnimation::SetTexture)
        .Property("times", &UIImageAnimation::times, &UIImageAnimation::SetTimes)
        .ReadOnly("Length", &UIImageAnimation::Length);

    b.Class<UISpriteAnimation>("UISpriteAnimation")
        .Base<engine::Behaviour>()
        .Method("RebuildData", &UISpriteAnimation::RebuildData)
        .Method("RebuildSprite", &UISpriteAnimation::RebuildSprite)
        .Method("RebuildAll", &UISpriteAnimation::RebuildAll)
        .Method("Play", &UISpriteAnimation::Play)
        .Method("Stop", &UISpriteAnimation::Stop)
        .Method("SetSprites", &UISpriteAnimation::SetSprites, V{"sprites"})
        .Property("fps", &UISpriteAnimation::fps, &UISpriteAnimation::SetFps)
        .Property("isLoop", &UISpriteAnimation::isLoop, &UISpriteAnimation::SetIsLoop)
        .Property("isPlay", &UISpriteAnimation::isPlay, &UISpriteAnimation::SetIsPlay)
        .Property("isSnap", &UISpriteAnimation::isSnap, &UISpriteAnimation::SetIsSnap)
        .Property("onComplete", &UISpriteAnimation::onComplete)
        .Property("sprites", &UISpriteAnimation::sprites, &UISpriteAnimation::SetSpritesProperty)
        .ReadOnly("Length", &UISpriteAnimation::Length);

    using LM_Game::LMSpriteAnimation;
    b.Class<LMSpriteAnimation>("LM_Game.LMSpriteAnimation")
        .Base<GameFramework::GFBehaviour>()
        .Method("SetComponent", [](LMSpriteAnimation& a) { a.SetComponent(); })
        .Method("SetComponent", [](LMSpriteAnimation& a, float w, float h) { a.SetComponent(w, h); }, V{"_width", "_heigth"})
        .Method("Play", &LMSpriteAnimation::Play)
        .Method("SetStop", &LMSpriteAnimation::SetStop, V{"_flag"})
        .Method("SetAction", &LMSpriteAnimation::SetAction, V{"act"})
        .Property("VCount", &LMSpriteAnimation::VCount)
        .Property("aniTriget", [](const LMSpriteAnimation& a) { return static_cast<int32_t>(a.aniTriget); },
                  [](LMSpriteAnimation& a, int32_t v) { a.aniTriget = static_cast<LMSpriteAnimation::Action>(v); })
        .Property("frame", &LMSpriteAnimation::frame)
        .Property("hCount", &LMSpriteAnimation::hCount)
        .Property("isNative", &LMSpriteAnimation::isNative)
        .Property("limit", &LMSpriteAnimation::limit)
        .Property("loop", &LMSpriteAnimation::loop)
        .Property("speed", &LMSpriteAnimation::speed)
        .Property("texture", [](const LMSpriteAnimation& a) { return a.texture.Get(); },
                  [](LMSpriteAnimation& a, Texture2D* t) { a.texture = t; })
        .Property("ui", &LMSpriteAnimation::ui)
        .ReadOnly("onceTime", &LMSpriteAnimation::onceTime);

    using LM_Game::LMText;
    b.Class<LMText>("LM_Game.LMText")
        .Base<engine::ui::Text>()
        .Method("Refresh", &LMText::Refresh)
        .Property("savedText", &LMText::savedText)
        .Property("text", [](const LMText& t) { return t.text(); }, [](LMText& t, const std::string& s) { t.SetText(s); });
}

}  // namespace

void RegisterAnimationBindings() { engine::lua::LuaBindings::Add("Animation", &BindAnimation); }

}  // namespace lumen

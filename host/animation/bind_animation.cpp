// Script bindings of the animation components.
#include "engine/lua/Lua.h"
#include "host/animation/EasyAnimation.h"
#include "host/animation/LMSpriteAnimation.h"
#include "host/animation/LMText.h"
#include "host/animation/UIImageAnimation.h"
#include "host/animation/UISpriteAnimation.h"

namespace lumen {

// Makes the animation components usable from scripts by registering their classes and enumerations
// with the binder it is given. One chain of calls per class adds methods, properties and read-only
// values, and a Doc text describes the entry just before it. Nothing is animated here: a script's
// call or assignment ends in a method, setter or field of the component, which holds all the
// state. The enumerations at the end give scripts names for numbers that those components work
// with. ANIMATION_MODULE passes this function on as its Bind step.
void BindAnimation(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    using engine::Sprite;
    using engine::Texture2D;

    // Most properties pair a field for reading with a Set function for writing, so a script's
    // assignment also runs the rebuild or restart that its text describes; binding the bare field
    // would skip that. onComplete has no Set function, since storing the callback is all there is
    // to do. Length can only be read because it follows from two other values: hCount 8 at fps 4
    // gives 8 / 4 = 2 seconds. A new entry must go in together with its own Doc, or the next text
    // would describe the wrong member.
    b.Class<UIImageAnimation>("UIImageAnimation")
        .Method("RebuildData", &UIImageAnimation::RebuildData)
        .Doc("Recomputes the cell size and the seconds per frame from hCount, vCount and fps.")
        .Method("RebuildRect", &UIImageAnimation::RebuildRect)
        .Doc("Shows column 0 of the row dir and clears the frame timer.")
        .Method("RebuildTexture", &UIImageAnimation::RebuildTexture)
        .Doc("Puts texture on the raw image, sizes the image to one cell and shows column 0.")
        .Method("RebuildAll", &UIImageAnimation::RebuildAll)
        .Doc("Runs RebuildData, RebuildRect and RebuildTexture, in that order.")
        .Method("Play", &UIImageAnimation::Play)
        .Doc("Plays again from the start of the pass; the next step shows column 1.")
        .Method("Stop", &UIImageAnimation::Stop)
        .Doc("Pauses on the frame on show; setting isPlay to true resumes from there.")
        .Property("dir", &UIImageAnimation::dir, &UIImageAnimation::SetDir)
        .Doc("The row of the sheet to play, 0 at the bottom; setting it restarts the row at column 0.")
        .Property("fps", &UIImageAnimation::fps, &UIImageAnimation::SetFps)
        .Doc("Frames per second; 0 or less stops the advance.")
        .Property("hCount", &UIImageAnimation::hCount, &UIImageAnimation::SetHCount)
        .Doc("Columns of the sheet, the frames of one pass, at least 1; setting it rebuilds all.")
        .Property("vCount", &UIImageAnimation::vCount, &UIImageAnimation::SetVCount)
        .Doc("Rows of the sheet, the alternative sequences, at least 1; setting it rebuilds all.")
        .Property("isPlay", &UIImageAnimation::isPlay, &UIImageAnimation::SetIsPlay)
        .Doc("True while the animation advances; setting it only starts or pauses.")
        .Property("onComplete", &UIImageAnimation::onComplete)
        .Doc("Called with no arguments when a finite run (times 0 or more) ends.")
        .Property("texture", &UIImageAnimation::texture, &UIImageAnimation::SetTexture)
        .Doc("The sprite sheet shown on the raw image; setting it resizes the image to one cell.")
        .Property("times", &UIImageAnimation::times, &UIImageAnimation::SetTimes)
        .Doc("How many passes to play (0 plays one); negative, the default -1, repeats for ever.")
        .ReadOnly("Length", &UIImageAnimation::Length)
        .Doc("Seconds of one pass: hCount / fps.");

    // Frames come from a list of sprites here, so the pass length follows the list: 6 sprites at
    // fps 12 last 6 / 12 = 0.5 seconds. Scripts can replace the list in two ways, the method
    // SetSprites and an assignment to sprites, and these run two different C++ functions; a change
    // to how frames are taken over has to consider both. RebuildSprite and Play are not
    // interchangeable either: the first leaves the frame counter alone, the second starts the pass
    // again.
    b.Class<UISpriteAnimation>("UISpriteAnimation")
        .Method("RebuildData", &UISpriteAnimation::RebuildData)
        .Doc("Recomputes the seconds per frame from fps.")
        .Method("RebuildSprite", &UISpriteAnimation::RebuildSprite)
        .Doc("Shows the first sprite on the image; the frame counter stays.")
        .Method("RebuildAll", &UISpriteAnimation::RebuildAll)
        .Doc("Runs RebuildData, then RebuildSprite.")
        .Method("Play", &UISpriteAnimation::Play)
        .Doc("Plays again from the start; the next step shows the second sprite.")
        .Method("Stop", &UISpriteAnimation::Stop)
        .Doc("Pauses on the sprite on show; setting isPlay to true resumes from there.")
        .Method("SetSprites", &UISpriteAnimation::SetSprites, V{"sprites"})
        .Doc("Replaces the frames with the array, recomputes the frame time and shows the first.")
        .Property("fps", &UISpriteAnimation::fps, &UISpriteAnimation::SetFps)
        .Doc("Frames per second; 0 or less stops the advance.")
        .Property("isLoop", &UISpriteAnimation::isLoop, &UISpriteAnimation::SetIsLoop)
        .Doc("True repeats for ever; false stops on the last sprite and calls onComplete.")
        .Property("isPlay", &UISpriteAnimation::isPlay, &UISpriteAnimation::SetIsPlay)
        .Doc("True while the animation advances; setting it only starts or pauses.")
        .Property("isSnap", &UISpriteAnimation::isSnap, &UISpriteAnimation::SetIsSnap)
        .Doc("True resizes the image to each sprite's native size.")
        .Property("onComplete", &UISpriteAnimation::onComplete)
        .Doc("Called with no arguments when a pass ends with isLoop false.")
        .Property("sprites", &UISpriteAnimation::sprites, &UISpriteAnimation::SetSpritesProperty)
        .Doc("The frames, in order; setting them shows the first.")
        .ReadOnly("Length", &UISpriteAnimation::Length)
        .Doc("Seconds of one pass: the number of sprites / fps; 0 without sprites.");

    using LM_Game::LMSpriteAnimation;
    // SetComponent is registered twice under one name, without arguments and with a width and a
    // height. Lambdas spell out each form, because a plain member pointer can carry no default
    // arguments and cannot choose between overloads by itself. aniTriget crosses to scripts as an
    // int32_t and is cast on the way in and out; assigning it only writes the field, while
    // SetAction is the call that also shows the first frame. For onceTime, hCount 4 with frame 2
    // and speed 2 gives 4 / (2 * 2) = 1 second.
    b.Class<LMSpriteAnimation>("LM_Game.LMSpriteAnimation")
        .Method("SetComponent", [](LMSpriteAnimation& a) { a.SetComponent(); })
        .Doc("Sets up the UI image (ui true) or sprite renderer, and sizes the image when both are > 0.")
        .Method(
            "SetComponent", [](LMSpriteAnimation& a, float w, float h) { a.SetComponent(w, h); }, V{"_width", "_heigth"})
        .Method("Play", &LMSpriteAnimation::Play)
        .Doc("Restarts the current direction's row and shows the object.")
        .Method("SetStop", &LMSpriteAnimation::SetStop, V{"_flag"})
        .Doc("True holds the first frame of the direction's row; false plays on.")
        .Method("SetAction", &LMSpriteAnimation::SetAction, V{"act"})
        .Doc("Turns to the direction (0 up, 1 right, 2 left, 3 down) and shows its first frame.")
        .Property(
            "aniTriget", [](const LMSpriteAnimation& a) { return static_cast<int32_t>(a.aniTriget); },
            [](LMSpriteAnimation& a, int32_t v) { a.aniTriget = static_cast<LMSpriteAnimation::Action>(v); })
        .Doc("Direction shown: 0 up, 1 right, 2 left, 3 down (default); a missing row plays row 0.")
        .ReadOnly("onceTime", &LMSpriteAnimation::onceTime)
        .Doc("Seconds of one pass of a row: hCount / (frame * speed).");

    using LM_Game::LMText;
    // Reads go through text() and writes through SetText, so a script's assignment takes the same
    // path as C++ code that calls SetText. Refresh stays callable although it has no work to do,
    // so scripts may call it after a change or leave it out.
    b.Class<LMText>("LM_Game.LMText")
        .Method("Refresh", &LMText::Refresh)
        .Doc("Does nothing: the text redraws itself when it changes.")
        // The text element's own property, under the game's class with a shorter line.
        .Property(
            "text", [](const LMText& t) { return t.text(); }, [](LMText& t, const std::string& s) { t.SetText(s); })
        .Doc("The text shown.");

    // The enumerations of the animations' fields, by name (templates give their numbers).
    using Action = LMSpriteAnimation::Action;
    // The numbers come from the C++ enumerators, so the order of this list has no effect on them.
    // They are the directions that aniTriget holds and SetAction takes, and the strings are the
    // names scripts use: renaming one breaks the scripts that refer to it.
    b.Enum<Action>("LM_Game.LMSpriteAnimationAction",
                   {{"Up", Action::Up}, {"Right", Action::Right}, {"Left", Action::Left}, {"Down", Action::Down}});
    using Mode = EasyAnimationSpace::EasyAnimation::ModeEnum;
    // Only the mode names of EasyAnimation are bound in this function, not the class itself;
    // ANIMATION_MODULE registers that as a type.
    b.Enum<Mode>("EasyAnimationMode",
                 {{"Enlarge", Mode::Enlarge}, {"Move", Mode::Move}, {"Fade", Mode::Fade}, {"Rotate", Mode::Rotate}});
    using M = EasyAnimationSpace::EaseActionMethod;
    // Linear and Spring stand alone; the other ten families come as In, Out and InOut, which makes
    // 2 + 10 * 3 = 32 names. The list is written by hand, so an enumerator added in C++ has no
    // name in scripts until it gets a pair here.
    b.Enum<M>("EaseActionMethod", {
                                      {"Linear", M::Linear},         {"Spring", M::Spring},
                                      {"InQuad", M::InQuad},         {"OutQuad", M::OutQuad},
                                      {"InOutQuad", M::InOutQuad},   {"InCubic", M::InCubic},
                                      {"OutCubic", M::OutCubic},     {"InOutCubic", M::InOutCubic},
                                      {"InQuart", M::InQuart},       {"OutQuart", M::OutQuart},
                                      {"InOutQuart", M::InOutQuart}, {"InQuint", M::InQuint},
                                      {"OutQuint", M::OutQuint},     {"InOutQuint", M::InOutQuint},
                                      {"InSine", M::InSine},         {"OutSine", M::OutSine},
                                      {"InOutSine", M::InOutSine},   {"InExpo", M::InExpo},
                                      {"OutExpo", M::OutExpo},       {"InOutExpo", M::InOutExpo},
                                      {"InCirc", M::InCirc},         {"OutCirc", M::OutCirc},
                                      {"InOutCirc", M::InOutCirc},   {"InBounce", M::InBounce},
                                      {"OutBounce", M::OutBounce},   {"InOutBounce", M::InOutBounce},
                                      {"InBack", M::InBack},         {"OutBack", M::OutBack},
                                      {"InOutBack", M::InOutBack},   {"InElastic", M::InElastic},
                                      {"OutElastic", M::OutElastic}, {"InOutElastic", M::InOutElastic},
                                  });
}

}  // namespace lumen

// Script bindings of the tween library under Tween: the tween objects scripts get back (chained
// setters answer the same tween), Tweens to start them, and the easing curves.
#include "engine/lua/Lua.h"
#include "engine/tween/Tweens.h"

namespace engine::lua {

// Run through the module descriptor, which hands this function to the Lua module. The enums are
// registered first, then Tween, then the Tweens functions that return it. Each V list names the
// script arguments in order and leaves out the Tween& receiver, so a changed signature needs its
// list changed too.
void BindTween(LuaBinder& b) {
    using V = LuaParamNames;
    using namespace tween;
    using TweenPtr = std::shared_ptr<Tween>;
    // Gives the script a pointer that shares ownership with the one the manager holds; a new
    // shared_ptr built from &t would be a second owner and delete the tween twice. It needs a
    // tween already owned by a shared_ptr, as make_shared in Tweens::To ensures. The setters
    // capture this lambda by value because they outlive this function.
    auto self = [](Tween& t) { return t.shared_from_this(); };

    // Scripts reach a curve only by the name paired with it here, so a curve added to Ease needs
    // an entry as well.
    b.Enum<Ease>("Tween.Ease", {{"Unset", Ease::Unset},           {"Linear", Ease::Linear},
                                {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
                                {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},
                                {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
                                {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
                                {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},
                                {"OutQuart", Ease::OutQuart},     {"InOutQuart", Ease::InOutQuart},
                                {"InQuint", Ease::InQuint},       {"OutQuint", Ease::OutQuint},
                                {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},
                                {"OutExpo", Ease::OutExpo},       {"InOutExpo", Ease::InOutExpo},
                                {"InCirc", Ease::InCirc},         {"OutCirc", Ease::OutCirc},
                                {"InOutCirc", Ease::InOutCirc},   {"InElastic", Ease::InElastic},
                                {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
                                {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
                                {"InOutBack", Ease::InOutBack},   {"InBounce", Ease::InBounce},
                                {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce}});
    b.Enum<LoopType>("Tween.LoopType", {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}});

    // Value and shake tweens both come back to scripts as this base type, so extras such as
    // ValueTween's SetSnapping are not offered here. Where a name is registered twice, as with
    // SetLoops and Kill, the text on the first entry describes both forms.
    b.Class<Tween>("Tween.Tween")
        .Doc("One running animation of a value; its setters answer the same tween, for chaining.")
        .Method(
            "SetEase",
            [self](Tween& t, Ease e) {
                t.SetEase(e);
                return self(t);
            },
            V{"ease"})
        .Doc("Sets the easing curve, a Tween.Ease value; Unset means out-quad.")
        .Method(
            "SetDelay",
            [self](Tween& t, float s) {
                t.SetDelay(s);
                return self(t);
            },
            V{"seconds"})
        .Doc("Waits this many seconds before the tween starts moving.")
        .Method(
            "SetLoops",
            [self](Tween& t, int n) {
                // No loop type is passed, so the default of Tween::SetLoops decides it.
                t.SetLoops(n);
                return self(t);
            },
            V{"loops"})
        .Doc("Plays loops times (below 0: forever, never completing); loopType Restart or Yoyo.")
        .Method(
            "SetLoops",
            [self](Tween& t, int n, LoopType k) {
                t.SetLoops(n, k);
                return self(t);
            },
            V{"loops", "loopType"})
        .Method(
            "SetUpdate",
            [self](Tween& t, bool ignore) {
                // TweenManager::Update reads this flag every frame to choose the delta. At half
                // time scale a real frame of 0.02 s advances the tween by 0.02 when true and by
                // 0.01 when false.
                t.SetUpdate(ignore);
                return self(t);
            },
            V{"ignoreTimeScale"})
        .Doc("True advances the tween on unscaled time, so timeScale does not slow or stop it.")
        .Method(
            "SetTarget",
            [self](Tween& t, Object* target) {
                // The To functions bound below take no target, so this call is what ties their
                // tweens to an object. Without it the setter can go on running after the object is
                // gone, and Tweens.Kill(target) passes the tween by.
                t.SetTarget(target);
                return self(t);
            },
            V{"target"})
        .Doc("Ties the tween to an object: destroying it kills the tween, and Tweens.Kill finds it.")
        .Method(
            "OnComplete",
            [self](Tween& t, std::function<void()> f) {
                // If the function throws while the manager advances the tween, Update logs the
                // error, kills this tween and goes on with the others.
                t.OnComplete(std::move(f));
                return self(t);
            },
            V{"action"})
        .Doc("Sets the function called once when the tween reaches its end.")
        .Method(
            "OnUpdate",
            [self](Tween& t, std::function<void()> f) {
                // The function may start or kill tweens: Update walks a copy of its list, skips
                // tweens made in the same frame and checks IsActive before each one.
                t.OnUpdate(std::move(f));
                return self(t);
            },
            V{"action"})
        .Doc("Sets the function called after every step that writes the value.")
        .Method(
            "OnKill",
            [self](Tween& t, std::function<void()> f) {
                // Suits cleanup that must follow either ending. When the runtime goes away,
                // though, TweenManager::Clear drops its tweens without calling Kill on them.
                t.OnKill(std::move(f));
                return self(t);
            },
            V{"action"})
        .Doc("Sets the function called when the tween ends, completed or killed.")
        .Method("Play", &Tween::Play)
        .Doc("Resumes a paused tween; tweens play as soon as they are made.")
        .Method("PlayForward", &Tween::PlayForward)
        .Doc("The same as Play; tweens here only play forward.")
        .Method("Pause", &Tween::Pause)
        .Doc("Holds the tween where it is until Play.")
        .Method("Kill", [](Tween& t) { t.Kill(); })
        .Doc("Stops the tween for good; true first jumps to its end and completes it.")
        .Method("Kill", &Tween::Kill, V{"complete"})
        .Method("Complete", &Tween::Complete)
        .Doc("Jumps to the end value and finishes the tween; endless loops ignore it.")
        .Method("IsActive", &Tween::IsActive)
        .Doc("True until the tween has finished or been killed.")
        .Method("IsPlaying", &Tween::IsPlaying)
        .Doc("True while the tween is active and not paused.")
        .Method("IsComplete", &Tween::IsComplete)
        .Doc("True once the tween has reached its end.")
        .Method("Elapsed", &Tween::Elapsed)
        .Doc("Seconds played in the current loop.")
        .ReadOnly("duration", &Tween::duration)
        .Doc("Seconds one loop of the tween lasts.");

    // Only static functions are bound, as Tweens cannot be constructed. The To forms differ in
    // value type and there is none for int, so script numbers take the float form and are not
    // rounded. A single shake strength is applied to all three axes. Kill and KillAll without a
    // flag do not complete the tweens.
    b.Class<Tweens>("Tween.Tweens")
        .Doc("Starts tweens and stops them by target.")
        .Static(
            "To",
            [](std::function<float()> get, std::function<void(float)> set, float end, float d) -> TweenPtr {
                // Adds the tween to the current runtime's manager, and throws std::logic_error
                // when no runtime runs. A tween made in frame 10 first advances in frame 11, and
                // the getter is read when the tween starts, not here.
                return Tweens::To<float>(std::move(get), std::move(set), end, d);
            },
            V{"getter", "setter", "endValue", "duration"})
        .Doc("Tweens the getter's value to endValue in duration seconds: a number, Vector2/3 or Color.")
        .Static(
            "To",
            [](std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float d) -> TweenPtr {
                // Components move separately at the same eased progress: from (0, 0, 0) to (10,
                // 20, 0), progress 0.5 writes (5, 10, 0).
                return Tweens::To<Vector3>(std::move(get), std::move(set), end, d);
            },
            V{"getter", "setter", "endValue", "duration"})
        .Static(
            "To",
            [](std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float d) -> TweenPtr {
                return Tweens::To<Vector2>(std::move(get), std::move(set), end, d);
            },
            V{"getter", "setter", "endValue", "duration"})
        .Static(
            "To",
            [](std::function<Color()> get, std::function<void(Color)> set, Color end, float d) -> TweenPtr {
                // Alpha is interpolated along with red, green and blue, so a pure fade must repeat
                // the current colour in the end value.
                return Tweens::To<Color>(std::move(get), std::move(set), end, d);
            },
            V{"getter", "setter", "endValue", "duration"})
        .Static(
            "ShakeRotation",
            [](Transform* t, float d, float strength) -> TweenPtr { return Tweens::ShakeRotation(t, d, strength); },
            V{"transform", "duration", "strength"})
        .Doc("Shakes the transform's local rotation (strength in degrees), then puts it back.")
        .Static(
            "ShakeRotation",
            [](Transform* t, float d, Vector3 strength) -> TweenPtr { return Tweens::ShakeRotation(t, d, strength); },
            V{"transform", "duration", "strength"})
        .Static(
            "Kill", [](Object* target) { return Tweens::Kill(target); }, V{"target"})
        .Doc("Kills the tweens aimed at target (true: completing them first); answers how many.")
        .Static(
            "Kill", [](Object* target, bool complete) { return Tweens::Kill(target, complete); }, V{"target", "complete"})
        .Static("KillAll", [] { return Tweens::KillAll(); })
        .Doc("Kills every live tween without completing it; answers how many.")
        .StaticReadOnly("ActiveCount", [] { return static_cast<double>(Tweens::ActiveCount()); })
        .Doc("The number of live tweens.");
}

}  // namespace engine::lua

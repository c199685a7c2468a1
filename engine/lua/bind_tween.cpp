// Script bindings of the tween library under Tween: the tween objects scripts get back (chained
// setters answer the same tween), Tweens to start them, and the easing curves.
#include "engine/lua/EngineBindings.h"
#include "engine/lua/Lua.h"
#include "engine/tween/Tweens.h"

namespace engine::lua {

// Takes Object and Transform as arguments, in SetTarget, Kill and ShakeRotation, so it runs after
// BindCore.
void BindTween(LuaBinder& b) {
    using V = std::vector<std::string>;
    using namespace tween;
    using TweenPtr = std::shared_ptr<Tween>;
    // Gives the script a shared pointer that joins the tween's existing ownership. Building a new
    // shared_ptr from &t would make a second, separate owner and free the tween twice. It requires
    // a tween that a shared_ptr already holds, as those from Tweens are. The lambdas below capture
    // self by value because they outlive this function.
    auto self = [](Tween& t) { return t.shared_from_this(); };

    // Each script name is paired with the enumerator of the same name. A new curve in the C++ enum
    // stays out of reach of scripts until it gets a pair here.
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
    // Used by the two-argument SetLoops; the form with a count alone leaves the loop type to C++.
    b.Enum<LoopType>("Tween.LoopType", {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}});

    // Setters and callbacks run the C++ call and then return self(t), so a chain such as
    // tween:SetEase(e):SetDelay(1):SetLoops(2) works on one tween throughout. A new setter has to
    // do the same or it breaks the chain. The control calls, such as Play and Pause, are bound
    // directly and give whatever the C++ method returns. Kill without an argument is a lambda, so
    // that complete keeps its C++ default.
    b.Class<Tween>("Tween.Tween")
        .Method("SetEase", [self](Tween& t, Ease e) { t.SetEase(e); return self(t); }, V{"ease"})
        .Method("SetDelay", [self](Tween& t, float s) { t.SetDelay(s); return self(t); }, V{"seconds"})
        .Method("SetLoops", [self](Tween& t, int n) { t.SetLoops(n); return self(t); }, V{"loops"})
        .Method("SetLoops", [self](Tween& t, int n, LoopType k) { t.SetLoops(n, k); return self(t); }, V{"loops", "loopType"})
        .Method("SetUpdate", [self](Tween& t, bool ignore) { t.SetUpdate(ignore); return self(t); }, V{"ignoreTimeScale"})
        .Method("SetTarget", [self](Tween& t, Object* target) { t.SetTarget(target); return self(t); }, V{"target"})
        .Method("OnComplete", [self](Tween& t, std::function<void()> f) { t.OnComplete(std::move(f)); return self(t); }, V{"action"})
        .Method("OnUpdate", [self](Tween& t, std::function<void()> f) { t.OnUpdate(std::move(f)); return self(t); }, V{"action"})
        .Method("OnKill", [self](Tween& t, std::function<void()> f) { t.OnKill(std::move(f)); return self(t); }, V{"action"})
        .Method("Play", &Tween::Play)
        .Method("PlayForward", &Tween::PlayForward)
        .Method("Pause", &Tween::Pause)
        .Method("Kill", [](Tween& t) { t.Kill(); })
        .Method("Kill", &Tween::Kill, V{"complete"})
        .Method("Complete", &Tween::Complete)
        .Method("IsActive", &Tween::IsActive)
        .Method("IsPlaying", &Tween::IsPlaying)
        .Method("IsComplete", &Tween::IsComplete)
        .Method("Elapsed", &Tween::Elapsed)
        .ReadOnly("duration", &Tween::duration);

    // The four To forms have the same argument count and names. A getter and a setter are plain
    // functions in Lua and do not show their value type, so endValue is the argument that tells
    // float, Vector3, Vector2 and Color apart. ShakeRotation is split in the same way by its
    // strength: one number, or a Vector3 with one per axis.
    b.Class<Tweens>("Tween.Tweens")
        .Static("To",
                [](std::function<float()> get, std::function<void(float)> set, float end, float d) -> TweenPtr {
                    // The script's functions are moved on, which saves a copy of each
                    // std::function. The stated TweenPtr result turns whatever pointer the
                    // template returns into the one type bound above as Tween.Tween.
                    return Tweens::To<float>(std::move(get), std::move(set), end, d);
                },
                V{"getter", "setter", "endValue", "duration"})
        .Static("To",
                [](std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float d) -> TweenPtr {
                    return Tweens::To<Vector3>(std::move(get), std::move(set), end, d);
                },
                V{"getter", "setter", "endValue", "duration"})
        .Static("To",
                [](std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float d) -> TweenPtr {
                    return Tweens::To<Vector2>(std::move(get), std::move(set), end, d);
                },
                V{"getter", "setter", "endValue", "duration"})
        .Static("To",
                [](std::function<Color()> get, std::function<void(Color)> set, Color end, float d) -> TweenPtr {
                    // A further value type needs its own form like this one, with an endValue that
                    // cannot be mistaken for one of the others.
                    return Tweens::To<Color>(std::move(get), std::move(set), end, d);
                },
                V{"getter", "setter", "endValue", "duration"})
        .Static("ShakeRotation",
                [](Transform* t, float d, float strength) -> TweenPtr { return Tweens::ShakeRotation(t, d, strength); },
                V{"transform", "duration", "strength"})
        .Static("ShakeRotation",
                [](Transform* t, float d, Vector3 strength) -> TweenPtr { return Tweens::ShakeRotation(t, d, strength); },
                V{"transform", "duration", "strength"})
        .Static("Kill", [](Object* target) { return Tweens::Kill(target); }, V{"target"})
        .Static("Kill", [](Object* target, bool complete) { return Tweens::Kill(target, complete); }, V{"target", "complete"})
        .Static("KillAll", [] { return Tweens::KillAll(); })
        .StaticReadOnly("ActiveCount", [] { return static_cast<double>(Tweens::ActiveCount()); });
}

}  // namespace engine::lua

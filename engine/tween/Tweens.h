// tween: the tween library. Tweens of float, int, vector and colour values through getter/setter
// pairs, the standard easing curves (default out-quad), completion callbacks, play, pause and
// kill, and a rotation shake; every live tween is advanced once per frame by the runtime.
//
//   Tweens::To([&] { return group->alpha(); }, [&](float a) { group->SetAlpha(a); }, 1.0f, 0.3f)
//       ->SetEase(Ease::OutSine);
#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Transform.h"
#include "engine/tween/Easing.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine::tween {

class Tweens {
public:
    Tweens() = delete;

    // A tween from the getter's value at the start to `endValue` over `duration` seconds; it
    // plays at once and starts advancing with the next frame. T is float, int, Vector2, Vector3
    // or Color, taken from the end value.
    template <class T>
    static std::shared_ptr<ValueTween<T>> To(std::type_identity_t<std::function<T()>> getter,
                                             std::type_identity_t<std::function<void(T)>> setter, T endValue,
                                             float duration) {
        auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration);
        TweenManager::Current().Add(tween);
        return tween;
    }

    // The same, tied to `target`: destroying the target ends the tween (without completing
    // it), and Kill(target) finds it. Every tween aimed at an object should be made this way,
    // so that no tween writes into an object that is gone.
    template <class T>
    static std::shared_ptr<ValueTween<T>> To(const Object* target, std::type_identity_t<std::function<T()>> getter,
                                             std::type_identity_t<std::function<void(T)>> setter, T endValue,
                                             float duration) {
        auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration);
        tween->SetTarget(target);
        TweenManager::Current().Add(tween);
        return tween;
    }

    // The placement tweens of a transform, tied to it: world position, local position and local
    // scale, from their value when the tween starts.
    static std::shared_ptr<ValueTween<Vector3>> Move(Transform* transform, Vector3 endValue, float duration);
    static std::shared_ptr<ValueTween<Vector3>> LocalMove(Transform* transform, Vector3 endValue, float duration);
    static std::shared_ptr<ValueTween<Vector3>> Scale(Transform* transform, Vector3 endValue, float duration);

    // Shakes the local rotation of `transform` and brings it back to where it started.
    static std::shared_ptr<ShakeTween> ShakeRotation(Transform* transform, float duration, Vector3 strength,
                                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static std::shared_ptr<ShakeTween> ShakeRotation(Transform* transform, float duration, float strength = 90,
                                                     int vibrato = 10, float randomness = 90, bool fadeOut = true) {
        return ShakeRotation(transform, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
    }

    // Kills the tweens whose target is `target`; answers how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    // Live tweens of the current runtime.
    static size_t ActiveCount();
};

}  // namespace engine::tween

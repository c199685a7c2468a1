/*
 * Builds the ready-made transform tweens and passes kills and counts on to the current runtime's
 * manager. Move, LocalMove and Scale differ only in the getter and setter member pointers they
 * hand to one shared helper, which goes through Tweens::To, where the tween gets its target and is
 * registered. ShakeRotation makes its own tween type, so it registers the tween itself.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Ref.h"

namespace engine::tween {

namespace {

// The transform is looked up through a Ref at every step: a tween outliving its target for the
// rest of a frame must not touch freed memory.
std::shared_ptr<ValueTween<Vector3>> TransformTween(Transform* transform, Vector3 (Transform::*get)() const,
                                                    void (Transform::*set)(Vector3), Vector3 endValue, float duration) {
    Ref<Transform> ref(transform);
    // The transform is also passed as the target, so Kill(transform) finds the tween. Once the
    // transform is gone the getter answers a zero vector, which does no harm because the setter
    // then skips its write.
    return Tweens::To<Vector3>(
        transform, [ref, get] { return ref ? ((*ref).*get)() : Vector3{}; },
        [ref, set](Vector3 v) {
            if (ref) ((*ref).*set)(v);
        },
        endValue, duration);
}

}  // namespace

std::shared_ptr<ValueTween<Vector3>> Tweens::Move(Transform* transform, Vector3 endValue, float duration) {
    return TransformTween(transform, &Transform::position, &Transform::SetPosition, endValue, duration);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::LocalMove(Transform* transform, Vector3 endValue, float duration) {
    return TransformTween(transform, &Transform::localPosition, &Transform::SetLocalPosition, endValue, duration);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::Scale(Transform* transform, Vector3 endValue, float duration) {
    return TransformTween(transform, &Transform::localScale, &Transform::SetLocalScale, endValue, duration);
}

std::shared_ptr<ShakeTween> Tweens::ShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato,
                                                  float randomness, bool fadeOut) {
    auto tween = std::make_shared<ShakeTween>(transform, duration, strength, vibrato, randomness, fadeOut);
    // Adding stamps the current frame, so the shake first advances in the next frame.
    TweenManager::Current().Add(tween);
    return tween;
}

int Tweens::Kill(const Object* target, bool complete) {
    // Answers before the manager is asked for, so a null target needs no running runtime.
    if (!target) return 0;
    return TweenManager::Current().Kill(target->GetInstanceID(), complete);
}

int Tweens::KillAll(bool complete) { return TweenManager::Current().KillAll(complete); }

size_t Tweens::ActiveCount() { return TweenManager::Current().ActiveCount(); }

}  // namespace engine::tween

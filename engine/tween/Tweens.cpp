#include "engine/tween/Tweens.h"

namespace engine::tween {

std::shared_ptr<ShakeTween> Tweens::ShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato,
                                                  float randomness, bool fadeOut) {
    auto tween = std::make_shared<ShakeTween>(transform, duration, strength, vibrato, randomness, fadeOut);
    TweenManager::Current().Add(tween);
    return tween;
}

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return TweenManager::Current().Kill(target->GetInstanceID(), complete);
}

int Tweens::KillAll(bool complete) { return TweenManager::Current().KillAll(complete); }

size_t Tweens::ActiveCount() { return TweenManager::Current().ActiveCount(); }

}  // namespace engine::tween

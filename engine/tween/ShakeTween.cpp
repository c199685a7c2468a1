#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"

namespace engine::tween {

ShakeTween::ShakeTween(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut)
    : Tween(duration),
      mTransform(transform),
      mStrength(strength),
      mVibrato(std::max(1, vibrato)),
      mRandomness(std::clamp(randomness, 0.0f, 180.0f)),
      mFadeOut(fadeOut) {
    SetTarget(transform);
}

void ShakeTween::Startup() {
    Transform* t = mTransform.Get();
    if (!t) {
        Kill();
        return;
    }
    mStart = t->localRotation();
    // A script's duration sizes the swing table: past MAX_SWINGS a long shake swings slower
    // instead of taking memory by the second (and a NaN or endless one swings twice).
    constexpr double MAX_SWINGS = 4096;
    const double wanted = static_cast<double>(mVibrato) * duration();
    int swings = wanted >= 2 ? static_cast<int>(std::lround(std::min(wanted, MAX_SWINGS))) : 2;
    mOffsets.assign(static_cast<size_t>(swings) + 1, Vector3{});
    constexpr float DEG = std::numbers::pi_v<float> / 180.0f;
    for (int i = 1; i < swings; ++i) {
        float strength = mFadeOut ? 1.0f - static_cast<float>(i) / swings : 1.0f;
        // Each swing turns half a circle from the one before, give or take the randomness, so
        // the object goes to and fro rather than drifting to one side.
        auto swing = [&](float axisStrength) {
            float angle = 180.0f * i + Random::Range(-mRandomness, mRandomness);
            return axisStrength * strength * std::cos(angle * DEG);
        };
        mOffsets[static_cast<size_t>(i)] = {swing(mStrength.x), swing(mStrength.y), swing(mStrength.z)};
    }
}

void ShakeTween::Apply(float t) {
    Transform* transform = mTransform.Get();
    if (!transform || mOffsets.size() < 2) return;
    float pos = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(mOffsets.size() - 1);
    // At progress 1 the position is the last index; the cap keeps i + 1 in range and makes frac 1.
    size_t i = std::min(static_cast<size_t>(pos), mOffsets.size() - 2);
    float frac = pos - static_cast<float>(i);
    Vector3 offset = Vector3::Lerp(mOffsets[i], mOffsets[i + 1], frac);
    transform->SetLocalRotation(mStart * Quaternion::Euler(offset));
}

}  // namespace engine::tween

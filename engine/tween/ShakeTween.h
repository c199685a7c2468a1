// tween: a rotation shake of a transform. The local rotation swings back and forth around where
// it was at the start, `vibrato` swings per second, and comes back to the start rotation at the end.
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

class ShakeTween : public Tween {
public:
    // strength: the largest swing per axis in degrees; randomness (0..180 degrees) varies each
    // swing's direction; with fadeOut the swings shrink towards the end.
    ShakeTween(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut);

    // The swing offsets (Euler degrees) from the start rotation, first and last zero; filled at
    // the start.
    const std::vector<Vector3>& offsets() const { return mOffsets; }

protected:
    void Startup() override;
    void Apply(float t) override;
    // The swings are their own curve; an easing would bunch them up.
    bool UsesEase() const override { return false; }

private:
    Ref<Transform> mTransform;
    Vector3 mStrength;
    int mVibrato;
    float mRandomness;
    bool mFadeOut;
    Quaternion mStart;
    std::vector<Vector3> mOffsets;
};

}  // namespace engine::tween

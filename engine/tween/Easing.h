// tween: the easing curves, for tweens and for the easy animations. Each maps the linear progress
// 0..1 to the eased progress (0 at the start, 1 at the end; back and elastic curves overshoot in
// between).
#pragma once
#include <optional>
#include <string>

namespace engine::tween {

enum class Ease {
    Unset,  // the library's default, out-quad
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    Easing() = delete;
    static constexpr Ease DEFAULT_EASE = Ease::OutQuad;

    // The eased progress for a linear progress t in 0..1 (t is clamped, and the ends are exactly
    // 0 and 1).
    static float Evaluate(Ease ease, float t);
    // The curve's classic equation at t as it stands: past 0..1 it runs on (Back keeps rising),
    // and the exponential curves miss their ends by 2^-10 (InExpo at 0 is 2^-10, not 0).
    static float Curve(Ease ease, float t);
    // "OutQuad" and so on, for scripts and templates that name a curve.
    static const char* Name(Ease ease);
    static std::optional<Ease> Parse(const std::string& name);
};

}  // namespace engine::tween

/*
 * Computes eased values between a start and an end. A curve turns the input into a fraction, and
 * one shared blend places that fraction between the two ends. GetEaseAction picks the curve by its
 * enum value and runs it from 0 to 1, so a caller can scale the result itself. Punch and Clerp
 * stand apart from that choice and work out their own results. No state is kept, so a result
 * depends on the arguments alone.
 */
#include "host/animation/EaseAction.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Easing.h"

namespace EasyAnimationSpace {

namespace {

using engine::tween::Easing;
using Curve = engine::tween::Ease;

constexpr float PI = 3.14159265358979f;
constexpr float ELASTIC_PERIOD = 0.3f;

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float Pow2(float e) { return std::pow(2.0f, e); }
// The fraction f isn't limited: from 10 to 20, 0.25 gives 12.5 and 1.1 gives 21.
float Ease(float start, float end, float f) { return start + (end - start) * f; }
// The tween library's equation as it stands, not clamped: these curves run on past the end.
float Ease(float start, float end, Curve curve, float t) { return Ease(start, end, Easing::Curve(curve, t)); }

}  // namespace

float EaseAction::Linear(float s, float e, float v) { return Ease(s, e, Clamp01(v)); }

float EaseAction::Spring(float s, float e, float v) {
    // Above 1 the base 1 - u would be negative, and std::pow with the exponent 2.2 would give NaN.
    float u = Clamp01(v);
    // At 0 both terms vanish and at 1 the power does, so f is exactly 0 and 1 at the ends. Between
    // them the curve overshoots: at 0.5 the sine is about 0.72, the power 0.22 and the sum 0.66,
    // which times 1.6 gives 1.05.
    float f = (std::sin(u * PI * (0.2f + 2.5f * u * u * u)) * std::pow(1 - u, 2.2f) + u) * (1 + 1.2f * (1 - u));
    return Ease(s, e, f);
}

// From here to InOutElastic, t goes unchanged to the tween curve of the same name, so a caller
// that wants to stop at the end must limit t itself.
float EaseAction::InQuad(float s, float e, float t) { return Ease(s, e, Curve::InQuad, t); }
float EaseAction::OutQuad(float s, float e, float t) { return Ease(s, e, Curve::OutQuad, t); }
float EaseAction::InOutQuad(float s, float e, float t) { return Ease(s, e, Curve::InOutQuad, t); }
float EaseAction::InCubic(float s, float e, float t) { return Ease(s, e, Curve::InCubic, t); }
float EaseAction::OutCubic(float s, float e, float t) { return Ease(s, e, Curve::OutCubic, t); }
float EaseAction::InOutCubic(float s, float e, float t) { return Ease(s, e, Curve::InOutCubic, t); }
float EaseAction::InQuart(float s, float e, float t) { return Ease(s, e, Curve::InQuart, t); }
float EaseAction::OutQuart(float s, float e, float t) { return Ease(s, e, Curve::OutQuart, t); }
float EaseAction::InOutQuart(float s, float e, float t) { return Ease(s, e, Curve::InOutQuart, t); }
float EaseAction::InQuint(float s, float e, float t) { return Ease(s, e, Curve::InQuint, t); }
float EaseAction::OutQuint(float s, float e, float t) { return Ease(s, e, Curve::OutQuint, t); }
float EaseAction::InOutQuint(float s, float e, float t) { return Ease(s, e, Curve::InOutQuint, t); }
float EaseAction::InSine(float s, float e, float t) { return Ease(s, e, Curve::InSine, t); }
float EaseAction::OutSine(float s, float e, float t) { return Ease(s, e, Curve::OutSine, t); }
float EaseAction::InOutSine(float s, float e, float t) { return Ease(s, e, Curve::InOutSine, t); }
float EaseAction::InExpo(float s, float e, float t) { return Ease(s, e, Curve::InExpo, t); }
float EaseAction::OutExpo(float s, float e, float t) { return Ease(s, e, Curve::OutExpo, t); }
float EaseAction::InOutExpo(float s, float e, float t) { return Ease(s, e, Curve::InOutExpo, t); }
float EaseAction::InCirc(float s, float e, float t) { return Ease(s, e, Curve::InCirc, t); }
float EaseAction::OutCirc(float s, float e, float t) { return Ease(s, e, Curve::OutCirc, t); }
float EaseAction::InOutCirc(float s, float e, float t) { return Ease(s, e, Curve::InOutCirc, t); }
float EaseAction::InBounce(float s, float e, float t) { return Ease(s, e, Curve::InBounce, t); }
float EaseAction::OutBounce(float s, float e, float t) { return Ease(s, e, Curve::OutBounce, t); }
float EaseAction::InOutBounce(float s, float e, float t) { return Ease(s, e, Curve::InOutBounce, t); }
// A back curve, like an elastic one, leaves the range between s and e even for t within 0 to 1, so
// the result may lie before the start or beyond the end.
float EaseAction::InBack(float s, float e, float t) { return Ease(s, e, Curve::InBack, t); }
float EaseAction::OutBack(float s, float e, float t) { return Ease(s, e, Curve::OutBack, t); }
float EaseAction::InOutBack(float s, float e, float t) { return Ease(s, e, Curve::InOutBack, t); }
float EaseAction::InElastic(float s, float e, float t) { return Ease(s, e, Curve::InElastic, t); }
float EaseAction::OutElastic(float s, float e, float t) { return Ease(s, e, Curve::OutElastic, t); }
float EaseAction::InOutElastic(float s, float e, float t) { return Ease(s, e, Curve::InOutElastic, t); }

float EaseAction::Punch(float amplitude, float value) {
    // Without this test, 1 would leave a remainder of about 0.0008 of the amplitude, since the
    // sine isn't zero there.
    if (value == 0 || value == 1) return 0;
    // The power halves the swing for each 0.1 of value. At 0.075, a quarter period, the sine is 1
    // and the result about 0.59 of the amplitude.
    return amplitude * Pow2(-10 * value) * std::sin(value * (2 * PI) / ELASTIC_PERIOD);
}

float EaseAction::Clerp(float start, float end, float value) {
    float d = end - start;
    float retval;
    // A gap over half a turn is crossed the other way: 350 to 10 is a gap of -340 and becomes 20,
    // while 10 to 350 becomes -20. Only one turn is allowed for, so both angles should lie within
    // 0 to 360.
    if (d < -180)
        retval = (360 - start) + end;
    else if (d > 180)
        retval = -((360 - end) + start);
    else
        retval = d;
    // The result isn't wrapped: halfway from 350 to 10 is 360, not 0.
    return start + retval * value;
}

float EaseAction::GetEaseAction(EaseActionMethod ease_type, float x) {
    using M = EaseActionMethod;
    // With no default label, a compiler's switch warning can name an enumerator added without a
    // case here.
    switch (ease_type) {
        case M::Linear: return Linear(0, 1, x);
        case M::Spring: return Spring(0, 1, x);
        case M::InQuad: return InQuad(0, 1, x);
        case M::OutQuad: return OutQuad(0, 1, x);
        case M::InOutQuad: return InOutQuad(0, 1, x);
        case M::InCubic: return InCubic(0, 1, x);
        case M::OutCubic: return OutCubic(0, 1, x);
        case M::InOutCubic: return InOutCubic(0, 1, x);
        case M::InQuart: return InQuart(0, 1, x);
        case M::OutQuart: return OutQuart(0, 1, x);
        case M::InOutQuart: return InOutQuart(0, 1, x);
        case M::InQuint: return InQuint(0, 1, x);
        case M::OutQuint: return OutQuint(0, 1, x);
        case M::InOutQuint: return InOutQuint(0, 1, x);
        case M::InSine: return InSine(0, 1, x);
        case M::OutSine: return OutSine(0, 1, x);
        case M::InOutSine: return InOutSine(0, 1, x);
        case M::InExpo: return InExpo(0, 1, x);
        case M::OutExpo: return OutExpo(0, 1, x);
        case M::InOutExpo: return InOutExpo(0, 1, x);
        case M::InCirc: return InCirc(0, 1, x);
        case M::OutCirc: return OutCirc(0, 1, x);
        case M::InOutCirc: return InOutCirc(0, 1, x);
        case M::InBounce: return InBounce(0, 1, x);
        case M::OutBounce: return OutBounce(0, 1, x);
        case M::InOutBounce: return InOutBounce(0, 1, x);
        case M::InBack: return InBack(0, 1, x);
        case M::OutBack: return OutBack(0, 1, x);
        case M::InOutBack: return InOutBack(0, 1, x);
        case M::InElastic: return InElastic(0, 1, x);
        case M::OutElastic: return OutElastic(0, 1, x);
        case M::InOutElastic: return InOutElastic(0, 1, x);
    }
    return Linear(0, 1, x);
}

}  // namespace EasyAnimationSpace

/*
 * Turns linear progress into eased progress with pure functions and constant tables, so nothing is
 * stored between calls. Evaluate answers the ends itself and hands what lies between to Curve,
 * which picks one equation by enum value and leans on small helpers for the bounce and elastic
 * shapes. Separately, Name and Parse translate between enum values and text by scanning one shared
 * table.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace engine::tween {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK = 1.70158f;  // about 10 % overshoot, the classic back constant
constexpr float BACK_IN_OUT = BACK * 1.525f;
constexpr float ELASTIC_PERIOD = 0.3f;  // fraction of the duration one wobble takes
// A quarter period puts the sine at -1 for u = 0. OutElastic therefore begins at 1 * -1 + 1 = 0,
// and the two halves of InOutElastic meet at 0.5.
constexpr float ELASTIC_PHASE = ELASTIC_PERIOD / 4;

float Pow2(float e) { return std::pow(2.0f, e); }

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float ElasticSin(float u) { return std::sin((u - ELASTIC_PHASE) * (2 * PI) / ELASTIC_PERIOD); }

struct Named {
    Ease ease;
    const char* name;
};
// Name and Parse both depend on this table: a curve without an entry would print as "Unset" and
// could not be parsed.
constexpr Named NAMES[] = {
    {Ease::Unset, "Unset"},           {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
};

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    // A tween starts and stops exactly on its values, which the exponential equations miss.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return Curve(ease, t);
}

// The equations with a duration of 1, each on x or on t: x - 1 for an out curve, 2x for the
// first half of an in-out curve and 2x - 2 for its second.
float Easing::Curve(Ease ease, float x) {
    // The out cases overwrite this with x - 1. At x = 0.5, t is exactly 1 and the second half
    // applies.
    float t = 2 * x;
    switch (ease) {
        // Recurses once only, as long as DEFAULT_EASE is a real curve and not Unset.
        case Ease::Unset: return Curve(DEFAULT_EASE, x);
        case Ease::Linear: return x;
        case Ease::InSine: return 1 - std::cos(x * (PI / 2));
        case Ease::OutSine: return std::sin(x * (PI / 2));
        case Ease::InOutSine: return -0.5f * (std::cos(PI * x) - 1);
        case Ease::InQuad: return x * x;
        case Ease::OutQuad: return -x * (x - 2);
        // (t - 1) * (t - 3) equals (t - 2) squared minus 1, so no shift is needed: x = 0.75 gives
        // t = 1.5 and 0.875.
        case Ease::InOutQuad: return t < 1 ? 0.5f * t * t : -0.5f * ((t - 1) * (t - 3) - 1);
        case Ease::InCubic: return x * x * x;
        case Ease::OutCubic: t = x - 1; return t * t * t + 1;
        case Ease::InOutCubic:
            if (t < 1) return 0.5f * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t + 2);
        case Ease::InQuart: return x * x * x * x;
        case Ease::OutQuart: t = x - 1; return -(t * t * t * t - 1);
        case Ease::InOutQuart:
            if (t < 1) return 0.5f * t * t * t * t;
            t -= 2;
            // An even power loses the sign of t, hence the negative factor where cubic and quint
            // have a positive one.
            return -0.5f * (t * t * t * t - 2);
        case Ease::InQuint: return x * x * x * x * x;
        case Ease::OutQuint: t = x - 1; return t * t * t * t * t + 1;
        case Ease::InOutQuint:
            if (t < 1) return 0.5f * t * t * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t * t * t + 2);
        case Ease::InExpo: return Pow2(10 * (x - 1));
        case Ease::OutExpo: return 1 - Pow2(-10 * x);
        case Ease::InOutExpo: return t < 1 ? 0.5f * Pow2(10 * (t - 1)) : 0.5f * (2 - Pow2(-10 * (t - 1)));
        // The root is real only for x in -1..1; calling Curve directly with 1.1 gives NaN, while
        // Evaluate clamps first.
        case Ease::InCirc: return -(std::sqrt(1 - x * x) - 1);
        case Ease::OutCirc: t = x - 1; return std::sqrt(1 - t * t);
        case Ease::InOutCirc:
            if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
            t -= 2;
            return 0.5f * (std::sqrt(1 - t * t) + 1);
        case Ease::InElastic:
            // Without this the far end would be off by about 0.0005, since the sine is not zero
            // there.
            if (x == 0 || x == 1) return x;
            return -Pow2(10 * (x - 1)) * ElasticSin(x - 1);
        case Ease::OutElastic:
            if (x == 0 || x == 1) return x;
            return Pow2(-10 * x) * ElasticSin(x) + 1;
        case Ease::InOutElastic:
            if (x == 0 || t == 2) return x;
            if (t < 1) return -0.5f * Pow2(10 * (t - 1)) * ElasticSin(t - 1);
            return 0.5f * Pow2(-10 * (t - 1)) * ElasticSin(t - 1) + 1;
        case Ease::InBack: return x * x * ((BACK + 1) * x - BACK);
        case Ease::OutBack: t = x - 1; return t * t * ((BACK + 1) * t + BACK) + 1;
        case Ease::InOutBack:
            if (t < 1) return 0.5f * (t * t * ((BACK_IN_OUT + 1) * t - BACK_IN_OUT));
            t -= 2;
            return 0.5f * (t * t * ((BACK_IN_OUT + 1) * t + BACK_IN_OUT) + 2);
        // The out bounce turned around in both time and value.
        case Ease::InBounce: return 1 - OutBounce(1 - x);
        case Ease::OutBounce: return OutBounce(x);
        case Ease::InOutBounce: return x < 0.5f ? 0.5f * (1 - OutBounce(1 - t)) : 0.5f * OutBounce(t - 1) + 0.5f;
    }
    // Reached only by a value outside the enumerators, which then runs linearly.
    return x;
}

const char* Easing::Name(Ease ease) {
    for (const auto& n : NAMES)
        if (n.ease == ease) return n.name;
    return "Unset";
}

// The match is exact and case-sensitive. "Unset" is a valid name and yields Ease::Unset, so it
// differs from an unknown name, which yields nullopt.
std::optional<Ease> Easing::Parse(const std::string& name) {
    for (const auto& n : NAMES)
        if (name == n.name) return n.ease;
    return std::nullopt;
}

}  // namespace engine::tween

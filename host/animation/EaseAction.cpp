#include "host/animation/EaseAction.h"

#include <algorithm>
#include <cmath>

namespace EasyAnimationSpace {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float ELASTIC_PERIOD = 0.3f;
constexpr float ELASTIC_PHASE = 0.075f;
constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = BACK * 1.525f;

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float Pow2(float e) { return std::pow(2.0f, e); }
float Ease(float start, float end, float f) { return start + (end - start) * f; }

float BounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float ElasticSin(float u) { return std::sin((u - ELASTIC_PHASE) * (2 * PI) / ELASTIC_PERIOD); }

}  // namespace

float EaseAction::Linear(float s, float e, float v) { return Ease(s, e, Clamp01(v)); }

float EaseAction::Spring(float s, float e, float v) {
    float u = Clamp01(v);
    float f = (std::sin(u * PI * (0.2f + 2.5f * u * u * u)) * std::pow(1 - u, 2.2f) + u) * (1 + 1.2f * (1 - u));
    return Ease(s, e, f);
}

float EaseAction::InQuad(float s, float e, float t) { return Ease(s, e, t * t); }
float EaseAction::OutQuad(float s, float e, float t) { return Ease(s, e, -t * (t - 2)); }
float EaseAction::InOutQuad(float s, float e, float v) {
    float t = 2 * v;
    if (t < 1) return Ease(s, e, 0.5f * t * t);
    return Ease(s, e, -0.5f * ((t - 1) * (t - 3) - 1));
}

float EaseAction::InCubic(float s, float e, float t) { return Ease(s, e, t * t * t); }
float EaseAction::OutCubic(float s, float e, float v) {
    float t = v - 1;
    return Ease(s, e, t * t * t + 1);
}
float EaseAction::InOutCubic(float s, float e, float v) {
    float t = 2 * v;
    if (t < 1) return Ease(s, e, 0.5f * t * t * t);
    t -= 2;
    return Ease(s, e, 0.5f * (t * t * t + 2));
}

float EaseAction::InQuart(float s, float e, float t) { return Ease(s, e, t * t * t * t); }
float EaseAction::OutQuart(float s, float e, float v) {
    float t = v - 1;
    return Ease(s, e, -(t * t * t * t - 1));
}
float EaseAction::InOutQuart(float s, float e, float v) {
    float t = 2 * v;
    if (t < 1) return Ease(s, e, 0.5f * t * t * t * t);
    t -= 2;
    return Ease(s, e, -0.5f * (t * t * t * t - 2));
}

float EaseAction::InQuint(float s, float e, float t) { return Ease(s, e, t * t * t * t * t); }
float EaseAction::OutQuint(float s, float e, float v) {
    float t = v - 1;
    return Ease(s, e, t * t * t * t * t + 1);
}
float EaseAction::InOutQuint(float s, float e, float v) {
    float t = 2 * v;
    if (t < 1) return Ease(s, e, 0.5f * t * t * t * t * t);
    t -= 2;
    return Ease(s, e, 0.5f * (t * t * t * t * t + 2));
}

float EaseAction::InSine(float s, float e, float t) { return Ease(s, e, 1 - std::cos(t * (PI / 2))); }
float EaseAction::OutSine(float s, float e, float t) { return Ease(s, e, std::sin(t * (PI / 2))); }
float EaseAction::InOutSine(float s, float e, float t) { return Ease(s, e, -0.5f * (std::cos(PI * t) - 1)); }

// No special case at the ends: InExpo(0) is 2^-10.
float EaseAction::InExpo(float s, float e, float t) { return Ease(s, e, Pow2(10 * (t - 1))); }
float EaseAction::OutExpo(float s, float e, float t) { return Ease(s, e, 1 - Pow2(-10 * t)); }
float EaseAction::InOutExpo(float s, float e, float v) {
    float t = 2 * v;
    if (t < 1) return Ease(s, e, 0.5f * Pow2(10 * (t - 1)));
    return Ease(s, e, 0.5f * (2 - Pow2(-10 * (t - 1))));
}

float EaseAction::InCirc(float s, float e, float t) { return Ease(s, e, -(std::sqrt(1 - t * t) - 1)); }
float EaseAction::OutCirc(float s, float e, float v) {
    float t = v - 1;
    return Ease(s, e, std::sqrt(1 - t * t));
}
float EaseAction::InOutCirc(float s, float e, float v) {
    float t = 2 * v;
    if (t < 1) return Ease(s, e, -0.5f * (std::sqrt(1 - t * t) - 1));
    t -= 2;
    return Ease(s, e, 0.5f * (std::sqrt(1 - t * t) + 1));
}

float EaseAction::OutBounce(float s, float e, float t) { return Ease(s, e, BounceOut(t)); }
float EaseAction::InBounce(float s, float e, float t) { return Ease(s, e, 1 - BounceOut(1 - t)); }
float EaseAction::InOutBounce(float s, float e, float v) {
    float t = 2 * v;
    if (v < 0.5f) return Ease(s, e, 0.5f * (1 - BounceOut(1 - t)));
    return Ease(s, e, 0.5f * BounceOut(t - 1) + 0.5f);
}

float EaseAction::InBack(float s, float e, float t) { return Ease(s, e, t * t * ((BACK + 1) * t - BACK)); }
float EaseAction::OutBack(float s, float e, float v) {
    float t = v - 1;
    return Ease(s, e, t * t * ((BACK + 1) * t + BACK) + 1);
}
float EaseAction::InOutBack(float s, float e, float v) {
    float t = 2 * v;
    if (t < 1) return Ease(s, e, 0.5f * (t * t * ((BACK_IN_OUT + 1) * t - BACK_IN_OUT)));
    t -= 2;
    return Ease(s, e, 0.5f * (t * t * ((BACK_IN_OUT + 1) * t + BACK_IN_OUT) + 2));
}

float EaseAction::InElastic(float s, float e, float t) {
    if (t == 0) return Ease(s, e, 0);
    if (t == 1) return Ease(s, e, 1);
    return Ease(s, e, -Pow2(10 * (t - 1)) * ElasticSin(t - 1));
}
float EaseAction::OutElastic(float s, float e, float t) {
    if (t == 0) return Ease(s, e, 0);
    if (t == 1) return Ease(s, e, 1);
    return Ease(s, e, Pow2(-10 * t) * ElasticSin(t) + 1);
}
float EaseAction::InOutElastic(float s, float e, float v) {
    float t = 2 * v;
    if (v == 0) return Ease(s, e, 0);
    if (t == 2) return Ease(s, e, 1);
    if (t < 1) return Ease(s, e, -0.5f * Pow2(10 * (t - 1)) * ElasticSin(t - 1));
    return Ease(s, e, 0.5f * Pow2(-10 * (t - 1)) * ElasticSin(t - 1) + 1);
}

float EaseAction::Punch(float amplitude, float value) {
    if (value == 0 || value == 1) return 0;
    return amplitude * Pow2(-10 * value) * std::sin(value * (2 * PI) / ELASTIC_PERIOD);
}

float EaseAction::Clerp(float start, float end, float value) {
    float d = end - start;
    float retval;
    if (d < -180)
        retval = (360 - start) + end;
    else if (d > 180)
        retval = -((360 - end) + start);
    else
        retval = d;
    return start + retval * value;
}

float EaseAction::GetEaseAction(EaseActionMethod ease_type, float x) {
    using M = EaseActionMethod;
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

// animation: the easing library of the easy animations, one curve per EaseActionMethod: the tween
// library's equations as they stand (engine::tween::Easing::Curve: not clamped, InExpo 2^-10 at
// 0), and Linear and Spring, which hold their input to 0..1.
#pragma once
#include <cstdint>

namespace EasyAnimationSpace {

// The numbers follow from the order: after Linear and Spring, each family takes three in a row,
// In, Out and InOut, so InQuad is 2, InCubic 5 and InOutElastic 31. Animations hold their curve as
// this value, so an entry put in the middle would shift the numbers of those after it; a new one
// belongs at the end, with a case in GetEaseAction.
enum class EaseActionMethod : int32_t {
    Linear = 0,
    Spring,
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
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
};

// Tells addListener and removeListener of the timed animations whether a listener is meant for the
// start or the end.
enum class PlayActionType : int32_t { On_Start = 0, On_End = 1 };

// Stateless functions. In the curves, value is the fraction of the way, 0 at the start and 1 at
// the end, not a time in seconds.
class EaseAction {
public:
    EaseAction() = delete;

    // The curve `ease_type` from 0 to 1 at x; an unknown value eases linearly.
    static float GetEaseAction(EaseActionMethod ease_type, float x);

    static float Linear(float start, float end, float value);
    static float Spring(float start, float end, float value);
    // In curves set off slowly, Out curves slow down towards the end, and InOut curves do both,
    // with the turn at value 0.5.
    static float InQuad(float start, float end, float value);
    static float OutQuad(float start, float end, float value);
    static float InOutQuad(float start, float end, float value);
    static float InCubic(float start, float end, float value);
    static float OutCubic(float start, float end, float value);
    static float InOutCubic(float start, float end, float value);
    static float InQuart(float start, float end, float value);
    static float OutQuart(float start, float end, float value);
    static float InOutQuart(float start, float end, float value);
    static float InQuint(float start, float end, float value);
    static float OutQuint(float start, float end, float value);
    static float InOutQuint(float start, float end, float value);
    static float InSine(float start, float end, float value);
    static float OutSine(float start, float end, float value);
    static float InOutSine(float start, float end, float value);
    // From 0 to 1000, InExpo reads about 1 at value 0, so an animation that must begin exactly at
    // its start value has to set that itself.
    static float InExpo(float start, float end, float value);
    static float OutExpo(float start, float end, float value);
    static float InOutExpo(float start, float end, float value);
    static float InCirc(float start, float end, float value);
    static float OutCirc(float start, float end, float value);
    static float InOutCirc(float start, float end, float value);
    static float InBounce(float start, float end, float value);
    static float OutBounce(float start, float end, float value);
    static float InOutBounce(float start, float end, float value);
    static float InBack(float start, float end, float value);
    static float OutBack(float start, float end, float value);
    static float InOutBack(float start, float end, float value);
    static float InElastic(float start, float end, float value);
    static float OutElastic(float start, float end, float value);
    static float InOutElastic(float start, float end, float value);

    // A decaying wobble: 0 at 0 and 1.
    static float Punch(float amplitude, float value);
    // Angles in degrees, the short way round.
    static float Clerp(float start, float end, float value);
};

}  // namespace EasyAnimationSpace

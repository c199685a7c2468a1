// util: Util's one-call tweens of one property of a scene object; each starts at once.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tween/Easing.h"

namespace engine::tween {
class Tween;
}  // namespace engine::tween

namespace lumen::Util {

using TweenCallback = std::function<void()>;
// Local position, linear; `_end` runs when it arrives. Answers the tween (none without `_go`).
std::shared_ptr<engine::tween::Tween> MoveTo(engine::GameObject* _go, float _x, float _y, float _z, float _time,
                                             TweenCallback _end = {});
void MoveToWorld(engine::GameObject* _go, float _x, float _y, float _z, float _time, engine::tween::Ease _e);
// World position towards where `_target` is now; answers the duration (0 when either is
// absent or the speed is not positive, and nothing starts).
float MoveToBySpeed(engine::GameObject* _go, engine::GameObject* _target, float _speed);
void ScaleTo(engine::GameObject* _go, float _x, float _y, float _z, float _time, TweenCallback _end = {});
// The local angles as three plain numbers: no shortest way round.
void RotateTo(engine::GameObject* _go, float _x, float _y, float _z, float _time);
void ChangeAlpha(engine::GameObject* _go, float _a, float _time, TweenCallback _end = {});
// The graphic's alpha with the default easing, keeping whatever red, green and blue it has.
void AlphaTo(engine::GameObject* _go, float _x, float _time);
void SortingOrderTo(engine::GameObject* _go, int _x, float _time);
void MoveToNumber(std::function<int()> _get, std::function<void(int)> _set, int _end, float _time);
void FastShake(engine::GameObject* _go, float _time);

}  // namespace lumen::Util

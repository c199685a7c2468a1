// Util: one-call tweens of one property of a scene object. Each closure holds a weak reference
// to the component it animates, and the tween is tied to that component, so a destroyed object
// ends its tweens instead of being written to.
#include "host/util/UtilTween.h"

#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace lumen {

using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::tween::Ease;
using engine::tween::Tweens;

namespace {

constexpr float SHAKE_STRENGTH = 20;
constexpr int SHAKE_VIBRATO = 100;
constexpr float SHAKE_RANDOMNESS = 20;

// Serves position, scale and angle tweens alike: the caller names the property by a getter and a
// setter of Transform. The tween comes back tied to `t` but not yet playing, so the caller still
// sets easing and callback and then calls PlayForward. `t` must not be null.
std::shared_ptr<engine::tween::ValueTween<Vector3>> TweenVector(Transform* t, Vector3 (Transform::*get)() const,
                                                                void (Transform::*set)(Vector3), Vector3 end, float time) {
    Ref<Transform> ref(t);
    // The closures call through the reference, not through `t`; once the transform is gone the
    // getter answers a zero vector and the setter writes nothing.
    auto tween = Tweens::To([ref, get] { return ref ? ((*ref).*get)() : Vector3{}; },
                            [ref, set](Vector3 v) {
                                if (ref) ((*ref).*set)(v);
                            },
                            end, time);
    tween->SetTarget(t);
    return tween;
}

}  // namespace

std::shared_ptr<engine::tween::Tween> Util::MoveTo(engine::GameObject* _go, float _x, float _y, float _z, float _time,
                                                   TweenCallback _end) {
    // Without an object `_end` is dropped, not called, so a caller must not wait for it. ScaleTo
    // and ChangeAlpha do the same.
    if (!_go) return nullptr;
    auto tween = TweenVector(_go->transform(), &Transform::localPosition, &Transform::SetLocalPosition, {_x, _y, _z}, _time);
    // The default `_end` is an empty std::function, and calling one throws, so it is attached only
    // when it holds something.
    if (_end) tween->OnComplete(std::move(_end));
    tween->SetEase(Ease::Linear);
    tween->PlayForward();
    return tween;
}

void Util::MoveToWorld(engine::GameObject* _go, float _x, float _y, float _z, float _time, Ease _e) {
    if (!_go) return;
    auto tween = TweenVector(_go->transform(), &Transform::position, &Transform::SetPosition, {_x, _y, _z}, _time);
    tween->SetEase(_e);
    // The local pointer is dropped on return while the movement goes on, so this relies on the
    // tween system holding the tween. MoveTo alone hands its tween to the caller.
    tween->PlayForward();
}

float Util::MoveToBySpeed(engine::GameObject* _go, engine::GameObject* _target, float _speed) {
    // Written as !(_speed > 0) so that NaN is refused too; `_speed <= 0` would let it through to
    // the division below.
    if (!_go || !_target || !(_speed > 0)) return 0;
    Vector3 goal = _target->transform()->position();
    // Time is distance over speed: 10 units at speed 4 take 2.5 seconds. An object already at the
    // goal gives 0, the same answer as a refused call.
    float duration = Vector3::Distance(_go->transform()->position(), goal) / _speed;
    auto tween = TweenVector(_go->transform(), &Transform::position, &Transform::SetPosition, goal, duration);
    tween->SetEase(Ease::Linear);
    tween->PlayForward();
    return duration;
}

void Util::ScaleTo(engine::GameObject* _go, float _x, float _y, float _z, float _time, TweenCallback _end) {
    if (!_go) return;
    auto tween = TweenVector(_go->transform(), &Transform::localScale, &Transform::SetLocalScale, {_x, _y, _z}, _time);
    if (_end) tween->OnComplete(std::move(_end));
    tween->SetEase(Ease::Linear);
    tween->PlayForward();
}

void Util::RotateTo(engine::GameObject* _go, float _x, float _y, float _z, float _time) {
    if (!_go) return;
    // Each angle runs as a plain number: from 350 to 10 it goes back through 340 degrees instead
    // of 20 forward.
    auto tween =
        TweenVector(_go->transform(), &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, {_x, _y, _z}, _time);
    tween->SetEase(Ease::Linear);
    tween->PlayForward();
}

void Util::ChangeAlpha(engine::GameObject* _go, float _a, float _time, TweenCallback _end) {
    // A null object and a missing canvas group both end up as a null `group`, so one test covers
    // them.
    auto* group = _go ? _go->GetComponent<engine::ui::CanvasGroup>() : nullptr;
    if (!group) return;
    Ref<engine::ui::CanvasGroup> ref(group);
    auto tween = Tweens::To([ref] { return ref ? ref->alpha() : 0.0f; },
                            [ref](float a) {
                                if (ref) ref->SetAlpha(a);
                            },
                            _a, _time);
    tween->SetTarget(group);
    if (_end) tween->OnComplete(std::move(_end));
    tween->SetEase(Ease::Linear);
    tween->PlayForward();
}

void Util::AlphaTo(engine::GameObject* _go, float _x, float _time) {
    auto* graphic = _go ? _go->GetComponent<engine::ui::Graphic>() : nullptr;
    if (!graphic) return;
    Ref<engine::ui::Graphic> ref(graphic);
    auto tween = Tweens::To([ref] { return ref ? ref->color().a : 0.0f; },
                            [ref](float a) {
                                if (!ref) return;
                                // Re-read: other code may change red, green and blue meanwhile.
                                engine::Color c = ref->color();
                                c.a = a;
                                ref->SetColor(c);
                            },
                            _x, _time);
    tween->SetTarget(graphic);
    tween->PlayForward();
}

void Util::SortingOrderTo(engine::GameObject* _go, int _x, float _time) {
    auto* canvas = _go ? _go->GetComponent<engine::ui::Canvas>() : nullptr;
    if (!canvas) return;
    // Its own order counts only with the override on.
    canvas->SetOverrideSorting(true);
    Ref<engine::ui::Canvas> ref(canvas);
    // Getter and setter both work in int, so the canvas receives whole orders at each step.
    auto tween = Tweens::To([ref] { return ref ? ref->sortingOrder() : 0; },
                            [ref](int order) {
                                if (ref) ref->SetSortingOrder(order);
                            },
                            _x, _time);
    tween->SetTarget(canvas);
    tween->SetEase(Ease::Linear);
    tween->PlayForward();
}

void Util::MoveToNumber(std::function<int()> _get, std::function<void(int)> _set, int _end, float _time) {
    if (!_get || !_set) return;
    // No component is involved, so no SetTarget ties this tween to an object's life. Whatever
    // `_get` and `_set` capture has to stay valid until the tween ends.
    auto tween = Tweens::To(std::move(_get), std::move(_set), _end, _time);
    tween->SetEase(Ease::Linear);
    tween->PlayForward();
}

void Util::FastShake(engine::GameObject* _go, float _time) {
    if (!_go) return;
    // The one strength is used for x, y and z alike.
    Tweens::ShakeRotation(_go->transform(), _time, Vector3{SHAKE_STRENGTH, SHAKE_STRENGTH, SHAKE_STRENGTH}, SHAKE_VIBRATO,
                          SHAKE_RANDOMNESS, true);
}

}  // namespace lumen

/*
 * Enabling starts a repeating schedule of Run, which launches one object per call. Run gets the
 * object from Take, sets it at the start line and moves it to the end line with a tween.
 */
#include "host/animation/LMShowFlyingEccect001.h"

#include "engine/core/DelayedDestroy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

namespace LM_Game {

void LMShowFlyingEccect001::OnEnable() {
    // Disabling ends the schedule, so enabling again never runs two of them.
    InvokeRepeating(
        "Run", [this] { Run(); }, 0.1f, 0.05f);
}

engine::Transform* LMShowFlyingEccect001::Take() {
    while (!readys.empty()) {
        engine::Ref<engine::Transform> t = readys.front();
        readys.pop_front();
        if (t) return t.Get();  // a ready object destroyed meanwhile is passed over
    }
    if (models.empty()) return nullptr;
    int pick = engine::Random::Range(0, static_cast<int>(models.size()));
    engine::Template* model = models[static_cast<size_t>(pick)].Get();
    if (!model) return nullptr;
    engine::GameObject* go = engine::Instantiate(model);
    return go ? go->transform() : nullptr;
}

void LMShowFlyingEccect001::Run() {
    // Either source is enough: ready objects still fly when there are no templates.
    if (models.empty() && readys.empty()) return;
    if (!start || !end || !top || !bottom) return;
    engine::Transform* t = Take();
    if (!t) return;
    t->SetParent(end.Get(), true);
    // The two heights are sorted before the draw, so top and bottom may stand either way round:
    // 300 and 100 give a range of 100 to 300.
    float lo = bottom->position().y;
    float hi = top->position().y;
    float h = engine::Random::Range(lo < hi ? lo : hi, lo < hi ? hi : lo);
    // Set after the change of parent, so the flight begins here wherever the parenting left the
    // object.
    t->SetPosition({start->position().x, h, 0});
    float lower = minTime < maxTime ? minTime : maxTime;
    float upper = minTime < maxTime ? maxTime : minTime;
    float duration = engine::Random::Range(lower, upper);
    engine::tween::Tweens::Move(t, {end->position().x, h, 0}, duration);
    // The delay equals the tween's duration, so the object lasts as long as its flight.
    engine::Destroy(t->gameObject(), duration);
}

}  // namespace LM_Game

#include "host/gameplay/Disk.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace lumen {

using engine::Vector3;

int32_t Disk::Left() {
    // The target is not wrapped at 360: from 240 a further step tweens on to 360, where a wrap to
    // 0 would spin the disk backwards.
    angle += STEP_DEGREES;
    Turn();
    return angle;
}

int32_t Disk::Right() {
    angle -= STEP_DEGREES;
    Turn();
    return angle;
}

void Disk::Turn() {
    // The tween library's default easing; a running turn is not stopped. The tween dies with the
    // disk, since its setter reaches into it.
    engine::tween::Tweens::To<float>([this] { return current; }, [this](float v) { OnMove(v); }, static_cast<float>(angle),
                                     TURN_SECONDS)
        ->SetTarget(this);
}

void Disk::OnMove(float _f) {
    // Stored so that a turn begun midway starts from the angle now shown.
    current = _f;
    transform()->SetLocalEulerAngles({TILT_DEGREES, 0, current});
    for (auto& ref : childs)
        if (engine::Transform* panel = ref.Get()) panel->SetRotation(engine::Quaternion::identity());
}

void Disk::Update() {
    engine::Transform* front = f.Get();
    engine::Transform* back = b.Get();
    // With a marker gone, the scales, the sorting and mFront keep their last values.
    if (!front || !back) return;
    float fz = front->position().z;
    float depth = fz - back->position().z;
    float best = std::numeric_limits<float>::max();
    int frontIndex = -1;
    for (size_t i = 0; i < childs.size(); ++i) {
        engine::Transform* panel = childs[i].Get();
        if (!panel) continue;
        // Markers at one depth give no scale to measure by: every panel counts as in front.
        float t = depth == 0 ? 0 : std::min((fz - panel->position().z) / depth, 1.0f);
        // With f at z 0 and b at z 10, a panel at z 5 gives t 0.5, so s is 0.8 and ts 1.3. A panel
        // beyond f on the near side has a negative t and grows past 1.
        float s = 1 - 0.4f * t, ts = 1 + 0.6f * t;
        panel->SetLocalScale({s, s, s});
        if (engine::Transform* text = panel->Find("Text")) text->SetLocalScale({ts, ts, ts});
        // Strictly less, so the earliest panel in childs wins a tie.
        if (t < best) {
            best = t;
            frontIndex = static_cast<int>(i);
        }
    }
    mFront = frontIndex;
    for (size_t j = 0; j < childs.size(); ++j) {
        engine::Transform* panel = childs[j].Get();
        if (!panel) continue;
        bool isFront = static_cast<int>(j) == frontIndex;
        if (auto* canvas = panel->gameObject()->GetComponent<engine::ui::Canvas>()) {
            canvas->SetOverrideSorting(true);
            canvas->SetSortingOrder(isFront ? 3 : 1);
        }
        // A panel without its machine (a shorter list) only moves and scales.
        RigidBodyBallRoot* machine = j < childController.size() ? childController[j].Get() : nullptr;
        if (!machine) continue;
        auto type = isFront ? engine::RigidbodyType2D::Dynamic : engine::RigidbodyType2D::Static;
        for (auto& ball : machine->balls)
            if (engine::Rigidbody2D* rb = ball.Get()) rb->SetBodyType(type);
        if (engine::GameObject* boxs = machine->boxs.Get()) boxs->SetActive(isFront);
    }
}

}  // namespace lumen

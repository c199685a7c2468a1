/*
 * Changes one property of an object, chosen by mode, along an eased curve. The start step builds a
 * 0-to-1 curve, each update blends the start and end values by its result, and Rese puts the start
 * value back. Fade needs a graphic, which is looked up in the awake step.
 */
#include "host/animation/EasyAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace EasyAnimationSpace {

void EasyAnimation::SetAlpha(float a) {
    if (!image) return;
    engine::Color c = image->color();
    c.a = a;
    image->SetColor(c);
}

void EasyAnimation::Easy_Animation_Awake() {
    if (mode != ModeEnum::Fade) return;
    image = GetComponent<engine::ui::Graphic>();
    if (image) {
        SetAlpha(startAlpha);
        isImage = true;
    }
}

void EasyAnimation::PrimitiveOperation_Start() {
    ead.emplace(1.0f, 0.0f, 1.0f, easetype);
    // Move sets off from where the object is now, so passes add up: with vector_To at 10, two
    // forward passes from 0 end at 20, until Rese returns to initPostion.
    nowPos = transform()->localPosition();
}

bool EasyAnimation::PrimitiveOperation_UpDate(float time) {
    if (!ead) PrimitiveOperation_Start();  // a stop before the first pass still has a curve
    float p = ead->getProgress(time);
    engine::Transform* t = transform();
    switch (mode) {
        case ModeEnum::Enlarge: t->SetLocalScale(initScale + (rectSize - initScale) * p); break;
        case ModeEnum::Move: t->SetLocalPosition(nowPos + vector_To * p); break;
        case ModeEnum::Fade:
            // False without a graphic, as there is nothing to fade.
            if (!isImage || !image) return false;
            SetAlpha(startAlpha + (endAlpha - startAlpha) * p);
            break;
        case ModeEnum::Rotate: t->SetLocalEulerAngles(initRotation + (lastRotation - initRotation) * p); break;
    }
    return true;
}

void EasyAnimation::Rese() {
    engine::Transform* t = transform();
    switch (mode) {
        case ModeEnum::Enlarge: t->SetLocalScale(initScale); break;
        case ModeEnum::Move: t->SetLocalPosition(initPostion); break;
        case ModeEnum::Fade:
            if (isImage) SetAlpha(startAlpha);
            break;
        case ModeEnum::Rotate: t->SetLocalEulerAngles(initRotation); break;
    }
}

}  // namespace EasyAnimationSpace

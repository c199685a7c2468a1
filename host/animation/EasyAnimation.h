// animation: EasyAnimation scales, moves, fades or rotates its object along an easing curve.
#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "host/animation/EasyAnimationTemplateMethod.h"

namespace EasyAnimationSpace {

class EasyAnimation : public EasyAnimationTemplateMethod {
public:
    enum class ModeEnum : int32_t { Enlarge = 0, Move = 1, Fade = 2, Rotate = 3 };

    static void Describe(engine::TypeBuilder<EasyAnimation>& t);

    ModeEnum mode = ModeEnum::Enlarge;
    // The absolute local scale reached at full progress; {1, 1, 1} is no growth factor.
    engine::Vector3 rectSize{1, 1, 1};
    // An offset added to nowPos, in local space.
    engine::Vector3 vector_To{};
    // The local position at the start of a pass, taken after Rese has put the object back.
    engine::Vector3 nowPos{};
    float startAlpha = 0;
    float endAlpha = 0;
    engine::Ref<engine::ui::Graphic> image;
    // Fading needs this flag as well as a live image reference.
    bool isImage = false;
    // Absolute local Euler angles at full progress, blended per component from initRotation.
    engine::Vector3 lastRotation{};

    void Rese() override;

protected:
    void Easy_Animation_Awake() override;
    bool PrimitiveOperation_UpDate(float time) override;
    void PrimitiveOperation_Start() override;

private:
    void SetAlpha(float a);
};

}  // namespace EasyAnimationSpace

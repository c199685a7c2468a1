// animation: EasyAnimation scales, moves, fades or rotates its object along an easing curve.
#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "host/animation/EasyAnimationTemplateMethod.h"

namespace EasyAnimationSpace {

// Only the fields of the chosen mode take effect. Enlarge and Rotate start from the base class's
// initScale and initRotation, Move from nowPos and Fade from startAlpha.
class EasyAnimation : public EasyAnimationTemplateMethod {
public:
    enum class ModeEnum : int32_t { Enlarge = 0, Move = 1, Fade = 2, Rotate = 3 };

    static void Describe(auto& t) {
        using E = EasyAnimation;
        // Base brings in the shared timing fields, such as easetype and animationTime, so they
        // aren't listed again here.
        t.Doc("Scales, moves, fades or rotates its object over a time along an easing curve.")
            .Base(engine::As<EasyAnimationTemplateMethod>);
        t.Field("mode", &E::mode,
                "What is animated: Enlarge the scale, Move the position, Fade the graphic's alpha, Rotate the angles.")
            .Field("rectSize", &E::rectSize, "The local scale Enlarge grows to, from the scale at the first enable.")
            .Field("vector_To", &E::vector_To, "The distance Move goes, from the local position at the pass's start.")
            .Field("startAlpha", &E::startAlpha, "The alpha Fade starts from; set on the graphic at the first enable.")
            .Field("endAlpha", &E::endAlpha, "The alpha Fade ends at.")
            .Field("lastRotation", &E::lastRotation,
                   "The local angles Rotate turns to, from the angles at the first enable.");
    }

    ModeEnum mode = ModeEnum::Enlarge;
    engine::Vector3 rectSize{1, 1, 1};
    engine::Vector3 vector_To{};
    // Overwritten at each start step, so it isn't offered as a template field.
    engine::Vector3 nowPos{};
    float startAlpha = 0;
    float endAlpha = 0;
    engine::Ref<engine::ui::Graphic> image;
    // Set only when the awake step finds a graphic in Fade mode; changing mode to Fade later
    // leaves it false, and updates then change nothing.
    bool isImage = false;
    engine::Vector3 lastRotation{};

    void Rese() override;

protected:
    void Easy_Animation_Awake() override;
    bool PrimitiveOperation_UpDate(float time) override;
    void PrimitiveOperation_Start() override;

private:
    // Changes the alpha alone and keeps the graphic's colour; without a graphic it does nothing.
    void SetAlpha(float a);
};

}  // namespace EasyAnimationSpace

/*
 * Turns istop into a growth direction with its matching anchor edge, and checks the row pitch.
 */
#include "host/ui/UILayoutVertical.h"

#include "host/ui/LayoutMath.h"

namespace lumen {

std::string UILayoutVertical::SettingsFault() const { return layoutmath::PitchFault("cellHeight + spacing", Pitch()); }

UILayoutLinear::Axis UILayoutVertical::LayoutAxis() const {
    // Growing down means falling y, hence -1.
    if (istop) return {true, -1, {0.5f, 1}};
    return {true, 1, {0.5f, 0}};
}

}  // namespace lumen

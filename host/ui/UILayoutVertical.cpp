/*
 * Describes the vertical list's fields, then supplies the pitch check and the scrolling axis that
 * the linear base layout asks for.
 */
#include "host/ui/UILayoutVertical.h"

#include "host/ui/LayoutMath.h"

namespace lumen {

void UILayoutVertical::Describe(engine::TypeBuilder<UILayoutVertical>& t) {
    DescribeBase(t);
    t.Field("spacing", &UILayoutVertical::spacing)
        .Field("cellHeight", &UILayoutVertical::cellHeight)
        .Field("istop", &UILayoutVertical::istop);
}

std::string UILayoutVertical::SettingsFault() const { return layoutmath::PitchFault("cellHeight + spacing", Pitch()); }

// Entries step down from the top centre when istop, otherwise up from the bottom centre.
UILayoutLinear::Axis UILayoutVertical::LayoutAxis() const {
    if (istop) return {true, -1, {0.5f, 1}};
    return {true, 1, {0.5f, 0}};
}

}  // namespace lumen

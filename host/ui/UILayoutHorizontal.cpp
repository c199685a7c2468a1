/*
 * Supplies the field registration and settings check of the horizontal list; the check judges
 * cellWidth and spacing by their sum, not singly.
 */
#include "host/ui/UILayoutHorizontal.h"

#include "host/ui/LayoutMath.h"

namespace lumen {

void UILayoutHorizontal::Describe(engine::TypeBuilder<UILayoutHorizontal>& t) {
    DescribeBase(t);
    t.Field("spacing", &UILayoutHorizontal::spacing).Field("cellWidth", &UILayoutHorizontal::cellWidth);
}

std::string UILayoutHorizontal::SettingsFault() const { return layoutmath::PitchFault("cellWidth + spacing", Pitch()); }

}  // namespace lumen

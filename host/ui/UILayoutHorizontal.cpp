/*
 * Checks the column pitch under the name the settings message shows.
 */
#include "host/ui/UILayoutHorizontal.h"

#include "host/ui/LayoutMath.h"

namespace lumen {

std::string UILayoutHorizontal::SettingsFault() const { return layoutmath::PitchFault("cellWidth + spacing", Pitch()); }

}  // namespace lumen

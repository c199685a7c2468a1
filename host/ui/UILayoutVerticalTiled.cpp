/*
 * Describes the vertical grid's spacing, cell size and column limit to the type builder, after the
 * fields shared through DescribeBase.
 */
#include "host/ui/UILayoutVerticalTiled.h"

namespace lumen {

void UILayoutVerticalTiled::Describe(engine::TypeBuilder<UILayoutVerticalTiled>& t) {
    DescribeBase(t);
    t.Field("spacing", &UILayoutVerticalTiled::spacing)
        .Field("cellWidth", &UILayoutVerticalTiled::cellWidth)
        .Field("cellHeight", &UILayoutVerticalTiled::cellHeight)
        .Field("columnLimit", &UILayoutVerticalTiled::columnLimit);
}

}  // namespace lumen

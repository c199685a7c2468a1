/*
 * Registers the grid's fields: the shared ones through DescribeBase first, then the spacing, the
 * cell size and the number of rows per column.
 */
#include "host/ui/UILayoutHorizontalTiled.h"

namespace lumen {

void UILayoutHorizontalTiled::Describe(engine::TypeBuilder<UILayoutHorizontalTiled>& t) {
    DescribeBase(t);
    t.Field("spacing", &UILayoutHorizontalTiled::spacing)
        .Field("cellWidth", &UILayoutHorizontalTiled::cellWidth)
        .Field("cellHeight", &UILayoutHorizontalTiled::cellHeight)
        .Field("rowLimit", &UILayoutHorizontalTiled::rowLimit);
}

}  // namespace lumen

// ui: a grid that scrolls vertically and fills each row with columnLimit cells, left to right, rows going down.
#pragma once
#include "host/ui/UILayoutTiled.h"

namespace lumen {

// Feeds the shared grid a downward axis, the cells per row, the gaps and the cell size;
// UILayoutTiled does the placing with them. With a columnLimit of 2, entry 5 sits in row 2, column
// 1.
class UILayoutVerticalTiled : public UILayoutTiled {
public:
    static void Describe(auto& t) {
        using L = UILayoutVerticalTiled;
        // Scripts see UILayout as the direct base, not the shared UILayoutTiled.
        t.Doc("A vertically scrolling grid that fills each row with columnLimit cells.").Base(engine::As<UILayout>);
        t.Field("spacing", &L::spacing, "Gaps between cells (x between columns, y between rows), in UI units.")
            .Field("cellWidth", &L::cellWidth, "Width of one cell, in UI units; 100 by default.")
            .Field("cellHeight", &L::cellHeight, "Height of one cell, in UI units; 100 by default.")
            .Field("columnLimit", &L::columnLimit, "Cells per row, at least 1; 2 by default.");
    }

    engine::Vector2 spacing{0, 0};
    float cellWidth = 100;
    float cellHeight = 100;
    // Below 1 SettingsFault reports it and the layout stays inert, since the grid sums divide by
    // it.
    int32_t columnLimit = 2;

protected:
    // Rows go down while y grows upward, hence the sign of -1.
    Axis LayoutAxis() const override { return {true, -1, "columnLimit"}; }
    int32_t Limit() const override { return columnLimit; }
    engine::Vector2 Spacing() const override { return spacing; }
    engine::Vector2 Cell() const override { return {cellWidth, cellHeight}; }
};

}  // namespace lumen

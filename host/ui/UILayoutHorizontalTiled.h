// ui: a grid that scrolls horizontally and fills each column with rowLimit cells, top to bottom, columns going right.
#pragma once
#include "host/ui/UILayoutTiled.h"

namespace lumen {

// Feeds the shared grid a rightward axis, the cells per column, the gaps and the cell size;
// UILayoutTiled does the placing with them. With a rowLimit of 2, entries 0 and 1 fill column 0
// and entry 2 opens column 1.
class UILayoutHorizontalTiled : public UILayoutTiled {
public:
    static void Describe(auto& t) {
        using L = UILayoutHorizontalTiled;
        t.Doc("A horizontally scrolling grid that fills each column with rowLimit cells.").Base(engine::As<UILayout>);
        t.Field("spacing", &L::spacing, "Gaps between cells (x between columns, y between rows), in UI units.")
            .Field("cellWidth", &L::cellWidth, "Width of one cell, in UI units; 100 by default.")
            .Field("cellHeight", &L::cellHeight, "Height of one cell, in UI units; 100 by default.")
            .Field("rowLimit", &L::rowLimit, "Cells per column, at least 1; 2 by default.");
    }

    engine::Vector2 spacing{0, 0};
    float cellWidth = 100;
    float cellHeight = 100;
    // Below 1 SettingsFault reports it and the layout stays inert.
    int32_t rowLimit = 2;

protected:
    // The last value is quoted in the settings message, so it has to match the field name given in
    // Describe.
    Axis LayoutAxis() const override { return {false, 1, "rowLimit"}; }
    int32_t Limit() const override { return rowLimit; }
    engine::Vector2 Spacing() const override { return spacing; }
    engine::Vector2 Cell() const override { return {cellWidth, cellHeight}; }
};

}  // namespace lumen

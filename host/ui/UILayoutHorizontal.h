// ui: a horizontally scrolling list, one item per column, entry 0 at the left.
#pragma once
#include "host/ui/UILayoutLinear.h"

namespace lumen {

// Gives the shared linear list a rightward axis, a column pitch and a gap, which the sums in
// UILayoutLinear read through these overrides.
class UILayoutHorizontal : public UILayoutLinear {
public:
    static void Describe(auto& t) {
        using L = UILayoutHorizontal;
        // Scripts see UILayout as the direct base; UILayoutLinear stays out of their view.
        t.Doc("A horizontally scrolling list with one item per column.").Base(engine::As<UILayout>);
        t.Field("spacing", &L::spacing, "Gap between columns, in UI units.")
            .Field("cellWidth", &L::cellWidth, "Width of one column, in UI units; 100 by default.");
    }

    float spacing = 0;
    float cellWidth = 100;

protected:
    std::string SettingsFault() const override;
    // Entries grow toward larger x, anchored at the middle of the left edge.
    Axis LayoutAxis() const override { return {false, 1, {0, 0.5f}}; }
    double Pitch() const override { return static_cast<double>(cellWidth) + spacing; }
    double Spacing() const override { return spacing; }
};

}  // namespace lumen

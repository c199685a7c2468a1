// ui: a vertically scrolling list, one item per row: entry 0 at the top growing downward
// (istop), or at the bottom growing upward.
#pragma once
#include "host/ui/UILayoutLinear.h"

namespace lumen {

class UILayoutVertical : public UILayoutLinear {
public:
    static void Describe(auto& t) {
        using L = UILayoutVertical;
        t.Doc("A vertically scrolling list with one item per row.").Base(engine::As<UILayout>);
        t.Field("spacing", &L::spacing, "Gap between rows, in UI units.")
            .Field("cellHeight", &L::cellHeight, "Height of one row, in UI units; 100 by default.")
            .Field("istop", &L::istop, "True puts entry 1 at the top growing down; false at the bottom growing up.");
    }

    float spacing = 0;
    float cellHeight = 100;
    bool istop = true;

protected:
    std::string SettingsFault() const override;
    Axis LayoutAxis() const override;
    double Pitch() const override { return static_cast<double>(cellHeight) + spacing; }
    double Spacing() const override { return spacing; }
};

}  // namespace lumen

// ui: a vertically scrolling list, one item per row: entry 0 at the top growing downward
// (istop), or at the bottom growing upward.
#pragma once
#include "host/ui/UILayoutLinear.h"

namespace lumen {

class UILayoutVertical : public UILayoutLinear {
public:
    static void Describe(engine::TypeBuilder<UILayoutVertical>& t);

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

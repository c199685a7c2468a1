// ui: a horizontally scrolling list, one item per column, entry 0 at the left.
#pragma once
#include "host/ui/UILayoutLinear.h"

namespace lumen {

class UILayoutHorizontal : public UILayoutLinear {
public:
    static void Describe(engine::TypeBuilder<UILayoutHorizontal>& t);

    float spacing = 0;
    float cellWidth = 100;

protected:
    std::string SettingsFault() const override;
    Axis LayoutAxis() const override { return {false, 1, {0, 0.5f}}; }
    double Pitch() const override { return static_cast<double>(cellWidth) + spacing; }
    double Spacing() const override { return spacing; }
};

}  // namespace lumen

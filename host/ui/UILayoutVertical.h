// ui: a vertically scrolling list, one item per row: entry 0 at the top growing downward
// (istop), or at the bottom growing upward.
#pragma once
#include "host/ui/UILayout.h"

namespace lumen {

class UILayoutVertical : public UILayout {
public:
    static void Describe(engine::TypeBuilder<UILayoutVertical>& t);

    float spacing = 0;
    float cellHeight = 100;
    bool istop = true;

    int32_t CalculateChindrenCount() override;
    int32_t CalculateIndex(engine::Vector2 pos) override;
    float CalculateExtents() override;
    void CalculateBounds() override;
    void UpdateContent() override;
    void ResetContent() override;
    void RefreshContent() override;

protected:
    void ConfigureScroll() override;
    std::string SettingsFault() const override;

private:
    double Pitch() const { return static_cast<double>(cellHeight) + spacing; }
    engine::Vector2 Anchor() const { return istop ? engine::Vector2{0.5f, 1} : engine::Vector2{0.5f, 0}; }
};

}  // namespace lumen

// ui: a grid that scrolls vertically and fills each row with columnLimit cells, left to right, rows going down.
#pragma once
#include "host/ui/UILayout.h"

namespace lumen {

class UILayoutVerticalTiled : public UILayout {
public:
    static void Describe(engine::TypeBuilder<UILayoutVerticalTiled>& t);

    engine::Vector2 spacing{0, 0};
    float cellWidth = 100;
    float cellHeight = 100;
    int32_t columnLimit = 2;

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
    double PitchX() const { return static_cast<double>(cellWidth) + spacing.x; }
    double PitchY() const { return static_cast<double>(cellHeight) + spacing.y; }
    // Items of one ring step: the limit times the rows (or columns) of the ring.
    int64_t RingEntries() const;
    // One recycling step of the item (filled when `fill`); answers whether it moved.
    bool Recycle(engine::ui::RectTransform* item, double b, double c, bool fill);
};

}  // namespace lumen

// ui: the grid both scroll directions share: `Limit()` cells across, lines of them along the
// scrolling axis. The concrete grid keeps its fields and names and describes its axis; every
// placement and recycling sum lives here.
#pragma once
#include "host/ui/UILayout.h"

namespace lumen {

class UILayoutTiled : public UILayout {
public:
    // Which coordinate scrolls, which way lines grow along it (+1 toward larger values), and the
    // script name of the cells-across field (for the settings message).
    struct Axis {
        bool vertical;
        int sign;
        const char* limitName;
    };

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
    virtual Axis LayoutAxis() const = 0;
    virtual int32_t Limit() const = 0;
    virtual engine::Vector2 Spacing() const = 0;
    // The cell size (width, height), without the spacing.
    virtual engine::Vector2 Cell() const = 0;

private:
    double PitchX() const { return static_cast<double>(Cell().x) + Spacing().x; }
    double PitchY() const { return static_cast<double>(Cell().y) + Spacing().y; }
    // Items of one ring step: the limit times the lines of the ring.
    int64_t RingEntries() const;
    // One recycling step of the item (filled when `fill`); answers whether it moved.
    bool Recycle(engine::ui::RectTransform* item, double b, double c, bool fill);
};

}  // namespace lumen

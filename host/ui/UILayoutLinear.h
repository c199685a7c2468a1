// ui: the one-item-per-row (or column) list both scroll directions share. The concrete layout keeps
// its fields and names and describes its axis; every placement and recycling sum lives here.
#pragma once
#include "host/ui/UILayout.h"

namespace lumen {

class UILayoutLinear : public UILayout {
public:
    // Which coordinate scrolls, which way entries grow along it (+1 toward larger values) and the
    // point that anchors the content and every item.
    struct Axis {
        bool vertical;
        int sign;
        engine::Vector2 anchor;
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
    virtual Axis LayoutAxis() const = 0;
    // Cell length plus spacing along the scrolling axis, and the spacing alone.
    virtual double Pitch() const = 0;
    virtual double Spacing() const = 0;

private:
    static double Along(const Axis& a, engine::Vector2 v) { return a.vertical ? v.y : v.x; }
    static double Along(const Axis& a, engine::Vector3 v) { return a.vertical ? v.y : v.x; }
};

}  // namespace lumen

// ui: a horizontally scrolling list, one item per column, entry 0 at the left.
#pragma once
#include "host/ui/UILayout.h"

namespace lumen {

class UILayoutHorizontal : public UILayout {
public:
    static void Describe(engine::TypeBuilder<UILayoutHorizontal>& t);

    float spacing = 0;
    float cellWidth = 100;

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
    double Pitch() const { return static_cast<double>(cellWidth) + spacing; }
};

}  // namespace lumen

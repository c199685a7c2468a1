#include "host/ui/PreloadView.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"  // before Slider.h, whose inline accessors need it
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "host/ui/PreloadPreview.h"

namespace lumen {

std::string PreloadView::FormatPercent(float progress) {
    // From the float's shortest decimal form, so 0.005 reads as the 0.5 % it was written as and
    // rounds up, instead of as the 0.49999999 % its binary value holds.
    char digits[32];
    auto end = std::to_chars(digits, digits + sizeof digits, progress).ptr;
    double value = std::strtod(std::string(digits, end).c_str(), nullptr);
    double percent = std::round(value * 100.0);
    if (percent == 0) percent = 0;  // no "-0 %"
    return std::to_string(static_cast<long long>(percent)) + " %";
}

const PreloadViewData& PreloadView::ReadData(const std::any& data) {
    if (auto* shared = std::any_cast<std::shared_ptr<PreloadViewData>>(&data); shared && *shared) return **shared;
    if (auto* plain = std::any_cast<PreloadViewData>(&data)) return *plain;
    throw std::bad_any_cast();
}

void PreloadView::Start() {
    mText = FindChild<engine::ui::Text>("Loadtext");
    mSliderText = FindChild<engine::ui::Text>("Slider/Text");
    mSilder = FindChild<engine::ui::Slider>("Slider");
    BaseView::Start();
}

void PreloadView::CommitData() {
    const PreloadViewData& data = ReadData(mData);
    if (auto* t = mSliderText.Get()) t->SetText(data.label + "...");
    if (auto* t = mText.Get()) t->SetText(FormatPercent(data.progress));
    if (auto* s = mSilder.Get()) s->SetValue(data.progress);
}

}  // namespace lumen

// ui: the progress view shown while the update pipeline runs: the step's label with "..." in
// the text under the slider ("Slider/Text"), the percentage in "Loadtext" and the slider at the
// progress. Built from the built-in template "PreloadView"; fed by PreloadMediator.
#pragma once
#include <string>

#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "host/core/PreloadViewData.h"
#include "host/ui/BaseView.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace lumen {

class PreloadView : public BaseView {
public:
    static void Describe(auto& t) {
        t.Doc("The update pipeline's progress view: the step's label, the percentage and a slider.")
            .Base(engine::As<engine::Behaviour>);
    }

    // The progress as "P0" writes it: times 100, rounded half away from zero, then " %"
    // (the invariant culture's percent pattern).
    static std::string FormatPercent(float progress);
    // The report in a view's data: a shared PreloadViewData (the pipeline's), or a plain one.
    // Throws std::bad_any_cast for anything else.
    static const PreloadViewData& ReadData(const std::any& data);

protected:
    void Start() override;
    void CommitData() override;

private:
    engine::Ref<engine::ui::Text> mText;
    engine::Ref<engine::ui::Text> mSliderText;
    engine::Ref<engine::ui::Slider> mSilder;
};

}  // namespace lumen

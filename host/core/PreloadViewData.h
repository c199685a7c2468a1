// core: one progress report for the preload view: the step's label (shown with "..." appended)
// and the progress 0..1. The pipeline keeps one of these and changes it in place, so the body of
// "UpdateProgress" / "UpdateFinish" is a std::shared_ptr<PreloadViewData> (a plain value is
// accepted too).
#pragma once
#include <string>

namespace lumen {

class PreloadViewData {
public:
    std::string label;
    float progress = 0;
};

}  // namespace lumen

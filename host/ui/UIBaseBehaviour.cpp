/*
 * Turns data changes into commits; Validate clears the flag first, so data set from inside
 * CommitData commits again instead of being lost.
 */
#include "host/ui/UIBaseBehaviour.h"

namespace lumen {

void UIBaseBehaviour::SetData(std::any value) {
    mData = std::move(value);
    Invalidate();
}

void UIBaseBehaviour::Invalidate() {
    mInvalidate = true;
    if (mIsStart) Validate();
}

void UIBaseBehaviour::Validate() {
    if (!mInvalidate) return;
    mInvalidate = false;
    CommitData();
}

void UIBaseBehaviour::Start() {
    mIsStart = true;
    Validate();
}

}  // namespace lumen

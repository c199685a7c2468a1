/*
 * Forwards the part's life to callbacks, each tested first because calling an empty std::function
 * throws.
 */
#include "host/ui/UIItemRenderer.h"

namespace lumen {

void UIItemRenderer::Start() {
    mIsStart = true;
    Validate();
    if (onStart) onStart(gameObject());
}

void UIItemRenderer::CommitData() {
    if (onCommit) onCommit(gameObject(), mData);
}

void UIItemRenderer::OnDestroy() {
    if (onDestroy) onDestroy(gameObject());
}

}  // namespace lumen

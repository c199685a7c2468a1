#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
    using CS = CanvasScaler;
    t.Property<int>(
         "uiScaleMode", [](const CS& c) { return static_cast<int>(c.mScaleMode); },
         [](CS& c, int v) { c.SetUIScaleMode(static_cast<ScaleMode>(std::clamp(v, 0, 2))); })
        .Property<Vector2>(
            "referenceResolution", [](const CS& c) { return c.mReferenceResolution; },
            [](CS& c, Vector2 v) { c.SetReferenceResolution(v); })
        .Property<int>(
            "screenMatchMode", [](const CS& c) { return static_cast<int>(c.mMatchMode); },
            [](CS& c, int v) { c.SetScreenMatchMode(static_cast<ScreenMatchMode>(std::clamp(v, 0, 2))); })
        .Property<float>(
            "matchWidthOrHeight", [](const CS& c) { return c.mMatchWidthOrHeight; },
            [](CS& c, float v) { c.SetMatchWidthOrHeight(v); })
        .Property<float>(
            "scaleFactor", [](const CS& c) { return c.mScaleFactor; }, [](CS& c, float v) { c.SetScaleFactor(v); })
        .Field("referencePixelsPerUnit", &CS::mReferencePixelsPerUnit);
}

void CanvasScaler::SetUIScaleMode(ScaleMode m) {
    mScaleMode = m;
    Apply();
}
void CanvasScaler::SetReferenceResolution(Vector2 r) {
    // A zero side would divide by zero; keep the old value for it.
    if (r.x > 0) mReferenceResolution.x = r.x;
    if (r.y > 0) mReferenceResolution.y = r.y;
    Apply();
}
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode m) {
    mMatchMode = m;
    Apply();
}
void CanvasScaler::SetMatchWidthOrHeight(float v) {
    mMatchWidthOrHeight = std::clamp(v, 0.0f, 1.0f);
    Apply();
}
void CanvasScaler::SetScaleFactor(float v) {
    if (v > 0) mScaleFactor = v;
    Apply();
}

float CanvasScaler::ComputeScaleFactor(float sw, float sh) const {
    if (mScaleMode != ScaleMode::ScaleWithScreenSize) return mScaleFactor;
    if (sw <= 0 || sh <= 0) return 1;
    float rx = sw / mReferenceResolution.x, ry = sh / mReferenceResolution.y;
    switch (mMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blend in log space, so that halfway between doubling and halving is no change.
            float lw = std::log2(rx), lh = std::log2(ry);
            return std::pow(2.0f, lw + (lh - lw) * mMatchWidthOrHeight);
        }
        case ScreenMatchMode::Expand: return std::min(rx, ry);
        case ScreenMatchMode::Shrink: return std::max(rx, ry);
    }
    return 1;
}

void CanvasScaler::Apply() {
    if (!isActiveAndEnabled()) return;
    Canvas* c = GetComponent<Canvas>();
    if (!c || !c->isRootCanvas()) return;
    c->SetScaleFactor(ComputeScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
}

void CanvasScaler::OnDisable() {
    if (Canvas* c = GetComponent<Canvas>()) c->SetScaleFactor(1);
}

}  // namespace engine::ui

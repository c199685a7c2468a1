/*
 * Works out one scale from the screen size and the settings and hands it to the canvas on the same
 * object. Each setter stores a value it has limited first, then runs Apply, so the canvas follows
 * at once; disabling puts the scale back to 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void CanvasScaler::SetUIScaleMode(ScaleMode m) {
    mScaleMode = static_cast<ScaleMode>(std::clamp(static_cast<int>(m), 0, 2));
    Apply();
}
void CanvasScaler::SetReferenceResolution(Vector2 r) {
    // A zero side would divide by zero; keep the old value for it.
    if (r.x > 0) mReferenceResolution.x = r.x;
    if (r.y > 0) mReferenceResolution.y = r.y;
    Apply();
}
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode m) {
    mMatchMode = static_cast<ScreenMatchMode>(std::clamp(static_cast<int>(m), 0, 2));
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
    // Both constant modes share this path: the physical size mode also returns the plain factor.
    if (mScaleMode != ScaleMode::ScaleWithScreenSize) return mScaleFactor;
    if (sw <= 0 || sh <= 0) return 1;
    float rx = sw / mReferenceResolution.x, ry = sh / mReferenceResolution.y;
    switch (mMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blend in log space, so that halfway between doubling and halving is no change.
            float lw = std::log2(rx), lh = std::log2(ry);
            // On a 1600x600 screen with an 800x600 reference, lw is 1 and lh is 0, so a match of
            // 0.5 gives 2^0.5, about 1.41.
            return std::pow(2.0f, lw + (lh - lw) * mMatchWidthOrHeight);
        }
        // The smaller ratio keeps the whole reference area on screen: 1600x600 against 800x600
        // gives 1 here and 2 for Shrink.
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

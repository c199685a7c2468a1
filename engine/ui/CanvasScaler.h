// ui: fits a root canvas to the screen: a constant pixel size, or a reference resolution scaled
// to the screen matching its width, its height or a blend of both.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class Canvas;

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    static void Describe(TypeBuilder<CanvasScaler>& t);
    CanvasScaler() = default;

    ScaleMode uiScaleMode() const { return mScaleMode; }
    void SetUIScaleMode(ScaleMode m);
    Vector2 referenceResolution() const { return mReferenceResolution; }
    void SetReferenceResolution(Vector2 r);
    ScreenMatchMode screenMatchMode() const { return mMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode m);
    // 0 matches the reference width, 1 the reference height (clamped to 0..1).
    float matchWidthOrHeight() const { return mMatchWidthOrHeight; }
    void SetMatchWidthOrHeight(float v);
    // The scale of the constant-pixel-size mode.
    float scaleFactor() const { return mScaleFactor; }
    void SetScaleFactor(float v);
    float referencePixelsPerUnit() const { return mReferencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float v) { mReferencePixelsPerUnit = v; }

    // The scale factor for a screen of the given pixel size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    // Applies the scale to the canvas now (every change does this too).
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void OnDisable() override;

private:
    ScaleMode mScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 mReferenceResolution{800, 600};
    ScreenMatchMode mMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float mMatchWidthOrHeight = 0;
    float mScaleFactor = 1;
    float mReferencePixelsPerUnit = 100;
};

}  // namespace engine::ui

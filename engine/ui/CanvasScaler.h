// ui: fits a root canvas to the screen: a constant pixel size, or a reference resolution scaled
// to the screen matching its width, its height or a blend of both.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Vector2.h"

namespace engine::ui {

class Canvas;

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    static void Describe(auto& t) {
        using CS = CanvasScaler;
        t.Doc("Fits a root canvas to the screen.").Base(As<Behaviour>);
        t.Property(
             "uiScaleMode", [](const CS& c) { return static_cast<int>(c.uiScaleMode()); },
             [](CS& c, int m) { c.SetUIScaleMode(static_cast<ScaleMode>(m)); },
             "Scale mode: 0 constant pixel size, 1 scale with screen size, 2 constant physical size.")
            .Property("referenceResolution", &CS::referenceResolution, &CS::SetReferenceResolution,
                      "The screen size the UI is laid out for; a side of 0 or less is ignored.", Face::TemplateOnly)
            .Property("screenMatchMode", &CS::screenMatchMode, &CS::SetScreenMatchMode,
                      "How a screen of other proportions scales: 0 match width or height, 1 expand, 2 shrink.",
                      Face::TemplateOnly)
            .Property("matchWidthOrHeight", &CS::matchWidthOrHeight, &CS::SetMatchWidthOrHeight,
                      "Blends matching the reference width (0) to its height (1); clamped to 0..1.")
            .Property("scaleFactor", &CS::scaleFactor, &CS::SetScaleFactor,
                      "The scale of the constant pixel size mode; 0 or less is ignored.")
            .Property("referencePixelsPerUnit", &CS::referencePixelsPerUnit, &CS::SetReferencePixelsPerUnit,
                      "Kept for templates; nothing is sized by it.", Face::TemplateOnly);
    }
    CanvasScaler() = default;

    ScaleMode uiScaleMode() const { return mScaleMode; }
    // A mode out of range (a number from a template or a script) is taken as the nearest one.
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

// ui: the root of a tree of UI objects that is drawn together. A root canvas covers the screen
// (its rectangle is the screen size divided by the scale factor) and is drawn over the world in
// sorting order; a nested canvas with override sorting is drawn in the order of its own sorting
// order, one without it with its parent canvas.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/SceneChanges.h"

namespace engine {
namespace render {
class Camera;
}
}  // namespace engine

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
public:
    static void Describe(auto& t) {
        using C = Canvas;
        t.Doc("The root of a tree of UI objects that is drawn together.").Base(As<Behaviour>);
        t.Property("renderMode", &C::renderMode, &C::SetRenderMode,
                   "How the canvas is placed: over the screen, before a camera or in the world.")
            // Its own order, which a nested canvas without override sorting does not draw in; scripts
            // read the order it draws in (bind_ui.cpp).
            .Field("sortingOrder", &C::mSortingOrder,
                   "Drawing order among canvases, higher in front; nested ones without override use the root.",
                   Face::TemplateOnly)
            .Property("overrideSorting", &C::overrideSorting, &C::SetOverrideSorting,
                      "True lets a nested canvas draw in its own sortingOrder, not with its parent.")
            .Field("pixelPerfect", &C::mPixelPerfect, "Kept for templates; meshes are not snapped to pixels.",
                   Face::TemplateOnly);
    }
    Canvas() = default;

    RenderMode renderMode() const { return mRenderMode; }
    void SetRenderMode(RenderMode m) { mRenderMode = m; }
    // Nested canvases without override sorting answer their root's order.
    int sortingOrder() const;
    // Both change the UI's drawing order, which is kept until the scene changes.
    void SetSortingOrder(int order) {
        if (order != mSortingOrder) SceneChanges::Note();
        mSortingOrder = order;
    }
    bool overrideSorting() const { return mOverrideSorting; }
    void SetOverrideSorting(bool v) {
        if (v != mOverrideSorting) SceneChanges::Note();
        mOverrideSorting = v;
    }
    // Pixels per canvas unit: set by the canvas scaler on a root canvas; nested ones use the root's.
    float scaleFactor() const;
    void SetScaleFactor(float f);
    // Kept for templates; meshes are not snapped to pixels.
    bool pixelPerfect() const { return mPixelPerfect; }
    void SetPixelPerfect(bool v) { mPixelPerfect = v; }
    render::Camera* worldCamera() const { return mWorldCamera; }
    void SetWorldCamera(render::Camera* c) { mWorldCamera = c; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;

    // Places every enabled root canvas over the screen at its scale (the UI rebuild phase runs it
    // each frame; call it to read sizes within the frame after a screen or scaler change).
    static void ForceUpdateCanvases();
    // Every enabled canvas of the scene, in hierarchy order.
    static std::vector<Canvas*> AllCanvases();
    // Places this root canvas over the screen now.
    void UpdateRootPlacement();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    RenderMode mRenderMode = RenderMode::ScreenSpaceOverlay;
    int mSortingOrder = 0;
    bool mOverrideSorting = false;
    float mScaleFactor = 1;
    bool mPixelPerfect = false;
    render::Camera* mWorldCamera = nullptr;
};

}  // namespace engine::ui

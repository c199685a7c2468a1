/*
 * Finds the root of each UI tree and keeps that root's rectangle over the screen. A canvas is a
 * root when no object above it has an enabled Canvas; nested ones take their scale from the root.
 * Awake, OnEnable and SetScaleFactor lead to UpdateRootPlacement, and ForceUpdateCanvases goes
 * through the active scaler or, without one, places the root itself.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject()->ParentObject(); g; g = g->ParentObject())
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (GameObject* g = gameObject()->ParentObject(); g; g = g->ParentObject())
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return const_cast<Canvas*>(root);
}

int Canvas::sortingOrder() const {
    // The climb stops at the nearest canvas with its own order: under a parent overriding with 5
    // inside a root at 0, the answer is 5.
    if (isRootCanvas() || mOverrideSorting) return mSortingOrder;
    // Without its own order a nested canvas draws with the canvas above it.
    for (GameObject* g = gameObject()->ParentObject(); g; g = g->ParentObject())
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->enabled()) return c->sortingOrder();
    return mSortingOrder;
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    return mScaleFactor;
}

void Canvas::SetScaleFactor(float f) {
    // Written as a negation so that NaN is refused too; the factor is a divisor in
    // UpdateRootPlacement.
    if (!(f > 0)) return;
    mScaleFactor = f;
    if (isRootCanvas()) UpdateRootPlacement();
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Canvas::UpdateRootPlacement() {
    if (!isRootCanvas() || mRenderMode == RenderMode::WorldSpace) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // An overlay canvas spans the screen: its units times the scale factor are screen pixels,
    // so world positions under it are screen pixels from the bottom-left corner.
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float s = mScaleFactor;
    if (rt->anchorMin() != Vector2{0, 0}) rt->SetAnchorMin({0, 0});
    if (rt->anchorMax() != Vector2{0, 0}) rt->SetAnchorMax({0, 0});
    if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    // A 1920x1080 screen at factor 2 gives 960x540 units, and the centre pivot at (960, 540) puts
    // the lower-left corner at the origin.
    rt->SetSizeDelta({w / s, h / s});
    rt->SetLocalScale({s, s, 1});
    rt->SetLocalRotation(Quaternion{});
    rt->SetPosition({w / 2, h / 2, 0});
}

void Canvas::Awake() {
    // The scaler goes first because it sets the factor that the placement divides by.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) scaler->Apply();
    UpdateRootPlacement();
}

void Canvas::OnEnable() {
    UISystem::EnsureInstalled();
    UpdateRootPlacement();
}

std::vector<Canvas*> Canvas::AllCanvases() {
    // Found once and kept until the scene changes shape: a frame asks for them several times.
    static const Runtime* runtime = nullptr;
    static uint64_t changes = 0;
    static std::vector<Canvas*> all;
    const Runtime* rt = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
    // A different runtime also forces a new search, since the cached pointers belong to the old
    // one's scene.
    if (rt != runtime || changes != SceneChanges::count()) {
        runtime = rt;
        changes = SceneChanges::count();
        all.clear();
        if (rt)
            for (GameObject* root : Runtime::Current().roots())
                for (Canvas* c : root->GetComponentsInChildren<Canvas>())
                    if (c->isActiveAndEnabled()) all.push_back(c);
    }
    // Returned as a copy, so a caller's loop survives a rebuild of the list.
    return all;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : AllCanvases()) {
        if (!c->isRootCanvas()) continue;
        if (auto* scaler = c->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
            scaler->Apply();
        else
            c->UpdateRootPlacement();
    }
}

}  // namespace engine::ui

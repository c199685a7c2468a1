/*
 * Keeps a graphic's mesh and refills it lazily: a colour change only marks it dirty, and the next
 * mesh() or Rebuild() call does the work. A rebuild runs OnPopulateMesh, lets the active mesh
 * effects on the object alter the result, then takes a new stamp from a counter shared by all
 * graphics. The cross-fade tint lives apart from the mesh and needs no rebuild.
 */
#include "engine/ui/Graphic.h"

#include <atomic>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

void Graphic::SetColor(const Color& c) {
    if (c == mColor) return;
    mColor = c;
    SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const {
    // The owner check drops a cached transform that belongs to another object. A transform that is
    // no RectTransform gives null, and the lookup repeats on the next call.
    if (!mRectTransform || mRectTransform->gameObject() != gameObject())
        mRectTransform = dynamic_cast<RectTransform*>(transform());
    return mRectTransform;
}

namespace {
std::atomic<uint64_t> gMeshesBuilt{0};
}

uint64_t Graphic::meshesBuilt() { return gMeshesBuilt.load(std::memory_order_relaxed); }

Canvas* Graphic::canvas() const {
    for (GameObject* g = gameObject(); g; g = g->ParentObject())
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

Rect Graphic::GetPixelAdjustedRect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect{};
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    Rect r = GetPixelAdjustedRect();
    vh.AddVert(Vector3{r.xMin(), r.yMin(), 0}, mColor, {0, 0});
    vh.AddVert(Vector3{r.xMin(), r.yMax(), 0}, mColor, {0, 1});
    vh.AddVert(Vector3{r.xMax(), r.yMax(), 0}, mColor, {1, 1});
    vh.AddVert(Vector3{r.xMax(), r.yMin(), 0}, mColor, {1, 0});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

void Graphic::Rebuild() {
    Rect r = GetPixelAdjustedRect();
    if (!mVerticesDirty && r == mBuiltRect && !NeedsRebuild()) return;
    // Cleared before OnPopulateMesh, so a dirty mark set while the mesh is being filled survives
    // to the next Rebuild.
    mVerticesDirty = false;
    mBuiltRect = r;
    mMesh.Clear();
    OnPopulateMesh(mMesh);
    if (GameObject* go = gameObject())
        for (auto& c : go->components())
            if (auto* effect = dynamic_cast<BaseMeshEffect*>(c.get()); effect && effect->isActiveAndEnabled())
                effect->ModifyMesh(mMesh);
    ++mRebuildCount;
    // fetch_add returns the count before the addition, so the first mesh gets stamp 1 and 0
    // remains the stamp of a graphic never built.
    mMeshStamp = gMeshesBuilt.fetch_add(1, std::memory_order_relaxed) + 1;
}

const VertexHelper& Graphic::mesh() {
    Rebuild();
    return mMesh;
}

bool Graphic::Raycast(Vector2 screenPoint, const render::Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return false;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

void Graphic::CrossFadeColor(const Color& target, float, bool, bool useAlpha) {
    Color c = target;
    if (!useAlpha) c.a = mRendererColor.a;
    mRendererColor = c;
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) { mRendererColor.a = alpha; }

}  // namespace engine::ui

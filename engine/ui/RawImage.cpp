/*
 * Draws a texture on a single quad, with mUVRect choosing the part shown. The setters return early
 * on an unchanged value and otherwise mark the graphic dirty.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RawImage::SetTexture(Texture2D* t) {
    if (mTexture.Get() == t) return;
    mTexture = t;
    SetAllDirty();
}

void RawImage::SetUVRect(const Rect& r) {
    if (r == mUVRect) return;
    mUVRect = r;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    Texture2D* t = mTexture.Get();
    RectTransform* rt = rectTransform();
    if (!t || !rt) return;
    // Once the anchors meet, the size delta is the size itself: a 256 by 128 texture with a UV
    // rectangle 0.5 wide and 1 high gives 128 by 128.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({t->width() * mUVRect.width, t->height() * mUVRect.height});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    Rect r = GetPixelAdjustedRect();
    const Rect& uv = mUVRect;
    vh.AddVert(Vector3{r.xMin(), r.yMin(), 0}, mColor, {uv.xMin(), uv.yMin()});
    vh.AddVert(Vector3{r.xMin(), r.yMax(), 0}, mColor, {uv.xMin(), uv.yMax()});
    vh.AddVert(Vector3{r.xMax(), r.yMax(), 0}, mColor, {uv.xMax(), uv.yMax()});
    vh.AddVert(Vector3{r.xMax(), r.yMin(), 0}, mColor, {uv.xMax(), uv.yMin()});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

}  // namespace engine::ui

/*
 * Draws a sprite as two triangles, building its corners around the pivot in local units and taking
 * them through the object's matrix and the camera to screen positions.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/AssetRefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Rasterizer.h"

namespace engine::render {

void SpriteRenderer::SetSpriteField(SpriteRenderer& r, Ref<Object> o) { r.mSprite = AssetRefs::AsSprite(o.Get()); }

void SpriteRenderer::Draw(Rasterizer& target, const Camera& camera) const {
    Sprite* s = mSprite.Get();
    if (!s || !s->texture()) return;
    float w = s->rect().width / s->pixelsPerUnit(), h = s->rect().height / s->pixelsPerUnit();
    // Puts the pivot at the local origin: 100 pixels at 50 per unit is 2 wide, so a pivot of 0.5
    // starts at -1.
    float x0 = -s->pivot().x * w, y0 = -s->pivot().y * h;
    Rect uv = s->uv();
    float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
    // Flipping swaps texture coordinates only, so the corners stay in place around the pivot.
    if (mFlipX) std::swap(u0, u1);
    if (mFlipY) std::swap(v0, v1);
    const Vector3 local[4] = {{x0, y0, 0}, {x0, y0 + h, 0}, {x0 + w, y0 + h, 0}, {x0 + w, y0, 0}};
    const Vector2 uvs[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    RenderVertex v[4];
    Matrix4x4 m = transform()->localToWorldMatrix();
    for (int i = 0; i < 4; ++i) {
        Vector3 sp = camera.WorldToScreenPoint(m.MultiplyPoint(local[i]));
        v[i] = {{sp.x, sp.y}, uvs[i], mColor};
    }
    const uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
    target.DrawTriangles(v, 4, idx, 6, s->texture());
}

}  // namespace engine::render

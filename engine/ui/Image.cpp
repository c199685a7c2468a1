/*
 * Turns a sprite and a rectangle into triangles. The setters store the drawing options and mark
 * the mesh dirty; a later rebuild calls OnPopulateMesh, which picks one generator by type. Each
 * generator computes positions and texture coordinates side by side and emits them through AddQuad
 * or, for radial fills, AddRadial. GenerateSimple is also the fallback for a missing sprite, a
 * sprite without a border and a tiling with too many tiles.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

constexpr float PI = 3.14159265358979323846f;

// Maps a point of `r` to the matching texture coordinate of `uv`.
Vector2 UVAt(const Rect& r, const Rect& uv, Vector2 p) {
    // A rectangle with no width or height maps to the start of the texture range instead of
    // dividing by zero.
    float tx = r.width != 0 ? (p.x - r.x) / r.width : 0;
    float ty = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + uv.width * tx, uv.y + uv.height * ty};
}

void AddQuad(VertexHelper& vh, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& c) {
    // Indices are relative to the vertices already present, so quads can be appended one after
    // another to the same mesh.
    int s = vh.currentVertCount();
    vh.AddVert(Vector3{min.x, min.y, 0}, c, {uvMin.x, uvMin.y});
    vh.AddVert(Vector3{min.x, max.y, 0}, c, {uvMin.x, uvMax.y});
    vh.AddVert(Vector3{max.x, max.y, 0}, c, {uvMax.x, uvMax.y});
    vh.AddVert(Vector3{max.x, min.y, 0}, c, {uvMax.x, uvMin.y});
    vh.AddTriangle(s, s + 1, s + 2);
    vh.AddTriangle(s + 2, s + 3, s);
}

// Where a ray from `c` (inside or on the border of `r`) at `deg` degrees leaves the rectangle.
Vector2 RayToRect(Vector2 c, float deg, const Rect& r) {
    // The ray is c + t * (dx, dy). Each axis offers the distance to the wall it heads for, and the
    // nearer one wins. An axis the ray barely moves along is skipped, since cos and sin of a right
    // angle come out as tiny nonzero numbers.
    float dx = std::cos(deg * PI / 180), dy = std::sin(deg * PI / 180);
    float t = std::numeric_limits<float>::infinity();
    auto consider = [&](float v) {
        // A distance of about zero means the start already lies on that wall; taking it would
        // collapse the ray to its own start.
        if (v > 1e-4f && v < t) t = v;
    };
    if (std::fabs(dx) > 1e-6f) consider(((dx > 0 ? r.xMax() : r.xMin()) - c.x) / dx);
    if (std::fabs(dy) > 1e-6f) consider(((dy > 0 ? r.yMax() : r.yMin()) - c.y) / dy);
    if (!std::isfinite(t)) return c;
    return {c.x + dx * t, c.y + dy * t};
}

// A fan from `center` sweeping `sweep` degrees from `start`, clockwise or not, cut to `r`.
void AddRadial(VertexHelper& vh, const Rect& r, const Rect& uv, Vector2 center, float start, float sweep, bool clockwise,
               const Color& c) {
    if (sweep <= 0) return;
    // Degrees from the start angle to `a`, measured in the sweep direction and brought into 0 to
    // 360. Clockwise from -90, a corner at 135 gives -225, which becomes 135.
    auto rel = [&](float a) {
        float d = clockwise ? start - a : a - start;
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360;
        return d;
    };
    std::vector<std::pair<float, Vector2>> pts;
    pts.push_back({0, RayToRect(center, start, r)});
    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (const Vector2& k : corners) {
        Vector2 d = k - center;
        // A fan centred on a corner skips that corner, as it has no direction from itself.
        if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f) continue;
        float a = std::atan2(d.y, d.x) * 180 / PI;
        float rr = rel(a);
        // Only corners strictly inside the sweep are added. One lying on the first or last ray is
        // already given by RayToRect, and the margin keeps rounding from adding it twice.
        if (rr > 1e-3f && rr < sweep - 1e-3f) pts.push_back({rr, k});
    }
    float end = clockwise ? start - sweep : start + sweep;
    pts.push_back({sweep, RayToRect(center, end, r)});
    // The corners were visited in a fixed order; the fan needs its rim points in sweep order or
    // its triangles would overlap.
    std::sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int ci = vh.currentVertCount();
    vh.AddVert(Vector3{center.x, center.y, 0}, c, UVAt(r, uv, center));
    for (const auto& p : pts) vh.AddVert(Vector3{p.second.x, p.second.y, 0}, c, UVAt(r, uv, p.second));
    // Neighbouring rim points form a triangle with the centre, so n points give n - 1 triangles.
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        vh.AddTriangle(ci, ci + 1 + static_cast<int>(i), ci + 2 + static_cast<int>(i));
}

}  // namespace

void Image::SetSprite(Sprite* s) {
    if (mSprite.Get() == s) return;
    mSprite = s;
    // The texture changes along with the sprite, so the material is marked as well as the
    // vertices.
    SetAllDirty();
}
void Image::SetType(Type t) {
    mType = static_cast<Type>(std::clamp(static_cast<int>(t), 0, 3));
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    mFillMethod = static_cast<FillMethod>(std::clamp(static_cast<int>(m), 0, 4));
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    // Stored unchecked because its valid range depends on the fill method; GenerateFilled settles
    // it when the mesh is built.
    mFillOrigin = origin;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so setting 1.5 on an image already at 1 causes no rebuild.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == mFillAmount) return;
    mFillAmount = amount;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool v) {
    mFillClockwise = v;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool v) {
    mFillCenter = v;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool v) {
    mPreserveAspect = v;
    SetVerticesDirty();
}

const Texture2D* Image::mainTexture() const {
    Sprite* s = mSprite.Get();
    return s ? s->texture() : nullptr;
}

void Image::SetNativeSize() {
    Sprite* s = mSprite.Get();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    // With both anchors at the same point the size delta is the full size; with anchors apart it
    // would be added to the stretch between them.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({s->rect().width, s->rect().height});
    SetVerticesDirty();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    Rect r = GetPixelAdjustedRect();
    // Without a sprite the type is ignored. The sliced, tiled and filled generators rely on this
    // check, as they use the sprite without testing it.
    if (!mSprite.Get()) {
        GenerateSimple(vh, r);
        return;
    }
    switch (mType) {
        case Type::Simple: GenerateSimple(vh, r); break;
        case Type::Sliced: GenerateSliced(vh, r); break;
        case Type::Tiled: GenerateTiled(vh, r); break;
        case Type::Filled: GenerateFilled(vh, r); break;
    }
}

void Image::GenerateSimple(VertexHelper& vh, const Rect& rect) const {
    Rect r = rect;
    Sprite* s = mSprite.Get();
    Rect uv = s ? s->uv() : Rect{0, 0, 1, 1};
    if (s && mPreserveAspect && s->rect().height > 0 && r.height > 0) {
        float spriteRatio = s->rect().width / s->rect().height, rectRatio = r.width / r.height;
        RectTransform* rt = rectTransform();
        Vector2 pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
        // The side that would overflow is shortened and the space left over is split by the pivot.
        // A 200 by 100 sprite in a 100 by 100 rectangle has ratio 2 against 1, so h is 50 and,
        // with pivot.y 0.5, the image moves up by 25.
        if (spriteRatio > rectRatio) {
            float h = r.width / spriteRatio;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            float w = r.height * spriteRatio;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    AddQuad(vh, r.min(), r.max(), uv.min(), uv.max(), mColor);
}

void Image::GenerateSliced(VertexHelper& vh, const Rect& r) const {
    Sprite* s = mSprite.Get();
    Vector4 b = s->border();  // left, bottom, right, top in sprite pixels
    Rect uv = s->uv();
    Rect sr = s->rect();
    if (b == Vector4{}) {
        GenerateSimple(vh, r);
        return;
    }
    // Borders shrink together when the rectangle is smaller than they are.
    float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1;
    // Borders of 30 and 30 in a height of 40 scale by 40/60 to 20 each, which leaves no middle
    // row.
    float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1;
    float xs[4] = {r.xMin(), r.xMin() + b.x * sx, r.xMax() - b.z * sx, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b.y * sy, r.yMax() - b.w * sy, r.yMax()};
    // The texture cuts use the unscaled borders, so a shrunken border still shows its whole part
    // of the sprite, only smaller.
    float us[4] = {uv.xMin(), uv.xMin() + uv.width * (b.x / sr.width), uv.xMax() - uv.width * (b.z / sr.width), uv.xMax()};
    float vs[4] = {uv.yMin(), uv.yMin() + uv.height * (b.y / sr.height), uv.yMax() - uv.height * (b.w / sr.height),
                   uv.yMax()};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !mFillCenter) continue;
            // Empty cells are skipped: a side without a border, or a middle squeezed out by the
            // borders.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            AddQuad(vh, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, mColor);
        }
}

void Image::GenerateTiled(VertexHelper& vh, const Rect& r) const {
    Sprite* s = mSprite.Get();
    Rect uv = s->uv();
    float tw = s->rect().width, th = s->rect().height;
    if (tw <= 0 || th <= 0 || r.width <= 0 || r.height <= 0) return;
    // Too many tiles would stall the frame; past that the sprite is stretched once.
    if ((r.width / tw) * (r.height / th) > 10000) {
        GenerateSimple(vh, r);
        return;
    }
    // Tiles start at the lower left, so cut ones fall at the right and top. The small margin stops
    // rounding in the running sum from adding a sliver of a tile.
    for (float y = r.yMin(); y < r.yMax() - 1e-4f; y += th)
        for (float x = r.xMin(); x < r.xMax() - 1e-4f; x += tw) {
            float x1 = std::min(x + tw, r.xMax()), y1 = std::min(y + th, r.yMax());
            // A cut tile shows only the matching part of the sprite. For a width of 100 and tiles
            // of 40, the third runs from 80 to 100 and uses half the texture width.
            Vector2 uvMax{uv.x + uv.width * ((x1 - x) / tw), uv.y + uv.height * ((y1 - y) / th)};
            AddQuad(vh, {x, y}, {x1, y1}, uv.min(), uvMax, mColor);
        }
}

void Image::GenerateFilled(VertexHelper& vh, const Rect& r) const {
    Rect uv = mSprite.Get()->uv();
    float a = mFillAmount;
    // The mesh was cleared by OnPopulateMesh, so returning here draws nothing.
    if (a <= 0) return;
    switch (mFillMethod) {
        case FillMethod::Horizontal: {
            // Rectangle and texture are cut by the same fraction, so the sprite is uncovered
            // rather than squeezed. At 0.25 of a width of 200 from the right, the quad covers the
            // last 50 units and the last quarter of the texture. An origin other than 1 counts as
            // left.
            float w = r.width * a;
            if (mFillOrigin == 1) {
                AddQuad(vh, {r.xMax() - w, r.yMin()}, r.max(), {uv.xMax() - uv.width * a, uv.yMin()}, uv.max(), mColor);
            } else {
                AddQuad(vh, r.min(), {r.xMin() + w, r.yMax()}, uv.min(), {uv.xMin() + uv.width * a, uv.yMax()}, mColor);
            }
            return;
        }
        case FillMethod::Vertical: {
            float h = r.height * a;
            if (mFillOrigin == 1) {
                AddQuad(vh, {r.xMin(), r.yMax() - h}, r.max(), {uv.xMin(), uv.yMax() - uv.height * a}, uv.max(), mColor);
            } else {
                AddQuad(vh, r.min(), {r.xMax(), r.yMin() + h}, uv.min(), {uv.xMax(), uv.yMin() + uv.height * a}, mColor);
            }
            return;
        }
        case FillMethod::Radial90: {
            // The direction from each corner into the rectangle; the quarter turn reaches 45
            // degrees to either side. BottomLeft clockwise starts at 90 (up) and ends at 0 (right)
            // when full.
            static const float inward[4] = {45, -45, -135, 135};  // BottomLeft, TopLeft, TopRight, BottomRight
            const Vector2 corner[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
            int o = std::clamp(mFillOrigin, 0, 3);
            float n = inward[o];
            AddRadial(vh, r, uv, corner[o], mFillClockwise ? n + 45 : n - 45, 90 * a, mFillClockwise, mColor);
            return;
        }
        case FillMethod::Radial180: {
            // The direction from the middle of each edge into the rectangle, with the half turn
            // reaching 90 degrees to either side. Bottom clockwise runs from 180 over 90 to 0.
            static const float inward[4] = {90, 180, -90, 0};  // Bottom, Right, Top, Left
            const Vector2 edge[4] = {
                {r.center().x, r.yMin()}, {r.xMax(), r.center().y}, {r.center().x, r.yMax()}, {r.xMin(), r.center().y}};
            int o = std::clamp(mFillOrigin, 0, 3);
            float n = inward[o];
            AddRadial(vh, r, uv, edge[o], mFillClockwise ? n + 90 : n - 90, 180 * a, mFillClockwise, mColor);
            return;
        }
        case FillMethod::Radial360: {
            static const float startAngle[4] = {-90, 0, 90, 180};  // Bottom, Right, Top, Left
            int o = std::clamp(mFillOrigin, 0, 3);
            // A full circle is the whole rectangle, so one quad replaces the fan.
            if (a >= 1) {
                AddQuad(vh, r.min(), r.max(), uv.min(), uv.max(), mColor);
                return;
            }
            // In a square, 0.25 clockwise from the bottom sweeps 90 degrees from -90: bottom
            // middle, bottom-left corner at 45, left middle, which makes two triangles.
            AddRadial(vh, r, uv, r.center(), startAngle[o], 360 * a, mFillClockwise, mColor);
            return;
        }
    }
}

}  // namespace engine::ui

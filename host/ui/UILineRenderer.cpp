/*
 * Builds the mesh of a line from a list of fixed points and followed transforms. OnPopulateMesh
 * gets local positions from GetTruePoins, makes one quad per segment plus optional caps, then
 * joins neighbouring quads by moving their shared corners or adding a filler quad. The quads share
 * one corner order, start - offset, start + offset, end + offset, end - offset, and both the
 * texture coordinates and the joins depend on it.
 */
#include "host/ui/UILineRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/DefaultTextures.h"
#include "engine/ui/VectorMath.h"
#include "host/core/UtilLog.h"

namespace lumen {

using engine::Vector2;
using engine::ui::UIVertex;
namespace VM = engine::ui::VectorMath;

namespace {

constexpr Vector2 UVTopLeft{0, 0}, UVBottomLeft{0, 1};
constexpr Vector2 UVTopCenter{0.5f, 0}, UVBottomCenter{0.5f, 1};
constexpr Vector2 UVTopRight{1, 0}, UVBottomRight{1, 1};
// A start cap takes the left half of the texture and an end cap the right half, while a middle
// segment stretches the centre column, so its length does not distort the ends.
constexpr std::array<Vector2, 4> StartUvs{UVTopLeft, UVBottomLeft, UVBottomCenter, UVTopCenter};
constexpr std::array<Vector2, 4> MiddleUvs{UVTopCenter, UVBottomCenter, UVBottomCenter, UVTopCenter};
constexpr std::array<Vector2, 4> EndUvs{UVTopCenter, UVBottomCenter, UVBottomRight, UVTopRight};

Vector2 XY(const engine::ui::UIVertex& v) { return {v.position.x, v.position.y}; }
void SetXY(engine::ui::UIVertex& v, Vector2 p) { v.position = {p.x, p.y, v.position.z}; }

// Shorter than this, a segment has no direction: its quad would be made of NaN corners.
constexpr float MIN_SEGMENT = 1e-4f;

}  // namespace

void UILineRenderer::SetTexture(engine::Texture2D* t) {
    if (texture.Get() == t) return;
    texture = t;
    SetAllDirty();
}

void UILineRenderer::SetUVRect(const engine::Rect& r) {
    if (uvRect == r) return;
    uvRect = r;
    SetVerticesDirty();
}

const engine::Texture2D* UILineRenderer::mainTexture() const {
    if (engine::Texture2D* t = texture.Get()) return t;
    return engine::ui::WhiteTexture();
}

void UILineRenderer::AddVector2Point(Vector2 pos) { points.push_back({pos, {}, false}); }

// The transform itself is kept, so its position is read anew at each GetTruePoins.
void UILineRenderer::AddTransformPoint(engine::Transform* trans) { points.push_back({{}, trans, true}); }

// An index equal to the size appends; one outside that range is ignored.
void UILineRenderer::InsertVector2PointAt(int index, Vector2 pos) {
    if (index < 0 || static_cast<size_t>(index) > points.size()) return;
    points.insert(points.begin() + index, Point{pos, {}, false});
}

void UILineRenderer::RemovePointAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= points.size()) return;
    points.erase(points.begin() + index);
}

// Targets and non-relative points have this object's position subtracted, with no rotation or
// scale undone: a target at (130, 50) seen from (100, 50) gives (30, 0). A point whose target is
// gone is left out, so the result can be shorter than the list.
std::vector<Vector2> UILineRenderer::GetTruePoins() const {
    std::vector<Vector2> out;
    out.reserve(points.size());
    engine::Vector3 own = transform()->position();
    Vector2 o{own.x, own.y};
    for (const Point& p : points) {
        if (p.isTarget) {
            engine::Transform* t = p.target.Get();
            if (!t) continue;
            engine::Vector3 w = t->position();
            out.push_back(Vector2{w.x, w.y} - o);
        } else {
            out.push_back(posType == PositionType::Relative ? p.position : p.position - o);
        }
    }
    return out;
}

// The offset is the segment's normal at half the width. From (0, 0) to (10, 0) with width 4 the
// corners are (0, -2), (0, 2), (10, 2), (10, -2). The two ends must differ, or there is no normal.
UILineRenderer::Quad UILineRenderer::CreateLineSegment(Vector2 start, Vector2 end, SegmentType type) const {
    Vector2 offset = VM::Normalized(Vector2{start.y - end.y, end.x - start.x}) * (lineWidth * 0.5f);
    std::array<Vector2, 4> corners{start - offset, start + offset, end + offset, end - offset};
    const auto& uvs = type == SegmentType::Start ? StartUvs : type == SegmentType::End ? EndUvs : MiddleUvs;
    Quad q;
    for (int k = 0; k < 4; ++k) q[k] = {engine::Vector3{corners[k].x, corners[k].y, 0}, mColor, uvs[k]};
    return q;
}

// A cap reaches half a width beyond the line: for the same segment and width, the start cap runs
// from (-2, 0) to (0, 0) and the end cap from (10, 0) to (12, 0).
std::optional<UILineRenderer::Quad> UILineRenderer::CreateLineCap(Vector2 start, Vector2 end, SegmentType type) const {
    Vector2 d = VM::Normalized(end - start) * (lineWidth * 0.5f);
    if (type == SegmentType::Start) return CreateLineSegment(start - d, start, SegmentType::Start);
    if (type == SegmentType::End) return CreateLineSegment(end, end + d, SegmentType::End);
    Util::LogError("Bad SegmentType passed in to CreateLineCap. Must be SegmentType.Start or SegmentType.End");
    return std::nullopt;
}

void UILineRenderer::OnPopulateMesh(engine::ui::VertexHelper& vh) {
    vh.Clear();
    std::vector<Vector2> P = GetTruePoins();
    std::vector<Quad> S;
    auto add = [&](std::optional<Quad> q) {
        if (q) S.push_back(*q);
    };
    auto degenerate = [](Vector2 a, Vector2 b) { return (b - a).magnitude() < MIN_SEGMENT; };
    if (!lineList) {
        // Repeated points would make segments without direction; the line goes on from the
        // first of them, so caps and joins fall on the segments that remain.
        std::vector<Vector2> kept;
        kept.reserve(P.size());
        for (Vector2 p : P)
            if (kept.empty() || !degenerate(kept.back(), p)) kept.push_back(p);
        P = std::move(kept);
        const size_t n = P.size();
        // Fewer than two remaining points draw nothing, and n - 2 is computed just when n is at
        // least 2.
        for (size_t i = 0; i + 1 < n; ++i) {
            if (i == 0 && lineCaps) add(CreateLineCap(P[i], P[i + 1], SegmentType::Start));
            S.push_back(CreateLineSegment(P[i], P[i + 1], SegmentType::Middle));
            if (i == n - 2 && lineCaps) add(CreateLineCap(P[i], P[i + 1], SegmentType::End));
        }
    } else {
        // Points pair up as (0, 1), (2, 3) and so on; an odd last point is not drawn.
        for (size_t i = 1; i < P.size(); i += 2) {
            if (degenerate(P[i - 1], P[i])) continue;
            if (lineCaps) add(CreateLineCap(P[i - 1], P[i], SegmentType::Start));
            S.push_back(CreateLineSegment(P[i - 1], P[i], SegmentType::Middle));
            if (lineCaps) add(CreateLineCap(P[i - 1], P[i], SegmentType::End));
        }
    }

    const float half = lineWidth * 0.5f;
    for (size_t i = 0; i < S.size(); ++i) {
        if (!lineList && i + 1 < S.size()) {
            Quad& a = S[i];
            Quad& b = S[i + 1];
            // Both edges point away from the shared point, so a straight run, such as a cap and
            // its segment, has an angle of pi and m close to 0, which leaves the corners
            // practically in place.
            Vector2 e1 = XY(a[1]) - XY(a[2]);
            Vector2 e2 = XY(b[2]) - XY(b[1]);
            float angle = VM::Angle(e1, e2);
            Vector2 n1 = VM::Normalized(e1);
            float s = VM::CrossZ(n1, VM::Normalized(e2)) >= 0 ? 1.0f : -1.0f;
            float tanHalf = std::tan(angle / 2);
            // A segment that turns straight back has no join (its miter distance is endless).
            if (std::fabs(tanHalf) > 1e-6f) {
                // m is how far the corners slide along the edge to meet. With width 4, going (0,
                // 0), (10, 0), (10, 10), the angle is pi / 2, m is 2 and s is -1, so A is the
                // inner corner (8, 2) and B the outer one (12, -2).
                float m = half / tanHalf;
                float l1 = e1.magnitude() / 2, l2 = e2.magnitude() / 2;
                Vector2 A = XY(a[2]) - n1 * (m * s);
                Vector2 B = XY(a[3]) + n1 * (m * s);
                // Keeping m under half of each edge stops the joins at a segment's two ends from
                // crossing. A miter that is too sharp falls through to the bevel test, and failing
                // that too, the quads keep their square ends.
                if (lineJoin == JoinType::Miter && m < l1 && angle > MinMiterJoin && m < l2) {
                    SetXY(a[2], A);
                    SetXY(a[3], B);
                    SetXY(b[0], B);
                    SetXY(b[1], A);
                } else if (m < l1 && angle > MinBevelNiceJoin && m < l2) {
                    // Just the inner corners are merged, A or B by the side of the turn; the outer
                    // ones stay apart and the extra quad fills the wedge between them.
                    if (s >= 0) {
                        SetXY(a[3], B);
                        SetXY(b[0], B);
                    } else {
                        SetXY(a[2], A);
                        SetXY(b[1], A);
                    }
                    vh.AddUIVertexQuad({a[2], a[3], b[0], b[1]});
                }
            }
        }
        // Added only now, because the previous pass may have moved this quad's start corners and
        // this pass its end corners.
        vh.AddUIVertexQuad(S[i]);
    }
}

}  // namespace lumen

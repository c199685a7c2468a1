#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/render/AxisAlignedQuad.h"
#include "engine/render/Damage.h"
#include "engine/render/PixelOps.h"
#include "engine/render/QuadKernel.h"
#include "engine/render/RasterizerBands.h"
#include "engine/render/ReplayTarget.h"

namespace engine::render {
namespace {

using pixel::Blend;
using pixel::Rgba;
using pixel::ToByte;
using pixel::ToInt;

// Texture lookups clamp at the edges; rows are bottom-up like the frame.
inline Rgba SampleNearest(const TextureView& t, float u, float v) {
    int x = std::clamp(static_cast<int>(std::floor(u * t.width)), 0, t.width - 1);
    int y = std::clamp(static_cast<int>(std::floor(v * t.height)), 0, t.height - 1);
    const uint8_t* p = t.pixels + (static_cast<size_t>(y) * t.width + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

inline Rgba SampleBilinear(const TextureView& t, float u, float v) {
    float fx = u * t.width - 0.5f, fy = v * t.height - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float ax = fx - x0, ay = fy - y0;
    int w = t.width, h = t.height;
    int xa = std::clamp(x0, 0, w - 1), xb = std::clamp(x0 + 1, 0, w - 1);
    int ya = std::clamp(y0, 0, h - 1), yb = std::clamp(y0 + 1, 0, h - 1);
    const uint8_t* px = t.pixels;
    const uint8_t* p00 = px + (static_cast<size_t>(ya) * w + xa) * 4;
    const uint8_t* p10 = px + (static_cast<size_t>(ya) * w + xb) * 4;
    const uint8_t* p01 = px + (static_cast<size_t>(yb) * w + xa) * 4;
    const uint8_t* p11 = px + (static_cast<size_t>(yb) * w + xb) * 4;
    float w00 = (1 - ax) * (1 - ay), w10 = ax * (1 - ay), w01 = (1 - ax) * ay, w11 = ax * ay;
    auto ch = [&](int c) { return (p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11) / 255.0f; };
    return {ch(0), ch(1), ch(2), ch(3)};
}

inline Rgba Sample(const TextureView& t, float u, float v, bool nearest) {
    if (t.empty()) return {1, 1, 1, 1};
    return nearest ? SampleNearest(t, u, v) : SampleBilinear(t, u, v);
}

// A pixel bound as an int within [lo, hi]: coordinates from far outside the frame (or not numbers
// at all, which clamp to lo so that the span is empty) never reach an int conversion.
inline int ClampToInt(float v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (v >= hi) return hi;
    return static_cast<int>(v);
}

inline float Edge(Vector2 a, Vector2 b, float px, float py) { return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x); }

}  // namespace

void Rasterizer::ClearNow(const Color& c, RectInt area) {
    area = area.Intersect(FrameRect());
    if (area.empty()) return;
    const uint8_t v[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    const size_t stride = static_cast<size_t>(mTarget.width()) * 4;
    uint8_t* first = mTarget.mutablePixels().data() + area.y * stride + static_cast<size_t>(area.x) * 4;
    const size_t row = static_cast<size_t>(area.width) * 4;
    // Doubling copies fill a run in a few memcpy calls; whole rows are one run.
    const size_t run = area.width == mTarget.width() ? row * area.height : row;
    std::memcpy(first, v, 4);
    for (size_t filled = 4; filled < run; filled *= 2) std::memcpy(first + filled, first, std::min(filled, run - filled));
    if (run == row)
        for (int y = 1; y < area.height; ++y) std::memcpy(first + y * stride, first, row);
}

void Rasterizer::DrawTrianglesNow(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                                  size_t indexCount, TextureView texture, const Rect* clip, RectInt area) {
    area = area.Intersect(FrameRect());
    int x0 = area.x, y0 = area.y, x1 = area.xMax(), y1 = area.yMax();
    if (clip) {
        // Pixels whose centres lie inside the clip rectangle.
        const int fx0 = x0, fx1 = x1, fy0 = y0, fy1 = y1;
        x0 = ClampToInt(std::ceil(clip->xMin() - 0.5f), fx0, fx1);
        y0 = ClampToInt(std::ceil(clip->yMin() - 0.5f), fy0, fy1);
        x1 = ClampToInt(std::ceil(clip->xMax() - 0.5f), fx0, fx1);
        y1 = ClampToInt(std::ceil(clip->yMax() - 0.5f), fy0, fy1);
    }
    if (x0 >= x1 || y0 >= y1) return;
    for (size_t i = 0; i + 2 < indexCount;) {
        // Quads as VertexHelper makes them (a b c, c d a) take the fast path when axis-aligned.
        AxisAlignedQuad quad;
        if (i + 5 < indexCount && AxisAlignedQuad::Find(vertices, vertexCount, indices + i, quad)) {
            DrawAxisAlignedQuad(quad, texture, x0, y0, x1, y1);
            i += 6;
            continue;
        }
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        i += 3;
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        DrawTriangle(vertices[a], vertices[b], vertices[c], texture, x0, y0, x1, y1);
    }
}

void Rasterizer::DrawAxisAlignedQuad(const AxisAlignedQuad& q, const TextureView& texture, int cx0, int cy0, int cx1,
                                     int cy1) {
    if (q.flat()) return;
    const float minX = q.minX, maxX = q.maxX, minY = q.minY, maxY = q.maxY;
    int x0 = ClampToInt(std::ceil(minX - 0.5f), cx0, cx1);
    int x1 = ClampToInt(std::ceil(maxX - 0.5f), cx0, cx1);
    int y0 = ClampToInt(std::ceil(minY - 0.5f), cy0, cy1);
    int y1 = ClampToInt(std::ceil(maxY - 0.5f), cy0, cy1);
    if (x0 >= x1 || y0 >= y1) return;
    const float du = q.du(), dv = q.dv();
    // A texture drawn one texel per pixel (glyphs) is sampled exactly, so text stays sharp.
    const bool nearest = q.OneTexelPerPixel(texture);
    const Color& c = q.bl->color;
    QuadSpan span{mTarget.mutablePixels().data(),
                  mTarget.width(),
                  x0,
                  y0,
                  x1,
                  y1,
                  minX,
                  minY,
                  du,
                  dv,
                  q.bl->uv.x,
                  q.bl->uv.y,
                  nearest,
                  texture,
                  {ToInt(c.r), ToInt(c.g), ToInt(c.b), ToInt(c.a)}};
    if (span.tint.a == 0) return;
    QuadKernel::Draw(span, mPixelPath);
}

void Rasterizer::DrawTriangle(const RenderVertex& A, const RenderVertex& B, const RenderVertex& C,
                              const TextureView& texture, int cx0, int cy0, int cx1, int cy1) {
    Vector2 a = A.position, b = B.position, c = C.position;
    float area = Edge(a, b, c.x, c.y);
    if (!(std::fabs(area) >= 1e-8f) || !std::isfinite(area)) return;  // flat, too big, or not numbers
    // Work with a counter-clockwise triangle.
    const RenderVertex *va = &A, *vb = &B, *vc = &C;
    if (area < 0) {
        std::swap(vb, vc);
        std::swap(b, c);
        area = -area;
    }
    int x0 = ClampToInt(std::floor(std::min({a.x, b.x, c.x})), cx0, cx1);
    int x1 = ClampToInt(std::ceil(std::max({a.x, b.x, c.x})), cx0, cx1);
    int y0 = ClampToInt(std::floor(std::min({a.y, b.y, c.y})), cy0, cy1);
    int y1 = ClampToInt(std::ceil(std::max({a.y, b.y, c.y})), cy0, cy1);
    if (x0 >= x1 || y0 >= y1) return;
    // Shared edges are drawn once: a pixel centre exactly on an edge belongs to the triangle
    // only for top or left edges.
    auto topLeft = [](Vector2 p, Vector2 q) { return (p.y == q.y && q.x < p.x) || q.y < p.y; };
    bool tlA = topLeft(b, c), tlB = topLeft(c, a), tlC = topLeft(a, b);
    uint8_t* px = mTarget.mutablePixels().data();
    int W = mTarget.width();
    float inv = 1.0f / area;
    for (int y = y0; y < y1; ++y) {
        float py = y + 0.5f;
        for (int x = x0; x < x1; ++x) {
            float pxc = x + 0.5f;
            float w0 = Edge(b, c, pxc, py), w1 = Edge(c, a, pxc, py), w2 = Edge(a, b, pxc, py);
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            if ((w0 == 0 && !tlA) || (w1 == 0 && !tlB) || (w2 == 0 && !tlC)) continue;
            float l0 = w0 * inv, l1 = w1 * inv, l2 = w2 * inv;
            Color col{va->color.r * l0 + vb->color.r * l1 + vc->color.r * l2,
                      va->color.g * l0 + vb->color.g * l1 + vc->color.g * l2,
                      va->color.b * l0 + vb->color.b * l1 + vc->color.b * l2,
                      va->color.a * l0 + vb->color.a * l1 + vc->color.a * l2};
            Rgba s{col.r, col.g, col.b, col.a};
            if (!texture.empty()) {
                float u = va->uv.x * l0 + vb->uv.x * l1 + vc->uv.x * l2;
                float v = va->uv.y * l0 + vb->uv.y * l1 + vc->uv.y * l2;
                Rgba t = Sample(texture, u, v, false);
                s = {t.r * col.r, t.g * col.g, t.b * col.b, t.a * col.a};
            }
            Blend(px + (static_cast<size_t>(y) * W + x) * 4, s);
        }
    }
}

void Rasterizer::DrawLineNow(Vector2 a, Vector2 b, const Color& color, RectInt area) {
    float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::max(std::fabs(dx), std::fabs(dy));
    if (!(length <= (1 << 24))) return;  // not numbers, or far longer than any frame
    int steps = static_cast<int>(std::ceil(length));
    uint8_t* px = mTarget.mutablePixels().data();
    int W = mTarget.width(), H = mTarget.height();
    for (int i = 0; i <= steps; ++i) {
        float t = steps ? static_cast<float>(i) / steps : 0;
        int x = static_cast<int>(std::floor(a.x + dx * t)), y = static_cast<int>(std::floor(a.y + dy * t));
        if (x < 0 || y < 0 || x >= W || y >= H || x < area.x || y < area.y || x >= area.xMax() || y >= area.yMax()) continue;
        Blend(px + (static_cast<size_t>(y) * W + x) * 4, {color.r, color.g, color.b, color.a});
    }
}

RectInt Rasterizer::FrameRect() const { return {0, 0, mTarget.width(), mTarget.height()}; }

void Rasterizer::SetRecording(bool on) {
    if (!on) Flush();
    mRecording = on;
}

void Rasterizer::BeginFrame() {
    // A frame that was never flushed is dropped: its successor replaces it whole.
    mPending.Reset();
    mPendingIsFrame = true;
}

namespace {
std::atomic<int> gThreadLimit{4};
}

void Rasterizer::SetThreadLimit(int threads) { gThreadLimit.store(std::clamp(threads, 1, 64)); }
int Rasterizer::threadLimit() { return gThreadLimit.load(); }

void Rasterizer::Replay(const DrawList& list, const Damage& damage, bool wholeFrame) {
    if (mReplayTarget) {
        // The GPU draws the list over the damage's bounding box: every pixel of it outside the
        // damage sees the same calls as before and keeps its colour.
        if (damage.empty()) return;
        RectInt box = damage.rects().front();
        for (const RectInt& r : damage.rects()) {
            const int x0 = std::min(box.x, r.x), y0 = std::min(box.y, r.y);
            const int x1 = std::max(box.xMax(), r.xMax()), y1 = std::max(box.yMax(), r.yMax());
            box = {x0, y0, x1 - x0, y1 - y0};
        }
        mReplayTarget->Replay(list, box, wholeFrame);
        return;
    }
    // The work is the pixels to draw: a few of them stay on this thread, many go in bands of
    // rows that keep their pixels in the cache while the whole list draws into them, shared
    // out over a few threads.
    constexpr int64_t BAND_PIXELS = 64 * 1024;
    constexpr int MAX_BANDS = 12, MIN_BAND_ROWS = 8;
    const int64_t total = damage.area();
    if (total <= 0) return;
    const int wanted = static_cast<int>(std::clamp<int64_t>(total / BAND_PIXELS, 1, MAX_BANDS));
    std::vector<RectInt> bands;
    for (const RectInt& r : damage.rects()) {
        int k = static_cast<int>((wanted * r.area() + total / 2) / total);
        k = std::clamp(k, 1, std::max(1, r.height / MIN_BAND_ROWS));
        for (int i = 0; i < k; ++i) {
            const int y0 = r.y + r.height * i / k, y1 = r.y + r.height * (i + 1) / k;
            bands.push_back({r.x, y0, r.width, y1 - y0});
        }
    }
    const int hw = static_cast<int>(std::thread::hardware_concurrency());
    const int threads = std::min({threadLimit(), std::max(hw, 1), wanted});
    RasterizerBands::Run(static_cast<int>(bands.size()), threads, [&](int k) { ReplayIn(list, bands[k]); });
}

void Rasterizer::ReplayIn(const DrawList& list, RectInt area) {
    // A band lies inside the frame: one reaching past it would draw outside the target or into
    // a neighbour's rows on another thread.
    LUMEN_ASSERT(area.Intersect(FrameRect()) == area);
    for (const DrawList::Call& c : list.calls())
        if (c.bounds.Overlaps(area)) ReplayCall(list.BytesOf(c), c.kind, area);
}

void Rasterizer::ReplayCall(const uint8_t* bytes, DrawList::Kind kind, RectInt area) {
    switch (kind) {
        case DrawList::Kind::Clear: ClearNow(DrawList::ClearColor(bytes), area); break;
        case DrawList::Kind::Line: {
            const DrawList::Line l = DrawList::LineOf(bytes);
            DrawLineNow(l.a, l.b, l.color, area);
            break;
        }
        case DrawList::Kind::Triangles: {
            Rect clip;
            const DrawList::Triangles t = DrawList::TrianglesOf(bytes, &clip);
            DrawTrianglesNow(t.vertices, t.vertexCount, t.indices, t.indexCount, t.texture, t.clip, area);
            break;
        }
    }
}

bool Rasterizer::Flush() {
    if (mPending.empty()) {
        mPendingIsFrame = false;
        return false;
    }
    const RectInt frame = FrameRect();
    Damage damage(frame);
    if (mPendingIsFrame) {
        // A whole frame: only where it differs from the one shown is drawn.
        if (mShownValid && mShownFrame == frame)
            damage = Damage::Between(mShown, mPending, frame);
        else
            damage.AddAll();
        Replay(mPending, damage, true);
        mShown.swap(mPending);
        mShownValid = true;
        mShownFrame = frame;
    } else {
        // Calls after the frame's own (immediate-mode GUI) draw over it and become part of it.
        for (const DrawList::Call& c : mPending.calls()) damage.Add(c.bounds);
        Replay(mPending, damage, false);
        mShown.Append(mPending);
    }
    mPending.Reset();
    mPendingIsFrame = false;
    if (damage.empty()) return false;
    const uint64_t from = mTarget.version();
    mTarget.Apply();
    mLastDamage = damage.rects();
    if (mHistory.size() == HISTORY) mHistory.erase(mHistory.begin());
    mHistory.push_back({from, mTarget.version(), damage.rects()});
    return true;
}

bool Rasterizer::ChangedSince(uint64_t version, std::vector<RectInt>& out) const {
    out.clear();
    uint64_t at = mTarget.version();
    if (version == at) return true;
    Damage all(FrameRect());
    for (auto it = mHistory.rbegin(); it != mHistory.rend(); ++it) {
        if (it->to != at) return false;  // the pixels changed by other means in between
        for (const RectInt& r : it->rects) all.Add(r);
        at = it->from;
        if (at == version) {
            out = all.rects();
            return true;
        }
    }
    return false;
}

void Rasterizer::Invalidate() {
    mShown.Reset();
    mShownValid = false;
    mHistory.clear();
}

void Rasterizer::Clear(const Color& color) {
    if (!mRecording) return ClearNow(color, FrameRect());
    mPending.AddClear(color);
}

void Rasterizer::DrawTriangles(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                               TextureView texture, const Rect* clip) {
    if (!mRecording) return DrawTrianglesNow(vertices, vertexCount, indices, indexCount, texture, clip, FrameRect());
    mPending.AddTriangles(vertices, vertexCount, indices, indexCount, texture, clip);
}

void Rasterizer::DrawRetained(const DrawList::RetainedRef& call) {
    if (!call) return;
    if (mRecording) return mPending.Add(call);
    ReplayCall(call->call().retained, call->call().kind, FrameRect());
}

void Rasterizer::DrawAll(const DrawList& list) {
    if (mRecording) return mPending.Append(list);
    ReplayIn(list, FrameRect());
}

void Rasterizer::DrawLine(Vector2 a, Vector2 b, const Color& color) {
    if (!mRecording) return DrawLineNow(a, b, color, FrameRect());
    mPending.AddLine(a, b, color);
}

}  // namespace engine::render

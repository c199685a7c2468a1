/*
 * Records draw calls as flat blocks of bytes that can be digested, compared and read back in
 * place. A triangles block is a head, then the vertices, then the indices, each padded to 8 bytes.
 * Blocks lie in the list's own store, or in a Retained call that the list keeps alive. A block is
 * zeroed, filled and only then digested, because its padding counts in the digest and the
 * comparison.
 */
#include "engine/render/DrawList.h"

#include <cmath>
#include <cstring>

namespace engine::render {
namespace {

// The texture is recorded by address, size and stamp, not by its pixels: new pixels in the same
// buffer show in a comparison only through the stamp.
struct TrianglesHead {
    uint64_t vertexCount;
    uint64_t indexCount;
    const uint8_t* pixels;
    uint64_t stamp;
    int32_t width, height;
    // `pad` is named so that `{}` zeroes it; unnamed padding could hold anything and make like
    // calls differ.
    uint32_t hasClip, pad;
    float clip[4];
};
struct LineHead {
    float a[2], b[2], color[4];
};
// Sizes are divided by 8 to count words, so a remainder would be cut off.
static_assert(sizeof(TrianglesHead) % 8 == 0 && sizeof(LineHead) % 8 == 0 && sizeof(Color) % 8 == 0);

// Rounds up to a multiple of 8: three indices take 12 bytes and get 16.
constexpr size_t Pad8(size_t n) { return (n + 7) & ~size_t(7); }

// Far beyond any frame, yet safe to add and subtract as ints.
constexpr int FAR = 1 << 29;
constexpr RectInt EVERYWHERE{-FAR, -FAR, 2 * FAR, 2 * FAR};

// NaN fails the first comparison and gives -FAR, so the cast only sees values an int can hold.
int Whole(float v) { return v > -FAR ? (v < FAR ? static_cast<int>(v) : FAR) : -FAR; }

// A box of float pixel coordinates, widened to whole pixels with a pixel to spare on each side
// (the rasterizer's spans round inward, its lines and triangles outward by less than one).
RectInt Around(float x0, float y0, float x1, float y1) {
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return EVERYWHERE;
    // For x from 10.2 to 20.5 the edges become 9 and 22, a width of 13.
    const int ix0 = Whole(std::floor(x0)) - 1, iy0 = Whole(std::floor(y0)) - 1;
    const int ix1 = Whole(std::ceil(x1)) + 1, iy1 = Whole(std::ceil(y1)) + 1;
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

// `r` must be 1 to 63; at 0 the right shift would be by 64, which is undefined.
inline uint64_t Rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

// A 64-bit digest of 8-byte words, four lanes at a time.
uint64_t Digest(const uint64_t* w, size_t n) {
    constexpr uint64_t P1 = 0x9E3779B185EBCA87ull, P2 = 0xC2B2AE3D27D4EB4Full;
    uint64_t h[4] = {P1 + P2, P2, 0, 0 - P1};
    size_t i = 0;
    // Of 10 words, 8 go through the lanes and the last 2 are mixed in singly below.
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k) h[k] = Rotl(h[k] + w[i + k] * P2, 31) * P1;
    uint64_t acc = Rotl(h[0], 1) + Rotl(h[1], 7) + Rotl(h[2], 12) + Rotl(h[3], 18) + n;
    for (; i < n; ++i) acc = Rotl(acc ^ (Rotl(w[i] * P2, 31) * P1), 27) * P1 + P2;
    acc ^= acc >> 33;
    acc *= P2;
    acc ^= acc >> 29;
    acc *= P1;
    return acc ^ (acc >> 32);
}

// WriteTriangles and TrianglesOf must keep to the order and padding counted here.
size_t TrianglesSize(size_t vertexCount, size_t indexCount) {
    return sizeof(TrianglesHead) + Pad8(vertexCount * sizeof(RenderVertex)) + Pad8(indexCount * sizeof(uint32_t));
}

// Writes a triangles call into `p` (TrianglesSize bytes, zeroed) and answers its bounds.
RectInt WriteTriangles(uint8_t* p, const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                       size_t indexCount, const TextureView& texture, const Rect* clip) {
    TrianglesHead t{};
    t.vertexCount = vertexCount;
    t.indexCount = indexCount;
    t.pixels = texture.pixels;
    t.stamp = texture.stamp;
    t.width = texture.width;
    t.height = texture.height;
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vector2 v = vertices[i].position;
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
        // Once NaN, x0 stays so: std::min returns its first argument when the comparison fails, so
        // the order of arguments above matters.
        if (std::isnan(v.x) || std::isnan(v.y)) x0 = NAN;  // no bounds: the call may touch anything
    }
    RectInt bounds = std::isnan(x0) ? EVERYWHERE : Around(x0, y0, x1, y1);
    if (clip) {
        t.hasClip = 1;
        t.clip[0] = clip->x;
        t.clip[1] = clip->y;
        t.clip[2] = clip->width;
        t.clip[3] = clip->height;
        // The pixels whose centres lie inside the clip, as the rasterizer takes them.
        auto edge = [](float v) { return std::isnan(v) ? 0 : Whole(std::ceil(v - 0.5f)); };
        // Pixel i has its centre at i + 0.5: a clip from 10.5 to 20.4 gives edges 10 and 20 and
        // keeps pixels 10 to 19.
        const int cx0 = edge(clip->xMin()), cy0 = edge(clip->yMin());
        const int cx1 = edge(clip->xMax()), cy1 = edge(clip->yMax());
        bounds = bounds.Intersect({cx0, cy0, cx1 - cx0, cy1 - cy0});
    }
    std::memcpy(p, &t, sizeof t);
    p += sizeof t;
    if (vertexCount) std::memcpy(p, vertices, vertexCount * sizeof(RenderVertex));
    p += Pad8(vertexCount * sizeof(RenderVertex));
    if (indexCount) std::memcpy(p, indices, indexCount * sizeof(uint32_t));
    return bounds;
}

}  // namespace

// Adds a call with a zeroed block and returns the block for the caller to fill at once: the next
// Begin may move the store, which is also why the call keeps an offset and not a pointer. `size`
// must be a multiple of 8.
uint8_t* DrawList::Begin(Kind kind, size_t size, RectInt bounds) {
    const size_t at = mStore.size();
    mStore.resize(at + size / 8, 0);
    Call c{};
    c.kind = kind;
    c.size = static_cast<uint32_t>(size);
    c.bounds = bounds;
    c.offset = at * 8;
    mCalls.push_back(c);
    return reinterpret_cast<uint8_t*>(mStore.data() + at);
}

void DrawList::AddClear(const Color& color) {
    uint8_t* p = Begin(Kind::Clear, sizeof color, EVERYWHERE);
    std::memcpy(p, &color, sizeof color);
    mCalls.back().digest = Digest(reinterpret_cast<const uint64_t*>(p), sizeof color / 8);
}

void DrawList::AddTriangles(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                            TextureView texture, const Rect* clip) {
    if (indexCount < 3 || vertexCount == 0) return;
    const size_t size = TrianglesSize(vertexCount, indexCount);
    uint8_t* p = Begin(Kind::Triangles, size, {});
    // The bounds come from the pass that writes the block, so the call starts with empty ones.
    mCalls.back().bounds = WriteTriangles(p, vertices, vertexCount, indices, indexCount, texture, clip);
    mCalls.back().digest = Digest(reinterpret_cast<const uint64_t*>(p), size / 8);
}

void DrawList::AddLine(Vector2 a, Vector2 b, const Color& color) {
    const LineHead l{{a.x, a.y}, {b.x, b.y}, {color.r, color.g, color.b, color.a}};
    uint8_t* p =
        Begin(Kind::Line, sizeof l, Around(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)));
    std::memcpy(p, &l, sizeof l);
    mCalls.back().digest = Digest(reinterpret_cast<const uint64_t*>(p), sizeof l / 8);
}

// Lays the block out just as AddTriangles does, so a retained call and a recorded one of the same
// content compare equal.
DrawList::RetainedRef DrawList::MakeTriangles(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                                              size_t indexCount, TextureView texture, const Rect* clip) {
    if (indexCount < 3 || vertexCount == 0) return nullptr;
    auto r = std::make_shared<Retained>();
    const size_t size = TrianglesSize(vertexCount, indexCount);
    r->mBytes.assign(size / 8, 0);
    auto* p = reinterpret_cast<uint8_t*>(r->mBytes.data());
    r->mCall.kind = Kind::Triangles;
    r->mCall.size = static_cast<uint32_t>(size);
    r->mCall.bounds = WriteTriangles(p, vertices, vertexCount, indices, indexCount, texture, clip);
    r->mCall.digest = Digest(r->mBytes.data(), r->mBytes.size());
    // Points into mBytes, which must not be resized from here on.
    r->mCall.retained = p;
    return r;
}

void DrawList::Add(const RetainedRef& call) {
    if (!call) return;
    mCalls.push_back(call->mCall);
    // The copied call only points at its bytes; this reference keeps them alive.
    mKeep.push_back(call);
}

void DrawList::Append(const DrawList& other) {
    const size_t base = mStore.size() * 8;
    mStore.insert(mStore.end(), other.mStore.begin(), other.mStore.end());
    for (Call c : other.mCalls) {
        // Offsets count from the start of a store: with 128 bytes already here, a call at 64 in
        // `other` moves to 192. Retained calls hold a pointer and need no shift.
        if (!c.retained) c.offset += base;
        mCalls.push_back(c);
    }
    mKeep.insert(mKeep.end(), other.mKeep.begin(), other.mKeep.end());
}

void DrawList::Reset() {
    mCalls.clear();
    mStore.clear();
    mKeep.clear();
}

// Calls, store and references must move together, as offsets mean nothing without their own store.
void DrawList::swap(DrawList& other) noexcept {
    mCalls.swap(other.mCalls);
    mStore.swap(other.mStore);
    mKeep.swap(other.mKeep);
}

bool DrawList::SameCall(const DrawList& a, const Call& ca, const DrawList& b, const Call& cb) {
    // Unlike digests prove a difference, but like ones prove nothing, so the bytes are still
    // compared below, unless both calls share one block.
    if (ca.kind != cb.kind || ca.size != cb.size || ca.digest != cb.digest) return false;
    const uint8_t* pa = a.BytesOf(ca);
    const uint8_t* pb = b.BytesOf(cb);
    return pa == pb || std::memcmp(pa, pb, ca.size) == 0;
}

Color DrawList::ClearColor(const uint8_t* bytes) {
    Color c;
    std::memcpy(&c, bytes, sizeof c);
    return c;
}

DrawList::Triangles DrawList::TrianglesOf(const uint8_t* bytes, Rect* clipStorage) {
    TrianglesHead t;
    std::memcpy(&t, bytes, sizeof t);
    const uint8_t* body = bytes + sizeof t;
    Triangles out{};
    // Vertices and indices are not copied: they hold only as long as the block stays where it is.
    out.vertices = reinterpret_cast<const RenderVertex*>(body);
    out.vertexCount = t.vertexCount;
    out.indices = reinterpret_cast<const uint32_t*>(body + Pad8(t.vertexCount * sizeof(RenderVertex)));
    out.indexCount = t.indexCount;
    out.texture = TextureView{t.pixels, t.width, t.height, t.stamp};
    // The caller owns the storage and must keep it while it uses `out.clip`; without a clip it is
    // left untouched and `out.clip` stays null.
    if (t.hasClip) {
        *clipStorage = Rect(t.clip[0], t.clip[1], t.clip[2], t.clip[3]);
        out.clip = clipStorage;
    }
    return out;
}

DrawList::Line DrawList::LineOf(const uint8_t* bytes) {
    LineHead l;
    // Copied out, so the line does not depend on the block afterwards.
    std::memcpy(&l, bytes, sizeof l);
    return {{l.a[0], l.a[1]}, {l.b[0], l.b[1]}, Color{l.color[0], l.color[1], l.color[2], l.color[3]}};
}

}  // namespace engine::render

// render: a frame's draw calls as recorded, in order. Each call keeps its bytes, the frame pixels
// it can change and a digest, so that two frames compare call by call (Damage) and a backend
// replays the calls over just the pixels that differ. A call that does not change from frame to
// frame (a UI mesh that stayed put) is made once, as a Retained call, and added again by
// reference: a still screen records and compares almost nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/RectInt.h"
#include "engine/render/RenderVertex.h"

namespace engine::render {

class DrawList {
public:
    enum class Kind : uint32_t { Clear = 1, Triangles = 2, Line = 3 };

    struct Call {
        Kind kind;
        uint32_t size;                      // bytes
        RectInt bounds;                     // the frame pixels it may change (a clear: all of them)
        uint64_t digest;                    // of its bytes
        const uint8_t* retained = nullptr;  // its bytes when made once (else in the list's store)
        size_t offset = 0;                  // else where its bytes start in the store
    };
    struct Triangles {
        const RenderVertex* vertices;
        size_t vertexCount;
        const uint32_t* indices;
        size_t indexCount;
        TextureView texture;
        const Rect* clip;  // null: the whole frame
    };
    struct Line {
        Vector2 a, b;
        Color color;
    };

    // A call made once, kept by whoever made it and by the lists it is added to.
    class Retained {
    public:
        const Call& call() const { return mCall; }

    private:
        friend class DrawList;
        Call mCall{};
        std::vector<uint64_t> mBytes;
    };
    using RetainedRef = std::shared_ptr<const Retained>;

    // Triangles by index triples (see Rasterizer::DrawTriangles), as a call of their own. Null
    // when they draw nothing (fewer than 3 indices or no vertices).
    static RetainedRef MakeTriangles(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                                     size_t indexCount, TextureView texture, const Rect* clip);

    void AddClear(const Color& color);
    void AddTriangles(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                      TextureView texture, const Rect* clip);
    void AddLine(Vector2 a, Vector2 b, const Color& color);
    void Add(const RetainedRef& call);
    // Appends every call of `other`, in order.
    void Append(const DrawList& other);
    // Forgets every call (the store's memory is kept for the next frame).
    void Reset();
    void swap(DrawList& other) noexcept;

    const std::vector<Call>& calls() const { return mCalls; }
    bool empty() const { return mCalls.empty(); }
    const uint8_t* BytesOf(const Call& c) const {
        return c.retained ? c.retained : reinterpret_cast<const uint8_t*>(mStore.data()) + c.offset;
    }
    // The same drawing: kind, size and digest alike, and the same bytes.
    static bool SameCall(const DrawList& a, const Call& ca, const DrawList& b, const Call& cb);

    // A call's parts, read in place.
    static Color ClearColor(const uint8_t* bytes);
    static Triangles TrianglesOf(const uint8_t* bytes, Rect* clipStorage);
    static Line LineOf(const uint8_t* bytes);

private:
    uint8_t* Begin(Kind kind, size_t size, RectInt bounds);
    std::vector<Call> mCalls;
    std::vector<uint64_t> mStore;    // the bytes of calls recorded here, 8-aligned
    std::vector<RetainedRef> mKeep;  // retained calls this list refers to
};

}  // namespace engine::render

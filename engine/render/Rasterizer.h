// render: draws textured, vertex-coloured triangles with alpha blending into an RGBA frame.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/asset/Texture2D.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine::render {

// Pixels a triangle samples: RGBA rows bottom-up. No pixels means plain white.
// `stamp` names the pixels' content (the texture's identity and version): a recording frame
// renderer takes equal stamps for equal pixels.
struct TextureView {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    uint64_t stamp = 0;
    static TextureView Of(const Texture2D* t) {
        return t && t->width() > 0 && t->height() > 0
                   ? TextureView{t->pixels().data(), t->width(), t->height(),
                                 (static_cast<uint64_t>(t->GetInstanceID().index) << 40) ^
                                     (static_cast<uint64_t>(t->GetInstanceID().generation) << 20) ^ t->version()}
                   : TextureView{};
    }
    bool empty() const { return !pixels; }
};

// A vertex in frame pixels (bottom-left origin, pixel centres at +0.5) with a texture coordinate.
struct RenderVertex {
    Vector2 position;
    Vector2 uv;
    Color color = Color::white();
};

class Rasterizer {
public:
    explicit Rasterizer(Texture2D& target) : mTarget(target) {}
    Texture2D& target() const { return mTarget; }

    void Clear(const Color& color);
    // Triangles by index triples. An empty texture draws the vertex colours alone (a white
    // texture). `clip` in frame pixels limits the pixels drawn; null is the whole frame.
    void DrawTriangles(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                       TextureView texture, const Rect* clip = nullptr);
    void DrawTriangles(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                       const Texture2D* texture, const Rect* clip = nullptr) {
        DrawTriangles(vertices, vertexCount, indices, indexCount, TextureView::Of(texture), clip);
    }
    // A line of one pixel's width, for debug drawing.
    void DrawLine(Vector2 a, Vector2 b, const Color& color);

    // Recording: calls are kept instead of drawn, and Flush draws them only when the frame they
    // make differs from the one the target shows, so an unchanged screen costs no pixels.
    // BeginFrame starts a frame's list; calls outside one are drawn over the shown frame.
    void SetRecording(bool on);
    bool recording() const { return mRecording; }
    void BeginFrame();
    // Draws what was recorded since the last flush; answers true when pixels changed.
    bool Flush();
    // True while recorded calls wait for Flush.
    bool pending() const { return !mPending.empty(); }
    // Forgets what the target shows (its pixels were changed by other means).
    void Invalidate() { mShown.clear(); }
    // Draws quads one pixel at a time instead of four: the reference the vector path is
    // checked against (both give the same bytes).
    void SetScalarReference(bool on) { mScalarReference = on; }
    // The most threads a recorded frame's bands share out over (4 unless set; 1 draws on the
    // flushing thread alone). For every rasterizer of the process.
    static void SetThreadLimit(int threads);
    static int threadLimit();

private:
    void Record(uint32_t kind, const void* head, size_t headSize, const void* a, size_t aSize, const void* b,
                size_t bSize);
    // Draws a list; large ones in bands of rows on several threads (each band runs the whole
    // list in order, so the pixels are the same as one thread's).
    void Replay(const std::vector<uint8_t>& list);
    void ReplayRows(const std::vector<uint8_t>& list, int rowBegin, int rowEnd);
    // The *Now calls touch rows [rowBegin, rowEnd) only.
    void ClearNow(const Color& color, int rowBegin = 0, int rowEnd = 1 << 30);
    void DrawTrianglesNow(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                          TextureView texture, const Rect* clip, int rowBegin = 0, int rowEnd = 1 << 30);
    void DrawLineNow(Vector2 a, Vector2 b, const Color& color, int rowBegin = 0, int rowEnd = 1 << 30);

    void DrawTriangle(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, const TextureView& texture,
                      int x0, int y0, int x1, int y1);
    bool DrawAxisAlignedQuad(const RenderVertex* q, const uint32_t* idx, const TextureView& texture, int x0, int y0,
                             int x1, int y1);
    Texture2D& mTarget;
    bool mRecording = false;
    bool mScalarReference = false;
    bool mPendingIsFrame = false;   // mPending began with BeginFrame
    std::vector<uint8_t> mPending;  // calls not drawn yet
    std::vector<uint8_t> mShown;    // the calls whose pixels the target holds
};

}  // namespace engine::render

// render: draws textured, vertex-coloured triangles with alpha blending into an RGBA frame.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/asset/Texture2D.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/RectInt.h"
#include "engine/core/Vector2.h"
#include "engine/render/DrawList.h"
#include "engine/render/PixelPath.h"
#include "engine/render/RenderVertex.h"

namespace engine::render {

struct AxisAlignedQuad;
class Damage;
class ReplayTarget;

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

    // Recording: calls are kept instead of drawn, and Flush draws them only where the frame they
    // make differs from the one the target shows, so an unchanged screen costs no pixels and a
    // moving part costs the pixels it covers. BeginFrame starts a frame's list; calls outside
    // one are drawn over the shown frame.
    void SetRecording(bool on);
    bool recording() const { return mRecording; }
    void BeginFrame();
    // A call made once (DrawList::MakeTriangles), added again by reference each frame it stays.
    void DrawRetained(const DrawList::RetainedRef& call);
    // Every call of `list`, in order (recorded, or drawn over the whole frame now).
    void DrawAll(const DrawList& list);
    // Draws what was recorded since the last flush; answers true when pixels changed.
    bool Flush();
    // True while recorded calls wait for Flush.
    bool pending() const { return !mPending.empty(); }
    // Forgets what the target shows (its pixels were changed by other means): the next flush
    // draws the whole frame.
    void Invalidate();
    // The rectangles the last flush that changed pixels drew (frame pixels, rows bottom-up).
    const std::vector<RectInt>& lastDamage() const { return mLastDamage; }
    // The rectangles whose pixels changed from the target's `version` to its version now; false
    // when that is not known (too long ago, or the pixels changed by other means), so that a
    // window shows the whole frame.
    bool ChangedSince(uint64_t version, std::vector<RectInt>& out) const;
    // The list of calls whose pixels the target holds.
    const DrawList& shown() const { return mShown; }
    // Draws quads one pixel at a time instead of four: the reference the vector path is
    // checked against (both give the same bytes).
    void SetScalarReference(bool on) { mPixelPath = on ? PixelPath::Scalar : PixelPath::Best; }
    // Draws quads with the vector path of the instruction set given (Best unless set).
    void SetPixelPath(PixelPath path) { mPixelPath = path; }
    // The most threads a recorded frame's bands share out over (4 unless set; 1 draws on the
    // flushing thread alone). For every rasterizer of the process.
    static void SetThreadLimit(int threads);
    static int threadLimit();
    // Recorded calls are drawn by `target` (the GPU backend) instead of into the target's
    // pixels, over the same damage; null draws here again. The target's pixels then hold what
    // the frame's reader copies into them.
    void SetReplayTarget(ReplayTarget* target) { mReplayTarget = target; }
    ReplayTarget* replayTarget() const { return mReplayTarget; }

private:
    RectInt FrameRect() const;
    // Draws a list over the damaged pixels; many pixels in bands of rows on several threads
    // (each band runs the whole list in order, so the pixels are the same as one thread's).
    void Replay(const DrawList& list, const Damage& damage, bool wholeFrame);
    void ReplayIn(const DrawList& list, RectInt area);
    void ReplayCall(const uint8_t* bytes, DrawList::Kind kind, RectInt area);
    // The *Now calls touch the pixels of `area` only.
    void ClearNow(const Color& color, RectInt area);
    void DrawTrianglesNow(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                          TextureView texture, const Rect* clip, RectInt area);
    void DrawLineNow(Vector2 a, Vector2 b, const Color& color, RectInt area);

    void DrawTriangle(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, const TextureView& texture,
                      int x0, int y0, int x1, int y1);
    void DrawAxisAlignedQuad(const AxisAlignedQuad& quad, const TextureView& texture, int x0, int y0, int x1, int y1);
    Texture2D& mTarget;
    ReplayTarget* mReplayTarget = nullptr;
    bool mRecording = false;
    PixelPath mPixelPath = PixelPath::Best;
    bool mPendingIsFrame = false;  // mPending began with BeginFrame
    bool mShownValid = false;      // mShown is what the target's pixels hold
    RectInt mShownFrame;
    DrawList mPending;  // calls not drawn yet
    DrawList mShown;    // the calls whose pixels the target holds
    std::vector<RectInt> mLastDamage;
    // The last few changes of the target's pixels, for windows that show every few frames.
    struct Change {
        uint64_t from, to;
        std::vector<RectInt> rects;
    };
    static constexpr size_t HISTORY = 8;
    std::vector<Change> mHistory;
};

}  // namespace engine::render

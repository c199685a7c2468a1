// render/gl: draws a frame's recorded calls with OpenGL ES 3 (or GL 3.3 core) into a framebuffer
// of the frame's size, as the CPU rasterizer draws them into pixels: the same sampling (bilinear,
// exact for one texel per pixel), the same straight-alpha blending over an opaque frame, clips
// as scissors. Each texture is uploaded once per stamp and freed when no frame shows it; calls
// that share a texture and a clip go out in one draw call, also across calls of other textures
// whose pixels they do not share, and untextured calls join any of them.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderVertex.h"
#include "engine/render/ReplayTarget.h"
#include "engine/render/gl/GlApi.h"

namespace engine::render::gl {

class GlBackend : public ReplayTarget {
public:
    // Needs the context current on the calling thread for its whole life. `desktop`: a GL 3.3
    // core context rather than GL ES 3. Throws std::runtime_error when the shaders or the
    // framebuffer cannot be made.
    GlBackend(const GlApi& api, bool desktop, int width, int height);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    void Replay(const DrawList& list, RectInt box, bool wholeFrame) override;
    void ReadInto(Texture2D& frame) override;
    // Makes the framebuffer `width` x `height` (its old pixels are dropped).
    void Resize(int width, int height);
    // Copies the frame drawn into `target` (0: the window's framebuffer) of `width` x `height`,
    // scaled to it, rows bottom-up as the frame's.
    void PresentTo(int width, int height, unsigned target = 0);
    // The framebuffer the frame is drawn into (a window copies it to its own).
    unsigned framebuffer() const { return mFbo; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // What the last Replay cost: draw calls issued and textures uploaded.
    int lastDrawCalls() const { return mLastDrawCalls; }
    int lastUploads() const { return mLastUploads; }
    size_t texturesHeld() const { return mTextures.size(); }

private:
    // How a vertex's triangle takes its colour: the texture sampled bilinear, the texture sampled
    // exactly (one texel per pixel), or the vertex colour alone (any texture may be bound).
    enum Mode : int { Bilinear = 0, Nearest = 1, ColourOnly = 2 };
    struct Vertex {
        float x, y, u, v, r, g, b, a, mode;
    };
    struct Held {
        GLuint id = 0;
        uint64_t frame = 0;  // the last whole frame that named it
        const uint8_t* pixels = nullptr;
        int width = 0, height = 0;
    };
    // Calls that go out in one draw call: one texture (0 while only colour-only calls are in it)
    // and one scissor. A call may join a batch opened before others when it overlaps none of the
    // calls opened after it: pixels no two calls share blend to the same colour in any order.
    // A call's pixels are its pieces' (each quad's or triangle's box; a label's glyphs lie apart).
    struct CallArea {
        RectInt bounds;
        uint32_t first, count;  // its pieces in Batch::pieces
    };
    struct Batch {
        GLuint texture = 0;
        RectInt scissor;
        RectInt bounds;  // the union of its calls' pixels
        std::vector<CallArea> calls;
        std::vector<RectInt> pieces;
        std::vector<Vertex> vertices;
    };
    GLuint TextureFor(const TextureView& t);
    // The batch the call whose pixels are `bounds` (`mPieces` in detail) joins.
    Batch& BatchFor(GLuint texture, RectInt scissor, RectInt bounds);
    bool Shares(const Batch& b, RectInt bounds) const;
    void FlushBatches();
    void DrawClear(const uint8_t* bytes);
    void AddTriangles(const uint8_t* bytes, RectInt bounds);
    void AddLine(const uint8_t* bytes, RectInt bounds);
    void SetScissor(RectInt r);

    GlApi mGl;
    bool mDesktop;
    int mWidth = 0, mHeight = 0;
    GLuint mProgram = 0, mVao = 0, mVbo = 0, mFbo = 0, mColor = 0, mWhite = 0;
    GLint mFrameSize = -1;
    std::unordered_map<uint64_t, Held> mTextures;
    uint64_t mFrames = 0;
    // The batches being gathered (the first `mBatchCount` of `mBatches`, whose storage is kept
    // from frame to frame) and all their vertices in a row for the buffer.
    std::vector<Batch> mBatches;
    size_t mBatchCount = 0;
    std::vector<Vertex> mStaging;
    std::vector<Vertex> mCall;     // the vertices of the call being added
    std::vector<RectInt> mPieces;  // and its pieces
    RectInt mBox;
    RectInt mScissor{-1, -1, -1, -1};
    int mDrawCalls = 0, mUploads = 0, mLastDrawCalls = 0, mLastUploads = 0;
    size_t mBufferBytes = 0;
};

}  // namespace engine::render::gl

// render/gl: draws a frame's recorded calls with OpenGL ES 3 (or GL 3.3 core) into a framebuffer
// of the frame's size, as the CPU rasterizer draws them into pixels: the same sampling (bilinear,
// exact for one texel per pixel), the same straight-alpha blending over an opaque frame, clips
// as scissors. Each texture is uploaded once per stamp and freed when no frame shows it; calls
// that share a texture and a clip go out in one draw call, also across calls of other textures
// whose pixels they do not share, and untextured calls join any of them. Glyph atlases (of every
// font and size) share one texture, each in a region of its own, so text of any size batches.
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
        int region = -1;  // a glyph atlas's place in the shared texture (`id` is then that texture)
    };
    // A glyph atlas's pixels in the shared texture, with empty texels around it so that bilinear
    // samples at its edges take nothing of a neighbour.
    struct Region {
        const uint8_t* pixels;
        int width, height, x, y;
        uint64_t replay;  // the last Replay that named it: its pixels are valid during that one
        bool live;
    };
    struct Shelf {
        int y, height, end;  // `end`: where its next region may start
    };
    // Texture coordinates of a texture's own into the texture bound for it.
    struct UvMap {
        float su = 1, sv = 1, ou = 0, ov = 0;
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
    GLuint TextureFor(const TextureView& t, UvMap* map);
    void Touch(Held& h);
    // Puts the atlas `t` into the shared texture under its stamp; false when it does not fit
    // (it then gets a texture of its own).
    bool PlaceGlyphs(const TextureView& t, Held& held);
    int AllocateRegion(int width, int height);
    bool FitOnShelves(std::vector<Shelf>& shelves, int textureWidth, int textureHeight, int w, int h, int* x, int* y) const;
    // Lays the regions named in this Replay and a new one of `width` x `height` out anew in a new
    // shared texture; -1 when they cannot fit in one.
    int Repack(int width, int height);
    void UploadRegion(const Region& r);
    void DropGlyphTexture();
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
    uint64_t mFrames = 0, mReplays = 0;
    GLuint mGlyphTexture = 0, mGlyphFbo = 0;
    int mGlyphWidth = 0, mGlyphHeight = 0, mMaxTexture = 2048;
    std::vector<Region> mRegions;
    std::vector<Shelf> mShelves;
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

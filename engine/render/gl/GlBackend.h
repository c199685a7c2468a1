// render/gl: draws a frame's recorded calls with OpenGL ES 3 (or GL 3.3 core) into a framebuffer
// of the frame's size, as the CPU rasterizer draws them into pixels: the same sampling (bilinear,
// exact for one texel per pixel), the same straight-alpha blending over an opaque frame, clips
// as scissors. Each texture is uploaded once per stamp and freed when no frame shows it;
// consecutive triangles that share a texture and a clip go out in one draw call.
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
    struct Vertex {
        float x, y, u, v, r, g, b, a, nearest;
    };
    struct Held {
        GLuint id = 0;
        uint64_t frame = 0;  // the last whole frame that named it
        const uint8_t* pixels = nullptr;
        int width = 0, height = 0;
    };
    GLuint TextureFor(const TextureView& t);
    void FlushBatch();
    void DrawClear(const uint8_t* bytes);
    void AddTriangles(const uint8_t* bytes);
    void AddLine(const uint8_t* bytes);
    void SetScissor(RectInt r);

    GlApi mGl;
    bool mDesktop;
    int mWidth = 0, mHeight = 0;
    GLuint mProgram = 0, mVao = 0, mVbo = 0, mFbo = 0, mColor = 0, mWhite = 0;
    GLint mFrameSize = -1, mTextured = -1;
    std::unordered_map<uint64_t, Held> mTextures;
    uint64_t mFrames = 0;
    // The batch being gathered: its vertices, texture and scissor.
    std::vector<Vertex> mBatch;
    GLuint mBatchTexture = 0;
    bool mBatchTextured = false;
    RectInt mBatchScissor;
    RectInt mBox;
    RectInt mScissor{-1, -1, -1, -1};
    int mDrawCalls = 0, mUploads = 0, mLastDrawCalls = 0, mLastUploads = 0;
    size_t mBufferBytes = 0;
};

}  // namespace engine::render::gl

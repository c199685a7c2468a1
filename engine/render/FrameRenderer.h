// render: the CPU renderer. Each frame it clears to the main camera's background, draws the world
// sprites through that camera, then the overlay passes (UI canvases, debug lines) into one RGBA
// frame that a window shows or a run writes as PNG.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/Texture2D.h"
#include "engine/render/Rasterizer.h"

namespace engine {
class Runtime;
}

namespace engine::render {

class Renderer;
namespace gl {
class EglContext;
class GlBackend;
struct GlApi;
}  // namespace gl

class FrameRenderer {
public:
    // A pass drawn after the world, in ascending order (debug lines -100, UI canvases 0).
    using Pass = std::function<void(Rasterizer&)>;
    static void RegisterPass(const std::string& name, int order, Pass pass);

    // Renders the current runtime's frames at its render phase while it lives; the frame has the
    // screen size (Screen::width/height) and follows its changes.
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // The renderer whose frame is being drawn now (for immediate-mode GUI), or the latest made.
    static FrameRenderer* Current();

    // Makes one frame now (the render phase does this every frame). Its draw calls are kept and
    // drawn when the frame's pixels are asked for, and only when they differ from the frame
    // shown: a screen that did not change costs no pixels, and a headless run draws only the
    // frames it captures.
    void Render();
    // The last frame made; rows bottom-up like every texture. Its version changes whenever its
    // pixels do.
    const Texture2D& frame() const {
        mRasterizer->Flush();
        if (mGpu) ReadBack();
        return *mFrame;
    }
    Texture2D& mutableFrame() {
        frame();
        mRasterizer->Invalidate();
        return *mFrame;
    }
    // Draws the frames on the GPU, through an OpenGL ES 3 context of its own made with EGL (no
    // display needed). False with the reason in `*why` when no such context can be made: the CPU
    // rasterizer then draws as before.
    bool UseGpu(std::string* why);
    // Draws the frames on the GPU through the GL context current on this thread (a window's),
    // whose functions `getProc` answers; `desktop`: desktop GL 3.3 core rather than GL ES 3.
    bool UseGpu(void* (*getProc)(const char* name), bool desktop, std::string* why);
    // Draws the recorded frame where it differs from the one drawn (on the GPU, not read back)
    // and answers its version, which changes whenever its pixels do.
    uint64_t DrawFrame() const {
        mRasterizer->Flush();
        return mFrame->version();
    }
    // Draws the frame shown (the CPU's, call for call) once more on the GPU, so the two
    // renderers can be compared on one frame. Null with the reason when no GPU is had.
    std::unique_ptr<Texture2D> RedrawOnGpu(std::string* why);
    // The GPU backend drawing the frames, or null when the CPU does.
    gl::GlBackend* gpu() const { return mGpu.get(); }
    Rasterizer& rasterizer() { return *mRasterizer; }
    // The rectangles of the frame (rows bottom-up) whose pixels changed since its `version`;
    // false when that is not known (then all of them may have).
    bool ChangedSince(uint64_t version, std::vector<RectInt>& out) const {
        mRasterizer->Flush();
        return mRasterizer->ChangedSince(version, out);
    }
    // Off: frames are drawn only when their pixels are asked for (a headless run's screenshot).
    void SetDrawEachFrame(bool on) { mDrawEachFrame = on; }
    int framesRendered() const { return mFramesRendered; }
    // Writes the last frame as PNG (through a temporary file). Throws on failure.
    void SavePNG(const std::string& path) const;

private:
    void EnsureSize();
    void ReadBack() const;
    std::unique_ptr<Texture2D> mFrame;
    std::unique_ptr<Rasterizer> mRasterizer;  // recording; flushed by frame()
    std::unique_ptr<gl::EglContext> mEgl;
    std::unique_ptr<gl::GlApi> mWindowGl;  // the functions of a context the renderer was given
    bool mWindowGlDesktop = false;
    std::unique_ptr<gl::GlBackend> mGpu;
    mutable uint64_t mReadVersion = 0;  // the frame version whose GPU pixels mFrame holds
    int mHook = 0;
    int mFlushHook = 0;
    bool mDrawEachFrame = true;
    int mFramesRendered = 0;
    FrameRenderer* mPrevious = nullptr;
    const Runtime* mRenderersOf = nullptr;
    uint64_t mRenderersAt = 0;
    std::vector<Renderer*> mRenderers, mDrawn;
};

}  // namespace engine::render

namespace engine::render {
// Registers the resource loaders for images (.png, .jpg: textures that also serve sprite
// fields), sprites (.sprite) and fonts (.ttf, .otf).
void RegisterResourceLoaders();
}  // namespace engine::render

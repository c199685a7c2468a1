// window: an SDL2 window. It copies the changed rectangles of each frame into the window's own
// surface (shared memory with the X server, no GPU library loaded for pixels drawn on the CPU),
// or, where the window has no surface it can write, shows frames through a renderer's texture;
// or, made with GL, draws through an OpenGL ES 3.0 (else desktop GL 3.3 core) context of its own;
// it turns mouse, touch and text events into queued input events (screen pixels from the
// bottom-left corner).
#pragma once
#include <memory>
#include <string>

#include "engine/window/Window.h"

namespace engine::window {

class SdlWindow : public Window {
public:
    // Throws std::runtime_error with SDL's reason when the video system or window cannot start.
    // `withGl`: a window with a GL context, else (with the reason in `*glFailure`) one without.
    SdlWindow(const std::string& title, int width, int height, bool withGl = false, std::string* glFailure = nullptr);
    ~SdlWindow() override;

    bool PumpEvents() override;
    void Present(const Texture2D& frame, const ChangedSince& changed = {}) override;
    void Wait(double seconds) override;
    const GlContext* gl() const override;
    void PresentGl(uint64_t version, const DrawGl& draw) override;
    int presentedFrames() const override { return mPresented; }
    bool headless() const override { return false; }
    int width() const override { return mWidth; }
    int height() const override { return mHeight; }

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    void TakeEvents();
    bool OpenRenderer();
    bool OpenGl(const std::string& title, std::string* why);
    void CopyToSurface(const Texture2D& frame, const std::vector<RectInt>& rects);
    void CopyToRenderer(const Texture2D& frame, const std::vector<RectInt>& rects);
    int mWidth, mHeight;
    bool mOpen = true;
    int mPresented = 0;
};

}  // namespace engine::window

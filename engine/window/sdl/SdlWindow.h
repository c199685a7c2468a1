// window: an SDL2 window. It shows frames through a streaming texture and turns mouse, touch and
// text events into queued input events (screen pixels from the bottom-left corner).
#pragma once
#include <memory>
#include <string>

#include "engine/window/Window.h"

namespace engine::window {

class SdlWindow : public Window {
public:
    // Throws std::runtime_error with SDL's reason when the video system or window cannot start.
    SdlWindow(const std::string& title, int width, int height);
    ~SdlWindow() override;

    bool PumpEvents() override;
    void Present(const Texture2D& frame) override;
    void Wait(double seconds) override;
    int presentedFrames() const override { return mPresented; }
    bool headless() const override { return false; }
    int width() const override { return mWidth; }
    int height() const override { return mHeight; }

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    void TakeEvents();
    int mWidth, mHeight;
    bool mOpen = true;
    int mPresented = 0;
};

}  // namespace engine::window

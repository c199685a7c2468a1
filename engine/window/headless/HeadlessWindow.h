// window: the backend without a device: frames go nowhere, input comes only from queues.
#pragma once
#include "engine/window/Window.h"

namespace engine::window {

class HeadlessWindow : public Window {
public:
    HeadlessWindow(int width, int height) : mWidth(width), mHeight(height) {}
    bool PumpEvents() override { return true; }
    void Present(const Texture2D&, const ChangedSince& = {}) override { ++mPresented; }
    bool headless() const override { return true; }
    int width() const override { return mWidth; }
    int height() const override { return mHeight; }
    int presentedFrames() const override { return mPresented; }

private:
    int mWidth, mHeight;
    int mPresented = 0;
};

}  // namespace engine::window

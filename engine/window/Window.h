// window: where frames are shown and pointer and text input come from. The SDL2 backend opens a
// real window; the headless one has no device and shows nothing.
#pragma once
#include <memory>
#include <string>

#include "engine/asset/Texture2D.h"

namespace engine::window {

class Window {
public:
    virtual ~Window() = default;
    // Answers false once the user closed the window.
    virtual bool PumpEvents() = 0;
    // Shows a frame (rows bottom-up, scaled to the window). A window may skip a frame it shows
    // already (the same texture at the same version) when nothing asks it to repaint.
    virtual void Present(const Texture2D& frame) = 0;
    // Waits up to `seconds`, taking in events as they come (a window sleeps on its event queue).
    virtual void Wait(double seconds);
    // Frames actually shown so far.
    virtual int presentedFrames() const = 0;
    virtual bool headless() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;

    // The SDL2 window unless `headless` or no display can be opened (then the headless one, with
    // one log line saying why).
    static std::unique_ptr<Window> Create(const std::string& title, int width, int height, bool headless);
    // True when an environment variable names a display (X11, Wayland) or an SDL video driver.
    static bool DisplayAvailable();
};

}  // namespace engine::window

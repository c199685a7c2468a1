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
    // Shows a frame (rows bottom-up, scaled to the window).
    virtual void Present(const Texture2D& frame) = 0;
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

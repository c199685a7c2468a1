// window: where frames are shown and pointer and text input come from. The SDL2 backend opens a
// real window; the headless one has no device and shows nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/Texture2D.h"
#include "engine/core/RectInt.h"

namespace engine::window {

class Window {
public:
    virtual ~Window() = default;
    // Answers false once the user closed the window.
    virtual bool PumpEvents() = 0;
    // Answers the rectangles of a frame (rows bottom-up) whose pixels changed since the frame's
    // `version`, or false when that is not known.
    using ChangedSince = std::function<bool(uint64_t version, std::vector<RectInt>& out)>;
    // Shows a frame (rows bottom-up, scaled to the window). A window may skip a frame it shows
    // already (the same texture at the same version) when nothing asks it to repaint, and, told
    // what changed since the version it shows, updates only that.
    virtual void Present(const Texture2D& frame, const ChangedSince& changed = {}) = 0;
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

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
    // A GL context the window draws through, current on the thread that made the window.
    struct GlContext {
        void* (*getProc)(const char* name) = nullptr;  // its functions, for the GPU renderer
        bool desktop = false;                          // desktop GL 3.3 core rather than GL ES 3.0
        std::string name;                              // "OpenGL ES 3.0" or "OpenGL 3.3 core", for the log
    };
    // The window's GL context, or null when it has none (not asked for, or none could be made).
    virtual const GlContext* gl() const { return nullptr; }
    // Shows a frame drawn on the GPU, whose pixels change with `version`: unless the window shows
    // that version already and nothing asks it to repaint, `draw(width, height)` draws it into
    // the window's framebuffer of that size and the window swaps it onto the screen. A still
    // screen swaps nothing.
    using DrawGl = std::function<void(int width, int height)>;
    virtual void PresentGl(uint64_t version, const DrawGl& draw) {}
    // Waits up to `seconds`, taking in events as they come (a window sleeps on its event queue).
    virtual void Wait(double seconds);
    // Frames actually shown so far.
    virtual int presentedFrames() const = 0;
    virtual bool headless() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;

    // The SDL2 window unless `headless` or no display can be opened (then the headless one, with
    // one log line saying why). `withGl`: the window draws through a GL context of its own (see
    // gl()); when none can be made it shows frames drawn on the CPU, and `*glFailure` says why.
    static std::unique_ptr<Window> Create(const std::string& title, int width, int height, bool headless,
                                          bool withGl = false, std::string* glFailure = nullptr);
    // True when an environment variable names a display (X11, Wayland) or an SDL video driver.
    static bool DisplayAvailable();
    // True when the machine has a GPU a window's GL context would run on, found without loading
    // a GL driver (a software GL alone maps tens of megabytes). On Linux that is a DRM render node
    // ("renderD*") in /dev/dri, or in the folder LUMEN_GPU_DEVICE_DIR names; elsewhere (Android,
    // iOS, macOS, Windows) a GPU is taken to be there. When there is none, `*none` says why.
    static bool GpuDeviceAvailable(std::string* none = nullptr);
};

}  // namespace engine::window

/*
 * Chooses between an SDL window and a headless one, and probes the machine for a display and a
 * GPU. Create tries SDL only when DisplayAvailable agrees, and goes headless when opening throws.
 * GpuDeviceAvailable is a separate query that Create does not consult.
 */
#include "engine/window/Window.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/window/headless/HeadlessWindow.h"
#include "engine/window/sdl/SdlWindow.h"

namespace engine::window {

void Window::Wait(double seconds) {
    // Zero, negative and NaN durations all fail this test and return at once.
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool Window::DisplayAvailable() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(var);
        // A variable that is set but empty counts as unset.
        if (v && *v) return true;
    }
    return false;
}

bool Window::GpuDeviceAvailable(std::string* none) {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* dir = std::getenv("LUMEN_GPU_DEVICE_DIR");
    const std::string folder = dir && *dir ? dir : "/dev/dri";
    // Only the names are read: the nodes are not opened.
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder from throwing; the loop just
    // ends and the answer is false. A name such as renderD128 matches the prefix, card0 does not.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    if (none) *none = "no GPU render node in " + folder + ", so only software GL could draw";
    return false;
#else
    (void)none;
    return true;
#endif
}

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height, bool headless, bool withGl,
                                       std::string* glFailure) {
    if (!headless) {
        if (!DisplayAvailable()) {
            Debug::Log("No display: running without a window");
        } else {
            try {
                return std::make_unique<SdlWindow>(title, width, height, withGl, glFailure);
            } catch (const std::exception& e) {
                // A failed open is only a warning: control falls through to the headless window
                // below.
                Debug::LogWarning(std::string("Cannot open a window, running without one: ") + e.what());
            }
        }
    }
    return std::make_unique<HeadlessWindow>(width, height);
}

}  // namespace engine::window

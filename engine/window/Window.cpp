#include "engine/window/Window.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/window/headless/HeadlessWindow.h"
#include "engine/window/sdl/SdlWindow.h"

namespace engine::window {

void Window::Wait(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool Window::DisplayAvailable() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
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
                Debug::LogWarning(std::string("Cannot open a window, running without one: ") + e.what());
            }
        }
    }
    return std::make_unique<HeadlessWindow>(width, height);
}

}  // namespace engine::window

#include "engine/window/sdl/SdlWindow.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/sdl/SdlLibrary.h"

namespace engine::window {

struct SdlWindow::Impl {
    const sdl::Sdl* sdl = nullptr;  // SDL2, loaded by the first window
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texW = 0, texH = 0;
    std::vector<uint8_t> rows;  // the frame flipped to top-down rows
    const Texture2D* shown = nullptr;  // the frame on screen and its version
    uint64_t shownVersion = 0;
    bool repaint = true;  // the window system lost or resized what was shown
};

SdlWindow::SdlWindow(const std::string& title, int width, int height)
    : mImpl(std::make_unique<Impl>()), mWidth(width), mHeight(height) {
    std::string missing;
    mImpl->sdl = sdl::LoadSdl(&missing);
    if (!mImpl->sdl) throw std::runtime_error(missing);
    const sdl::Sdl& sdl = *mImpl->sdl;
    if (sdl.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(sdl.SDL_GetError());
    mImpl->window = sdl.SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (!mImpl->window) {
        std::string why = sdl.SDL_GetError();
        sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(why);
    }
    // The frame is drawn on the CPU already; the renderer only scales and shows it, so any kind
    // will do, the software one where nothing else exists.
    mImpl->renderer = sdl.SDL_CreateRenderer(mImpl->window, -1, 0);
    if (!mImpl->renderer) mImpl->renderer = sdl.SDL_CreateRenderer(mImpl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!mImpl->renderer) {
        std::string why = sdl.SDL_GetError();
        sdl.SDL_DestroyWindow(mImpl->window);
        sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(why);
    }
    sdl.SDL_StartTextInput();
}

SdlWindow::~SdlWindow() {
    const sdl::Sdl& sdl = *mImpl->sdl;
    sdl.SDL_StopTextInput();
    if (mImpl->texture) sdl.SDL_DestroyTexture(mImpl->texture);
    if (mImpl->renderer) sdl.SDL_DestroyRenderer(mImpl->renderer);
    if (mImpl->window) sdl.SDL_DestroyWindow(mImpl->window);
    sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::PumpEvents() {
    TakeEvents();
    return mOpen;
}

void SdlWindow::Wait(double seconds) {
    const sdl::Sdl& sdl = *mImpl->sdl;
    // Sleeps on the event queue, so that an idle window costs nothing; events that come are taken
    // in at once (for the next frame) and the wait goes on until its end.
    auto end = sdl.SDL_GetTicks64() + static_cast<Uint64>(std::max(0.0, seconds) * 1000.0 + 0.5);
    while (mOpen) {
        Uint64 now = sdl.SDL_GetTicks64();
        if (now >= end) break;
        if (sdl.SDL_WaitEventTimeout(nullptr, static_cast<int>(end - now))) TakeEvents();
    }
}

void SdlWindow::TakeEvents() {
    const sdl::Sdl& sdl = *mImpl->sdl;
    using input::Input;
    using input::PointerAction;
    bool& open = mOpen;
    SDL_Event e;
    // Window pixels count from the top-left; the input system's from the bottom-left.
    auto at = [&](int x, int y) { return Vector2{static_cast<float>(x), static_cast<float>(mHeight - y)}; };
    while (sdl.SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                // The game hears that its player looked away, as a phone game does when sent
                // to the background.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    Application::NotifyLifecycle(AppLifecycle::Pause);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    Application::NotifyLifecycle(AppLifecycle::Resume);
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    mImpl->repaint = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Input::QueuePointer(PointerAction::Down, at(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Input::QueuePointer(PointerAction::Up, at(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) Input::QueuePointer(PointerAction::Move, at(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                auto action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                              : e.type == SDL_FINGERUP ? PointerAction::Up
                                                       : PointerAction::Move;
                Input::QueuePointer(action, at(static_cast<int>(e.tfinger.x * mWidth), static_cast<int>(e.tfinger.y * mHeight)));
                break;
            }
            case SDL_MOUSEWHEEL: {
                float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                Input::QueueScroll({e.wheel.x * dir, e.wheel.y * dir});
                break;
            }
            case SDL_TEXTINPUT:
                Input::QueueText(e.text.text);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_BACKSPACE) Input::QueueText("\b");
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) Input::QueueText("\n");
                if (e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z && !e.key.repeat)
                    Input::QueueKey(std::string(1, static_cast<char>(e.key.keysym.sym)));
                break;
            default:
                break;
        }
    }
}

void SdlWindow::Present(const Texture2D& frame) {
    const sdl::Sdl& sdl = *mImpl->sdl;
    int w = frame.width(), h = frame.height();
    if (w <= 0 || h <= 0) return;
    if (!mImpl->repaint && mImpl->shown == &frame && mImpl->shownVersion == frame.version()) return;
    mImpl->shown = &frame;
    mImpl->shownVersion = frame.version();
    mImpl->repaint = false;
    ++mPresented;
    if (!mImpl->texture || mImpl->texW != w || mImpl->texH != h) {
        if (mImpl->texture) sdl.SDL_DestroyTexture(mImpl->texture);
        mImpl->texture = sdl.SDL_CreateTexture(mImpl->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        mImpl->texW = w;
        mImpl->texH = h;
        if (!mImpl->texture) return;
    }
    size_t stride = static_cast<size_t>(w) * 4;
    mImpl->rows.resize(stride * h);
    const auto& px = frame.pixels();
    for (int y = 0; y < h; ++y)
        std::copy(px.begin() + (h - 1 - y) * stride, px.begin() + (h - y) * stride, mImpl->rows.begin() + y * stride);
    sdl.SDL_UpdateTexture(mImpl->texture, nullptr, mImpl->rows.data(), static_cast<int>(stride));
    sdl.SDL_RenderClear(mImpl->renderer);
    sdl.SDL_RenderCopy(mImpl->renderer, mImpl->texture, nullptr, nullptr);
    sdl.SDL_RenderPresent(mImpl->renderer);
}

}  // namespace engine::window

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
    SDL_Surface* surface = nullptr;    // the window's own pixels, when it has them
    SDL_Renderer* renderer = nullptr;  // else a renderer and its texture
    SDL_Texture* texture = nullptr;
    int texW = 0, texH = 0;
    std::vector<uint8_t> rows;         // a changed rectangle flipped to top-down rows, for the renderer
    const Texture2D* shown = nullptr;  // the frame on screen and its version
    uint64_t shownVersion = 0;
    bool repaint = true;              // the window system lost or resized what was shown
    SDL_GLContext context = nullptr;  // a window made with GL draws through this
    GlContext gl;
    uint64_t glVersion = 0;  // the version of the GPU frame on screen
    bool glShown = false;
};

namespace {

// The window surface formats frames are copied into directly: 32-bit pixels whose bytes are
// B, G, R, X/A in memory (the X server's usual depth-24 visual) or R, G, B, X/A.
enum class SurfaceOrder { None, Bgrx, Rgbx };

SurfaceOrder OrderOf(const SDL_Surface* s) {
    if (!s || !s->format || s->format->BytesPerPixel != 4) return SurfaceOrder::None;
    const SDL_PixelFormat& f = *s->format;
    const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    if (f.Rmask == 0x00ff0000u && f.Gmask == 0x0000ff00u && f.Bmask == 0x000000ffu)
        return little ? SurfaceOrder::Bgrx : SurfaceOrder::None;
    if (f.Rmask == 0x000000ffu && f.Gmask == 0x0000ff00u && f.Bmask == 0x00ff0000u)
        return little ? SurfaceOrder::Rgbx : SurfaceOrder::None;
    return SurfaceOrder::None;
}

// One row of RGBA frame pixels as B, G, R, A bytes.
void SwapRedBlue(uint32_t* d, const uint32_t* s, int n) {
    for (int i = 0; i < n; ++i) {
        const uint32_t v = s[i];
        d[i] = (v & 0xff00ff00u) | ((v & 0xffu) << 16) | ((v >> 16) & 0xffu);
    }
}

}  // namespace

SdlWindow::SdlWindow(const std::string& title, int width, int height, bool withGl, std::string* glFailure)
    : mImpl(std::make_unique<Impl>()), mWidth(width), mHeight(height) {
    std::string missing;
    mImpl->sdl = sdl::LoadSdl(&missing);
    if (!mImpl->sdl) throw std::runtime_error(missing);
    const sdl::Sdl& sdl = *mImpl->sdl;
    if (sdl.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(sdl.SDL_GetError());
    if (withGl) {
        std::string why;
        if (OpenGl(title, &why)) {
            sdl.SDL_StartTextInput();
            return;
        }
        if (glFailure) *glFailure = why;
    }
    mImpl->window = sdl.SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (!mImpl->window) {
        std::string why = sdl.SDL_GetError();
        sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(why);
    }
    // The frame is drawn on the CPU already: the window's own surface shows it without a GPU
    // library (a software GL alone maps tens of megabytes) and takes changed rectangles as they
    // are. SDL would back that surface with a GL texture unless told not to.
    sdl.SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    mImpl->surface = sdl.SDL_GetWindowSurface(mImpl->window);
    if (OrderOf(mImpl->surface) == SurfaceOrder::None) {
        mImpl->surface = nullptr;
        if (!OpenRenderer()) {
            std::string why = sdl.SDL_GetError();
            sdl.SDL_DestroyWindow(mImpl->window);
            sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error(why);
        }
    }
    sdl.SDL_StartTextInput();
}

bool SdlWindow::OpenRenderer() {
    const sdl::Sdl& sdl = *mImpl->sdl;
    // The renderer only scales and shows the frame, so any kind will do, the software one where
    // nothing else exists.
    mImpl->renderer = sdl.SDL_CreateRenderer(mImpl->window, -1, 0);
    if (!mImpl->renderer) mImpl->renderer = sdl.SDL_CreateRenderer(mImpl->window, -1, SDL_RENDERER_SOFTWARE);
    return mImpl->renderer != nullptr;
}

bool SdlWindow::OpenGl(const std::string& title, std::string* why) {
    const sdl::Sdl& sdl = *mImpl->sdl;
    // GL ES 3.0 is what phones have; desktop GL 3.3 core where the system offers no ES. Each try
    // makes its own window, as the GL attributes choose the window's visual.
    struct Try {
        int profile, major, minor;
        bool desktop;
        const char* name;
    };
    const Try tries[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, false, "OpenGL ES 3.0"},
                         {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, true, "OpenGL 3.3 core"}};
    std::string failures;
    for (const Try& t : tries) {
        sdl.SDL_GL_ResetAttributes();
        sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, t.profile);
        sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, t.major);
        sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, t.minor);
        // The frame is drawn into a framebuffer of the GPU renderer's own and copied to the
        // window's: no depth, stencil or alpha there.
        sdl.SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        sdl.SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        sdl.SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        sdl.SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        sdl.SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        sdl.SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        sdl.SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_Window* window = sdl.SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mWidth,
                                                  mHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext context = window ? sdl.SDL_GL_CreateContext(window) : nullptr;
        if (!context) {
            failures += std::string(failures.empty() ? "" : "; ") + t.name + ": " + sdl.SDL_GetError();
            if (window) sdl.SDL_DestroyWindow(window);
            continue;
        }
        // The frame loop paces the frames; a swap that waited for the display as well would
        // halve the rate whenever a frame came late.
        sdl.SDL_GL_SetSwapInterval(0);
        sdl.SDL_ShowWindow(window);
        mImpl->window = window;
        mImpl->context = context;
        mImpl->gl.getProc = sdl.SDL_GL_GetProcAddress;
        mImpl->gl.desktop = t.desktop;
        mImpl->gl.name = t.name;
        return true;
    }
    sdl.SDL_GL_ResetAttributes();
    if (why) *why = "no GL context of the window: " + failures;
    return false;
}

const Window::GlContext* SdlWindow::gl() const { return mImpl->context ? &mImpl->gl : nullptr; }

void SdlWindow::PresentGl(uint64_t version, const DrawGl& draw) {
    if (!mImpl->context) return;
    if (!mImpl->repaint && mImpl->glShown && mImpl->glVersion == version) return;
    const sdl::Sdl& sdl = *mImpl->sdl;
    int w = 0, h = 0;
    sdl.SDL_GL_GetDrawableSize(mImpl->window, &w, &h);
    if (w <= 0 || h <= 0) return;
    draw(w, h);
    sdl.SDL_GL_SwapWindow(mImpl->window);
    mImpl->glVersion = version;
    mImpl->glShown = true;
    mImpl->repaint = false;
    ++mPresented;
}

SdlWindow::~SdlWindow() {
    const sdl::Sdl& sdl = *mImpl->sdl;
    sdl.SDL_StopTextInput();
    if (mImpl->context) sdl.SDL_GL_DeleteContext(mImpl->context);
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
    // The end was fixed in whole milliseconds before the loop, so events do not lengthen the wait:
    // 0.016 s gives 16 ms, and a negative time gives none. Closing the window ends the wait early.
    while (mOpen) {
        Uint64 now = sdl.SDL_GetTicks64();
        if (now >= end) break;
        // The null event leaves what arrived in the queue, where TakeEvents then polls it.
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
            case SDL_QUIT: open = false; break;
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
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::QueuePointer(PointerAction::Move, at(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                auto action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                              : e.type == SDL_FINGERUP ? PointerAction::Up
                                                       : PointerAction::Move;
                Input::QueuePointer(action,
                                    at(static_cast<int>(e.tfinger.x * mWidth), static_cast<int>(e.tfinger.y * mHeight)));
                break;
            }
            case SDL_MOUSEWHEEL: {
                float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                Input::QueueScroll({e.wheel.x * dir, e.wheel.y * dir});
                break;
            }
            case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_BACKSPACE) Input::QueueText("\b");
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) Input::QueueText("\n");
                if (e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z && !e.key.repeat)
                    Input::QueueKey(std::string(1, static_cast<char>(e.key.keysym.sym)));
                break;
            default: break;
        }
    }
}

void SdlWindow::Present(const Texture2D& frame, const ChangedSince& changed) {
    const sdl::Sdl& sdl = *mImpl->sdl;
    const int w = frame.width(), h = frame.height();
    if (w <= 0 || h <= 0) return;
    const bool same = !mImpl->repaint && mImpl->shown == &frame;
    if (same && mImpl->shownVersion == frame.version()) return;
    std::vector<RectInt> rects;
    if (!same || !changed || !changed(mImpl->shownVersion, rects)) rects.assign(1, RectInt{0, 0, w, h});
    if (mImpl->repaint && mImpl->surface) {
        // A resized window has a new surface; one that cannot take frames any more falls back.
        mImpl->surface = sdl.SDL_GetWindowSurface(mImpl->window);
        if (OrderOf(mImpl->surface) == SurfaceOrder::None) {
            mImpl->surface = nullptr;
            if (!OpenRenderer()) return;
        }
    }
    mImpl->shown = &frame;
    mImpl->shownVersion = frame.version();
    mImpl->repaint = false;
    ++mPresented;
    if (mImpl->surface)
        CopyToSurface(frame, rects);
    else
        CopyToRenderer(frame, rects);
}

void SdlWindow::CopyToSurface(const Texture2D& frame, const std::vector<RectInt>& rects) {
    const sdl::Sdl& sdl = *mImpl->sdl;
    SDL_Surface* s = mImpl->surface;
    const int w = frame.width(), h = frame.height();
    const bool swap = OrderOf(s) == SurfaceOrder::Bgrx;
    const auto* px = reinterpret_cast<const uint32_t*>(frame.pixels().data());
    if (s->w != w || s->h != h) {
        // A frame of another size than the window is scaled to it, nearest pixel, whole.
        std::vector<uint32_t> row(static_cast<size_t>(s->w));
        for (int y = 0; y < s->h; ++y) {
            const uint32_t* from = px + static_cast<size_t>(h - 1 - static_cast<int64_t>(y) * h / s->h) * w;
            for (int x = 0; x < s->w; ++x) row[x] = from[static_cast<int64_t>(x) * w / s->w];
            auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
            if (swap)
                SwapRedBlue(to, row.data(), s->w);
            else
                std::copy(row.begin(), row.end(), to);
        }
        const SDL_Rect all{0, 0, s->w, s->h};
        sdl.SDL_UpdateWindowSurfaceRects(mImpl->window, &all, 1);
        return;
    }
    std::vector<SDL_Rect> areas;
    for (RectInt r : rects) {
        r = r.Intersect({0, 0, w, h});
        if (r.empty()) continue;
        // Frame rows count from the bottom, the window's from the top.
        const int top = h - r.yMax();
        for (int y = 0; y < r.height; ++y) {
            const uint32_t* from = px + static_cast<size_t>(r.yMax() - 1 - y) * w + r.x;
            auto* to =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(top + y) * s->pitch) +
                r.x;
            if (swap)
                SwapRedBlue(to, from, r.width);
            else
                std::copy(from, from + r.width, to);
        }
        areas.push_back({r.x, top, r.width, r.height});
    }
    if (!areas.empty()) sdl.SDL_UpdateWindowSurfaceRects(mImpl->window, areas.data(), static_cast<int>(areas.size()));
}

void SdlWindow::CopyToRenderer(const Texture2D& frame, const std::vector<RectInt>& rects) {
    const sdl::Sdl& sdl = *mImpl->sdl;
    if (!mImpl->renderer && !OpenRenderer()) return;
    const int w = frame.width(), h = frame.height();
    if (!mImpl->texture || mImpl->texW != w || mImpl->texH != h) {
        if (mImpl->texture) sdl.SDL_DestroyTexture(mImpl->texture);
        mImpl->texture = sdl.SDL_CreateTexture(mImpl->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        mImpl->texW = w;
        mImpl->texH = h;
        if (!mImpl->texture) return;
        return CopyToRenderer(frame, {RectInt{0, 0, w, h}});  // a new texture holds nothing yet
    }
    const size_t frameStride = static_cast<size_t>(w) * 4;
    const auto& px = frame.pixels();
    for (RectInt r : rects) {
        r = r.Intersect({0, 0, w, h});
        if (r.empty()) continue;
        const size_t stride = static_cast<size_t>(r.width) * 4;
        mImpl->rows.resize(stride * r.height);
        for (int y = 0; y < r.height; ++y) {
            const uint8_t* from =
                px.data() + static_cast<size_t>(r.yMax() - 1 - y) * frameStride + static_cast<size_t>(r.x) * 4;
            std::copy(from, from + stride, mImpl->rows.begin() + static_cast<std::ptrdiff_t>(y * stride));
        }
        const SDL_Rect area{r.x, h - r.yMax(), r.width, r.height};
        sdl.SDL_UpdateTexture(mImpl->texture, &area, mImpl->rows.data(), static_cast<int>(stride));
    }
    sdl.SDL_RenderClear(mImpl->renderer);
    sdl.SDL_RenderCopy(mImpl->renderer, mImpl->texture, nullptr, nullptr);
    sdl.SDL_RenderPresent(mImpl->renderer);
}

}  // namespace engine::window

// The window backends: the SDL2 window (on SDL's dummy video driver, so no display is needed)
// turns its events into queued input; without a display the headless backend is chosen.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/window/Window.h"
#include "engine/window/headless/HeadlessWindow.h"
#include "engine/window/sdl/SdlWindow.h"

namespace {

using namespace engine;
using namespace engine::input;
using namespace engine::window;

// These tests run the window backends through Window::Create, which picks SDL or headless from
// environment variables that SetUp saves and TearDown puts back. The input test pushes raw SDL
// events, lets PumpEvents turn them into queued input, and reads the result from Input after a
// Tick. The drawing test finds the SDL window by its title and reads its surface back, to see
// which pixels each Present copied. Variables have to be set before the window is created.
class WindowTest : public coretest::EngineTest {
protected:
    void SetUp() override {
        coretest::EngineTest::SetUp();
        Input::Reset();
        for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            const char* v = std::getenv(var);
            // nullopt keeps "not set" apart from "set to an empty string", so TearDown knows
            // whether to set or unset. The value is copied because a later setenv may invalidate
            // the pointer from getenv.
            mSaved.emplace_back(var, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (auto& [var, value] : mSaved) {
            if (value)
                setenv(var.c_str(), value->c_str(), 1);
            else
                unsetenv(var.c_str());
        }
        Input::Reset();
        coretest::EngineTest::TearDown();
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

TEST_F(WindowTest, WithoutADisplayTheHeadlessBackendIsUsed) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_FALSE(Window::DisplayAvailable());
    // The last argument is false, as in the SDL tests, so only the cleared variables can account
    // for the headless result.
    auto w = Window::Create("t", 64, 48, false);
    EXPECT_TRUE(w->headless());
    EXPECT_TRUE(LoggedWarning("") || mLog.Contains("No display"));
    auto h = Window::Create("t", 64, 48, true);
    EXPECT_TRUE(h->headless());
    Texture2D frame(64, 48);
    h->Present(frame);
    EXPECT_TRUE(h->PumpEvents());
    EXPECT_EQ(static_cast<HeadlessWindow&>(*h).presentedFrames(), 1);
}

TEST_F(WindowTest, SdlWindowTurnsEventsIntoInput) {
    // SDL reads this variable when its video part starts, so it has to come before Create. It also
    // makes DisplayAvailable true on a machine with no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(Window::DisplayAvailable());
    auto w = Window::Create("Lumen test", 64, 48, false);
    ASSERT_FALSE(w->headless()) << "SDL could not open a window on its dummy driver";
    Texture2D frame(64, 48);
    frame.SetPixel(0, 0, Color::red());
    w->Present(frame);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = 10;
    e.button.y = 8;
    SDL_PushEvent(&e);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "hi", sizeof(t.text.text));
    SDL_PushEvent(&t);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&k);
    EXPECT_TRUE(w->PumpEvents());
    // PumpEvents only queues the input; the frame run here makes it the state that Input reports.
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // SDL counts rows from the top and Input from the bottom: 48 - 8 = 40, while x stays 10.
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 40)) << "window rows count from the top";
    EXPECT_EQ(Input::inputString(), "hi\b");

    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    EXPECT_FALSE(w->PumpEvents());
}

}  // namespace

namespace {

// SDL window ids start at 1 and unused ids give null, so probing a small range finds the window
// without help from the Window class. Returns null when no title matches.
SDL_Window* WindowTitled(const char* title) {
    for (Uint32 id = 1; id < 256; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::string(SDL_GetWindowTitle(w)) == title) return w;
    return nullptr;
}

// The window's pixel at (x, y) from its top-left, as RGB.
std::array<int, 3> Shown(SDL_Window* w, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(w);
    Uint32 v;
    // Rows are pitch bytes apart, which may be more than the width needs. The read takes 4-byte
    // pixels for granted, and SDL_GetRGB then decodes them by the surface's own format, so channel
    // order doesn't matter.
    std::memcpy(&v, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

}  // namespace

TEST_F(WindowTest, SdlWindowShowsTheChangedRectanglesOfAFrame) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto w = Window::Create("Lumen present test", 40, 30, false);
    ASSERT_FALSE(w->headless());
    SDL_Window* sw = WindowTitled("Lumen present test");
    ASSERT_NE(sw, nullptr);
    Texture2D frame(40, 30);
    // Red follows x and green follows y, so a shifted or flipped copy would not match.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) frame.SetPixel(x, y, Color(x / 40.0f, y / 30.0f, 0.5f));
    frame.Apply();
    int asked = 0;
    std::vector<RectInt> answer;
    // Stands in for the renderer's answer: returning true means the rectangles in `out` are the
    // full list of changes. It reads `answer` by reference, so later assignments take effect.
    auto changed = [&](uint64_t, std::vector<RectInt>& out) {
        ++asked;
        out = answer;
        return true;
    };
    w->Present(frame, changed);
    EXPECT_EQ(asked, 0) << "a frame not shown before is shown whole";
    auto expect = [&](int x, int y) {
        const uint8_t* p = frame.pixels().data() + (static_cast<size_t>(y) * 40 + x) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Frame row y is window row 29 - y, so the frame's bottom row 0 is compared with window row
    // 29.
    for (int y = 0; y < 30; y += 7)
        for (int x = 0; x < 40; x += 3) ASSERT_EQ(Shown(sw, x, 29 - y), expect(x, y)) << x << "," << y;

    // Two pixels change, but the renderer names the rectangle of one: only that is copied.
    const auto before = Shown(sw, 30, 29 - 20);
    frame.SetPixel(5, 4, Color::red());
    frame.SetPixel(30, 20, Color::green());
    frame.Apply();
    // Covers x 4 to 6 and y 3 to 5, which takes in (5, 4) and leaves out (30, 20).
    answer = {RectInt{4, 3, 3, 3}};
    w->Present(frame, changed);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Shown(sw, 5, 29 - 4), (std::array<int, 3>{255, 0, 0})) << "rows count from the bottom in a frame";
    EXPECT_EQ(Shown(sw, 30, 29 - 20), before) << "outside the changed rectangles nothing is copied";
    EXPECT_EQ(w->presentedFrames(), 2);
    w->Present(frame, changed);
    EXPECT_EQ(w->presentedFrames(), 2) << "the frame shown already is not shown again";

    // Not knowing what changed shows it whole.
    frame.Apply();
    // False means the changes are unknown. The green pixel at (30, 20), left out of the earlier
    // copy, now shows.
    w->Present(frame, [](uint64_t, std::vector<RectInt>&) { return false; });
    EXPECT_EQ(Shown(sw, 30, 29 - 20), (std::array<int, 3>{0, 255, 0}));
}

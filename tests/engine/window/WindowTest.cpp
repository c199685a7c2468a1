// The window backends: the SDL2 window (on SDL's dummy video driver, so no display is needed)
// turns its events into queued input; without a display the headless backend is chosen.
#include <gtest/gtest.h>

#include <cstdlib>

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

// Picks a window backend by changing environment variables, then checks what the chosen window
// does with frames and events. The variables belong to the whole process, so SetUp records them
// and TearDown puts them back for later tests. In the SDL case events are pushed into SDL's own
// queue, PumpEvents turns them into queued input, and a Tick is needed before Input reports them.
class WindowTest : public coretest::EngineTest {
protected:
    void SetUp() override {
        coretest::EngineTest::SetUp();
        Input::Reset();
        for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            const char* v = std::getenv(var);
            // Copies the string, since getenv's pointer may not survive a later setenv, and keeps
            // unset apart from set but empty so that TearDown can restore either.
            mSaved.emplace_back(var, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (auto& [var, value] : mSaved) {
            if (value) setenv(var.c_str(), value->c_str(), 1);
            else unsetenv(var.c_str());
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
    // The last argument does not ask for headless here, so the choice comes from the missing
    // display alone; the second window below asks for it outright.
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
    // Mouse id 0 marks a real mouse; SDL reserves a special id for mouse events that it
    // synthesises from touches.
    e.button.which = 0;
    e.button.x = 10;
    e.button.y = 8;
    SDL_PushEvent(&e);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "hi", sizeof(t.text.text));
    SDL_PushEvent(&t);
    SDL_Event k{};
    // Backspace arrives as a key press and not as text input, yet it must join the typed
    // characters as \b, in the order in which the events were pushed.
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&k);
    EXPECT_TRUE(w->PumpEvents());
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Row 8 from the top of a 48-pixel window is 48 - 8 = 40 from the bottom.
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 40)) << "window rows count from the top";
    EXPECT_EQ(Input::inputString(), "hi\b");

    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    // PumpEvents returns false once a quit was requested, which is how a main loop learns to stop.
    EXPECT_FALSE(w->PumpEvents());
}

}  // namespace

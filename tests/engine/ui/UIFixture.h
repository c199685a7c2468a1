// UI test fixture: the engine fixture with the UI types registered, a screen of a chosen size, a
// root canvas with a raycaster, an event system, and pointer helpers that go through the input
// module and the event system (never calling handlers directly).
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/EngineFixture.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/UI.h"
#include "support/Modules.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;
using engine::input::Input;
using engine::input::PointerAction;

class UITest : public coretest::EngineTest {
protected:
    void SetUp() override {
        coretest::EngineTest::SetUp();
        lumen::test::AddModules({&engine::RENDER_MODULE, &engine::UI_MODULE});
        Input::Reset();
        Screen::SetSize(ScreenWidth(), ScreenHeight());
    }
    void TearDown() override {
        Input::Reset();
        coretest::EngineTest::TearDown();
    }
    virtual int ScreenWidth() const { return 400; }
    virtual int ScreenHeight() const { return 300; }

    // A root canvas "Canvas" at scale 1 (one unit per pixel) with a raycaster, and an event system.
    RectTransform* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = CreateUIObject(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        go->AddComponent<GraphicRaycaster>();
        if (!EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        return static_cast<RectTransform*>(go->transform());
    }

    // A child rectangle with its lower-left corner at (x, y) of the parent's lower-left corner.
    RectTransform* MakeRect(Transform* parent, const std::string& name, float x, float y, float w, float h) {
        GameObject* go = CreateUIObject(name, parent);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        return rt;
    }

    Image* MakeImage(Transform* parent, const std::string& name, float x, float y, float w, float h, Color c) {
        auto* img = MakeRect(parent, name, x, y, w, h)->gameObject()->AddComponent<Image>();
        img->SetColor(c);
        return img;
    }

    // Pointer events in screen pixels (bottom-left origin); each call runs one frame.
    void Down(Vector2 p) {
        Input::QueuePointer(PointerAction::Down, p);
        Tick();
    }
    void Move(Vector2 p) {
        Input::QueuePointer(PointerAction::Move, p);
        Tick();
    }
    void Up(Vector2 p) {
        Input::QueuePointer(PointerAction::Up, p);
        Tick();
    }
    void Click(Vector2 p) {
        Down(p);
        Up(p);
    }
    // Press at `from`, move in `steps` frames to `to`, release there.
    void Drag(Vector2 from, Vector2 to, int steps = 5) {
        Down(from);
        for (int i = 1; i <= steps; ++i) Move(Vector2::Lerp(from, to, static_cast<float>(i) / steps));
        Up(to);
    }
};

// Reads a frame pixel in 0..255 channels (bottom-left origin).
struct Pixel {
    int r, g, b, a;
};
inline Pixel At(const Texture2D& t, int x, int y) {
    const uint8_t* p = &t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}
inline bool Near(Pixel p, int r, int g, int b, int tol = 8) {
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

}  // namespace uitest

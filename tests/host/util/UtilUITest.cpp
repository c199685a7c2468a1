// The UI helpers of Util: rectangles, widgets, and the change-event bridges, driven through the
// event system and the typed text of the input module.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "host/ui/UIFixture.h"
#include "host/util/UtilUI.h"

using namespace engine;
using namespace engine::ui;
using engine::input::Input;
using engine::input::PointerAction;
namespace Util = lumen::Util;

namespace {

// Builds small widgets under a UI root, drives them with queued pointer and text input, and checks
// what the registered listeners report. Recorder makes handlers that append control, id and value
// to one shared list, so the order across several registrations can be checked. The event tests
// register first, run a frame, and only then send input, with further frames to process it. The
// remaining tests call the setters directly and read the components back.
struct Call {
    Component* control;
    int id;
    Util::ChangeValue value;
};

class UtilUITest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        root = MakeRoot();
    }
    // The handler keeps a pointer to the fixture, so it may not be called after the fixture is
    // gone.
    Util::ChangeHandler Recorder() {
        return [this](Component* control, int id, const Util::ChangeValue& v) { calls.push_back({control, id, v}); };
    }
    // Without a parent the box goes under the root. The Image it adds is what the colour and
    // progress tests read back.
    GameObject* Box(const std::string& name, Vector2 size, Transform* parent = nullptr) {
        auto* go = CreateUIObject(name, parent ? parent : root->transform());
        static_cast<RectTransform*>(go->transform())->SetSizeDelta(size);
        go->AddComponent<Image>();
        return go;
    }
    // A slider over its own 200-unit track, 0..1, filled from the left.
    Slider* MakeSlider(GameObject* go) {
        auto* area = CreateUIObject("Fill Area", go->transform());
        auto* areaRect = static_cast<RectTransform*>(area->transform());
        // Anchors from corner to corner with no extra size make the fill area exactly as large as
        // the slider's own box.
        areaRect->SetAnchorMin({0, 0});
        areaRect->SetAnchorMax({1, 1});
        areaRect->SetSizeDelta({0, 0});
        auto* fill = CreateUIObject("Fill", area->transform());
        fill->AddComponent<Image>();
        auto* slider = go->AddComponent<Slider>();
        slider->SetFillRect(static_cast<RectTransform*>(fill->transform()));
        return slider;
    }
    // A scroll view whose content is 3 times its height, scrolling vertically.
    ScrollRect* MakeScroll(GameObject* go) {
        auto* content = CreateUIObject("Content", go->transform());
        auto* rect = static_cast<RectTransform*>(content->transform());
        // Anchored to the top edge at full width with the pivot at its top, the content hangs down
        // from there. It is 600 high, three times the 200 of the boxes used here.
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetSizeDelta({0, 600});
        auto* scroll = go->AddComponent<ScrollRect>();
        scroll->SetContent(rect);
        scroll->SetHorizontal(false);
        return scroll;
    }
    // Presses, moves in equal steps and releases, with a frame after each event so that every one
    // is handled separately. The last move already reaches the release point. With zero steps no
    // move would be sent.
    void Drag(Vector2 from, Vector2 by, int steps) {
        Input::QueuePointer(PointerAction::Down, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // The cast matters: in whole numbers i / steps would be 0 until the last step.
            Input::QueuePointer(PointerAction::Move, from + by * (static_cast<float>(i) / steps));
            Frame();
        }
        Input::QueuePointer(PointerAction::Up, from + by);
        Frame();
    }

    GameObject* root = nullptr;
    std::vector<Call> calls;
    std::vector<std::string> ended;
};

}  // namespace

TEST_F(UtilUITest, SetColorTakesBothScales) {
    auto* go = Box("Swatch", {10, 10});
    // Values above 1 are taken on the 0 to 255 scale and divided, so 128 becomes 128 / 255 =
    // 0.50196. Zero and one mean the same as on the unit scale.
    Util::SetColor(go, 255, 128, 0, 1);
    Color c = go->GetComponent<Image>()->color();
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_NEAR(c.g, 0.50196f, 1e-5);
    EXPECT_FLOAT_EQ(c.b, 0);
    EXPECT_FLOAT_EQ(c.a, 1) << "exactly 1 is not divided";
    // The scale is chosen for each channel by itself: 0.5 stays as it is while the alpha of 128 is
    // divided.
    Util::SetColor(go, 0.5f, 0.25f, 1, 128);
    c = go->GetComponent<Image>()->color();
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6);
}

TEST_F(UtilUITest, RectangleSettersClampPivotAndAnchors) {
    auto* go = Box("Panel", {100, 100});
    auto* rect = static_cast<RectTransform*>(go->transform());
    // Pivot and anchors are held within 0 to 1 on each axis, so 1.5 becomes 1 and -0.2 becomes 0.
    Util::SetUIPivot(go, 1.5f, -0.2f);
    EXPECT_EQ(rect->pivot(), (Vector2{1, 0}));
    Util::SetUIAnchorMin(go, -1, 0.25f);
    Util::SetUIAnchorMax(go, 0.75f, 3);
    EXPECT_EQ(rect->anchorMin(), (Vector2{0, 0.25f}));
    EXPECT_EQ(rect->anchorMax(), (Vector2{0.75f, 1}));
    Util::SetUISize(go, 30, 40);
    EXPECT_EQ(rect->sizeDelta(), (Vector2{30, 40}));
    Util::SetUIAnchorPos(go, 5, 6);
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{5, 6}));
    Util::SetUIAnchoredPosition3D(go, 7, 8, 9);
    EXPECT_EQ(rect->anchoredPosition3D(), (Vector3{7, 8, 9}));
    // Objects without a UI rectangle, or none at all: nothing happens.
    auto* plain = GameObject::Create("Plain");
    Util::SetUIPivot(plain, 0, 0);
    Util::SetUISize(nullptr, 1, 1);
    Util::SetColor(plain, 1, 1, 1, 1);
    Util::SetText(plain, "x");
    Util::SetCanvasSortingOrder(plain, 3);
    Util::SetUIProgress(plain, 1, 1);
}

TEST_F(UtilUITest, ProgressBarsByFillAmountOrByWidth) {
    auto* bar = Box("Bar", {120, 37.8f});
    Util::SetUIProgress(bar, 0.25f, 200);
    // The width is 0.25 * 200 = 50. The height of 37.8 is cut to 37, not rounded to 38.
    EXPECT_EQ(static_cast<RectTransform*>(bar->transform())->sizeDelta(), (Vector2{50, 37}));
    auto* filled = Box("Filled", {120, 20});
    filled->GetComponent<Image>()->SetType(Image::Type::Filled);
    // A filled image shows progress through its fill amount, so the full width of 200 goes unused
    // and the size stays.
    Util::SetUIProgress(filled, 0.4f, 200);
    EXPECT_FLOAT_EQ(filled->GetComponent<Image>()->fillAmount(), 0.4f);
    EXPECT_EQ(static_cast<RectTransform*>(filled->transform())->sizeDelta(), (Vector2{120, 20}));
}

TEST_F(UtilUITest, TextAndCanvasOrder) {
    auto* label = CreateUIObject("Label", root->transform());
    label->AddComponent<Text>();
    Util::SetText(label, "Hello");
    EXPECT_EQ(label->GetComponent<Text>()->text(), "Hello");
    auto* layer = CreateUIObject("Layer", root->transform());
    auto* canvas = layer->AddComponent<Canvas>();
    Util::SetCanvasSortingOrder(layer, 4);
    // Setting the order also turns the override on, as the tween version SortingOrderTo does.
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), 4);
}

TEST_F(UtilUITest, SliderBeforeToggleAndADragReachesTheScript) {
    auto* go = Box("Both", {200, 30});
    Slider* slider = MakeSlider(go);
    auto* toggle = go->AddComponent<Toggle>();
    Util::AddChangeEvent(go, 7, Recorder());
    Frame();
    // Flipping the current state guarantees a real change whichever way the toggle starts, so
    // silence means that nobody listens.
    toggle->SetIsOn(!toggle->isOn());
    EXPECT_TRUE(calls.empty()) << "the toggle is not registered when there is a slider";

    // Press at the left quarter of the track and drag to the right end, through the event system.
    Vector2 centre = ScreenCenter(go);
    // The track is 200 wide, so 50 left of the centre is a quarter of the way along. The press
    // alone reports about 0.25, and moving 150 to the right ends at 1.
    Drag(centre - Vector2{50, 0}, {150, 0}, 3);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().control, slider);
    EXPECT_EQ(calls.front().id, 7);
    EXPECT_NEAR(std::get<float>(calls.front().value), 0.25f, 0.02f);
    EXPECT_FLOAT_EQ(std::get<float>(calls.back().value), 1.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(UtilUITest, ToggleReportsItsStateAndTwoRegistrationsRunTwice) {
    auto* go = Box("Check", {40, 40});
    auto* toggle = go->AddComponent<Toggle>();
    // The toggle starts off without raising an event, so the click must turn it on.
    toggle->SetIsOnWithoutNotify(false);
    Util::AddChangeEvent(go->transform(), 1, Recorder());
    // The cast selects the overload that takes a component. Both registrations end on the same
    // toggle, and one click runs them in the order they were added.
    Util::AddChangeEvent(static_cast<Component*>(toggle), 2, Recorder());
    Frame();
    Click(go);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].id, 1);
    EXPECT_EQ(calls[1].id, 2);
    EXPECT_EQ(calls[0].control, toggle);
    EXPECT_TRUE(std::get<bool>(calls[0].value));
}

TEST_F(UtilUITest, InputFieldAndScrollViewOnOneObjectAreBothRegistered) {
    auto* go = Box("Form", {300, 200});
    auto* label = CreateUIObject("Label", go->transform());
    auto* input = go->AddComponent<InputField>();
    input->SetTextComponent(label->AddComponent<Text>());
    ScrollRect* scroll = MakeScroll(go);
    // One call registers the field and the scroll view under the same id, so the control in each
    // record tells them apart.
    Util::AddChangeEvent(go, 3, Recorder());
    // The field lives to the fixture's end, so the listener keeps to the fixture's members.
    Util::AddEditEndEvent(go, [this, input](InputField* field, const std::string& text) {
        EXPECT_EQ(field, input);
        ended.push_back(text);
    });
    Frame();

    Click(go);
    // Typed text goes to the focused field, so without focus the rest of the test would mean
    // nothing.
    ASSERT_TRUE(input->isFocused());
    Input::QueueText("hi");
    Frame();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().control, input);
    EXPECT_EQ(std::get<std::string>(calls.back().value), "hi");
    // The line break ends the edit and is not part of the reported text.
    Input::QueueText("\n");
    Frame();
    EXPECT_EQ(ended, (std::vector<std::string>{"hi"}));

    // Drops the records of the typing, so what follows comes from the drag.
    calls.clear();
    Drag(ScreenCenter(go), {0, 120}, 4);
    bool sawScroll = false;
    for (const auto& c : calls)
        if (c.control == scroll) {
            sawScroll = true;
            EXPECT_EQ(c.id, 3);
            auto pos = std::get<Vector2>(c.value);
            EXPECT_GE(pos.y, -0.01f);
            EXPECT_LE(pos.y, 1.01f);
        }
    EXPECT_TRUE(sawScroll);
}

TEST_F(UtilUITest, ScrollViewReportsWhileItsInertiaAndEdgesSettle) {
    auto* go = Box("List", {300, 200});
    ScrollRect* scroll = MakeScroll(go);
    Util::AddChangeEvent(go, 9, Recorder());
    Frame();
    // A quick flick upwards: the content keeps moving after the release, slows down and stops.
    Drag(ScreenCenter(go), {0, 90}, 3);
    // The count at the release separates what the drag itself reported from what inertia adds
    // later.
    size_t afterRelease = calls.size();
    Frames(10);
    EXPECT_GT(calls.size(), afterRelease) << "inertia moves it on after the release";
    Frames(300);
    size_t settled = calls.size();
    Frames(10);
    // No more records over ten further frames shows that the view stops reporting once it is at
    // rest.
    EXPECT_EQ(calls.size(), settled) << "and it comes to rest";
    Vector2 rest = scroll->normalizedPosition();
    EXPECT_GE(rest.y, -0.001f);
    EXPECT_LE(rest.y, 1.001f);

    // Dragged past the top edge, it springs back inside.
    Drag(ScreenCenter(go), {0, -150}, 3);
    Frames(120);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 0.001f);
    // The last record must agree with the view's final position, so the listener also hears the
    // end of the spring back.
    EXPECT_NEAR(std::get<Vector2>(calls.back().value).y, 1.0f, 0.001f);
}

TEST_F(UtilUITest, EditEndNeedsAnInputField) {
    auto* go = Box("NoInput", {10, 10});
    bool called = false;
    // This object has an Image but no InputField, and the next call has no object at all; neither
    // may run the listener.
    Util::AddEditEndEvent(go, [&](InputField*, const std::string&) { called = true; });
    Util::AddEditEndEvent(nullptr, [&](InputField*, const std::string&) { called = true; });
    Util::AddChangeEvent(static_cast<GameObject*>(nullptr), 1, Recorder());
    EXPECT_FALSE(called);
}

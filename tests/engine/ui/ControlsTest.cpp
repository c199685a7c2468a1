// Buttons, toggles, sliders, scroll bars and input fields driven by pointer events and typed text
// through the event system.
#include "UIFixture.h"

namespace uitest {
namespace {

// Adds a suite name to UITest and no state of its own, so each test builds its canvas and control
// from scratch and keeps its callback records in locals.
class ControlsTest : public UITest {};

TEST_F(ControlsTest, ButtonClicksOnlyWhileInteractable) {
    auto* canvas = MakeCanvas();
    auto* img = MakeImage(canvas, "Button", 100, 100, 80, 30, Color::white());
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The image covers x 100..180 and y 100..130, so this is its centre; the click at (10, 10)
    // below falls outside it and must leave the count at 1.
    Click({140, 115});
    EXPECT_EQ(clicks, 1);
    Click({10, 10});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Click({140, 115});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img->rendererColor(), button->colors().disabledColor);
    // The button's own flag goes back on first, so that the group alone can be what stops the next
    // click. The group sits on the button's own object, so a group also governs the object that
    // holds it.
    button->SetInteractable(true);
    img->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    Click({140, 115});
    EXPECT_EQ(clicks, 1) << "a canvas group above can forbid it";
}

TEST_F(ControlsTest, ButtonTintsWhilePressed) {
    auto* canvas = MakeCanvas();
    auto* img = MakeImage(canvas, "Button", 0, 0, 80, 30, Color::white());
    auto* button = img->gameObject()->AddComponent<Button>();
    // Each colour depends on the pointer state left by the step before: pressed over the button,
    // released but still over it, then moved away. The steps cannot be reordered.
    Down({10, 10});
    EXPECT_EQ(img->rendererColor(), button->colors().pressedColor);
    Up({10, 10});
    EXPECT_EQ(img->rendererColor(), button->colors().highlightedColor);
    Move({200, 200});
    EXPECT_EQ(img->rendererColor(), button->colors().normalColor);
    EXPECT_EQ(img->color(), Color::white()) << "the authored colour is untouched";
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndReportsTheNewState) {
    auto* canvas = MakeCanvas();
    auto* bg = MakeImage(canvas, "Toggle", 0, 0, 30, 30, Color::white());
    auto* mark = MakeImage(bg->rectTransform(), "Checkmark", 5, 5, 20, 20, Color::green());
    auto* toggle = bg->gameObject()->AddComponent<Toggle>();
    toggle->SetGraphic(mark);
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // A new toggle starts on, which is why the first click reports false and the second true.
    EXPECT_TRUE(toggle->isOn());
    Click({15, 15});  // on the check mark, which bubbles to the toggle
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(mark->rendererColor().a, 0);
    Click({15, 15});
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(mark->rendererColor().a, 1);
    // The silent setter turns the toggle off without a report, so SetIsOn(false) then finds
    // nothing to change. Neither call reaches the listener, and the two entries from the clicks
    // remain.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ControlsTest, SliderValueFromCodeAndFromThePointer) {
    auto* canvas = MakeCanvas();
    auto* root = MakeRect(canvas, "Slider", 100, 100, 200, 20);
    MakeImage(root, "Background", 0, 0, 200, 20, Color::white());
    auto* area = MakeRect(root, "Fill Area", 0, 0, 200, 20);
    auto* fill = MakeImage(area, "Fill", 0, 0, 0, 0, Color::green())->rectTransform();
    auto* slider = root->gameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    std::vector<float> changes;
    // The listener is attached after the range is set, so a value change caused by moving the
    // limits cannot end up in the list.
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    slider->SetValue(15);
    // (15 - 10) / (20 - 10) = 0.5, and the slider shows it by moving the upper anchor of the fill
    // to that fraction.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.5f);
    // 99 is clamped to the maximum and reported as 20, so setting 20 afterwards is no change and
    // adds no entry.
    slider->SetValue(99);
    EXPECT_FLOAT_EQ(slider->value(), 20);
    slider->SetValue(20);
    EXPECT_EQ(changes, (std::vector<float>{15, 20})) << "a value that does not change is not reported";

    // A press sets the value where it is; a drag follows the pointer (no threshold for sliders).
    Down({150, 110});  // a quarter along
    // (150 - 100) / 200 = 0.25 of the track, and 10 + 0.25 * 10 = 12.5.
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    // Three pixels would be too short to start an ordinary drag, yet the value follows: 53 / 200 =
    // 0.265 gives 12.65.
    Move({153, 110});
    EXPECT_NEAR(slider->value(), 12.65f, 1e-4);
    // The track ends at x = 300; a pointer beyond it holds the value at the maximum.
    Move({400, 110});
    EXPECT_FLOAT_EQ(slider->value(), 20);
    Up({400, 110});

    slider->SetWholeNumbers(true);
    slider->SetValue(13.4f);
    EXPECT_FLOAT_EQ(slider->value(), 13);
    // The value 13 is 0.3 of the range. Running from right to left, the fill is pinned to the
    // right edge and its lower anchor moves to 1 - 0.3 = 0.7.
    slider->SetDirection(Slider::Direction::RightToLeft);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.7f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1);
}

TEST_F(ControlsTest, ScrollbarHandleShowsValueAndSizeAndFollowsADrag) {
    auto* canvas = MakeCanvas();
    auto* bar = MakeImage(canvas, "Scrollbar", 0, 0, 20, 200, Color::white());
    auto* area = MakeRect(bar->rectTransform(), "Sliding Area", 0, 0, 20, 200);
    auto* handle = MakeImage(area, "Handle", 0, 0, 0, 0, Color::blue())->rectTransform();
    handle->SetSizeDelta({0, 0});
    auto* sb = bar->gameObject()->AddComponent<Scrollbar>();
    sb->SetDirection(Scrollbar::Direction::BottomToTop);
    sb->SetHandleRect(handle);
    sb->SetSize(0.25f);
    sb->SetValue(0);
    // At value 0 the handle rests at the bottom and its size, 0.25, is the share of the sliding
    // area it spans.
    EXPECT_FLOAT_EQ(handle->anchorMin().y, 0);
    EXPECT_FLOAT_EQ(handle->anchorMax().y, 0.25f);
    // Starts outside the 0..1 range of the bar, so a callback that never came would show up in the
    // check of `last`.
    float last = -1;
    sb->onValueChanged.AddListener([&](float v) { last = v; });
    // The handle spans y 0..50; dragging it up by 75 moves it half of the free 150.
    Down({10, 25});
    Move({10, 60});
    Move({10, 100});
    Up({10, 100});
    // The free travel is 200 - 50 = 150 pixels, so moving from y 25 to y 100 gives 75 / 150 = 0.5.
    EXPECT_NEAR(sb->value(), 0.5f, 1e-4);
    EXPECT_NEAR(last, 0.5f, 1e-4);
    // The value is a fraction of the free travel and not of the whole area: 0.5 * (1 - 0.25) =
    // 0.375.
    EXPECT_NEAR(handle->anchorMin().y, 0.375f, 1e-4);
    // Three steps allow 0, 0.5 and 1, so 0.6 snaps to 0.5.
    sb->SetNumberOfSteps(3);
    sb->SetValue(0.6f);
    EXPECT_FLOAT_EQ(sb->value(), 0.5f);
}

TEST_F(ControlsTest, InputFieldTakesTypedTextWhileFocused) {
    auto* canvas = MakeCanvas();
    auto* box = MakeImage(canvas, "Input", 0, 0, 200, 30, Color::white());
    auto* label = MakeRect(box->rectTransform(), "Text", 0, 0, 200, 30)->gameObject()->AddComponent<Text>();
    auto* hint = MakeRect(box->rectTransform(), "Placeholder", 0, 0, 200, 30)->gameObject()->AddComponent<Text>();
    hint->SetText("Name...");
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->SetTextComponent(label);
    field->SetPlaceholder(hint);
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    Tick();
    EXPECT_TRUE(hint->enabled());

    Input::QueueText("ignored");  // nothing is focused yet
    // This frame uses up the queued text, so it must not turn up later, once the field has the
    // focus.
    Tick();
    EXPECT_EQ(field->text(), "");
    Click({50, 15});
    EXPECT_TRUE(field->isFocused());
    Input::QueueText("Héllo");
    Tick();
    // The exclamation mark is added and the two backspaces remove it and the "o". All of it
    // arrives in one frame, so the listener hears only the final "Héll" and no state in between.
    Input::QueueText("!\b\b");
    Tick();
    EXPECT_EQ(field->text(), "Héll");
    EXPECT_EQ(label->text(), "Héll");
    EXPECT_FALSE(hint->enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"Héllo", "Héll"}));
    // The line break ends the edit and does not become part of the text.
    Input::QueueText("p\n");
    Tick();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Héllp"}));

    // A press elsewhere ends the edit too; the character limit cuts typed text.
    Click({50, 15});
    // The field already holds five characters, so only the "1" of "12345" fits. The limit counts
    // characters and not bytes: "é" takes two bytes in UTF-8.
    field->SetCharacterLimit(6);
    Input::QueueText("12345");
    Tick();
    EXPECT_EQ(field->text(), "Héllp1");
    Click({300, 200});
    EXPECT_EQ(ends, (std::vector<std::string>{"Héllp", "Héllp1"}));
    // Only the label is masked, with one asterisk for each of the six characters.
    field->SetContentType(InputField::ContentType::Password);
    EXPECT_EQ(label->text(), "******");
}

TEST_F(ControlsTest, NumberFieldRefusesOtherCharacters) {
    auto* canvas = MakeCanvas();
    auto* field = MakeImage(canvas, "Input", 0, 0, 200, 30, Color::white())->gameObject()->AddComponent<InputField>();
    field->SetContentType(InputField::ContentType::IntegerNumber);
    // Activating the field and handing it the text directly leaves out the pointer, the input
    // queue and the frame, so only the character filter is tested.
    field->ActivateInputField();
    // The leading minus is kept, while the letter and the minus after a digit are dropped, which
    // leaves "-123".
    field->ProcessTypedText("-1a2-3");
    EXPECT_EQ(field->text(), "-123");
}

}  // namespace
}  // namespace uitest

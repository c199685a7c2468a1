// Scroll views driven through the event system: drags move the content, edges are elastic and
// spring back over frames, inertia decelerates to a stop, and the normalised position and its
// event follow every movement.
#include <cmath>

#include "UIFixture.h"

namespace uitest {
namespace {

class ScrollRectTest : public UITest {
protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;

    // A 100 x 100 view at (100, 100)..(200, 200) over a 100 x 400 content, top-aligned, with a
    // button in the content's first 50 units.
    void SetUp() override {
        UITest::SetUp();
        auto* canvas = MakeCanvas();
        auto* view = MakeImage(canvas, "Scroll View", 100, 100, 100, 100, Color{0.2f, 0.2f, 0.2f, 1});
        view->gameObject()->AddComponent<RectMask2D>();
        content = static_cast<RectTransform*>(CreateUIObject("Content", view->rectTransform())->transform());
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 400});
        content->SetAnchoredPosition({0, 0});
        auto* item = MakeImage(content, "Item", 0, 0, 100, 50, Color::white())->rectTransform();
        item->SetAnchorMin({0, 1});
        item->SetAnchorMax({0, 1});
        item->SetPivot({0, 1});
        item->SetAnchoredPosition({0, 0});
        button = item->gameObject()->AddComponent<Button>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        Tick();
    }
    float y() const { return content->anchoredPosition().y; }
};

TEST_F(ScrollRectTest, DragMovesTheContentAndInertiaCarriesItOn) {
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    // Up by 60 pixels starting on the button: the drag begins at 10 pixels, so the content
    // follows the other 50; the button is not clicked.
    Down({150, 180});
    for (int i = 1; i <= 6; ++i) Move({150, 180.0f + 10 * i});
    EXPECT_NEAR(y(), 50, 1e-3);
    EXPECT_GT(scroll->velocity().y, 100);
    Up({150, 240});
    EXPECT_EQ(clicks, 0);
    float atRelease = y();
    Frames(10);
    EXPECT_GT(y(), atRelease + 5) << "inertia keeps it moving after the release";
    float speed = std::fabs(scroll->velocity().y);
    Frames(10);
    EXPECT_LT(std::fabs(scroll->velocity().y), speed) << "and it decelerates";
    Frames(600);
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
    float settled = y();
    Frames(5);
    EXPECT_FLOAT_EQ(y(), settled);
    EXPECT_LT(settled, 300);
}

TEST_F(ScrollRectTest, StopMovementEndsInertiaAtOnce) {
    Drag({150, 150}, {150, 230}, 4);
    ASSERT_NE(scroll->velocity(), Vector2(0, 0));
    scroll->StopMovement();
    float now = y();
    Frames(5);
    EXPECT_FLOAT_EQ(y(), now);
}

TEST_F(ScrollRectTest, ElasticEdgeStretchesLessThanThePointerAndSpringsBack) {
    scroll->SetInertia(false);
    // Pulling down past the top: 50 pixels of drag after the threshold.
    Down({150, 150});
    Move({150, 140});
    Move({150, 90});
    float pulled = y();
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -50) << "the rubber band gives less than the pointer moved";
    Up({150, 90});
    float previous = pulled;
    for (int i = 0; i < 5; ++i) {
        Tick();
        EXPECT_GT(y(), previous) << "springing back, frame " << i;
        previous = y();
    }
    Frames(60);
    EXPECT_NEAR(y(), 0, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 0.01f);
}

TEST_F(ScrollRectTest, ClampedMovementNeverLeavesTheEdges) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag({150, 150}, {150, 50}, 4);
    EXPECT_FLOAT_EQ(y(), 0);
    Drag({150, 100}, {150, 600}, 4);
    Frames(120);
    EXPECT_NEAR(y(), 300, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
}

TEST_F(ScrollRectTest, NormalisedPositionAndItsEvent) {
    std::vector<Vector2> events;
    scroll->onValueChanged.AddListener([&](Vector2 v) { events.push_back(v); });
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(y(), 150, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4);
    Tick();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0].y, 0.5f, 1e-4);
    Tick();
    EXPECT_EQ(events.size(), 1u) << "nothing moved";
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(y(), 300, 1e-3);
    // The content smaller than the view counts as at its start.
    content->SetSizeDelta({0, 50});
    Tick();
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, WheelScrollsTheViewUnderThePointer) {
    scroll->SetScrollSensitivity(20);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Move({150, 150});
    Input::QueueScroll({0, -3});  // three lines towards the user: further down the content
    Tick();
    EXPECT_NEAR(y(), 60, 1e-3);
    Input::QueueScroll({0, 10});
    Tick();
    EXPECT_NEAR(y(), 0, 1e-3) << "clamped at the top";
    Move({10, 10});  // outside the view
    Input::QueueScroll({0, -3});
    Tick();
    EXPECT_NEAR(y(), 0, 1e-3);
}

TEST_F(ScrollRectTest, ScrollbarFollowsTheContentAndMovesIt) {
    auto* canvas = scroll->transform()->parent();
    auto* barImg = MakeImage(canvas, "Bar", 210, 100, 10, 100, Color::white());
    auto* handle = MakeImage(barImg->rectTransform(), "Handle", 0, 0, 0, 0, Color::blue())->rectTransform();
    handle->SetSizeDelta({0, 0});
    auto* bar = barImg->gameObject()->AddComponent<Scrollbar>();
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    bar->SetHandleRect(handle);
    scroll->SetVerticalScrollbar(bar);
    scroll->SetVerticalNormalizedPosition(0.25f);
    Tick();
    EXPECT_NEAR(bar->size(), 0.25f, 1e-4);
    EXPECT_NEAR(bar->value(), 0.25f, 1e-4);
    bar->SetValue(1);
    EXPECT_NEAR(y(), 0, 1e-3);
}

}  // namespace
}  // namespace uitest

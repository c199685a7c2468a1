// Pointer events reach handlers through the input module and the event system: raycasts front to
// back, bubbling to the nearest handler above the hit, clicks, the drag threshold, drops.
#include "UIFixture.h"

namespace uitest {
namespace {

// Writes every event it gets as "<object>.<event>".
class Probe : public Behaviour,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IInitializePotentialDragHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler,
              public IDropHandler {
public:
    // All probes of a test append to the same vector, so the log shows the order of events across
    // objects, not just within one. The vector must outlive the probes.
    explicit Probe(std::vector<std::string>& log) : mLog(log) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Note("init"); }
    void OnBeginDrag(PointerEventData& e) override {
        Note("begin");
        beginAt = e.position;
    }
    void OnDrag(PointerEventData& e) override {
        Note("drag");
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnDrop(PointerEventData& e) override {
        Note("drop");
        // An event with no dragged object gives an empty name instead of a null dereference.
        dropped = e.pointerDrag() ? e.pointerDrag()->name() : "";
    }
    Vector2 beginAt, lastDelta;
    std::string dropped;

private:
    void Note(const std::string& what) { mLog.push_back(gameObject()->name() + "." + what); }
    std::vector<std::string>& mLog;
};

// Only clicks.
class ClickProbe : public Behaviour, public IPointerClickHandler {
public:
    explicit ClickProbe(int& n) : mCount(n) {}
    void OnPointerClick(PointerEventData&) override { ++mCount; }

private:
    int& mCount;
};

class EventSystemTest : public UITest {
protected:
    std::vector<std::string> log;
    // Keeps the entries that end in suffix, in log order; with the dot included, Only(".up") finds
    // "A.up". Entries shorter than the suffix are skipped first, since the unsigned subtraction
    // would wrap around.
    std::vector<std::string> Only(const std::string& suffix) const {
        std::vector<std::string> out;
        for (const auto& e : log)
            if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e);
        return out;
    }
};

TEST_F(EventSystemTest, ClickIsPressAndReleaseOnTheSameObject) {
    auto* canvas = MakeCanvas();
    auto* a = MakeImage(canvas, "A", 0, 0, 100, 100, Color::white());
    auto* b = MakeImage(canvas, "B", 200, 0, 100, 100, Color::white());
    a->gameObject()->AddComponent<Probe>(log);
    b->gameObject()->AddComponent<Probe>(log);
    Click({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"A.enter", "A.down", "A.init", "A.up", "A.click"}));
    // The pointer still rests over A after the click, so the second part logs no new A.enter and
    // B.enter is the only one.
    log.clear();
    // Pressed on A and released over B: no click, and A gets its release. Having moved more
    // than the threshold, it was a drag (A drags nothing here, so nothing drops).
    Down({50, 50});
    Up({250, 50});
    EXPECT_EQ(Only(".click"), std::vector<std::string>{});
    EXPECT_EQ(Only(".up"), (std::vector<std::string>{"A.up"}));
    EXPECT_EQ(Only(".enter"), (std::vector<std::string>{"B.enter"}));
    EXPECT_EQ(Only(".exit"), (std::vector<std::string>{"A.exit"}));
}

TEST_F(EventSystemTest, DownAndUpInOneFrameStillClick) {
    auto* canvas = MakeCanvas();
    int clicks = 0;
    MakeImage(canvas, "A", 0, 0, 100, 100, Color::white())->gameObject()->AddComponent<ClickProbe>(clicks);
    // Both changes wait in the queue for a single frame, so the frame has to handle them one after
    // the other; looking only at the final state would show no press. The second Tick checks that
    // they are not handled again.
    Input::QueuePointer(PointerAction::Down, {10, 10});
    Input::QueuePointer(PointerAction::Up, {10, 10});
    Tick();
    EXPECT_EQ(clicks, 1);
    Tick();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlerAbove) {
    auto* canvas = MakeCanvas();
    auto* panel = MakeImage(canvas, "Panel", 0, 0, 200, 200, Color::white());
    int panelClicks = 0, labelClicks = 0;
    panel->gameObject()->AddComponent<ClickProbe>(panelClicks);
    auto* label = MakeImage(panel->rectTransform(), "Label", 10, 10, 50, 50, Color::white());
    auto* icon = MakeImage(label->rectTransform(), "Icon", 0, 0, 20, 20, Color::white());
    Click({5, 5});  // on the icon, which handles nothing, inside the label and the panel
    EXPECT_EQ(panelClicks, 1);
    // The label now stands between the icon and the panel with a handler of its own, so the click
    // stops there and the panel's count stays at 1.
    label->gameObject()->AddComponent<ClickProbe>(labelClicks);
    Click({15, 15});
    EXPECT_EQ(labelClicks, 1);
    EXPECT_EQ(panelClicks, 1) << "only the nearest handler gets it";
    (void)icon;
}

TEST_F(EventSystemTest, FrontMostHitWinsAndTransparentOnesLetItThrough) {
    auto* back = MakeCanvas("Back", 0);
    auto* front = MakeCanvas("Front", 1);
    int backClicks = 0, frontClicks = 0, laterClicks = 0;
    MakeImage(back, "BackImage", 0, 0, 100, 100, Color::white())->gameObject()->AddComponent<ClickProbe>(backClicks);
    auto* frontImage = MakeImage(front, "FrontImage", 0, 0, 100, 100, Color::white());
    frontImage->gameObject()->AddComponent<ClickProbe>(frontClicks);
    Click({50, 50});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);

    frontImage->SetRaycastTarget(false);
    Click({50, 50});
    EXPECT_EQ(backClicks, 1);

    // Made a target again, so the group alone is what lets the next click through.
    frontImage->SetRaycastTarget(true);
    auto* group = frontImage->gameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    Click({50, 50});
    EXPECT_EQ(backClicks, 2);

    // Within one canvas a later sibling is in front.
    auto* later = MakeImage(back, "Later", 0, 0, 100, 100, Color::white());
    later->gameObject()->AddComponent<ClickProbe>(laterClicks);
    // The front image still blocks nothing, so the click reaches the back canvas, where Later
    // covers BackImage.
    Click({50, 50});
    EXPECT_EQ(laterClicks, 1);
    EXPECT_EQ(backClicks, 2);

    // A canvas without a raycaster receives nothing.
    front->gameObject()->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    // Blocking is back on, which leaves the disabled raycaster as the only reason the front image
    // misses this click.
    group->SetBlocksRaycasts(true);
    Click({50, 50});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(laterClicks, 2);
}

TEST_F(EventSystemTest, DragStartsPastTenPixelsAndEndsWithADrop) {
    auto* canvas = MakeCanvas();
    auto* item = MakeImage(canvas, "Item", 0, 0, 100, 100, Color::white());
    auto* target = MakeImage(canvas, "Target", 200, 0, 100, 100, Color::white());
    auto* probe = item->gameObject()->AddComponent<Probe>(log);
    target->gameObject()->AddComponent<Probe>(log);

    Down({50, 50});
    Move({59, 50});  // 9 pixels: still a press
    EXPECT_EQ(Only(".begin"), std::vector<std::string>{});
    // A move of 6 in x and 8 in y makes sqrt(36 + 64) = 10, so reaching the threshold exactly is
    // enough to start a drag.
    Move({56, 58});  // 10 pixels from the press
    EXPECT_EQ(Only(".begin"), (std::vector<std::string>{"Item.begin"}));
    // The drag begins at the current position, not at the press point (50, 50).
    EXPECT_EQ(probe->beginAt, Vector2(56, 58));
    Move({250, 50});
    // The delta is measured from the previous move, not from the press: 250 - 56 = 194 and 50 - 58
    // = -8.
    EXPECT_EQ(probe->lastDelta, Vector2(194, -8));
    Up({250, 50});
    // Crossing the threshold sends begin and drag in the same move. On the next move exit and
    // enter come before drag, which still goes to Item although the pointer is over Target. On
    // release, up comes first, then the drop on the object below, then end, and no click follows.
    std::vector<std::string> expected = {"Item.enter",   "Item.down", "Item.init", "Item.begin",  "Item.drag", "Item.exit",
                                         "Target.enter", "Item.drag", "Item.up",   "Target.drop", "Item.end"};
    EXPECT_EQ(log, expected);
    auto* targetProbe = target->gameObject()->GetComponent<Probe>();
    EXPECT_EQ(targetProbe->dropped, "Item");
    EXPECT_EQ(Only(".click"), std::vector<std::string>{});
}

TEST_F(EventSystemTest, DestroyingTheTargetInsideAHandlerIsSafe) {
    auto* canvas = MakeCanvas();
    auto* button = MakeImage(canvas, "Button", 0, 0, 100, 100, Color::white())->gameObject()->AddComponent<Button>();
    int calls = 0;
    // The list holding this lambda belongs to the button, so destroying the button comes last and
    // no capture is read after it. The event system is still in the middle of delivering the click
    // at that point.
    button->onClick.AddListener([&] {
        ++calls;
        DestroyImmediate(button->gameObject());
    });
    Click({50, 50});
    EXPECT_EQ(calls, 1);
    // The button is gone, so a click on the same spot must not reach the listener again.
    Click({50, 50});
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace uitest

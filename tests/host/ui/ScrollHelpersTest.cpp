/*
 * Checks the components that sit around a scroll view: paging by swipe, reporting a drag that ends
 * at the scrollbar's far end, gliding the nearest child to the centre, and creating children while
 * dragging. Most tests build a view with MakeScroll, attach the component and call its drag
 * handlers directly, which leaves the scroll view itself out of the drag; one test sends queued
 * pointer input through the event system instead. Callbacks record what was reported, and glides
 * need frames to run before positions or records are read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LayoutFixture.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Scrollbar.h"
#include "host/ui/ScrollRectAutoCenter.h"
#include "host/ui/ScrollRectStageCreate.h"
#include "host/ui/UIScrollPage.h"
#include "host/ui/UIScrollbar.h"

using engine::Vector2;
using engine::ui::PointerEventData;
using lumen::ScrollRectAutoCenter;
using lumen::ScrollRectStageCreate;
using lumen::UIScrollbar;
using lumen::UIScrollPage;

namespace {

// Builds paged views and drives them without real input. MakeScroll replaces the inherited scroll,
// scrollGo and content, so after a second MakePages the helpers look at the newer view, while
// finished goes on collecting from both.
class ScrollHelpersTest : public LayoutFixture {
protected:
    // A paged view 720 wide over a content 1500 wide, started.
    UIScrollPage* MakePages(float contentWidth = 1500, float pageWidth = 720) {
        MakeScroll(pageWidth, 400);
        // Anchors and pivot at the left edge make sizeDelta the real size and put page 1 at x = 0,
        // so page p of a 720-wide view rests at -720 * (p - 1).
        content->SetAnchorMin({0, 0.5f});
        content->SetAnchorMax({0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({contentWidth, 400});
        content->SetAnchoredPosition({0, 0});
        auto* pages = scrollGo->AddComponent<UIScrollPage>();
        pages->onFinish = [this](int32_t page) { finished.push_back(page); };
        // The pager is started by this frame, so the callback is set and the content sized
        // beforehand.
        Frame();
        return pages;
    }
    // A swipe of `dx` pixels across the paged view.
    static void Swipe(UIScrollPage* pages, float dx) {
        // Both handlers get the same event, already at its end position, so what counts is the
        // distance from pressPosition: dx = -101 runs from 640 to 539. A negative dx asks for the
        // next page.
        PointerEventData e;
        e.pressPosition = {640, 360};
        e.position = {640 + dx, 360};
        pages->OnBeginDrag(e);
        pages->OnEndDrag(e);
    }
    // Lets a glide run to its end, as onFinish and the final position are checked after it.
    void Settle() { Frames(40); }
    float X() const { return content->anchoredPosition().x; }

    // Pages in the order onFinish reported them; a glide back to the same page adds nothing.
    std::vector<int32_t> finished;
};

TEST_F(ScrollHelpersTest, PagesChangeOnlyPastTheThresholdAndStayInsideTheContent) {
    // 1500 / 720 is about 2.08 and rounds up to 3, so a partly filled last page counts; 2160 / 720
    // is exactly 3 and gains no extra page.
    EXPECT_EQ(MakePages(1500, 720)->GetMaxPage(), 3) << "ceil(1500 / 720)";
    UIScrollPage* pages = MakePages(2160, 720);
    EXPECT_EQ(pages->GetMaxPage(), 3);
    EXPECT_FLOAT_EQ(pages->viewWidth, 720);

    Swipe(pages, -100);
    Settle();
    EXPECT_EQ(pages->currentPage, 1) << "exactly the threshold glides back";
    EXPECT_TRUE(finished.empty());
    Swipe(pages, -101);
    Settle();
    EXPECT_EQ(pages->currentPage, 2);
    EXPECT_FLOAT_EQ(X(), -720);
    Swipe(pages, -300);
    Settle();
    Swipe(pages, -300);  // already on the last page
    Settle();
    EXPECT_EQ(pages->currentPage, 3);
    EXPECT_FLOAT_EQ(X(), -1440);
    Swipe(pages, 150);
    Settle();
    EXPECT_EQ(pages->currentPage, 2);
    // Five swipes passed the threshold or met it, but just three changed the page: -101 to 2, the
    // first -300 to 3, and 150 back to 2.
    EXPECT_EQ(finished, (std::vector<int32_t>{2, 3, 2}));

    // Page numbers start at 1, and MoveToPage clamps into the valid range: 0 becomes 1 here and 99
    // becomes 3 below.
    pages->MoveToPage(0);
    Settle();
    EXPECT_EQ(pages->currentPage, 1);
    EXPECT_FLOAT_EQ(X(), 0);
    Swipe(pages, 400);  // on the first page
    Settle();
    EXPECT_EQ(pages->currentPage, 1);
    pages->MoveToPage(99);
    Settle();
    EXPECT_EQ(pages->currentPage, 3);
    EXPECT_FLOAT_EQ(X(), -1440);
    pages->MoveToPage(3);
    EXPECT_EQ(finished, (std::vector<int32_t>{2, 3, 2, 1, 3})) << "moving to the current page calls nothing";

    pages->isAbsolute = true;
    pages->offset = 10;
    // Back to page 1 first, so that the swipe lands on page 2, one step of 720 + 10 from the
    // start.
    pages->MoveToPage(1);
    Settle();
    Swipe(pages, -200);
    Settle();
    EXPECT_FLOAT_EQ(X(), -730) << "page 2 of an absolute view with a gap of 10";
}

TEST_F(ScrollHelpersTest, AGlideFirstStopsTheScrollViewAndAZeroPageWidthIsOnePage) {
    UIScrollPage* pages = MakePages(2160, 720);
    scroll->SetVelocity({-3000, 0});
    Swipe(pages, -200);
    // Read before any frame runs, so it is the swipe itself that clears the velocity and not
    // inertia dying down.
    EXPECT_EQ(scroll->velocity(), (Vector2{0, 0})) << "inertia would fight the glide";
    Settle();
    EXPECT_FLOAT_EQ(X(), -720);

    // A width of 0 cannot divide the content, so the count falls back to 1 and both the swipe and
    // MoveToPage(5) stay on page 1.
    UIScrollPage* stretched = MakePages(1500, 0);
    EXPECT_EQ(stretched->GetMaxPage(), 1);
    Swipe(stretched, -500);
    stretched->MoveToPage(5);
    Settle();
    EXPECT_EQ(stretched->currentPage, 1);

    // Without a scroll view on its object the pager does nothing.
    auto* lone = engine::ui::CreateUIObject("Lone", root->transform())->AddComponent<UIScrollPage>();
    Frame();
    lone->MoveToPage(2);
    Swipe(lone, -500);
    EXPECT_EQ(lone->currentPage, 1);
}

TEST_F(ScrollHelpersTest, TheScrollbarReportsADragThatEndsAtTheFarEnd) {
    auto* go = engine::ui::CreateUIObject("Bar", root->transform());
    auto* bar = go->AddComponent<engine::ui::Scrollbar>();
    auto* watcher = go->AddComponent<UIScrollbar>();
    int calls = 0;
    watcher->setCall([&] { ++calls; });
    PointerEventData e;
    watcher->OnEndDrag(e);  // no bar yet
    watcher->bar = bar;
    // The value must reach 1 for the call to be made; 0.99 is not rounded up. Setting it without
    // notification leaves OnEndDrag as the trigger under test.
    bar->SetValueWithoutNotify(0.99f);
    watcher->OnEndDrag(e);
    EXPECT_EQ(calls, 0);
    bar->SetValueWithoutNotify(1);
    watcher->OnEndDrag(e);
    EXPECT_EQ(calls, 1);
    watcher->setCall(nullptr);
    watcher->OnEndDrag(e);
    EXPECT_EQ(calls, 1);
}

TEST_F(ScrollHelpersTest, TheScrollbarHearsTheEndOfItsScrollViewsDragFromAnotherObject) {
    MakeScroll(300, 300);
    scrollGo->AddComponent<engine::ui::Image>();  // what the pointer hits
    content->SetSizeDelta({300, 1000});
    auto* barGo = engine::ui::CreateUIObject("Bar", root->transform());
    auto* bar = barGo->AddComponent<engine::ui::Scrollbar>();
    // On an object of its own, without any drag handler.
    auto* watcher = engine::ui::CreateUIObject("Watcher", root->transform())->AddComponent<UIScrollbar>();
    watcher->bar = bar;
    watcher->scrollRect = scroll;
    int calls = 0;
    watcher->setCall([&] { ++calls; });
    Frame();
    // A full press, move and release at the view's centre, with a frame after each step so that
    // the event system sees them one by one; dy = 60 moves by 15, 30, 45 and 60.
    auto drag = [&](float dy) {
        engine::Vector2 at = ScreenCenter(scrollGo);
        engine::input::Input::QueuePointer(engine::input::PointerAction::Down, at);
        Frame();
        for (int i = 1; i <= 4; ++i) {
            engine::input::Input::QueuePointer(engine::input::PointerAction::Move, at + engine::Vector2{0, dy * i / 4});
            Frame();
        }
        engine::input::Input::QueuePointer(engine::input::PointerAction::Up, at + engine::Vector2{0, dy});
        Frames(2);
    };
    // The bar is not connected to the scroll view, so dragging leaves this value alone and the
    // test decides where the bar stands.
    bar->SetValueWithoutNotify(0.5f);
    drag(60);
    EXPECT_EQ(calls, 0) << "not at the far end";
    bar->SetValueWithoutNotify(1);
    drag(60);
    EXPECT_EQ(calls, 1);
    Frames(3);
    EXPECT_EQ(calls, 1) << "once per drag";
}

// Adds a row of children to the paging fixture. With the content at x = c, child i lies at 200 * i
// + c from the window's left edge, and the centre is at 150.
class AutoCenterTest : public ScrollHelpersTest {
protected:
    // A window 300 wide over five 100-wide children placed every 200 from the content's left.
    ScrollRectAutoCenter* MakeRow() {
        MakeScroll(300, 100);
        content->SetAnchorMin({0, 0.5f});
        content->SetAnchorMax({0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({1000, 100});
        content->SetAnchoredPosition({0, 0});  // the window's centre is at 150 in content x
        for (int i = 0; i < 5; ++i) {
            auto* child = engine::ui::CreateUIObject("Child" + std::to_string(i), content);
            auto* rect = static_cast<engine::ui::RectTransform*>(child->transform());
            rect->SetAnchorMin({0, 0.5f});
            rect->SetAnchorMax({0, 0.5f});
            rect->SetAnchoredPosition({200.0f * i, 0});
            children.push_back(child);
        }
        auto* center = scrollGo->AddComponent<ScrollRectAutoCenter>();
        center->target = scroll;
        center->SetListener([this](int32_t i) { picked.push_back(i); });
        Frame();
        return center;
    }
    void EndDrag(ScrollRectAutoCenter* c) {
        PointerEventData e;
        c->OnEndDrag(e);
    }
    std::vector<engine::GameObject*> children;
    std::vector<int32_t> picked;
};

TEST_F(AutoCenterTest, TheNearestActiveChildGlidesToTheCentre) {
    ScrollRectAutoCenter* center = MakeRow();
    // At x = -240 child 2 lies at 160, child 1 at -40 and child 3 at 360, so the distances are 10,
    // 190 and 210.
    content->SetAnchoredPosition({150 - 390, 0});  // child 2 (at 400) is 10 off the centre
    EXPECT_EQ(center->CalcCenterChild(), 2);
    children[2]->SetActive(false);
    children[3]->SetActive(false);
    EXPECT_EQ(center->CalcCenterChild(), 1) << "an inactive child is never centred";
    children[2]->SetActive(true);
    EndDrag(center);
    Frames(30);
    EXPECT_NEAR(children[2]->transform()->position().x, scroll->viewRect()->position().x, 0.01f);
    EXPECT_EQ(picked, (std::vector<int32_t>{2}));

    // Distance alone would choose child 1 (at 240, 90 off) over child 0 (at 40, 110 off); content
    // pulled past its start gives child 0 regardless.
    content->SetAnchoredPosition({40, 0});  // pulled right of its start
    EXPECT_EQ(center->CalcCenterChild(), 0);
    // The y position now decides: -5 gives child 0, although child 4, at 200, is nearest
    // horizontally.
    center->ishorizontal = false;
    content->SetAnchoredPosition({-600, -5});
    EXPECT_EQ(center->CalcCenterChild(), 0) << "pulled below its start";
}

TEST_F(AutoCenterTest, BadIndicesAndMissingPartsDoNothing) {
    ScrollRectAutoCenter* center = MakeRow();
    Vector2 before = content->anchoredPosition();
    // Valid indices are 0 to 4, so these are the first values outside either end.
    center->MoveContent(5);
    center->MoveContent(-1);
    Frames(30);
    EXPECT_EQ(content->anchoredPosition(), before);
    for (auto* c : children) c->SetActive(false);
    // With no active child the result is 0, the same as for a centred child 0, so callers cannot
    // tell the two apart.
    EXPECT_EQ(center->CalcCenterChild(), 0);
    center->target = nullptr;
    EndDrag(center);
    center->MoveContent(1);
    EXPECT_TRUE(picked.empty());
}

TEST_F(ScrollHelpersTest, StagedChildrenArriveOneADragUpToTheMaximum) {
    MakeScroll(300, 100);
    content->SetSizeDelta({200, 100});
    auto* stage = scrollGo->AddComponent<ScrollRectStageCreate>();
    stage->target = scroll;
    std::vector<engine::GameObject*> made;
    stage->SetListener([&](engine::GameObject* go) { made.push_back(go); });
    PointerEventData e;
    stage->OnDrag(e);
    EXPECT_TRUE(made.empty()) << "no model";
    // The stage gets a plain pointer; the fixture keeps ownership of the template.
    stage->model = itemTemplate.get();
    stage->OnDrag(e);
    EXPECT_TRUE(made.empty()) << "maxCount 0 never creates";
    stage->maxCount = 3;
    for (int i = 0; i < 5; ++i) stage->OnDrag(e);
    ASSERT_EQ(made.size(), 3u) << "one per drag, up to the maximum";
    EXPECT_EQ(content->childCount(), 3);
    EXPECT_EQ(made[0]->transform()->parent(), content);
    EXPECT_TRUE(made[2]->activeSelf());

    // Raising maxCount to 10 takes the count out of play, so the content's far end, now well
    // outside the 300-wide window, is what holds back a fourth child.
    content->SetSizeDelta({5000, 100});
    stage->maxCount = 10;
    stage->OnDrag(e);
    EXPECT_EQ(made.size(), 3u) << "far from the content's end";
}

}  // namespace

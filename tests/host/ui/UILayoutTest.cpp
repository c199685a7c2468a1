/*
 * Drives the vertical, horizontal and tiled list layouts inside real scroll views and checks that
 * a small set of reused items shows the right entries. A test builds a layout, scrolls it or
 * changes its count or template, then compares the item positions and the recorded callbacks with
 * values worked out from the cell sizes. The helpers act on the scroll view built last, so a
 * layout has to be scrolled and measured before the next one is made. Callbacks report 1-based
 * entries, while ShownEntries and CalculateIndex are 0-based. Log lines add up over a whole test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LayoutFixture.h"
#include "engine/core/Runtime.h"
#include "host/ui/UILayoutHorizontal.h"
#include "host/ui/UILayoutHorizontalTiled.h"
#include "host/ui/UILayoutVertical.h"
#include "host/ui/UILayoutVerticalTiled.h"

using engine::Vector2;
using lumen::UILayout;
using lumen::UILayoutHorizontal;
using lumen::UILayoutHorizontalTiled;
using lumen::UILayoutVertical;
using lumen::UILayoutVerticalTiled;

namespace {

class UILayoutTest : public LayoutFixture {
protected:
    // A started layout of type T in a window `w` x `h`, with `count` entries placed.
    template <class T, class Setup>
    T* Make(float w, float h, int32_t count, Setup&& setup) {
        // Dropping the records of an earlier layout lets one test build several and still compare
        // exact counts and fill orders for each.
        created.clear();
        filled.clear();
        fills.clear();
        auto* layout = MakeScroll(w, h)->template AddComponent<T>();
        // The cell sizes, limits and padding are set before the template and the count, so that
        // the first items are already built with them. Record comes before the template too, so
        // that no onCreate call is missed.
        setup(*layout);
        Record(layout);
        layout->SetItemRenderer(itemTemplate.get());
        layout->SetDataCount(count);
        layout->InvalidateData();
        Frame();
        return layout;
    }
    template <class T>
    T* Make(float w, float h, int32_t count) {
        return Make<T>(w, h, count, [](T&) {});
    }

    // Every entry that a top-down list's window shows at the content's offset has an active item
    // filled with it.
    void ExpectShowsWindow(UILayoutVertical* list, float offset, float window) {
        // Walks the rows from the one at the window's top edge to the last that begins above its
        // bottom edge. With a pitch of 100, offset 74 and a window of 450, that is rows 0 to 5, as
        // 500 is below 524 and 600 is not. Padding is not counted, so this fits lists without any.
        std::set<int32_t> shown = ShownEntries(list);
        float p = list->cellHeight + list->spacing;
        for (int32_t r = static_cast<int32_t>(std::floor(offset / p)); r * p < offset + window; ++r)
            if (r >= 0 && r < list->DataCount()) {
                EXPECT_TRUE(shown.count(r)) << "entry " << r << " is in the window at offset " << offset << " but not shown";
            }
    }
};

TEST_F(UILayoutTest, ItemCountsContentSizesAndPlacesFollowTheCellsAndTheCount) {
    // The extra item is needed because a scrolled window can cut a row at both ends: at offset 74
    // a 450 high window touches six rows of 100, not five.
    auto* six = Make<UILayoutVertical>(200, 450, 10);
    EXPECT_EQ(six->children().size(), 6u) << "ceil(4.5) + 1";
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 1000);
    EXPECT_EQ(created.size(), 6u) << "onCreate once per item";
    EXPECT_EQ(fills, (std::vector<int32_t>{1, 2, 3, 4, 5, 6})) << "scripts see 1-based entries";

    EXPECT_EQ(Make<UILayoutVertical>(200, 400, 10)->children().size(), 5u) << "ceil(4) + 1";

    Make<UILayoutVertical>(200, 400, 3, [](UILayoutVertical& l) {
        l.spacing = 10;
        l.padding = {5, 6, 7, 8};
    });
    // Three cells of 100 with two gaps of 10 make 320, and the top and bottom padding of 7 and 8
    // add 15. The left and right padding does not count for the height.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 320 + 15);

    auto* margin = Make<UILayoutVertical>(200, 400, 10, [](UILayoutVertical& l) { l.padding.top = 20; });
    // Entry 2 stands at 2 * 100 plus the top padding of 20, with y negative downwards. The padding
    // is still in the position when it is divided by the pitch, and truncation drops the 0.2 it
    // adds.
    EXPECT_EQ(margin->CalculateIndex({0, -220}), 2) << "trunc(-2.2) = -2";
    auto* third = margin->children()[2].Get();
    EXPECT_EQ(third->anchoredPosition(), (Vector2{0, -220}));
    EXPECT_EQ(filled[third->gameObject()], 3);

    auto* grid = Make<UILayoutVerticalTiled>(200, 450, 7);
    EXPECT_EQ(grid->children().size(), 12u) << "2 * (5 + 1)";
    EXPECT_EQ(content->sizeDelta(), (Vector2{200, 400})) << "ceil(3.5) = 4 rows";
    // A vertical grid fills row by row: 5 / 2 is row 2 and 5 % 2 is column 1. CalculateIndex goes
    // the other way, from column 1 and row 2 to 2 * 2 + 1 = 5.
    EXPECT_EQ(grid->children()[5]->anchoredPosition(), (Vector2{100, -200})) << "row 2, column 1";
    EXPECT_EQ(grid->CalculateIndex({150, -250}), 5);
    // All 12 items exist, but the five without an entry stay inactive.
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(grid->children()[i]->gameObject()->activeSelf(), i < 7);
    EXPECT_EQ(fills, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7})) << "only entries that exist are filled";

    auto* across = Make<UILayoutHorizontalTiled>(450, 200, 7, [](UILayoutHorizontalTiled& l) { l.padding = {3, 0, 4, 0}; });
    // The horizontal grid fills column by column, so item 5 is in column 2, row 1, at 200 + 3
    // across and 100 + 4 down. The point below lies in column 1, row 2, which gives 1 * 2 + 2 = 4.
    EXPECT_EQ(across->children()[5]->anchoredPosition(), (Vector2{203, -104})) << "column 2, row 1";
    EXPECT_EQ(across->CalculateIndex({150, -250}), 4);
    EXPECT_EQ(content->sizeDelta(), (Vector2{400 + 3, 200 + 4}));

    auto* row = Make<UILayoutHorizontal>(450, 100, 10, [](UILayoutHorizontal& l) { l.spacing = 20; });
    EXPECT_EQ(row->children().size(), 5u) << "ceil(450 / 120) + 1";
    // Ten pitches of 120 less the gap after the last cell, so 1180.
    EXPECT_FLOAT_EQ(content->sizeDelta().x, 1200 - 20);
    EXPECT_EQ(row->children()[3]->anchoredPosition(), (Vector2{360, 0}));
    EXPECT_FALSE(scroll->vertical());
    EXPECT_TRUE(scroll->horizontal());
}

TEST_F(UILayoutTest, CountTemplateAndClearFollowTheirRules) {
    auto* list = Make<UILayoutVertical>(200, 450, 3);
    EXPECT_EQ(fills, (std::vector<int32_t>{1, 2, 3}));
    std::vector<bool> active;
    // The number of items follows the window and not the count: six are made for three entries,
    // and the spare ones are switched off.
    for (auto& c : list->children()) active.push_back(c->gameObject()->activeSelf());
    EXPECT_EQ(active, (std::vector<bool>{true, true, true, false, false, false}));

    fills.clear();
    // SetDataCount only stores the number. Items and content size follow with the Rebuild below,
    // so a caller that changes the count has to ask for one.
    list->SetDataCount(50);
    Frame();
    EXPECT_TRUE(fills.empty()) << "a count alone changes nothing";
    EXPECT_FALSE(list->children()[4]->gameObject()->activeSelf());
    list->Rebuild();
    EXPECT_EQ(fills.size(), 6u);
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 5000);

    list->SetItemRenderer(itemTemplate.get());
    EXPECT_EQ(created.size(), 6u) << "the same template again builds nothing";

    list->Clear();
    for (auto& c : list->children()) EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 5000) << "Clear keeps the content's size";
    fills.clear();
    list->Refresh();
    EXPECT_TRUE(fills.empty()) << "no entries, nothing filled";

    // Built from the same tree as the first template, so only its identity differs, and that alone
    // must cause the rebuild.
    engine::Template other("Other", itemTemplate->tree(), "other");
    list->SetDataCount(4);
    list->SetItemRenderer(&other);
    EXPECT_EQ(created.size(), 12u) << "a new template rebuilds every item";
    EXPECT_EQ(list->children().size(), 6u);
}

TEST_F(UILayoutTest, ScrollingStepByStepShowsEveryEntryInItsSlot) {
    auto* list = Make<UILayoutVertical>(200, 450, 1000);
    // Steps of 37 and, on the way back, 53 do not divide the pitch of 100, so the window's edges
    // fall at many places within a row. Both are far below the 600 that six items span.
    for (float y = 0; y <= 3000; y += 37) {
        ScrollTo({0, y});
        ExpectShowsWindow(list, y, 450);
    }
    for (float y = 3000; y >= 0; y -= 53) {
        ScrollTo({0, y});
        ExpectShowsWindow(list, y, 450);
    }
    EXPECT_EQ(created.size(), 6u) << "scrolling creates nothing";

    // A bottom-up list away from entry 0 and back shows entry 0 in its slot again.
    auto* up = Make<UILayoutVertical>(200, 450, 100, [](UILayoutVertical& l) { l.istop = false; });
    // A bottom-up list scrolls towards negative y, hence the falling offsets.
    for (float y = 0; y >= -2000; y -= 90) ScrollTo({0, y});
    for (float y = -2000; y <= 0; y += 90) ScrollTo({0, y});
    // The loop above ends at -20 (-2000 + 22 * 90), so the last step to 0 has to be made
    // separately.
    ScrollTo({0, 0});
    bool entry0 = false;
    // Looks for the item by its position, and expects the 1-based number 1 there. If no item
    // stands at 0, `entry0` stays false and the test fails.
    for (auto& c : up->children())
        if (c->anchoredPosition().y == 0) entry0 = filled[c->gameObject()] == 1;
    EXPECT_TRUE(entry0);
}

// One ring per scroll event left the window blank after a jump; items now move by as many whole
// rings as it takes, under the same range tests.
TEST_F(UILayoutTest, AJumpMovesItemsByAsManyRingsAsNeeded) {
    // Six items of 100 make a ring of 600, so the jump of 99550 to the bottom passes about 166
    // rings in one scroll event.
    auto* list = Make<UILayoutVertical>(200, 450, 1000);
    scroll->SetVerticalNormalizedPosition(0);  // the bottom end: entries 995 to 999
    Frame();
    float offset = content->anchoredPosition().y;
    EXPECT_FLOAT_EQ(offset, 100000 - 450);
    ExpectShowsWindow(list, offset, 450);
    // The window there needs only five entries, 995 to 999, so the sixth item must not be put at
    // 1000.
    for (int32_t shown : ShownEntries(list)) EXPECT_LT(shown, 1000) << "no item beyond the last entry";

    scroll->SetVerticalNormalizedPosition(0.5f);
    Frame();
    ExpectShowsWindow(list, content->anchoredPosition().y, 450);
    ScrollTo({0, 0});
    EXPECT_EQ(ShownEntries(list), (std::set<int32_t>{0, 1, 2, 3, 4, 5}));

    // The other three layouts, jumped to their far end and back.
    auto* grid = Make<UILayoutVerticalTiled>(200, 450, 999);
    scroll->SetVerticalNormalizedPosition(0);
    Frame();
    std::set<int32_t> shown = ShownEntries(grid);
    // The 999 entries fill 500 rows, the last with entry 998 alone. At the far end the window runs
    // from 49550 to 50000, rows 495 to 499, so 990 is the first entry in view and 999 must not
    // appear.
    EXPECT_TRUE(shown.count(998) && shown.count(996) && shown.count(990)) << "the last rows";
    for (int32_t s : shown) EXPECT_LT(s, 999);
    ScrollTo({0, 0});
    EXPECT_TRUE(ShownEntries(grid).count(0));

    auto* across = Make<UILayoutHorizontalTiled>(450, 200, 1001);
    scroll->SetHorizontalNormalizedPosition(1);
    Frame();
    shown = ShownEntries(across);
    // The same in columns: 1001 entries need 501 columns, and the window shows columns 496 to 500,
    // which hold entries 992 to 1000.
    EXPECT_TRUE(shown.count(1000) && shown.count(999) && shown.count(992));
    for (int32_t s : shown) EXPECT_LT(s, 1001);

    auto* row = Make<UILayoutHorizontal>(450, 100, 500);
    scroll->SetHorizontalNormalizedPosition(1);
    Frame();
    shown = ShownEntries(row);
    EXPECT_TRUE(shown.count(499) && shown.count(495));
    // Content moves left, so x is negative. The window covers 1234 to 1684, which touches the
    // cells 12 to 16.
    ScrollTo({-1234, 0});
    shown = ShownEntries(row);
    for (int32_t e = 12; e <= 16; ++e) EXPECT_TRUE(shown.count(e)) << e;
}

TEST_F(UILayoutTest, APartlyFilledLastRowNeverTakesAnItemPastTheCount) {
    auto* grid = Make<UILayoutVerticalTiled>(200, 250, 7);  // 2 * (3 + 1) = 8 items, 4 rows
    // Four rows of 100 in a 250 high window leave 150 to scroll, so the loop covers the whole
    // range. The eighth item has no entry at any offset.
    for (float y = 0; y <= 150; y += 10) {
        ScrollTo({0, y});
        for (int32_t s : ShownEntries(grid)) EXPECT_LT(s, 7) << "at offset " << y;
    }
    // At the last offset, 150, the window reaches the bottom row, where entry 6 stands alone.
    std::set<int32_t> all = ShownEntries(grid);
    EXPECT_TRUE(all.count(6));
}

// After a large shrink of the count, Refresh moved items back only one ring: they kept showing
// entries that no longer exist. They now step back as many rings as it takes.
TEST_F(UILayoutTest, RefreshAfterALargeShrinkBringsEveryItemBackInRange) {
    auto* list = Make<UILayoutVertical>(200, 450, 1000);
    scroll->SetVerticalNormalizedPosition(0);
    Frame();
    list->SetDataCount(10);
    fills.clear();
    list->Refresh();
    // Items step back by whole rings of 6, so each keeps its place within the ring: 994 to 999
    // less 165 * 6 = 990 gives 4 to 9.
    std::set<int32_t> shown = ShownEntries(list);
    EXPECT_EQ(shown, (std::set<int32_t>{4, 5, 6, 7, 8, 9})) << "the last ring of entries";
    EXPECT_EQ(fills.size(), 6u);

    // One ring is still exactly one ring: entry 7 of a list cut to 6 steps back to entry 1.
    auto* small = Make<UILayoutVertical>(200, 450, 20);
    ScrollTo({0, 300});
    // At offset 300 the window shows entries 3 to 7, all below the new count of 8. A spare item at
    // entry 8 would need one ring back, to 2.
    small->SetDataCount(8);
    small->Refresh();
    for (int32_t s : ShownEntries(small)) EXPECT_LT(s, 8);

    auto* grid = Make<UILayoutVerticalTiled>(200, 450, 1000);
    scroll->SetVerticalNormalizedPosition(0);
    Frame();
    grid->SetDataCount(9);
    grid->Refresh();
    for (int32_t s : ShownEntries(grid)) EXPECT_LT(s, 9);

    auto* across = Make<UILayoutHorizontalTiled>(450, 200, 1000);
    scroll->SetHorizontalNormalizedPosition(1);
    Frame();
    // Five entries are fewer than the 12 items of this grid, so stepping back cannot give each
    // item an entry, and those left over must not count as shown.
    across->SetDataCount(5);
    across->Refresh();
    for (int32_t s : ShownEntries(across)) EXPECT_LT(s, 5);
}

// A pitch of 0 made the item count infinite and the index a division by zero; a limit of 0 left
// the grid's size undefined. Both are refused with one log line, and no items are made.
TEST_F(UILayoutTest, BadPitchesAndLimitsAreRefusedWithOneLineAndNoItems) {
    // Six ways to a layout that cannot be built: a pitch of 0, a negative one (10 - 20 = -10),
    // limits of 0 and -3, a cell width of 0 across a vertical grid, and a pitch so small that 450
    // / 0.001 would ask for 450000 items.
    auto* flat = Make<UILayoutVertical>(200, 450, 10, [](UILayoutVertical& l) { l.cellHeight = 0; });
    auto* negative = Make<UILayoutHorizontal>(450, 100, 10, [](UILayoutHorizontal& l) {
        l.cellWidth = 10;
        l.spacing = -20;
    });
    auto* noColumns = Make<UILayoutVerticalTiled>(200, 450, 10, [](UILayoutVerticalTiled& l) { l.columnLimit = 0; });
    auto* noRows = Make<UILayoutHorizontalTiled>(450, 200, 10, [](UILayoutHorizontalTiled& l) { l.rowLimit = -3; });
    auto* zeroWidth = Make<UILayoutVerticalTiled>(200, 450, 10, [](UILayoutVerticalTiled& l) { l.cellWidth = 0; });
    auto* tiny = Make<UILayoutVertical>(200, 450, 10, [](UILayoutVertical& l) { l.cellHeight = 0.001f; });
    // Calls every entry point again on each refused layout, to show that none of them makes items
    // or logs a second line.
    for (UILayout* l : std::vector<UILayout*>{flat, negative, noColumns, noRows, zeroWidth, tiny}) {
        EXPECT_TRUE(l->children().empty());
        l->Rebuild();
        l->Refresh();
        l->InvalidateRender();
        l->SetDataCount(1000);
        l->InvalidateData();
    }
    ScrollTo({0, 500});
    EXPECT_EQ(Logged("no items are shown"), 6) << "one line per layout";
    EXPECT_EQ(Logged("pitch (cellHeight + spacing) is 0"), 1);
    EXPECT_EQ(Logged("columnLimit is 0, below 1"), 1);
    EXPECT_EQ(Logged("rowLimit is -3, below 1"), 1);
    EXPECT_EQ(Logged("more than 4096"), 1);
    EXPECT_TRUE(created.empty());
}

TEST_F(UILayoutTest, WithoutAScrollViewTheLayoutLogsOnceAndStaysInert) {
    // Placed straight under the root canvas, because Make would always put a scroll view around
    // it.
    auto* lone = engine::ui::CreateUIObject("Lonely", root->transform())->AddComponent<UILayoutVertical>();
    Record(lone);
    lone->SetItemRenderer(itemTemplate.get());
    lone->SetDataCount(5);
    lone->InvalidateData();
    Frame();
    lone->Rebuild();
    lone->Refresh();
    lone->InvalidateBounds();
    // Both the start and the direct calls after it run without a scroll view, yet only one line
    // may come of them.
    EXPECT_EQ(Logged("no scroll view"), 1);
    EXPECT_TRUE(lone->children().empty());
    EXPECT_TRUE(created.empty());
}

TEST_F(UILayoutTest, DestroyingTheLayoutDropsItsScrollSubscription) {
    auto* list = Make<UILayoutVertical>(200, 450, 100);
    EXPECT_EQ(scroll->onValueChanged.listenerCount(), 1);
    // Destroys the component alone and leaves the scroll view alive, so a listener left behind
    // would still be called by the next scroll. The frame lets the destruction take effect before
    // the count is read.
    engine::Destroy(list);
    Frame();
    EXPECT_EQ(scroll->onValueChanged.listenerCount(), 0);
    ScrollTo({0, 700});  // nothing left to call
}

// Scripts that rebuild, clear or recount the list from inside their callbacks must not break
// the walk over the items.
TEST_F(UILayoutTest, CallbacksThatChangeTheLayoutDoNotBreakTheWalk) {
    auto* list = Make<UILayoutVertical>(200, 450, 1000);
    engine::Template other("Other", itemTemplate->tree(), "other");
    int updates = 0;
    // Indexes are 1-based, so 9 is entry 8, which first comes into view at offset 400 (rows 4 to
    // 8). The rebuild may fill 9 again, but then `other` is already the template and setting it
    // builds nothing, so the calls do not go on without end.
    list->onUpdate = [&](engine::GameObject*, int32_t index) {
        ++updates;
        if (index == 9) list->SetItemRenderer(&other);  // destroys and rebuilds every item
        if (index == 12) list->Clear();
    };
    ScrollTo({0, 400});
    EXPECT_EQ(list->children().size(), 6u);
    list->SetDataCount(1000);
    list->Rebuild();
    ScrollTo({0, 900});
    EXPECT_GT(updates, 0);

    int creates = 0;
    // Equality with 2 holds once, so the nested build cannot start a third. The `refreshed` flag
    // below limits the nested Refresh in the same way.
    list->onCreate = [&](engine::GameObject*) {
        if (++creates == 2) list->InvalidateRender();  // a rebuild from inside the build
    };
    bool refreshed = false;
    list->onUpdate = [&](engine::GameObject*, int32_t) {
        if (!refreshed) {
            refreshed = true;
            list->Refresh();  // a walk inside the walk
        }
    };
    list->InvalidateRender();
    // The nested build and the outer one together must leave one set of six items, not two.
    EXPECT_EQ(list->children().size(), 6u);
    // Clear, called from the earlier callback, sets the count to 0, and without entries no
    // onUpdate would run to reach the nested Refresh.
    list->SetDataCount(1000);
    list->Rebuild();
    EXPECT_TRUE(refreshed);
    // Puts the recording callbacks back in place of the ones above, so that the last check sees
    // what each item was filled with.
    Record(list);
    list->SetDataCount(30);
    list->Rebuild();
    ScrollTo({0, 1500});
    EXPECT_EQ(ShownEntries(list).size(), 6u);
}

}  // namespace

namespace {

// A list whose template sets itemRenderer and dataCount, as a game's list template does.
class UILayoutTemplateTest : public LayoutFixture {
protected:
    // `fields` is JSON text pasted between the braces of the component's fields: either empty or a
    // list of "name": value pairs without braces of its own. Unlike Make, this neither clears the
    // records nor runs a frame, so the caller chooses when the layout starts.
    UILayoutVertical* MakeFromTemplate(const std::string& fields) {
        engine::Template* item = itemTemplate.get();
        // The resolver ignores the path, so whatever follows "layouttest:" gives the fixture's own
        // item template.
        engine::AssetResolvers::Register("layouttest", [item](const std::string&) -> engine::Object* { return item; });
        MakeScroll(200, 450);
        engine::Template list("List",
                              nlohmann::json::parse(R"({"name": "List", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [200, 0]}},
            {"type": "UILayoutVertical", "fields": {)" +
                                                    fields + R"(}}]})"),
                              "list template");
        engine::GameObject* go = engine::Instantiate(&list, scrollGo->transform());
        // The instantiated list takes the place of the content that MakeScroll made. The fixture's
        // `content` has to follow, or the size checks would look at the old one.
        scroll->SetContent(static_cast<engine::ui::RectTransform*>(go->transform()));
        content = static_cast<engine::ui::RectTransform*>(go->transform());
        auto* layout = go->GetComponent<UILayoutVertical>();
        // Attached before the first frame, so that items made and filled at the start are recorded
        // as well.
        Record(layout);
        return layout;
    }
};

TEST_F(UILayoutTemplateTest, AnItemRendererFromTheTemplateMakesItemsThatScriptsFill) {
    auto* list = MakeFromTemplate(R"("itemRenderer": {"asset": "layouttest:item"})");
    Frame();
    EXPECT_EQ(list->children().size(), 6u) << "made at the start, as a script's ItemRenderer would be";
    list->SetDataCount(1000);
    // On a started layout this works at once: the fills and the size are checked without a frame
    // in between.
    list->InvalidateData();
    EXPECT_EQ(fills, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 100000);

    // Items made anew stand where the entries are and show them, not stacked and empty.
    fills.clear();
    filled.clear();
    list->InvalidateRender();
    // Six from the start and six from InvalidateRender, which replaces the whole set.
    EXPECT_EQ(created.size(), 12u);
    EXPECT_EQ(fills.size(), 6u);
    std::set<int32_t> shown = ShownEntries(list);
    EXPECT_EQ(shown, (std::set<int32_t>{0, 1, 2, 3, 4, 5}));
    // Also where the list was scrolled to.
    ScrollTo({0, 5000});
    list->InvalidateRender();
    shown = ShownEntries(list);
    // Offset 5000 at a pitch of 100 puts entries 50 to 54 in the window.
    for (int32_t e = 50; e < 55; ++e) EXPECT_TRUE(shown.count(e)) << "entry " << e;
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 5000);

    auto* counted = MakeFromTemplate(R"("itemRenderer": {"asset": "layouttest:item"}, "dataCount": 3)");
    // Cleared before the frame, since the start is what fills the three entries here.
    fills.clear();
    Frame();
    EXPECT_EQ(fills, (std::vector<int32_t>{1, 2, 3})) << "a count in the template shows at the start";
    EXPECT_EQ(Logged("no items"), 0);
    (void)counted;
}

TEST_F(UILayoutTemplateTest, EntriesWithoutAnyItemAreSaidOnceAFrameLater) {
    auto* list = MakeFromTemplate("");
    Frame();
    list->SetDataCount(1000);
    list->InvalidateData();
    list->Refresh();
    EXPECT_EQ(Logged("no items"), 0) << "the script may set the template later in the frame";
    // The first frame brings the message. The second one, the Rebuild and the frame after it must
    // not repeat it.
    Frame();
    Frame();
    list->Rebuild();
    Frame();
    EXPECT_EQ(Logged("DataCount is 1000 but the list has no items: it has no ItemRenderer"), 1);

    // Set in time, there is nothing to say.
    auto* late = MakeFromTemplate("");
    Frame();
    late->SetDataCount(5);
    late->InvalidateData();
    // The template comes after the count and InvalidateData but before the next frame, so the list
    // has its items by the time it would complain.
    late->SetItemRenderer(itemTemplate.get());
    Frame();
    // The one line is still that of the first list, as the log is not cleared between the two.
    EXPECT_EQ(Logged("no items"), 1);
    EXPECT_EQ(late->children().size(), 6u);
}

}  // namespace

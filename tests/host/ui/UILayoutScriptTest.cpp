// The lists and scroll helpers as scripts drive them: the engine's bindings and the layouts',
// and a script that builds a list, a grid and a paged view on scroll views made here.
#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "engine/lua/Lua.h"
#include "host/ui/UILayoutVertical.h"
#include "host/ui/UIScrollPage.h"
#include "support/Modules.h"

namespace {

// An empty tag type: it only gives the binder a C++ type to hang the script class "Test" on, and
// no object of it is made here.
struct Hooks {};

// Compares with `~=`, so numbers must match exactly. Level 2 makes the error point at the script
// line that called `eq`, not at the helper.
const char* HARNESS = R"lua(
function eq(actual, expected, what)
    if actual ~= expected then
        error((what or "value") .. ": expected " .. tostring(expected) .. ", got " .. tostring(actual), 2)
    end
end
)lua";

class UILayoutScriptTest : public LayoutFixture {
protected:
    // The base fixture goes first because its item template is captured below. The modules and the
    // hook class are added before BindAll, so that they are registered when the state binds.
    void SetUp() override {
        LayoutFixture::SetUp();
        lumen::test::AddEngineModules();
        lumen::test::AddModules({&lumen::CORE_MODULE, &lumen::UTIL_MODULE, &lumen::UI_MODULE});
        engine::Template* item = itemTemplate.get();
        engine::lua::LuaBindings::Add("UILayoutScriptTestHooks", [item](engine::lua::LuaBinder& b) {
            // `Test.Item()` hands out the same raw pointer at each call, which lets a script
            // compare templates with `eq`. The fixture keeps ownership, so the hook must not be
            // used after the template is gone.
            b.Class<Hooks>("Test").Static("Item", [item] { return item; });
        });
        state = std::make_unique<engine::lua::LuaState>();
        state->BindAll();
        state->Start();
        ASSERT_TRUE(state->DoString(HARNESS, "=harness"));
    }
    // Reverse order of SetUp: the state goes while the hook and the template still exist, then the
    // hook that holds the raw template pointer, and the base fixture last.
    void TearDown() override {
        state.reset();
        engine::lua::LuaBindings::Remove("UILayoutScriptTestHooks");
        LayoutFixture::TearDown();
    }
    ::testing::AssertionResult Run(const std::string& code) {
        // The count from before the run tells a message of this script from an older one, so a
        // failure never quotes a stale log line.
        size_t before = log.Entries().size();
        if (state->DoString(code, "=test")) return ::testing::AssertionSuccess();
        auto entries = log.Entries();
        return ::testing::AssertionFailure() << (entries.size() > before ? entries.back().text : "(nothing logged)");
    }
    std::unique_ptr<engine::lua::LuaState> state;
};

TEST_F(UILayoutScriptTest, AScriptFillsAListByOneBasedEntries) {
    MakeScroll(200, 450);
    contentGo->AddComponent<lumen::UILayoutVertical>();
    ASSERT_TRUE(Run(R"lua(
        local list = Engine.GameObject.Find("Content"):GetComponent("UILayoutVertical")
        created, filled = 0, {}
        list.onCreate = function(item) created = created + 1 end
        list.onUpdate = function(item, index) filled[#filled + 1] = index end
        list.ItemRenderer = Test.Item()
        eq(list.ItemRenderer, Test.Item(), "the template")
        list.cellHeight = 90
        list.spacing = 10
        list.padding = Engine.RectOffset.New(0, 0, 20, 5)
        eq(list.padding.top, 20, "padding")
        eq(list.padding.bottom, 5)
        list.DataCount = 50
        eq(list.DataCount, 50)
        list:InvalidateData()
        __list = list
    )lua"));
    Frame();
    // The list comes back through the global `__list`, since a chunk's locals end with it. The
    // pitch is 90 + 10 = 100, so the 450 high window needs 5 items and one more. InvalidateRender
    // makes those 6 again even with a count of 0, which brings `created` to 12.
    ASSERT_TRUE(Run(R"lua(
        eq(created, 6, "onCreate once per item")
        eq(table.concat(filled, ","), "1,2,3,4,5,6")
        __list.DataCount = 3
        __list:Refresh()
        __list:Rebuild()
        __list:InvalidateBounds()
        __list:Clear()
        eq(__list.DataCount, 0)
        __list:InvalidateRender()
        eq(created, 12)
    )lua"));
    // The size still comes from the Rebuild with 3 entries: 300 for the cells and gaps, 20 + 5 of
    // padding, less the gap of 10 after the last cell, so 315.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 3 * 100 + 25 - 10);
}

TEST_F(UILayoutScriptTest, AScriptPagesAndListensToTheHelpers) {
    MakeScroll(720, 400);
    content->SetAnchorMin({0, 0.5f});
    content->SetAnchorMax({0, 0.5f});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({2160, 400});
    scrollGo->AddComponent<lumen::UIScrollPage>();
    Frame();
    // A content 2160 wide in a 720 window has three pages, so page 3 is the last. The drag from x
    // 500 to 300 covers 200 pixels, past the threshold of 100, and still must not turn the page.
    // The same event then serves the other helpers.
    ASSERT_TRUE(Run(R"lua(
        local go = Engine.GameObject.Find("Scroll")
        local pages = go:GetComponent("UIScrollPage")
        pages.springStrength = 0.1
        eq(pages.nextPageThreshold, 100)
        pages.onFinish = function(page) __page = page end
        pages:MoveToPage(3)
        eq(pages.currentPage, 3)
        eq(__page, 3)
        local e = Engine.UI.PointerEventData.New()
        e.pressPosition = Engine.Vector2.New(500, 100)
        e.position = Engine.Vector2.New(300, 100)
        pages:OnBeginDrag(e)
        pages:OnEndDrag(e)
        eq(pages.currentPage, 3, "no page after the last")

        local center = go:AddComponent("ScrollRectAutoCenter")
        center.target = go:GetComponent("ScrollRect")
        center.ishorizontal = true
        center:SetListener(function(i) __centred = i end)
        center:MoveContent(7)
        center:OnEndDrag(e)
        eq(__centred, 0, "no children: child 0")

        local stage = go:AddComponent("ScrollRectStageCreate")
        stage.target = center.target
        stage.model = Test.Item()
        stage.maxCount = 1
        stage:OnDrag(e)
        eq(__made, nil, "far from the end of a 2160 wide content")
        local content = stage.target.content
        content.sizeDelta = Engine.Vector2.New(100, 400)
        stage:SetListener(function(obj) __made = obj.name end)
        stage:OnDrag(e)
        eq(__made, "Item(Clone)")

        local watcher = go:AddComponent("UIScrollbar")
        watcher:setCall(function() __called = true end)
        eq(watcher.bar, nil)
        watcher:OnEndDrag(e)
        eq(__called, nil)
    )lua"));
    // Shrinking the content to 100 let the second OnDrag make an item, and that one item is the
    // content's only child.
    EXPECT_EQ(content->childCount(), 1);
}

}  // namespace

// The event bridges, driven by pointer events through the input module and the event system:
// clicks, start and destroy notifications with the listener's data, drags reported in the
// listener's own rectangle and then in another one, and the release of every handle.
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "host/script/DragListener.h"
#include "host/script/LuaListener.h"

namespace scripttest {
namespace {

using engine::Vector2;
using engine::input::PointerAction;
using lumen::DragListener;
using lumen::LuaListener;

// The button covers x from 100 to 180 and y from 100 to 140, and the pointer positions in the
// tests are chosen against that area. Handlers report through the Lua function note, which appends
// to the global table calls.
class ListenerTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        canvas = MakeCanvas();
        button = MakeBox(canvas, "Button", 100, 100, 80, 40);
        Frames(1);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // note.
        ASSERT_TRUE(Run("calls = {}; function note(s) calls[#calls + 1] = s end"));
    }
    // Joins the notes with spaces in the order they were made, so one comparison checks both order
    // and count. With no notes the result is an empty string.
    std::string Calls() { return Eval("table.concat(calls, ' ')"); }

    engine::ui::RectTransform* canvas = nullptr;
    engine::GameObject* button = nullptr;
};

TEST_F(ListenerTest, AClickCallsOnClickWithTheElementAndTheData) {
    ASSERT_TRUE(Run(R"lua(
        local go = Engine.GameObject.Find("Canvas/Button")
        local l = LuaListener.Get(go, { id = 7 })
        l.onClick = function(element, data) note("click:" .. element.name .. ":" .. data.id) end
        l.onStart = function(data) note("start:" .. data.id) end
    )lua"));
    EXPECT_EQ(Calls(), "");  // the start step comes later, before the listener's first frame
    Click({120, 110});
    Click({10, 10});  // outside: nothing
    Click({150, 130});
    EXPECT_EQ(Calls(), "start:7 click:Button:7 click:Button:7");
}

TEST_F(ListenerTest, GetFindsTheSameListenerAndGetWithDataAlwaysReplacesIt) {
    // Get accepts a game object, its transform or another component on it, and leads to the same
    // listener each time. Passing a second argument, even nil, replaces the data, while leaving it
    // out keeps what is there. The handlers are untouched either way, which the click at the end
    // confirms.
    ASSERT_TRUE(Run(R"lua(
        local go = Engine.GameObject.Find("Canvas/Button")
        local a = LuaListener.Get(go)
        a.onClick = function() note("kept") end
        assert(LuaListener.Get(go.transform) == a)
        assert(LuaListener.Get(go:GetComponent(Engine.UI.Image)) == a)
        assert(LuaListener.GetSceneObject(go) == a)
        assert(LuaListener.Get(go, "first").data == "first")
        assert(LuaListener.Get(go.transform, nil).data == nil)      -- a nil value clears it
        assert(LuaListener.Get(go:GetComponent(Engine.UI.Image), 3).data == 3)
        assert(a.onClick ~= nil)
        local ok, err = pcall(LuaListener.Get, nil)
        assert(not ok and err:find("no scene object"), err)
    )lua"));
    // The repeated Get calls must not have stacked up components, or one click would be reported
    // several times.
    EXPECT_EQ(button->GetComponents<LuaListener>().size(), 1u);
    Click({120, 110});
    EXPECT_EQ(Calls(), "kept");
}

TEST_F(ListenerTest, WithoutOnClickAClickDoesNothingButStartAndDestroyStillRun) {
    ASSERT_TRUE(Run(R"lua(
        local l = LuaListener.Get(Engine.GameObject.Find("Canvas/Button"), "d")
        l.onStart = function(data) note("start:" .. data) end
        l.onDestroy = function(data) note("destroy:" .. data) end
    )lua"));
    Click({120, 110});
    engine::Destroy(button);
    // Destroy, unlike DestroyImmediate in the next test, takes effect as frames run, so onDestroy
    // is only expected after these.
    Frames(2);
    EXPECT_EQ(Calls(), "start:d destroy:d");
}

TEST_F(ListenerTest, DestroyingAListenerCallsOnDestroyOnceAndReleasesEveryHandle) {
    // The table has weak values, so it can watch the functions and the data without keeping them
    // alive. The local l ends with this chunk, which leaves the listener as their holder.
    ASSERT_TRUE(Run(R"lua(
        weak = setmetatable({}, { __mode = "v" })
        local function keep(name, f) weak[name] = f; return f end
        local l = LuaListener.Get(Engine.GameObject.Find("Canvas/Button"), { tag = "payload" })
        l.onStart = keep("start", function() end)
        l.onClick = keep("click", function() end)
        l.onDestroy = keep("destroy", function(data) note("destroyed:" .. data.tag) end)
        weak.data = l.data
    )lua"));
    Frames(1);
    auto* listener = button->GetComponent<LuaListener>();
    // Shows that the handlers were set before the destruction; otherwise the release checked below
    // would prove nothing.
    ASSERT_TRUE(LuaListener::IsSet(listener->onClick) && LuaListener::IsSet(listener->onStart));
    auto click = listener->onClick;  // the host's own copy shows the release
    engine::DestroyImmediate(button);
    EXPECT_EQ(Calls(), "destroyed:payload");
    EXPECT_FALSE(click->IsAlive());
    // Nothing in the host holds the functions or the data any longer.
    ASSERT_TRUE(Run("collectgarbage(); collectgarbage()"));
    // A collected entry reads as nil, so four of them give "nil" four times. A survivor would show
    // as "function:" or "table:" and an address.
    EXPECT_EQ(Eval("tostring(weak.start) .. tostring(weak.click) .. tostring(weak.destroy) .. tostring(weak.data)"),
              "nilnilnilnil");
}

TEST_F(ListenerTest, DragsAreReportedInTheListenersRectangleThenInTheChosenOne) {
    MakeBox(canvas, "Panel", 200, 50, 100, 100);
    // positions and drag are globals because later Run and Eval calls need them, and a local would
    // end with this chunk.
    ASSERT_TRUE(Run(R"lua(
        positions = {}
        local d = DragListener.Get(Engine.GameObject.Find("Canvas/Button"))
        d.onPointerDown = function(element, event) note("down:" .. element.name .. ":" .. event.position.x) end
        d.onBeginDrag = function(element, event) note("begin") end
        d.onDrag = function(element, event, pos) positions[#positions + 1] = pos end
        d.onEndDrag = function(element, event) note("end") end
        drag = d
    )lua"));
    Pointer(PointerAction::Down, {110, 110});
    // This one move both begins the drag and reports the first position: 130 - 100 = 30 and 110 -
    // 100 = 10. The next move gives 40,20 in the same way.
    Pointer(PointerAction::Move, {130, 110});  // past the drag threshold
    Pointer(PointerAction::Move, {140, 120});
    // Own rectangle: the button's pivot is its lower-left corner at (100, 100).
    EXPECT_EQ(Eval("positions[1].x .. ',' .. positions[1].y .. ' ' .. positions[2].x .. ',' .. positions[2].y"),
              "30,10 40,20");
    ASSERT_TRUE(Run("drag:SetCanvas(Engine.GameObject.Find('Canvas/Panel'))"));
    Pointer(PointerAction::Move, {150, 130});
    // Now measured from the panel's corner at (200, 50): 150 - 200 = -50 and 130 - 50 = 80. The
    // pointer is left of the panel, and the position is still reported, not clamped or dropped.
    EXPECT_EQ(Eval("positions[3].x .. ',' .. positions[3].y"), "-50,80");
    Pointer(PointerAction::Up, {150, 130});
    EXPECT_EQ(Calls(), "down:Button:110 begin end");

    auto* drag = button->GetComponent<DragListener>();
    // Copied first because the listener is gone after DestroyImmediate, and drag may not be read
    // then. The copy keeps the handle itself valid to ask.
    auto onDrag = drag->onDrag;
    engine::DestroyImmediate(button);
    EXPECT_FALSE(onDrag->IsAlive());
}

TEST_F(ListenerTest, ADragListenerCallsOnlyTheFunctionsThatAreSet) {
    ASSERT_TRUE(Run(R"lua(
        local d = DragListener.Get(Engine.GameObject.Find("Canvas/Button"))
        d.onBeginDrag = function() note("begin") end
    )lua"));
    // Press, drag and release all happen, but only the beginning has a function. The unset ones
    // must be passed over without an error or a note.
    Pointer(PointerAction::Down, {110, 110});
    Pointer(PointerAction::Move, {140, 110});
    Pointer(PointerAction::Move, {150, 110});
    Pointer(PointerAction::Up, {150, 110});
    EXPECT_EQ(Calls(), "begin");

    // Get returns the listener already on the button, so its old onBeginDrag has to be cleared by
    // assigning nil. calls starts again empty to drop the earlier "begin".
    ASSERT_TRUE(Run(R"lua(
        calls = {}
        local d = DragListener.Get(Engine.GameObject.Find("Canvas/Button"))
        d.onBeginDrag = nil
        d.onDrag = function(element, event, pos) note("drag") end
    )lua"));
    Pointer(PointerAction::Down, {110, 110});
    // The move that begins the drag counts as a drag too, so three moves give three notes and the
    // release adds none.
    Pointer(PointerAction::Move, {140, 110});
    Pointer(PointerAction::Move, {150, 110});
    Pointer(PointerAction::Move, {160, 110});
    Pointer(PointerAction::Up, {160, 110});
    EXPECT_EQ(Calls(), "drag drag drag");
}

TEST_F(ListenerTest, AnErrorInsideAClickHandlerIsLoggedAndTheNextClickStillWorks) {
    // The count goes up before the error is raised, so a count of 2 proves that the second click
    // reached the handler after the first had failed.
    ASSERT_TRUE(Run(R"lua(
        count = 0
        LuaListener.Get(Engine.GameObject.Find("Canvas/Button")).onClick = function()
            count = count + 1
            error("handler failed")
        end
    )lua"));
    Click({120, 110});
    Click({120, 110});
    EXPECT_EQ(Eval("count"), "2");
    // The same error again is counted, not logged again in full.
    EXPECT_EQ(CountLogged("handler failed"), 1);
    // Looks only at the last entry, so the error with its Lua stack must be the latest thing
    // logged, even after the second click.
    EXPECT_NE(mLog.Entries().back().text.find("stack traceback:"), std::string::npos);
}

TEST_F(ListenerTest, EventOperationsCanBeCalledByAScriptWithAnEventObject) {
    // The operations are called directly, without the input module or a hit test: (5, 6) lies
    // outside the button and the click is still reported. Both listeners receive the event object
    // the script built, so onDrop reads its y of 6.
    ASSERT_TRUE(Run(R"lua(
        local go = Engine.GameObject.Find("Canvas/Button")
        local l = LuaListener.Get(go, "direct")
        l.onClick = function(element, data) note("click:" .. data) end
        local event = Engine.UI.PointerEventData.New()
        event.position = Engine.Vector2.New(5, 6)
        l:OnPointerClick(event)
        local d = DragListener.Get(go)
        d.onDrop = function(element, e) note("drop:" .. e.position.y) end
        d:OnDrop(event)
    )lua"));
    EXPECT_EQ(Calls(), "click:direct drop:6");
}

}  // namespace
}  // namespace scripttest

-- The event bridges driven by pointer events through the event system.

local canvas = Test.Canvas()
local button = Test.Box(canvas, "Button", 100, 100, 80, 40)
local panel = Test.Box(canvas, "Panel", 200, 50, 100, 100)
Test.Frames(1)

test("a click calls onClick with the element and the data; onStart runs once", function()
    local seen = {}
    local l = LuaListener.Get(button, { id = 1 })
    l.onStart = function(data) seen[#seen + 1] = "start" .. data.id end
    l.onClick = function(element, data) seen[#seen + 1] = element.name .. data.id end
    Test.Click(110, 110)
    Test.Click(110, 110)
    Test.Click(5, 5)
    eq(table.concat(seen, ","), "start1,Button1,Button1")
    LuaListener.Get(button, { id = 2 })             -- new data, the same handlers
    Test.Click(110, 110)
    eq(seen[#seen], "Button2")
end)

test("drag positions come in the listener's rectangle, then in the chosen one", function()
    local positions = {}
    local d = DragListener.Get(panel.transform)
    d.onDrag = function(element, event, pos) positions[#positions + 1] = pos end
    Test.Down(210, 60)
    Test.Move(230, 60)
    eq(positions[1].x, 30)
    eq(positions[1].y, 10)
    d:SetCanvas(button)
    Test.Move(240, 70)
    eq(positions[2].x, 140)
    eq(positions[2].y, -30)
    Test.Up(240, 70)
end)

test("a button's click event takes script listeners", function()
    local go = Test.Box(canvas, "Ok", 10, 200, 50, 30)
    local b = go:AddComponent(Engine.UI.Button)
    local clicks = 0
    local token = b.onClick:AddListener(function() clicks = clicks + 1 end)
    Test.Frames(1)
    Test.Click(20, 210)
    eq(clicks, 1)
    b.onClick:RemoveListener(token)
    Test.Click(20, 210)
    eq(clicks, 1)
    local event = b.onClick
    Engine.Object.DestroyImmediate(go)
    expect_error("the control of this event has been destroyed", function() event:AddListener(print) end)
end)

test("an error in a handler is logged with its traceback and the game goes on", function()
    Test.ClearLog()
    local l = LuaListener.Get(button)
    l.onClick = function() error("broken handler") end
    Test.Click(110, 110)
    assert(Test.Logged("broken handler"))
    assert(Test.Logged("stack traceback:"))
    l.onClick = nil
    Test.Click(110, 110)
end)

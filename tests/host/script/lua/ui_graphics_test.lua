-- The custom UI graphics and the scratch card through the bindings: member names, the link
-- click reaching the script, refused point edits, the padding value table.

local canvas = Test.Canvas()

-- A UI rectangle without a graphic of its own.
local function bare(name, x, y, w, h)
    local go = Test.Box(canvas, name, x, y, w, h)
    Engine.Object.DestroyImmediate(go:GetComponent(Engine.UI.Image))
    return go
end

test("a click on a link's text calls onHrefClick with its href, plain text calls nothing", function()
    local go = bare("Help", 10, 300, 380, 60)
    local t = go:AddComponent(HyperlinkText)
    t.fontSize = 20
    t.text = "<a href=shop>shop</a> and more"
    local got = {}
    t.onHrefClick = function(name) got[#got + 1] = name end
    t:SetVerticesDirty()
    Test.Frames(1)
    Test.Click(22, 348)
    Test.Click(300, 348)
    eq(#got, 1, "clicks")
    eq(got[1], "shop")
    eq(t.text, "<a href=shop>shop</a> and more")
    -- A handler may change the text and drop itself while the click is handled.
    t.onHrefClick = function(name)
        got[#got + 1] = name
        t.text = "no links now"
        t.onHrefClick = nil
        collectgarbage()
    end
    Test.Click(22, 348)
    eq(#got, 2, "clicks")
    eq(t.onHrefClick, nil)
    Test.Frames(1)
    Test.Click(22, 348)
    eq(#got, 2, "the new text has no links")
    Engine.Object.DestroyImmediate(go)
end)

test("UILineRenderer's members and its refusal of indices outside the list", function()
    local go = bare("Route", 0, 0, 200, 200)
    local line = go:AddComponent(UILineRenderer)
    line:AddVector2Point(Engine.Vector2.New(0, 0))
    line:AddVector2Point(Engine.Vector2.New(100, 0))
    line:InsertVector2PointAt(1, Engine.Vector2.New(50, 50))
    line:InsertVector2PointAt(9, Engine.Vector2.New(1, 1))   -- refused, no error
    line:RemovePointAt(-1)                                    -- refused, no error
    line:AddTransformPoint(canvas)
    line.LineWidth = 6
    eq(line.LineWidth, 6)
    line.LineList = true
    eq(line.LineList, true)
    line.LineCaps = true
    eq(line.LineCaps, true)
    line.LineJoin = JoinType.Miter
    eq(line.LineJoin, 1)
    line.Space = PositionType.Absolute
    eq(line.Space, PositionType.Absolute)
    line.UVRect = Engine.Rect.New(0, 0, 0.5, 1)
    eq(line.UVRect.width, 0.5)
    eq(line.Texture, nil)
    assert(line.mainTexture ~= nil, "the white texture when none is set")
    expect_error("read-only", function() line.mainTexture = nil end)
    line:ClearPoints()
    Engine.Object.DestroyImmediate(go)
end)

test("ScrapeImage's fields and its padding as a value table", function()
    local go = Test.Box(canvas, "Card", 0, 0, 100, 50)
    local card = go:AddComponent(ScrapeImage)
    eq(card.radius, 10)
    eq(card.percent, 1)
    card.padding = { left = 2, top = 3 }
    local p = card.padding
    eq(p.left, 2) eq(p.right, 0) eq(p.top, 3) eq(p.bottom, 0)
    eq(tostring(p), "RectOffset (l:2 r:0 t:3 b:0)")
    eq(p, Engine.RectOffset.New(2, 0, 3, 0))
    eq(Engine.RectOffset.New(2, 0, 3, 0).horizontal, 2)
    card.padding = { left = 1.9 }
    eq(card.padding.left, 1, "cut toward zero")
    expect_error("RectOffset expected", function() card.padding = "wide" end)
    expect_error("RectOffset expected", function() card.padding = { left = "x" } end)
    expect_error("out of range", function() card.padding = { left = 1e12 } end)
    local started = 0
    card.onStart = function() started = started + 1 end
    card.onFinish = function() end
    card.percent = 0.5
    card.radius = 4
    card:Reset()                                  -- no sprite: nothing to do, no error
    card:OnPointerDown(Engine.UI.PointerEventData.New())
    card:OnPointerUp(Engine.UI.PointerEventData.New())
    eq(started, 1)
    Engine.Object.DestroyImmediate(go)
end)

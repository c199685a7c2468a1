-- The path finders and the message buffer through their bindings: paths found from a script,
-- event cells, cell objects shared with the host, and buffer write/read round trips.

-- Columns, one per line: column 1 is blocked but for its far end, so every way round is 7 cells.
local DETOUR = "3,3\n1,1,1\n0,0,1\n1,1,1"

test("NewAStar finds the detour and refuses blocked and unreachable goals", function()
    local astar = NewAStar.New(DETOUR)
    local way = astar:AStarFindWay({ x = 0, y = 0, z = 0 }, { x = 2, y = 0, z = 0 })
    eq(#way, 7, "cells on the way")
    eq(way[1].x, 0); eq(way[1].y, 0)
    eq(way[4].x, 1); eq(way[4].y, 2)       -- through the only gap
    eq(way[7].x, 2); eq(way[7].y, 0)
    eq(astar:AStarFindWay({ x = 0, y = 0 }, { x = 1, y = 0 }), nil)   -- a barrier goal
    astar:Seteventpos(1, 2, 0)                                        -- close the gap
    eq(astar:AStarFindWay({ x = 0, y = 0 }, { x = 2, y = 0 }), nil)
    eq(astar:Geteventpos(1, 2), false)
    astar:Removeeventpos(1, 2)
    eq(#astar:AStarFindWay({ x = 0, y = 0 }, { x = 2, y = 0 }), 7)
    expect_error("out", function() astar:AStarFindWay({ x = 0, y = 0 }, { x = 5, y = 0 }) end)
    local e = astar:GetMapEndPos()
    eq(e.x, 3); eq(e.y, 3)
    expect_error("", function() NewAStar.New("x,3") end)   -- a malformed size line
end)

test("MapPoint costs go through NewAStar's G and H", function()
    local astar = NewAStar.New(DETOUR)
    local start = MapPoint.New(0, 0, 0, 0, nil)
    local step = MapPoint.New(1, 1, 0, 0, start)
    eq(step.fatherPoint.x, 0)
    eq(astar:GetG(step), 14, "diagonal step")
    step.G = astar:GetG(step)
    step.H = astar:GetH(step, MapPoint.New(2, 3, 0, 0, nil))
    eq(step.H, 30)
    eq(step.GetF, 44)
    expect_error("read-only", function() step.GetF = 1 end)
    step.fatherPoint = nil
    eq(step.fatherPoint, nil)
end)

test("AStar walks the detour from script-made cells", function()
    local astar = AStar.New(DETOUR)
    local route = astar:FindPath(AStarPoint.New(0, 0), AStarPoint.New(2, 0))
    eq(#route, 7, "cells on the route")
    eq(route[7]:ToString(), "2, 0")
    assert(route[7]:IsEqual(AStarPoint.New(2, 0)))
    assert(not route[7]:IsEqual(nil))
    eq(route[1].closed, true)
    eq(astar:CanMove(1, 0), false)
    eq(astar:CanMove(1, 2), true)
    eq(astar:GetPointCan(0, 1), false)      -- column 0 always answers false here
    local free = astar:RandomCanRun()
    eq(free.canRun, true)
    local p = AStarPoint.New(1, 1)
    eq(p:Distance(AStarPoint.New(3, 4)), 5)
    eq(p:Finded(), p)
    eq(p.closed, true)
    eq(p:Distance(AStarPoint.New(3, 4)), 2147483647)   -- visited cells are far
    expect_error("must be given", function() astar:FindPath(nil, p) end)
end)

test("ByteBuffer round trips every pair of Write and Read", function()
    local cases = {
        { "Byte", 200 }, { "Byte", 0 }, { "Short", 65535 }, { "Int", -123456789 },
        { "Int", 2147483647 }, { "Long", 2 ^ 40 + 3 }, { "Long", -5 }, { "Float", 1.5 },
        { "Double", -3.25e100 }, { "String", "héllo" }, { "String", "" },
    }
    local buf = ByteBuffer.New()
    for _, c in ipairs(cases) do buf["Write" .. c[1]](buf, c[2]) end
    local readBack = ByteBuffer.New(buf:ReadBuffer())
    for i, c in ipairs(cases) do eq(readBack["Read" .. c[1]](readBack), c[2], "case " .. i .. " " .. c[1]) end
    eq(readBack:Remaining(), 0)
    expect_error("bytes asked", function() readBack:ReadInt() end)

    local raw = ByteBuffer.New()
    raw:WriteBytes({ 1, 2, 255 })
    raw:WriteShort(0x0102)
    local bytes = raw:ToBytes()
    eq(#bytes, 5); eq(bytes[3], 255); eq(bytes[4], 2); eq(bytes[5], 1)   -- little-endian
    local back = ByteBuffer.New(bytes):ReadBytes()
    eq(#back, 5); eq(back[1], 1)
    raw:Close()
    expect_error("closed", function() raw:ToBytes() end)
end)

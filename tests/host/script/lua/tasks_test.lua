-- Staged tasks written in Lua, run by the script manager.

test("wait, step, fixed step and end of frame pause a task", function()
    local log = {}
    local co = coroutine.start(function()
        log[#log + 1] = "start"
        coroutine.wait(0.1)
        log[#log + 1] = "waited"
        coroutine.waitforfixedupdate()
        log[#log + 1] = "fixed"
        coroutine.waitforendofframe()
        log[#log + 1] = "end"
        coroutine.step()
        log[#log + 1] = "stepped"
    end)
    eq(type(co), "thread")
    eq(table.concat(log, " "), "start")
    Test.Frames(5)
    eq(table.concat(log, " "), "start")
    Test.Frames(1)
    eq(table.concat(log, " "), "start waited")
    Test.Frames(1, 0.025)                      -- a frame long enough to hold a fixed step
    eq(table.concat(log, " "), "start waited fixed end")
    Test.Frames(1)
    eq(table.concat(log, " "), "start waited fixed end stepped")
end)

test("a stopped task does not resume", function()
    local n = 0
    local co = coroutine.start(function() while true do n = n + 1; coroutine.step() end end)
    Test.Frames(2)
    coroutine.stop(co)
    Test.Frames(3)
    eq(n, 3)
end)

test("the helpers need a task", function()
    expect_error("call it inside a coroutine started with coroutine.start", coroutine.step)
end)

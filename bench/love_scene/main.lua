-- LOVE 11 draws the scene of bench/gpu_scene_bench.cpp (500 images, 50 labels) from the layout
-- that program writes (--layout=FILE), every frame, as LOVE draws every frame: the same tile
-- texture, tints, nine-sliced borders, fonts (DejaVu Sans at each label's size) and places.
-- It measures its main thread's processor time over FRAMES frames after WARMUP frames, from the
-- kernel's count for this thread (/proc/thread-self/stat), and the draw calls of a frame.
--   love bench/love_scene LAYOUT FONT.ttf FRAMES WARMUP CLOCK_TICKS
-- prints one line: "love frames N cpu_ms_per_frame X draw_calls Y"
local H = 720
local items, texture, fonts, quads = {}, nil, {}, {}
local frames, warmup, ticks = 300, 30, 100
local frame, cpuStart, drawCalls = 0, 0, 0

local function threadCpuTicks()
    local f = assert(io.open("/proc/thread-self/stat", "r"))
    local s = f:read("*a")
    f:close()
    local fields = {}
    for v in s:match("%) (.*)$"):gmatch("%S+") do fields[#fields + 1] = v end
    return tonumber(fields[12]) + tonumber(fields[13])  -- utime + stime
end

function love.load(arg)
    local layout, fontPath = arg[1], arg[2]
    frames, warmup, ticks = tonumber(arg[3] or frames), tonumber(arg[4] or warmup), tonumber(arg[5] or ticks)
    local f = assert(io.open(fontPath, "rb"))
    local fontData = love.filesystem.newFileData(f:read("*a"), "DejaVuSans.ttf")
    f:close()
    -- The benchmark's tile: Lumen's rows count from the bottom, LOVE's from the top.
    local data = love.image.newImageData(64, 64)
    data:mapPixel(function(x, y)
        local ly = 63 - y
        return x / 63, ly / 63, 0.5, ((x + ly) % 7 ~= 0) and 1 or 0.5
    end)
    texture = love.graphics.newImage(data)
    -- The nine pieces of the sliced sprite (8-pixel borders): source rectangles, top-down.
    for _, r in ipairs({{0, 0, 8, 8}, {8, 0, 48, 8}, {56, 0, 8, 8}, {0, 8, 8, 48}, {8, 8, 48, 48}, {56, 8, 8, 48},
                        {0, 56, 8, 8}, {8, 56, 48, 8}, {56, 56, 8, 8}}) do
        quads[#quads + 1] = love.graphics.newQuad(r[1], r[2], r[3], r[4], 64, 64)
    end
    for line in io.lines(layout) do
        local kind, rest = line:match("^(%S+) (.*)$")
        if kind == "image" then
            local sub, x, y, w, h, r, g, b, a = rest:match("^(%S+) (%S+) (%S+) (%S+) (%S+) (%S+) (%S+) (%S+) (%S+)$")
            x, y, w, h = tonumber(x), tonumber(y), tonumber(w), tonumber(h)
            items[#items + 1] = {kind = sub, x = x - w / 2, y = H - y - h / 2, w = w, h = h,
                                 color = {tonumber(r), tonumber(g), tonumber(b), tonumber(a)}}
        elseif kind == "label" then
            local size, x, y, w, h, text = rest:match("^(%S+) (%S+) (%S+) (%S+) (%S+) (.*)$")
            size, x, y, w, h = tonumber(size), tonumber(x), tonumber(y), tonumber(w), tonumber(h)
            fonts[size] = fonts[size] or love.graphics.newFont(fontData, size)
            -- "<color=#ffcc00>score</color>" as LOVE's coloured text.
            local before, hex, inner, after = text:match("^(.-)<color=#(%x%x%x%x%x%x)>(.-)</color>(.*)$")
            local colored = {{1, 1, 1, 1}, before, {tonumber(hex:sub(1, 2), 16) / 255, tonumber(hex:sub(3, 4), 16) / 255,
                             tonumber(hex:sub(5, 6), 16) / 255, 1}, inner, {1, 1, 1, 1}, after}
            items[#items + 1] = {kind = "label", x = x - w / 2, y = H - y - h / 2, font = fonts[size], text = colored}
        end
    end
end

local function drawSliced(it)
    local b = 8
    local midW, midH = math.max(0, it.w - 2 * b), math.max(0, it.h - 2 * b)
    local xs, ws = {it.x, it.x + b, it.x + b + midW}, {b, midW, b}
    local ys, hs = {it.y, it.y + b, it.y + b + midH}, {b, midH, b}
    local srcW, srcH = {8, 48, 8}, {8, 48, 8}
    for row = 1, 3 do
        for col = 1, 3 do
            love.graphics.draw(texture, quads[(row - 1) * 3 + col], xs[col], ys[row], 0, ws[col] / srcW[col],
                               hs[row] / srcH[row])
        end
    end
end

function love.draw()
    love.graphics.clear(0, 0, 0, 1)
    for _, it in ipairs(items) do
        if it.kind == "label" then
            love.graphics.setColor(1, 1, 1, 1)
            love.graphics.setFont(it.font)
            love.graphics.print(it.text, it.x, it.y)
        else
            love.graphics.setColor(it.color)
            if it.kind == "plain" then
                love.graphics.rectangle("fill", it.x, it.y, it.w, it.h)
            elseif it.kind == "sprite" then
                love.graphics.draw(texture, it.x, it.y, 0, it.w / 64, it.h / 64)
            else
                drawSliced(it)
            end
        end
    end
    love.graphics.flushBatch()
    frame = frame + 1
    if frame == warmup then
        cpuStart = threadCpuTicks()
    elseif frame > warmup then
        drawCalls = drawCalls + love.graphics.getStats().drawcalls
        if frame == warmup + frames then
            local ms = (threadCpuTicks() - cpuStart) * 1000 / ticks / frames
            print(string.format("love frames %d cpu_ms_per_frame %.3f draw_calls %.1f", frames, ms, drawCalls / frames))
            io.stdout:flush()
            love.event.quit()
        end
    end
end

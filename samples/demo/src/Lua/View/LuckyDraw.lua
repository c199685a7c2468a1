-- The lucky draw: three ball machines on a disk that leans away from the player. The machine in
-- front tumbles its balls (the others wait, frozen); the player turns the disk to pick a machine
-- and draws, and the machine's end ball rolls out with the prize.
local Managers = require "Logic.Managers"
local UI = require "View.UI"

local LuckyDraw = {}

local PRIZES = { "Gold", "Ruby", "Jade" }
local PRIZE_COINS = { 50, 30, 20 }

-- The machine the disk has in front: only its walls are shown.
local function front(self)
    for i, machine in ipairs(self.machines) do
        local boxs = machine.boxs
        if boxs and boxs.activeSelf then return machine, i end
    end
    return self.machines[1], 1
end

local function highest(machine)
    local top = nil
    for _, ball in ipairs(machine.balls) do
        local y = ball.transform.localPosition.y
        if not top or y > top then top = y end
    end
    return top or 0
end

local function draw(self)
    if self.drawing then return end
    local machine, index = front(self)
    self.drawing = true
    self.status.text = "Drawing from the " .. PRIZES[index] .. " machine..."
    Util.Log("Crystal Quest: lucky draw from the " .. PRIZES[index] .. " machine")
    machine:OnEnd(function(ball)
        local coins = PRIZE_COINS[index]
        self.player.coins = self.player.coins + coins
        self.game.Save()
        Util.Log(string.format("Crystal Quest: lucky draw ended, the %s ball is out (+%d coins)", PRIZES[index], coins))
        self.status.text = string.format("A %s ball! +%d coins. The machine starts again...", PRIZES[index], coins)
        if ball then UI.Pop(ball, 1.4) end
        -- The next draw after a breath: the machine puts its end ball back and tumbles again.
        coroutine.start(function()
            coroutine.wait(2.5)
            if IsNull(self.view) then return end
            machine:OnStart()
            self.drawing = false
            self.status.text = "Turn the disk to pick a machine, then draw!"
        end)
    end)
end

local function turn(self, left)
    if self.drawing then return end
    local angle = left and self.disk:Left() or self.disk:Right()
    Util.Log("Crystal Quest: lucky draw disk turned to " .. angle)
end

function LuckyDraw.Show(player, game, onClose)
    local view = Managers.Spawn("ui/lucky/LuckyDrawView.prefab", Managers.Layers().UIWindow)
    if not view then return end
    local self = { view = view, player = player, game = game, drawing = false }
    self.disk = UI.Get(view, "Stage/Disk", "Disk")
    self.machines = self.disk.childController
    self.status = UI.Get(view, "Status", "Text")
    for _, machine in ipairs(self.machines) do machine:OnStart() end
    self.status.text = "Turn the disk to pick a machine, then draw!"

    UI.OnClick(UI.Find(view, "Left"), function() turn(self, true) end)
    UI.OnClick(UI.Find(view, "Right"), function() turn(self, false) end)
    UI.OnClick(UI.Find(view, "Draw"), function() draw(self) end)
    UI.OnClick(UI.Find(view, "Back"), function()
        Engine.Object.Destroy(view)
        if onClose then onClose() end
    end)

    -- How high the front machine's balls fly: proof in the log that the pushes act.
    coroutine.start(function()
        while true do
            coroutine.wait(1.0)
            if IsNull(view) then return end
            local machine = front(self)
            Util.Log(string.format("Crystal Quest: lucky draw, highest ball at %d", math.floor(highest(machine) + 0.5)))
        end
    end)
    Util.Log("Crystal Quest: lucky draw screen")
    return self
end

return LuckyDraw

-- The valley guide: a window over the main screen with the way to the crystal mine (found by the
-- path finder, drawn by the line renderer over a gradient map), help text with links, the two
-- joins a line can make, and today's scratch card, whose prize is coins once a day.
local Managers = require "Logic.Managers"
local UI = require "View.UI"

local GuideView = {}

local PRIZE = 50
local SCRATCHED = "CrystalQuest_Scratched"
local CELL = 60
-- The valley as the path finder reads it: a size line, then one line per column (1 is free).
-- Two ridges force the way round: column 2 is open only at the top, column 5 only at the bottom.
local MAP = table.concat({
    "8,8",
    "1,1,1,1,1,1,1,1",
    "1,1,1,1,1,1,1,1",
    "0,0,0,0,0,0,1,1",
    "1,1,1,1,1,1,1,1",
    "1,1,1,1,1,1,1,1",
    "1,1,0,0,0,0,0,0",
    "1,1,1,1,1,1,1,1",
    "1,1,1,1,1,1,1,1",
}, "\n")

local HINTS = {
    rules = "Harvest crystals, buy tools, come back daily.",
    market = "Every tool makes each crystal pay more.",
    about = "Crystal Quest, the sample game of Lumen.",
}

local function drawRoute(view)
    local route = UI.Get(view, "Map/Route", "UILineRenderer")
    local way = NewAStar.New(MAP):AStarFindWay({ x = 0, y = 0 }, { x = 7, y = 7 })
    route:ClearPoints()
    for _, cell in ipairs(way or {}) do
        route:AddVector2Point(Engine.Vector2.New(-210 + cell.x * CELL, -210 + cell.y * CELL))
    end
    -- Point edits show at the next rebuild of the line's mesh.
    route:SetVerticesDirty()
    Util.Log(string.format("Crystal Quest: the way to the mine has %d steps", way and #way or 0))
end

local function buildHelp(view)
    local help = UI.Get(view, "Help/Text", "HyperlinkText")
    local hint = UI.Get(view, "Help/Hint", "Text")
    help.onHrefClick = function(name)
        Util.Log("Crystal Quest: link " .. name)
        hint.text = HINTS[name] or ""
    end
end

local function buildScratch(view, main)
    local cover = UI.Find(view, "Scratch/Cover")
    local card = cover:GetComponent("ScrapeImage")
    local status = UI.Get(view, "Scratch/Status", "Text")
    local today = os.date("%Y-%m-%d")
    if Engine.PlayerPrefs.GetString(SCRATCHED, "") == today then
        cover:SetActive(false)
        status.text = "Today's prize is yours.\nCome back tomorrow!"
        return
    end
    card.onStart = function() status.text = "Keep scratching..." end
    card.onFinish = function()
        Util.Log("Crystal Quest: scratch card finished")
        Engine.PlayerPrefs.SetString(SCRATCHED, today)
        main.player.coins = main.player.coins + PRIZE
        main.game.Save()
        UI.SetText(main.view, "TopBar/Coins/Value", tostring(main.player.coins))
        status.text = string.format("You won %d coins!", PRIZE)
    end
end

function GuideView.Show(main)
    local view = Managers.Spawn("ui/guide/GuideView.prefab", Managers.Layers().UIWindow)
    if not view then return end
    drawRoute(view)
    buildHelp(view)
    buildScratch(view, main)
    UI.OnClick(UI.Find(view, "Close"), function()
        UI.FadeOut(view, 0.15, function() Engine.Object.Destroy(view) end)
    end)
    UI.FadeIn(view, 0.2)
    Util.Log("Crystal Quest: guide")
    return view
end

return GuideView

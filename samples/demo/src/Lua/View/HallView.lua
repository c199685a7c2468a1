-- The hall of fame: the valley's top 1000 players in a long scrolling list and the trophies in a
-- two-column grid. Both are virtualised: only the rows that fit the window exist, and each one is
-- filled with its entry as it scrolls into view.
local Managers = require "Logic.Managers"
local SeasonView = require "View.SeasonView"
local UI = require "View.UI"

local HallView = {}

HallView.PLAYERS = 1000

local FIRST = { "Ara", "Bel", "Cor", "Dun", "Eli", "Fen", "Gal", "Hes", "Iri", "Jor", "Kai", "Lun", "Mor", "Nym" }
local LAST = { "wyn", "dor", "iel", "ith", "ana", "ric", "mir", "ossa", "eth", "uin", "ara" }

-- Player i (1-based rank): a name and a score that falls with the rank.
function HallView.Player(i)
    local name = FIRST[(i * 5) % #FIRST + 1] .. LAST[(i * 3) % #LAST + 1] .. " " .. string.char(65 + (i * 3) % 26) .. "."
    local score = 250000 - (i - 1) * 200 - (i * 37) % 150
    return name, score
end

local TROPHIES = {
    { name = "First Harvest", desc = "Harvest a crystal", icon = "icons/gems/emerald.png" },
    { name = "Ruby Hunter", desc = "100 rubies", icon = "icons/gems/ruby.png" },
    { name = "Deep Blue", desc = "100 sapphires", icon = "icons/gems/sapphire.png" },
    { name = "Violet Dawn", desc = "100 amethysts", icon = "icons/gems/amethyst.png" },
    { name = "Golden Hour", desc = "100 topazes", icon = "icons/gems/topaz.png" },
    { name = "Blade Bearer", desc = "Own the Sword", icon = "icons/items/sword.png" },
    { name = "Moon Guard", desc = "Own the Shield", icon = "icons/items/shield.png" },
    { name = "Lucky Sip", desc = "Own the Potion", icon = "icons/items/potion.png" },
    { name = "Crowned", desc = "Own the Crown", icon = "icons/items/crown.png" },
    { name = "Rich Valley", desc = "Hold 1000 coins", icon = "icons/gems/topaz.png" },
    { name = "Seeker", desc = "Open 7 treasures", icon = "icons/gems/ruby.png" },
    { name = "Legend", desc = "Reach level 20", icon = "icons/items/crown.png" },
    { name = "Night Owl", desc = "Play after midnight", icon = "icons/gems/sapphire.png" },
}

local function buildRanks(view, assets)
    local list = UI.Get(view, "Ranks/Scroll/Content", "UILayoutVertical")
    local rows = 0
    list.onCreate = function(item)
        rows = rows + 1
        Util.Log("Crystal Quest: hall row " .. rows .. " created")
    end
    list.onUpdate = function(item, index)
        local name, score = HallView.Player(index)
        UI.SetText(item, "Rank", "#" .. index)
        UI.SetText(item, "Name", name)
        UI.SetText(item, "Score", tostring(score))
        Util.Log("Crystal Quest: hall entry " .. index .. " " .. name)
    end
    list.ItemRenderer = assets:LoadAsset("ui/hall/RankRow.prefab", "Template")
    list.DataCount = HallView.PLAYERS
    list:InvalidateData()
end

local function buildTrophies(view, assets)
    local grid = UI.Get(view, "Trophies/Scroll/Content", "UILayoutVerticalTiled")
    grid.onUpdate = function(item, index)
        local trophy = TROPHIES[index]
        UI.SetText(item, "Name", trophy.name)
        UI.SetText(item, "Desc", trophy.desc)
        UI.Get(item, "Icon", "Image").sprite = assets:LoadSprite(trophy.icon)
        Util.Log("Crystal Quest: trophy " .. index .. " " .. trophy.name)
    end
    grid.ItemRenderer = assets:LoadAsset("ui/hall/Trophy.prefab", "Template")
    grid.DataCount = #TROPHIES
    grid:InvalidateData()
end

function HallView.Show()
    local view = Managers.Spawn("ui/hall/HallView.prefab", Managers.Layers().UIWindow)
    if not view then return end
    local assets = Managers.Assets()
    buildRanks(view, assets)
    buildTrophies(view, assets)
    local closing = false
    UI.OnClick(UI.Find(view, "Close"), function()
        if closing then return end
        closing = true
        UI.FadeOut(view, 0.2, function()
            if not IsNull(view) then Engine.Object.Destroy(view) end
        end)
    end)
    UI.OnClick(UI.Find(view, "Seasons"), function() SeasonView.Show(HallView.Player) end)
    UI.FadeIn(view, 0.25)
    Util.Log("Crystal Quest: hall of fame")
    return view
end

return HallView

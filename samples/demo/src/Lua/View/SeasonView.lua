-- Past seasons: one page per season with its three champions. A swipe longer than the pager's
-- threshold glides to the next or previous page; the dots below show where the player is.
local Managers = require "Logic.Managers"
local UI = require "View.UI"

local SeasonView = {}

local SEASONS = {
    { name = "Season 1: Ember Dawn", dates = "January - March", places = { 85, 88, 93 } },
    { name = "Season 2: Frost Bloom", dates = "April - June", places = { 7, 11, 42 } },
    { name = "Season 3: Starfall", dates = "July - September", places = { 1, 2, 3 } },
}

local GOLD = Engine.Color.New(1, 0.84, 0.37, 1)
local DIM = Engine.Color.New(0.29, 0.26, 0.5, 1)

local function showDots(view, page)
    for i = 1, #SEASONS do
        UI.Get(view, "Panel/Dots/Dot" .. i, "Image").color = i == page and GOLD or DIM
    end
end

-- `players(rank)` answers a ranked player's name and score (the hall of fame's list).
function SeasonView.Show(players)
    local view = Managers.Spawn("ui/hall/SeasonView.prefab", Managers.Layers().UIPopup)
    if not view then return end
    local content = UI.Find(view, "Panel/Pages/Content")
    for i, season in ipairs(SEASONS) do
        local page = Managers.Spawn("ui/hall/SeasonPage.prefab", content.transform)
        page.transform.anchoredPosition = Engine.Vector2.New((i - 1) * 900, 0)
        UI.SetText(page, "Season", season.name)
        UI.SetText(page, "Dates", season.dates)
        for place, rank in ipairs(season.places) do
            local name, score = players(rank)
            UI.SetText(page, "Place" .. place .. "/Name", place .. ".  " .. name)
            UI.SetText(page, "Place" .. place .. "/Score", tostring(score))
        end
    end
    local pager = UI.Get(view, "Panel/Pages", "UIScrollPage")
    pager.onFinish = function(page)
        showDots(view, page)
        Util.Log("Crystal Quest: season page " .. page)
    end
    showDots(view, 1)
    UI.OnClick(UI.Find(view, "Panel/Close"), function() Engine.Object.Destroy(view) end)
    UI.FadeIn(view, 0.2)
    Util.Log("Crystal Quest: past seasons")
    return view
end

return SeasonView

-- The feature menu of the main screen: one entry per window the valley has beside its field,
-- market and treasure. Choosing an entry closes the menu and opens that window.
local Managers = require "Logic.Managers"
local CoinStore = require "View.CoinStore"
local GuideView = require "View.GuideView"
local HallView = require "View.HallView"
local LuckyDraw = require "View.LuckyDraw"
local UI = require "View.UI"

local FeatureMenu = {}

local PITCH = 106  -- entry height and gap, as FeatureEntry.prefab and the menu's Entries leave room

-- The entries, top to bottom; open(main, changed) gets the main screen's state and the function
-- that redraws its coins.
FeatureMenu.ENTRIES = {
    { name = "Valley Guide", desc = "The way to the mine, and a scratch card",
      icon = "ui/main/feature_guide.png", colour = { 0.55, 0.36, 0.96 },
      open = function(main) GuideView.Show(main) end },
    { name = "Lucky Draw", desc = "Three ball machines on a spinning disk",
      icon = "ui/main/feature_lucky.png", colour = { 0.96, 0.62, 0.04 },
      open = function(main, changed) LuckyDraw.Show(main.player, main.game, changed) end },
    { name = "Hall of Fame", desc = "The top 1000 players, trophies, seasons",
      icon = "ui/main/feature_hall.png", colour = { 0.39, 0.40, 0.95 },
      open = function() HallView.Show() end },
    { name = "Coin Store", desc = "A pouch of 200 coins, and a tilting charm",
      icon = "ui/main/feature_store.png", colour = { 0.13, 0.77, 0.37 },
      open = function(main, changed) CoinStore.Show(main, changed) end },
}

function FeatureMenu.Show(main, changed)
    local menu = Managers.Spawn("ui/main/FeatureMenu.prefab", Managers.Layers().UIWindow)
    if not menu then return end
    local entries = UI.Find(menu, "Panel/Entries")
    local assets = Managers.Assets()
    local closed = false
    local function close()
        if closed then return false end
        closed = true
        Engine.Object.Destroy(menu)
        return true
    end
    local top = (#FeatureMenu.ENTRIES - 1) * PITCH / 2
    for i, feature in ipairs(FeatureMenu.ENTRIES) do
        local entry = Managers.Spawn("ui/main/FeatureEntry.prefab", entries.transform)
        entry.name = "Entry" .. i
        entry.transform.anchoredPosition = Engine.Vector2.New(0, top - (i - 1) * PITCH)
        UI.Get(entry, "IconBg/Icon", "Image").sprite = assets:LoadSprite(feature.icon)
        UI.SetText(entry, "Name", feature.name)
        UI.SetText(entry, "Desc", feature.desc)
        local c = feature.colour
        UI.Get(entry, "Open", "Image").color = Engine.Color.New(c[1], c[2], c[3], 1)
        UI.OnClick(entry, function()
            if not close() then return end
            Util.Log("Crystal Quest: feature " .. feature.name)
            feature.open(main, changed)
        end)
    end
    UI.OnClick(UI.Find(menu, "Panel/Close"), close)

    local panel = UI.Find(menu, "Panel")
    panel.transform.localScale = Engine.Vector3.New(0.9, 0.9, 1)
    Util.ScaleTo(panel, 1, 1, 1, 0.12)
    UI.FadeIn(menu, 0.15)
    Util.Log("Crystal Quest: features")
    return menu
end

return FeatureMenu

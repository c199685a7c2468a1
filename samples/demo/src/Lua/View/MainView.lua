-- The main screen: the crystal field to harvest, the market, today's treasure (art that arrives
-- as a patch while the game runs), the menu of the valley's other features and the way out.
local Managers = require "Logic.Managers"
local Shop = require "Logic.Shop"
local Sound = require "Logic.Sound"
local Dialog = require "View.Dialog"
local Effects = require "View.Effects"
local Fx = require "View.Fx"
local FeatureMenu = require "View.FeatureMenu"
local UI = require "View.UI"

local MainView = {}

local TREASURE = "bonus/chest.png"
local TREASURE_COINS = 100
local GRID, TILE, GAP = 4, 104, 12

local function level(player) return 1 + math.floor(player.score / 25) end

local function refresh(self, changed)
    local p = self.player
    UI.SetText(self.view, "TopBar/Coins/Value", tostring(p.coins))
    UI.SetText(self.view, "TopBar/Score/Value", tostring(p.score))
    UI.SetText(self.view, "TopBar/Rank", string.format("Level %d  \194\183  +%d per crystal", level(p), Shop.Bonus(p)))
    if changed then UI.Pop(UI.Find(self.view, "TopBar/Coins"), 1.12) end
    for _, card in ipairs(self.cards) do
        local owned = p.owned[card.item.id]
        UI.SetText(card.go, "Buy/Text", owned and "OWNED" or "BUY")
        local image = UI.Get(card.go, "Buy", "Image")
        if owned then
            image.color = Engine.Color.New(0.35, 0.33, 0.5, 1)
        elseif p.coins >= card.item.price then
            image.color = Engine.Color.New(0.55, 0.36, 0.96, 1)
        else
            image.color = Engine.Color.New(0.42, 0.36, 0.62, 1)
        end
    end
end

-- The crystal field: tap a crystal to harvest it, and a new one grows in its place.
local function buildBoard(self)
    local grid = UI.Find(self.view, "Board/Grid")
    local assets = Managers.Assets()
    local span = (GRID - 1) * (TILE + GAP) / 2
    for i = 0, GRID * GRID - 1 do
        local tile = Managers.Spawn("ui/main/Tile.prefab", grid.transform)
        local col, row = i % GRID, math.floor(i / GRID)
        tile.transform.anchoredPosition = Engine.Vector2.New(-span + col * (TILE + GAP), span - row * (TILE + GAP))
        local gemGo = UI.Find(tile, "Gem")
        local gemImage = gemGo:GetComponent("Image")
        local state = { gem = Shop.PickGem(math.random()), busy = false }
        gemImage.sprite = assets:LoadSprite(Shop.GemIcon(state.gem))
        Effects.Sparkle(gemGo, i)
        UI.OnClick(tile, function()
            if state.busy then return end
            state.busy = true
            local pay = Shop.Harvest(self.player, state.gem)
            Util.Log(string.format("Crystal Quest: +%d coins (%d now)", pay, self.player.coins))
            Sound.Effect("sound/coin.wav")
            Fx.Float("+" .. pay, gemGo)
            Effects.FlyCoins(gemGo, UI.Find(self.view, "TopBar/Coins"))
            refresh(self, true)
            self.harvests = self.harvests + 1
            if self.harvests % 5 == 0 then self.game.Save() end
            Util.ScaleTo(gemGo, 1.3, 1.3, 1, 0.07, function()
                if IsNull(gemGo) then return end
                Util.ScaleTo(gemGo, 0.1, 0.1, 1, 0.1, function()
                    if IsNull(gemGo) then return end
                    state.gem = Shop.PickGem(math.random())
                    gemImage.sprite = assets:LoadSprite(Shop.GemIcon(state.gem))
                    Util.ScaleTo(gemGo, 1, 1, 1, 0.16, function() state.busy = false end)
                end)
            end)
        end, true)
    end
end

local function buy(self, item)
    local p = self.player
    if p.owned[item.id] then
        Dialog.Show { title = item.name, text = "It is already yours.", flag = Dialog.YES, yes = "OK" }
        return
    end
    if p.coins < item.price then
        Dialog.Show { title = "Not enough coins", flag = Dialog.YES, yes = "OK",
            text = string.format("The %s costs %d coins.\nHarvest %d more to buy it.", item.name, item.price,
                item.price - p.coins) }
        return
    end
    Dialog.Show {
        title = "Market", flag = Dialog.YES + Dialog.NO, yes = "Buy", no = "Not now",
        text = string.format("Buy the %s for %d coins?\nEvery crystal then pays %d more.", item.name, item.price,
            item.bonus),
        onclose = function(code)
            if code ~= Dialog.YES then return end
            if Shop.Buy(p, item) then
                Sound.Effect("sound/coin.wav")
                Util.Log("Crystal Quest: bought " .. item.id)
                self.game.Save()
                refresh(self, true)
            end
        end,
    }
end

-- The market: a card per item with its icon, its bonus, its price and a Buy button.
local function buildShop(self)
    local list = UI.Find(self.view, "Shop/List")
    local assets = Managers.Assets()
    for i, item in ipairs(Shop.items) do
        local card = Managers.Spawn("ui/main/ShopItem.prefab", list.transform)
        local col, row = (i - 1) % 2, math.floor((i - 1) / 2)
        card.transform.anchoredPosition = Engine.Vector2.New(-162 + col * 324, 62 - row * 128)
        UI.Get(card, "IconBg/Icon", "Image").sprite = assets:LoadSprite(item.icon)
        UI.SetText(card, "Name", item.name)
        UI.SetText(card, "Desc", string.format("+%d coin%s per crystal", item.bonus, item.bonus == 1 and "" or "s"))
        UI.SetText(card, "Price/Value", tostring(item.price))
        UI.OnClick(UI.Find(card, "Buy"), function() buy(self, item) end)
        self.cards[#self.cards + 1] = { go = card, item = item }
    end
end

-- Today's treasure. Its picture is in a patch bundle that is not part of the first download:
-- the image loader shows the placeholder of the patch bundle until the patch check has
-- fetched it, then swaps in the real picture.
local function buildTreasure(self)
    local view = self.view
    local status = UI.Get(view, "Treasure/Status", "Text")
    local open = UI.Find(view, "Treasure/Open")
    local game = Managers.Game()
    local today = os.date("%Y-%m-%d")
    local loader = UI.Find(view, "Treasure/Chest"):AddComponent("UIImageLoader")
    loader.source = TREASURE
    local bundle = Managers.Assets():GetAssetBundleName(TREASURE)
    local ready = false

    local function arrived()
        if ready or IsNull(view) then return end
        ready = true
        Util.Log("Crystal Quest: today's treasure has arrived")
        if self.player.treasure == today then
            status.text = "You opened today's treasure.\nCome back tomorrow!"
        else
            status.text = "Your treasure has arrived!"
            open:GetComponent("Image").color = Engine.Color.New(0.13, 0.77, 0.37, 1)
            UI.Pop(UI.Find(view, "Treasure/Chest"), 1.1)
        end
    end

    UI.OnClick(open, function()
        if not ready or self.player.treasure == today then return end
        self.player.treasure = today
        Effects.OpenChest(UI.Find(view, "Treasure/Chest"))
        self.player.coins = self.player.coins + TREASURE_COINS
        self.game.Save()
        refresh(self, true)
        open:GetComponent("Image").color = Engine.Color.New(0.35, 0.33, 0.5, 1)
        status.text = "You opened today's treasure.\nCome back tomorrow!"
        Dialog.Show { title = "Treasure!", flag = Dialog.YES, yes = "Great",
            text = string.format("The chest holds %d coins.\nThey are yours.", TREASURE_COINS) }
    end)

    -- The loader's subscription is dropped when its view goes; so is ours.
    LuaListener.Get(view).onDestroy = function()
        game:RemovePatchEvent(bundle, arrived)
    end

    status.text = "Looking for today's treasure..."
    coroutine.start(function()
        coroutine.wait(1.0)
        if IsNull(view) then return end
        local f = io.open(AppConst.CachePath .. bundle, "rb")
        if f then f:close() end
        -- A new check starts with no listeners: subscribe after it, and let the loader
        -- subscribe again too.
        game:CheckPatch()
        game:AddPatchEvent(bundle, arrived)
        loader:SetDirty()
        if f then
            arrived()
        else
            status.text = "Downloading today's treasure..."
        end
    end)
end

function MainView.Show(player, game)
    local view = Managers.Spawn("ui/main/MainView.prefab", Managers.Layers().UIModule)
    if not view then return end
    local self = { view = view, player = player, game = game, cards = {}, harvests = 0 }

    UI.SetText(view, "TopBar/Name", player.name)
    UI.SetText(view, "TopBar/Avatar/Initial", UI.Initial(player.name))
    buildBoard(self)
    buildShop(self)
    buildTreasure(self)
    refresh(self, false)

    local function changed()
        if not IsNull(view) then refresh(self, true) end
    end
    UI.OnClick(UI.Find(view, "TopBar/Features"), function() FeatureMenu.Show(self, changed) end)

    UI.OnClick(UI.Find(view, "TopBar/Exit"), function()
        Dialog.Show {
            title = "Leave the valley?", flag = Dialog.YES + Dialog.NO, yes = "Leave", no = "Stay",
            text = "Your coins and treasures are kept\nfor your next visit.",
            onclose = function(code)
                if code == Dialog.YES then game.Exit() end
            end,
        }
    end)
    UI.FadeIn(view, 0.3)
    Util.Log("Crystal Quest: main screen")
    return self
end

return MainView

-- The coin store, a window of the feature menu: a button that buys a coin pouch through the
-- phone's store, and a charm that tilts with the phone (the gyroscope, whose raw attitude shows
-- in the window's readout strip).
local Managers = require "Logic.Managers"
local Store = require "Logic.Store"
local Sound = require "Logic.Sound"
local Dialog = require "View.Dialog"
local UI = require "View.UI"

local CoinStore = {}

-- Opens the store over the main screen `main` (MainView's state); `changed` redraws its coins.
function CoinStore.Show(main, changed)
    local store = Managers.Spawn("ui/main/CoinStore.prefab", Managers.Layers().UIWindow)
    if not store then return end
    local item = Store.pouch
    UI.SetText(store, "Pouch/Buy/Text", string.format("+%d  %s", item.coins, item.price))
    UI.Find(store, "Charm/Charm"):AddComponent("GyroChange")

    UI.OnClick(UI.Find(store, "Pouch/Buy"), function()
        Dialog.Show {
            title = "Coin Store", flag = Dialog.YES + Dialog.NO, yes = "Buy", no = "Not now",
            text = string.format("A %s of %d coins for %s?", item.name, item.coins, item.price),
            onclose = function(code)
                if code ~= Dialog.YES then return end
                -- A purchase the store agreed to is credited even if the window was closed meanwhile.
                Store.Buy(main.player, item, function(ok, why)
                    if ok then
                        main.player.coins = main.player.coins + item.coins
                        main.game.Save()
                        Sound.Effect("sound/coin.wav")
                        Util.Log("Crystal Quest: bought " .. item.id)
                        changed()
                        Dialog.Show { title = "Thank you!", flag = Dialog.YES, yes = "OK",
                            text = string.format("%d coins are yours.", item.coins) }
                    else
                        Util.Log("Crystal Quest: " .. item.id .. " not bought: " .. why)
                        Dialog.Show { title = "Coin Store", flag = Dialog.YES, yes = "OK", text = why }
                    end
                end)
            end,
        }
    end)
    local closing = false
    UI.OnClick(UI.Find(store, "Close"), function()
        if closing then return end
        closing = true
        UI.FadeOut(store, 0.15, function()
            if not IsNull(store) then Engine.Object.Destroy(store) end
        end)
    end)
    UI.FadeIn(store, 0.2)
    Util.Log("Crystal Quest: coin store")
    return store
end

return CoinStore

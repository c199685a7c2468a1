-- The coin store's corner of the main screen: a button that buys a coin pouch through the
-- phone's store, and a charm that tilts with the phone (the gyroscope).
local Managers = require "Logic.Managers"
local Store = require "Logic.Store"
local Sound = require "Logic.Sound"
local Dialog = require "View.Dialog"
local UI = require "View.UI"

local CoinStore = {}

-- Puts the store on the main screen `main` (MainView's state); `changed` redraws the coins.
function CoinStore.Attach(main, changed)
    local store = Managers.Spawn("ui/main/CoinStore.prefab", main.view.transform)
    if not store then return end
    local item = Store.pouch
    UI.SetText(store, "Buy/Text", string.format("+%d  %s", item.coins, item.price))
    UI.Find(store, "Charm"):AddComponent("GyroChange")

    UI.OnClick(UI.Find(store, "Buy"), function()
        Dialog.Show {
            title = "Coin Store", flag = Dialog.YES + Dialog.NO, yes = "Buy", no = "Not now",
            text = string.format("A %s of %d coins for %s?", item.name, item.coins, item.price),
            onclose = function(code)
                if code ~= Dialog.YES then return end
                Store.Buy(main.player, item, function(ok, why)
                    if IsNull(store) then return end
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
    return store
end

return CoinStore

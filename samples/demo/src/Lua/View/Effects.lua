-- Animated effects of the main screen: crystals that sparkle (a sprite sheet), coins that fly
-- to the purse on a harvest (a spinning coin sheet), and the treasure chest that opens (a frame
-- animation with an eased swell).
local Managers = require "Logic.Managers"

local Effects = {}

local COINS = 3

-- A sparkle that plays over a crystal's corner, each crystal starting at its own column.
function Effects.Sparkle(gem, index)
    local sparkle = Managers.Spawn("ui/fx/Sparkle.prefab", gem.transform)
    if not sparkle then return end
    local anim = sparkle:GetComponent("UIImageAnimation")
    anim.fps = 6 + index % 4
end

-- Coins that leave the crystal and fly to the purse, spinning; the purse swells as each lands.
function Effects.FlyCoins(from, purse, landed)
    local layer = Managers.Layers().UIEffect
    for i = 1, COINS do
        local coin = Managers.Spawn("ui/fx/FlyCoin.prefab", layer)
        if not coin then return end
        -- The purse's place in the layer's own coordinates, read by putting the coin there.
        coin.transform.position = purse.transform.position
        local to = coin.transform.localPosition
        coin.transform.position = from.transform.position
        local p = coin.transform.localPosition
        coin.transform.localPosition = Engine.Vector3.New(p.x + (i - 2) * 22, p.y, p.z)
        local spin = coin:GetComponent("LM_Game.LMSpriteAnimation")
        spin.speed = 1 + i % 2
        Util.MoveTo(coin, to.x, to.y, to.z, 0.45 + 0.08 * i, function()
            if not IsNull(coin) then Util.DestroyDelay(coin, 0) end
            if landed and not IsNull(purse) then landed(i) end
        end)
    end
    Util.Log("Crystal Quest: coins fly to the purse")
end

-- The chest opens over the treasure's picture: four frames, a swell, then it fades away.
function Effects.OpenChest(over)
    local chest = Managers.Spawn("ui/fx/ChestOpen.prefab", Managers.Layers().UIEffect)
    if not chest then return end
    chest.transform.position = over.transform.position
    Util.Log("Crystal Quest: the treasure chest opens")
    Util.DestroyDelay(chest, 2.5)
end

return Effects

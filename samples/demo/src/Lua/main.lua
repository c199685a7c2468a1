-- Crystal Quest, the Lumen sample game. The host runs this file once the resources are up to
-- date and then calls main().
local Game = require "Logic.Game"

function main()
    Util.Log("Crystal Quest: scripts started (version " .. tostring(AppConst.AppVersion) .. ")")
    -- A different field of crystals on every visit.
    math.randomseed(os.time())
    Game.Start()
end

-- The host calls these when the window loses the player and when the game ends: the coins of
-- the last harvests are saved there (harvests save only every fifth time).
function onpause() if Game.player then Game.Save() end end
function onquit() if Game.player then Game.Save() end end

-- `lumen dev` calls this after it reloaded changed scripts or art in place: the player's record
-- (Game.player) and the screen stay as they are. A changed template or picture shows once the
-- main screen is built anew from it.
function onreload(changed)
    local coins = Game.player and (" with " .. Game.player.coins .. " coins") or ""
    Util.Log("Crystal Quest: reloaded " .. table.concat(changed, ", ") .. coins)
    for _, path in ipairs(changed) do
        if path:find("^Assets/") then
            Game.Rebuild()
            return
        end
    end
end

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

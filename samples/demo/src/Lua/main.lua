-- Crystal Quest, the Lumen sample game. The host runs this file once the resources are up to
-- date and then calls main().
local Game = require "Logic.Game"

function main()
    Util.Log("Crystal Quest: scripts started (version " .. tostring(AppConst.AppVersion) .. ")")
    -- A different field of crystals on every visit.
    math.randomseed(os.time())
    Game.Start()
end

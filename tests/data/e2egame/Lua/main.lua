-- The end-to-end test game. It logs which scripts and which text bundle it was started with,
-- leaves the game through GameManager.ExitGame as many times as the server configuration's
-- E2E_EXITS asks (the count lives in GameConfig, which outlives the script state), then quits.
-- With E2E_WAIT_FOR set it waits for that file to exist before each exit, so that a test can
-- change the server while the game runs.
local MARK = "v1"

local function waitForFile(path)
    Util.Log("e2egame waiting")
    while true do
        local f = io.open(path)
        if f then
            f:close()
            return
        end
        coroutine.step()
    end
end

function main()
    local words = LuaHelper.GetAssetManager():LoadText("data/words.txt")
    Util.Log("e2egame main " .. MARK .. ": " .. (words and words.text or "no words"))
    coroutine.start(function()
        coroutine.wait(0.2)
        local done = GameConfig.GetInt("E2E_EXITED")
        if done < GameConfig.GetInt("E2E_EXITS") then
            local flag = GameConfig.Get("E2E_WAIT_FOR")
            if flag ~= "" then waitForFile(flag) end
            GameConfig.Add("E2E_EXITED", tostring(done + 1))
            Util.Log("e2egame exit " .. (done + 1))
            LuaHelper.GetGameManager():ExitGame()
        else
            Util.Log("e2egame quit")
            Engine.Application.Quit()
        end
    end)
end

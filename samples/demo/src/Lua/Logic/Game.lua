-- The game's flow: the player's record, the login screen, the main screen and the way out.
local Managers = require "Logic.Managers"
local Shop = require "Logic.Shop"
local Sound = require "Logic.Sound"

local Game = {}

local KEY = "CrystalQuest_"

-- The record survives restarts and new runs in the player's preferences.
local function load()
    local prefs = Engine.PlayerPrefs
    local start = GameConfig.GetInt("START_COINS")
    if start <= 0 then start = 100 end
    local player = {
        name = prefs.GetString(KEY .. "Name", ""),
        coins = prefs.GetInt(KEY .. "Coins", start),
        score = prefs.GetInt(KEY .. "Score", 0),
        treasure = prefs.GetString(KEY .. "Treasure", ""),
        owned = {},
    }
    for id in string.gmatch(prefs.GetString(KEY .. "Owned", ""), "[^,]+") do player.owned[id] = true end
    return player
end

function Game.Save()
    local p, prefs = Game.player, Engine.PlayerPrefs
    local owned = {}
    for _, item in ipairs(Shop.items) do
        if p.owned[item.id] then owned[#owned + 1] = item.id end
    end
    prefs.SetString(KEY .. "Name", p.name)
    prefs.SetInt(KEY .. "Coins", p.coins)
    prefs.SetInt(KEY .. "Score", p.score)
    prefs.SetString(KEY .. "Treasure", p.treasure)
    prefs.SetString(KEY .. "Owned", table.concat(owned, ","))
    prefs.Save()
end

function Game.Start()
    Game.player = load()
    Sound.PlayMusic()
    Game.ShowLogin()
end

function Game.ShowLogin()
    local LoginView = require "View.LoginView"
    LoginView.Show(Game.player, function(name)
        Game.player.name = name
        Game.Save()
        Util.Log("Crystal Quest: " .. name .. " enters the valley")
        Game.ShowMain()
    end)
end

function Game.ShowMain()
    local MainView = require "View.MainView"
    Game.main = MainView.Show(Game.player, Game)
end

-- The main screen anew (its templates and pictures changed), when it is the one showing.
function Game.Rebuild()
    local main = Game.main
    if not main or IsNull(main.view) then return end
    Engine.Object.Destroy(main.view)
    Game.ShowMain()
end

-- Leaves the valley: the host reloads the first scene, brings the resources up to date again
-- and runs the scripts anew, which opens the login screen.
function Game.Exit()
    Game.Save()
    Util.Log("Crystal Quest: leaving the valley")
    Managers.Game():ExitGame()
end

return Game

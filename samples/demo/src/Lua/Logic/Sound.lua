-- Music and sound effects. The two switches live in the player's preferences under the sound
-- manager's keys, so the manager's own answers (CanPlayBackSound, CanPlaySoundEffect) follow
-- what the player chose here.
local Managers = require "Logic.Managers"

local Sound = {}

local MUSIC_KEY = "Lumen_BackSound"
local EFFECTS_KEY = "Lumen_SoundEffect"
local clips = {}

-- Calls a member of the sound manager. False when the scripts cannot reach that member, so
-- the game does the same with the engine's audio classes instead.
local function call(name, ...)
    local manager = Managers.Sound()
    if not manager then return false end
    local ok, member = pcall(function() return manager[name] end)
    if not ok or type(member) ~= "function" then return false end
    return true, member(manager, ...)
end

local function switch(key, member)
    local bound, on = call(member)
    if bound then return on end
    return Engine.PlayerPrefs.GetInt(key, 1) == 1
end

function Sound.MusicOn() return switch(MUSIC_KEY, "CanPlayBackSound") end
function Sound.EffectsOn() return switch(EFFECTS_KEY, "CanPlaySoundEffect") end

-- The server configuration names the music (a built-in resource of the app).
local function musicName()
    local name = GameConfig.Get("BGM")
    if name == nil or name == "" then name = "Sound/bgm" end
    return name
end

-- Starts the music when the switch is on (a running tune goes on), stops it otherwise.
function Sound.PlayMusic()
    local name, on = musicName(), Sound.MusicOn()
    if call("PlayBacksound", name, on) then
        if on then Util.Log("Crystal Quest: music " .. name) end
        return
    end
    local main = AppFacade.Instance.MainObject
    local player = main and main:GetComponent("AudioSource")
    if not player then return end
    if on then
        local current = player.clip
        if current and string.find(name, current.name, 1, true) then return end
        player.loop = true
        player.clip = Engine.Resources.Load(name)
        player:Play()
        Util.Log("Crystal Quest: music " .. name)
    else
        player:Stop()
        player.clip = nil
        Util.ClearMemory()
    end
end

function Sound.SetMusic(on)
    Engine.PlayerPrefs.SetInt(MUSIC_KEY, on and 1 or 0)
    Engine.PlayerPrefs.Save()
    Sound.PlayMusic()
end

function Sound.SetEffects(on)
    Engine.PlayerPrefs.SetInt(EFFECTS_KEY, on and 1 or 0)
    Engine.PlayerPrefs.Save()
end

-- A sound effect of the game's bundles ("sound/click.wav"), once, when effects are on.
function Sound.Effect(path)
    if not Sound.EffectsOn() then return end
    local clip = clips[path]
    if not clip or IsNull(clip) then
        clip = Managers.Assets():LoadAudioClip(path)
        clips[path] = clip
    end
    if not clip then return end
    if not call("Play", clip, Engine.Vector3.zero) then
        Engine.AudioSource.PlayClipAtPoint(clip, Engine.Vector3.zero)
    end
end

return Sound

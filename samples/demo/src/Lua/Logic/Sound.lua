-- Music and sound effects through the host's sound manager. The two switches live in the
-- player's preferences under the manager's keys, so its own answers (CanPlayBackSound,
-- CanPlaySoundEffect) follow what the player chose on the login screen.
local Managers = require "Logic.Managers"

local Sound = {}

local MUSIC_KEY = "Lumen_BackSound"
local EFFECTS_KEY = "Lumen_SoundEffect"
local clips = {}

function Sound.MusicOn()
    local manager = Managers.Sound()
    return manager ~= nil and manager:CanPlayBackSound()
end

function Sound.EffectsOn()
    local manager = Managers.Sound()
    return manager ~= nil and manager:CanPlaySoundEffect()
end

-- The server configuration names the music (a built-in resource of the app).
local function musicName()
    local name = GameConfig.Get("BGM")
    if name == nil or name == "" then name = "Sound/bgm" end
    return name
end

-- Starts the music when the switch is on (a running tune goes on), stops it otherwise.
function Sound.PlayMusic()
    local manager = Managers.Sound()
    if not manager then return end
    local name, on = musicName(), manager:CanPlayBackSound()
    manager:PlayBacksound(name, on)
    if on then Util.Log("Crystal Quest: music " .. name) end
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
    local manager = Managers.Sound()
    if not manager or not manager:CanPlaySoundEffect() then return end
    local clip = clips[path]
    if not clip or IsNull(clip) then
        clip = Managers.Assets():LoadAudioClip(path)
        clips[path] = clip
    end
    if clip then manager:Play(clip, Engine.Vector3.zero) end
end

return Sound

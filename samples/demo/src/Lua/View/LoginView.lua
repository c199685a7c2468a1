-- The login screen: the game's title, the player's name, the two sound switches and "Start".
local Managers = require "Logic.Managers"
local Sound = require "Logic.Sound"
local UI = require "View.UI"

local LoginView = {}

local function trim(s) return (string.gsub(s or "", "^%s*(.-)%s*$", "%1")) end

-- The title floats gently up and down while the screen is open.
local function float(title)
    local rect = title.transform
    local base = rect.anchoredPosition
    Tween.Tweens.To(function()
        return IsNull(title) and base or rect.anchoredPosition
    end, function(v)
        if not IsNull(title) then rect.anchoredPosition = v end
    end, Engine.Vector2.New(base.x, base.y - 8), 1.6)
        :SetEase(Tween.Ease.InOutSine):SetLoops(-1, Tween.LoopType.Yoyo):SetTarget(title)
end

function LoginView.Show(player, onStart)
    local view = Managers.Spawn("ui/login/LoginView.prefab", Managers.Layers().UIModule)
    if not view then return end

    local input = UI.Get(view, "Panel/Name", "InputField")
    if player.name ~= "" then input.text = player.name end

    local music = UI.Get(view, "Sound/Music", "Toggle")
    local effects = UI.Get(view, "Sound/Effects", "Toggle")
    music.isOn = Sound.MusicOn()
    effects.isOn = Sound.EffectsOn()
    Util.AddChangeEvent(music, 1, function(_, _, on)
        Sound.SetMusic(on)
        Util.Log("Crystal Quest: music " .. (on and "on" or "off"))
    end)
    Util.AddChangeEvent(effects, 2, function(_, _, on)
        Sound.SetEffects(on)
        Sound.Effect("sound/click.wav")
        Util.Log("Crystal Quest: effects " .. (on and "on" or "off"))
    end)

    UI.SetText(view, "Version", string.format("v%s  \194\183  %s  \194\183  %s", tostring(AppConst.AppVersion),
        tostring(AppConst.AppChannel), tostring(AppConst.AppID)))

    local title = UI.Find(view, "Title")
    float(title)

    local started = false
    UI.OnClick(UI.Find(view, "Panel/Start"), function()
        if started then return end
        started = true
        local name = trim(input.text)
        if name == "" then name = "Adventurer" end
        UI.FadeOut(view, 0.2, function()
            Tween.Tweens.Kill(title)
            Engine.Object.Destroy(view)
            onStart(name)
        end)
    end)
    UI.FadeIn(view, 0.35)
    Util.Log("Crystal Quest: login screen")
    return view
end

return LoginView

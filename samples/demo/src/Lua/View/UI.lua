-- Small helpers the screens share: finding parts of a template, texts, clicks and fades.
local Sound = require "Logic.Sound"

local UI = {}

function UI.Find(root, path)
    local t = root.transform:Find(path)
    if not t then
        Util.LogWarning("Crystal Quest: no " .. path .. " under " .. root.name)
        return nil
    end
    return t.gameObject
end

function UI.Get(root, path, type)
    local go = UI.Find(root, path)
    return go and go:GetComponent(type)
end

function UI.SetText(root, path, text)
    local label = UI.Get(root, path, "Text")
    if label then label.text = text end
end

-- A click handler through the host's click bridge; the click sound plays unless `quiet`.
function UI.OnClick(go, handler, quiet)
    LuaListener.Get(go).onClick = function(element, data)
        if not quiet then Sound.Effect("sound/click.wav") end
        handler(element, data)
    end
end

function UI.FadeIn(go, seconds)
    local group = go:GetComponent("CanvasGroup")
    if not group then return end
    group.alpha = 0
    Util.ChangeAlpha(go, 1, seconds)
end

function UI.FadeOut(go, seconds, done)
    local group = go:GetComponent("CanvasGroup")
    if group then group.blocksRaycasts = false end
    Util.ChangeAlpha(go, 0, seconds, done)
end

-- A short swell and back, for a label that changed or a crystal that was tapped.
function UI.Pop(go, peak, done)
    Util.ScaleTo(go, peak, peak, 1, 0.07, function()
        if IsNull(go) then return end
        Util.ScaleTo(go, 1, 1, 1, 0.1, done)
    end)
end

-- The first character of a name (UTF-8), in capitals.
function UI.Initial(name)
    local first = string.match(name, "^[%z\1-\127\194-\244][\128-\191]*") or "?"
    return string.upper(first)
end

return UI

-- Effects on the effect layer above every screen.
local Managers = require "Logic.Managers"

local Fx = {}

-- A text that rises from `from` (a scene object on a screen) and fades away.
function Fx.Float(text, from)
    local go = Managers.Spawn("ui/main/Float.prefab", Managers.Layers().UIEffect)
    if not go then return end
    go:GetComponent("Text").text = text
    go.transform.position = from.transform.position
    local p = go.transform.localPosition
    Util.MoveTo(go, p.x, p.y + 80, p.z, 0.7)
    Util.ChangeAlpha(go, 0, 0.7)
    Util.DestroyDelay(go, 0.75)
end

return Fx

-- The game's message box: a title, a text and up to two buttons over a dimmed screen, on the
-- popup layer. The flags and result codes are those of the host's message box: YES shows the
-- confirm button and is reported by it, NO the cancel button; the close button reports NO.
local Managers = require "Logic.Managers"
local UI = require "View.UI"

local Dialog = { YES = 1, NO = 2 }

-- Dialog.Show{ title = ..., text = ..., flag = Dialog.YES + Dialog.NO, yes = "Buy", no = "Not now",
--              onclose = function(code) end }
function Dialog.Show(args)
    local box = Managers.Spawn("ui/common/Dialog.prefab", Managers.Layers().UIPopup)
    if not box then return end
    local flag = args.flag or Dialog.YES
    UI.SetText(box, "Panel/Title", args.title or "")
    UI.SetText(box, "Panel/Content/Text", args.text or "")
    local yes, no = UI.Find(box, "Panel/Buttons/YES"), UI.Find(box, "Panel/Buttons/NO")
    yes:SetActive(bit.band(flag, Dialog.YES) ~= 0)
    no:SetActive(bit.band(flag, Dialog.NO) ~= 0)
    if args.yes then UI.SetText(yes, "Text", args.yes) end
    if args.no then UI.SetText(no, "Text", args.no) end
    -- A lone button sits in the middle.
    if bit.band(flag, Dialog.NO) == 0 then yes.transform.anchoredPosition = Engine.Vector2.New(0, 0) end
    if bit.band(flag, Dialog.YES) == 0 then no.transform.anchoredPosition = Engine.Vector2.New(0, 0) end

    local closed = false
    local function close(code)
        if closed then return end
        closed = true
        Engine.Object.Destroy(box)
        if args.onclose then args.onclose(code) end
    end
    UI.OnClick(yes, function() close(Dialog.YES) end)
    UI.OnClick(no, function() close(Dialog.NO) end)
    UI.OnClick(UI.Find(box, "Panel/Close"), function() close(Dialog.NO) end)

    local panel = UI.Find(box, "Panel")
    panel.transform.localScale = Engine.Vector3.New(0.85, 0.85, 1)
    Util.ScaleTo(panel, 1, 1, 1, 0.15)
    UI.FadeIn(box, 0.2)
    return box
end

return Dialog

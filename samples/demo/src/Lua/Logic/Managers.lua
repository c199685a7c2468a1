-- The host's managers as the game reaches them: through the manager getters, fetched anew on
-- each use so that a restarted game never holds a manager of an earlier run.
local Managers = {}

function Managers.Assets() return LuaHelper.GetAssetManager() end
function Managers.Game() return LuaHelper.GetGameManager() end
function Managers.Layers() return LuaHelper.GetLayerManager() end
function Managers.Sound() return LuaHelper.GetSoundManager() end

-- A template of the game's bundles, placed under `parent` (a layer's transform).
function Managers.Spawn(path, parent)
    local template = Managers.Assets():LoadAsset(path, "Template")
    if not template then
        Util.LogError("Crystal Quest: no template " .. path)
        return nil
    end
    return Util.AddChild(parent, template)
end

return Managers

#include "host/util/UtilScript.h"

#include <malloc.h>

#include "engine/asset/AssetStore.h"
#include "host/core/AppFacade.h"
#include "host/util/IScriptManager.h"

namespace lumen {

namespace {

// The facade's script manager, registered as "LuaManager".
IScriptManager* ScriptManager() {
    return dynamic_cast<IScriptManager*>(AppFacade::Instance()->GetManagerNamed("LuaManager"));
}

}  // namespace

std::optional<std::vector<std::any>> Util::CallMethod(const std::string& module, const std::string& func,
                                                      const std::vector<std::any>& args) {
    IScriptManager* scripts = ScriptManager();
    if (!scripts) return std::nullopt;
    return scripts->CallFunction(module + "." + func, args);
}

void Util::ClearMemory() {
    // The host's own memory has no collector; giving the heap's free pages back is the nearest.
    malloc_trim(0);
    engine::AssetStore::UnloadUnusedAssets();
    if (IScriptManager* scripts = ScriptManager()) scripts->LuaGC();
}

}  // namespace lumen

// script: the component types of the script host in the type registry (LuaListener,
// DragListener, LuaBaseView, LuaLooper), so templates and AddComponent can name them.
#pragma once

namespace lumen {

void RegisterScriptTypes();
// Every binding the scripts see: the engine's and the host's (one call for the player).
void RegisterScriptBindings();
// Both.
void RegisterScriptModule();

}  // namespace lumen

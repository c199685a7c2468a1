// script: the component types of the script host in the type registry (LuaListener,
// DragListener, LuaBaseView, LuaLooper), so templates and AddComponent can name them.
#pragma once

namespace lumen {

void RegisterScriptTypes();
// The script host's own bindings (the managers of scripts, listeners, Util's script members);
// the module list in host/shell adds every other module's.
void RegisterScriptBindings();

}  // namespace lumen

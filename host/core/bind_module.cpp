// core: the module's descriptor: the facade, the managers' base and the constants for scripts.
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"

namespace lumen {

void BindShell(engine::lua::LuaBinder& b);  // bind_core.cpp

extern const engine::Module CORE_MODULE{"host/core", [](engine::lua::LuaModule& m) { m.Bind(&BindShell); }};

}  // namespace lumen

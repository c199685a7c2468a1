// core: the module's descriptor: objects, scenes, time, preferences and the value types for
// scripts. (The transform needs no line: the type registry has it from the start.)
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"

namespace engine {

namespace lua {
void BindValueTypes(LuaBinder& b);  // bind_values.cpp
void BindCore(LuaBinder& b);        // bind_core.cpp
}  // namespace lua

extern const Module CORE_MODULE{"engine/core", [](lua::LuaModule& m) { m.Bind(&lua::BindValueTypes).Bind(&lua::BindCore); }};

}  // namespace engine

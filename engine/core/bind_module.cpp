// core: the module's descriptor: objects, scenes, time, preferences and the value types for
// scripts. (The type registry has the transform from the start; its line here gives it a class.)
#include "engine/core/Module.h"
#include "engine/core/Transform.h"
#include "engine/lua/LuaModule.h"

namespace engine {

namespace lua {
void BindValueTypes(LuaBinder& b);  // bind_values.cpp
void BindCore(LuaBinder& b);        // bind_core.cpp
}  // namespace lua

extern const Module CORE_MODULE{
    "engine/core", [](lua::LuaModule& m) {
        m.Component<Transform>("Transform", "Engine.Transform").Bind(&lua::BindValueTypes).Bind(&lua::BindCore);
    }};

}  // namespace engine

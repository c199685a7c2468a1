// core: a module's descriptor, as the one module list (host/shell/Modules.cpp) holds it: the
// module's folder and the function that names its component types, its other registrations
// (resource loaders, asset resolvers) and its script bindings. The descriptor lives in the
// folder's bind_module.cpp (it names bindings); the folder's module.cmake gives its floor.
#pragma once

namespace engine {

namespace lua {
class LuaModule;
}

struct Module {
    const char* folder;  // "engine/ui", "host/gameplay"
    void (*describe)(lua::LuaModule& m);
};

// Registers the module's types and adds its bindings to every script state made afterwards.
// Adding a module again changes nothing. (Defined with the binder, engine/lua/LuaModule.cpp.)
void AddModule(const Module& module);

}  // namespace engine

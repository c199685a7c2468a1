// lua: the body of a module's descriptor (engine/core/Module.h), written as a chain in the
// module's bind_module.cpp:
//   void Describe(engine::lua::LuaModule& m) {
//       m.Script("Engine.UI")                      // where its classes go ("" for globals)
//           .Component<Image>("Image")             // a template type and its bound class, from Image::Describe
//           .Type<Marker>("Marker")                // a template type that scripts do not see
//           .Class<Shape>("Engine.UI.Shape")       // a base's bound class, from its descriptor
//           .Register(&RegisterImageLoaders)       // anything else to register once
//           .Bind(&BindImageMembers);              // script-only classes and members (a bind_*.cpp)
//   }
// A component's class gets its base, its documentation and a property per field from the
// descriptor; a Bind function may add members to it later ("Asking again for the same type
// continues its description"). Bindings run in the order given, after the components'.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Module.h"
#include "engine/core/TypeRegistry.h"
#include "engine/lua/LuaBinder.h"
#include "engine/lua/LuaFields.h"

namespace engine::lua {

class LuaModule {
public:
    explicit LuaModule(const Module& module) : mModule(module) {}

    // The script module of the components named after it: "Engine.UI", "LM_Game", "" for globals.
    LuaModule& Script(std::string prefix) {
        mPrefix = std::move(prefix);
        return *this;
    }

    // A component type under its template name, and its bound class (the script module's, or
    // `scriptName` when given) made from its descriptor.
    template <class T>
    LuaModule& Component(const std::string& typeName, std::string scriptName = "") {
        TypeRegistry::Register<T>(typeName);
        if (scriptName.empty()) scriptName = mPrefix.empty() ? typeName : mPrefix + "." + typeName;
        return Class<T>(scriptName);
    }

    // The bound class alone, made from the descriptor, for a base that templates never name:
    // the types derived from it take its fields over (`Base` in their descriptors).
    template <class T>
    LuaModule& Class(std::string scriptName) {
        mClasses.push_back([scriptName = std::move(scriptName)](LuaBinder& b) {
            auto cls = b.Class<T>(scriptName);
            LuaFields<T> fields(cls);
            if constexpr (requires { T::Describe(fields); }) T::Describe(fields);
        });
        return *this;
    }

    // A component type that templates name but scripts reach otherwise (or not at all).
    template <class T>
    LuaModule& Type(const std::string& typeName) {
        TypeRegistry::Register<T>(typeName);
        return *this;
    }

    LuaModule& Register(void (*registration)()) {
        registration();
        return *this;
    }

    LuaModule& Bind(void (*binding)(LuaBinder&)) {
        mBindings.push_back(binding);
        return *this;
    }

    // Adds the module's bindings to the process-wide list under its folder name (AddModule).
    void Commit();

private:
    const Module& mModule;
    std::string mPrefix;
    std::vector<std::function<void(LuaBinder&)>> mClasses;
    std::vector<void (*)(LuaBinder&)> mBindings;
};

}  // namespace engine::lua

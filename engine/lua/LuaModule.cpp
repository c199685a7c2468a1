/*
 * Runs a module's describe function on a fresh LuaModule, then commits the classes and bindings it
 * gathered.
 */
#include "engine/lua/LuaModule.h"

#include <memory>
#include <utility>

#include "engine/lua/LuaBindings.h"

namespace engine {

void AddModule(const Module& module) {
    lua::LuaModule m(module);
    module.describe(m);
    m.Commit();
}

namespace lua {

void LuaModule::Commit() {
    if (mClasses.empty() && mBindings.empty()) return;
    // Shared, so copies of the lambda below use one class list instead of duplicating its
    // functions.
    auto classes = std::make_shared<std::vector<std::function<void(LuaBinder&)>>>(std::move(mClasses));
    auto bindings = std::move(mBindings);
    LuaBindings::Add(mModule.folder, [classes, bindings](LuaBinder& b) {
        for (const auto& c : *classes) c(b);
        for (auto* bind : bindings) bind(b);
    });
}

}  // namespace lua
}  // namespace engine

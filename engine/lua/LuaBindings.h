// lua: the process-wide list of bindings. Each module adds its binding function once (from its
// registration step); every script state made afterwards applies them all, in the order added.
// The `lumen api` listing reads the same list, so it always matches what scripts see.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine::lua {

class LuaBinder;

class LuaBindings {
public:
    using Binding = std::function<void(LuaBinder&)>;

    // Adding a name again replaces its function in place.
    static void Add(const std::string& name, Binding binding);
    static void Remove(const std::string& name);
    static void ApplyAll(LuaBinder& binder);
    static std::vector<std::string> Names();
};

}  // namespace engine::lua

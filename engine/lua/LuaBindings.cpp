/*
 * Keeps the named binding functions in one ordered list and runs them against a binder on request.
 */
#include "engine/lua/LuaBindings.h"

#include <algorithm>
#include <utility>

namespace engine::lua {
namespace {

std::vector<std::pair<std::string, LuaBindings::Binding>>& All() {
    // Made on the first call, so Add works even during another file's static initialisation.
    static std::vector<std::pair<std::string, LuaBindings::Binding>> all;
    return all;
}

}  // namespace

void LuaBindings::Add(const std::string& name, Binding binding) {
    for (auto& [n, b] : All())
        if (n == name) {
            b = std::move(binding);
            return;
        }
    All().emplace_back(name, std::move(binding));
}

void LuaBindings::Remove(const std::string& name) {
    auto& all = All();
    all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& e) { return e.first == name; }), all.end());
}

void LuaBindings::ApplyAll(LuaBinder& binder) {
    // A binding may itself call Add or Remove: running a copy keeps this loop valid, and such
    // changes count from the next ApplyAll.
    auto copy = All();
    for (auto& [name, binding] : copy) binding(binder);
}

std::vector<std::string> LuaBindings::Names() {
    std::vector<std::string> out;
    for (const auto& e : All()) out.push_back(e.first);
    return out;
}

}  // namespace engine::lua

// lua: the listing of every class and member a state's bindings show to scripts, written from
// the binder's own records: as Markdown for people, or as annotated Lua stubs ("---@class",
// "---@param", ...) that Lua language servers read for completion.
#pragma once
#include <string>

namespace engine::lua {

class LuaBinder;
struct LuaTypeDesc;

class LuaApiWriter {
public:
    explicit LuaApiWriter(const LuaBinder& binder) : mBinder(binder) {}

    std::string Markdown() const;
    std::string Stubs() const;
    // How a type reads in the listing ("Engine.Vector3", "integer", "string[]", "fun(v: number)").
    std::string TypeText(const LuaTypeDesc& type) const;

private:
    const LuaBinder& mBinder;
};

}  // namespace engine::lua

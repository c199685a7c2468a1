// lua: the listing of every class and member a state's bindings show to scripts, written from
// the binder's own records: as Markdown for people, or as annotated Lua stubs ("---@class",
// "---@param", ...) that Lua language servers read for completion.
#pragma once
#include <string>
#include <vector>

namespace engine::lua {

class LuaBinder;
struct LuaClassInfo;
struct LuaTypeDesc;

class LuaApiWriter {
public:
    explicit LuaApiWriter(const LuaBinder& binder) : mBinder(binder) {}

    // The page; `appendix` (Markdown sections, "## Title" each) follows the classes, and its
    // sections are listed among them at the top.
    std::string Markdown(const std::string& appendix = "") const;
    std::string Stubs() const;
    // How a type reads in the listing ("Engine.Vector3", "integer", "string[]", "fun(v: number)").
    std::string TypeText(const LuaTypeDesc& type) const;

    // A type name a script may pass for a type argument, and the class it answers.
    struct Choice {
        std::string name;  // "Text", "Engine.UI.Text"
        const LuaClassInfo* cls;
    };
    // Every name the type argument `arg` accepts (the bound classes' short and full names, and
    // the registered component type names), in name order.
    std::vector<Choice> Choices(const LuaTypeDesc& arg) const;

private:
    const LuaBinder& mBinder;
};

}  // namespace engine::lua

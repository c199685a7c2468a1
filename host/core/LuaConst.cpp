/*
 * Builds the script folders and switches in one object on the first accessor call and hands out
 * references into it. An assignment through an accessor therefore changes what later callers read.
 */
#include "host/core/LuaConst.h"

#include <fmt/format.h>

#include "engine/core/Application.h"

namespace lumen {
namespace {
struct Values {
    std::string luaDir = engine::Application::dataPath() + "/Lumen/Lua";
    std::string runtimeLuaDir = engine::Application::dataPath() + "/Lumen/Runtime/Lua";
    std::string osDir = "Android";
    // Members initialise in declaration order, so osDir must stay above this line and zbsDir below
    // it. Assigning osDir later does not rebuild this path.
    std::string luaResDir = fmt::format("{0}/{1}/Lua", engine::Application::persistentDataPath(), osDir);
    std::string zbsDir = luaResDir + "/mobdebug/";
    bool openLuaSocket = true;
    bool openLuaDebugger = false;
};
Values& V() {
    static Values v;
    return v;
}
}  // namespace

std::string& LuaConst::luaDir() { return V().luaDir; }
std::string& LuaConst::runtimeLuaDir() { return V().runtimeLuaDir; }
std::string& LuaConst::osDir() { return V().osDir; }
std::string& LuaConst::luaResDir() { return V().luaResDir; }
std::string& LuaConst::zbsDir() { return V().zbsDir; }
bool& LuaConst::openLuaSocket() { return V().openLuaSocket; }
bool& LuaConst::openLuaDebugger() { return V().openLuaDebugger; }

}  // namespace lumen

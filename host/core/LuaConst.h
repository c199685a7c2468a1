// core: where scripts live and which optional script libraries are opened. The folders are
// fixed when the class is first used, from the application's folders at that moment.
#pragma once
#include <string>

namespace lumen {

class LuaConst {
public:
    // Search folder of game scripts when scripts are read as plain files (development).
    static std::string& luaDir();
    // Second development folder: the scripts that come with the script runtime itself.
    static std::string& runtimeLuaDir();
    static std::string& osDir();
    // Folder of downloaded plain scripts.
    static std::string& luaResDir();
    // Folder of the remote debugger's scripts.
    static std::string& zbsDir();
    static bool& openLuaSocket();
    static bool& openLuaDebugger();
};

}  // namespace lumen

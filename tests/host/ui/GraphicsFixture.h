// The custom UI graphics on a canvas at one unit per pixel, with a script state whose functions
// record what the host hands them (the links clicked).
#pragma once
#include <string>

#include <lua.hpp>

#include "engine/lua/LuaState.h"
#include "engine/ui/DefaultTextures.h"
#include "engine/ui/UIFixture.h"
#include "support/Modules.h"

namespace graphicstest {

using namespace uitest;

class GraphicsTest : public UITest {
protected:
    void SetUp() override {
        // Made once for the process; made here, before the fixture counts live objects.
        engine::ui::WhiteTexture();
        UITest::SetUp();
        lumen::test::AddModules({&lumen::UI_MODULE});
        lua.DoString("calls = {} function record(...) calls[#calls + 1] = table.concat({...}, '|') end");
    }
    void TearDown() override {
        lua.Close();
        UITest::TearDown();
    }
    std::shared_ptr<engine::lua::LuaFunction> Recorder() { return lua.GetFunction("record"); }
    // Every recorded call, joined by ",".
    std::string Calls() {
        lua.DoString("__joined = table.concat(calls, ',')");
        lua_getglobal(lua.L(), "__joined");
        std::string s = lua_tostring(lua.L(), -1);
        lua_pop(lua.L(), 1);
        return s;
    }
    engine::lua::LuaState lua;
};

}  // namespace graphicstest

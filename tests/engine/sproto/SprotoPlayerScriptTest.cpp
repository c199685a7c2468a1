// A client script written against the codec's usual documented examples (a schema compiled to
// binary, new, encode/decode, pencode/pdecode, host/attach/dispatch with sessions, default,
// exist_proto), read from script files and run unchanged in the script runtime the player opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Debug.h"
#include "engine/lua/LuaFileLoader.h"
#include "engine/lua/LuaState.h"

namespace {

using engine::lua::LuaFileLoader;
using engine::lua::LuaState;

TEST(SprotoPlayerScriptTest, AClientWrittenForTheUsualApiRunsUnchanged) {
    const char* source = std::getenv("LUMEN_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    LuaFileLoader::ClearSearchPaths();
    LuaFileLoader::AddSearchPath(std::string(source) + "/tests/data/sprotoclient/?.lua");
    engine::LogCapture log;
    {
        // What the player's script manager does with its state before the game's main script.
        LuaState state;
        ASSERT_TRUE(state.OpenSproto());
        state.Start();
        const bool ran = state.DoFile("client.lua");
        std::string why;
        for (const auto& e : log.Entries()) why += e.text + "\n";
        EXPECT_TRUE(ran) << why;
    }
    LuaFileLoader::ClearSearchPaths();
}

}  // namespace

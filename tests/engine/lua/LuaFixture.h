// A runtime, fresh application folders, the log captured, and one script state with the engine
// bindings (and whatever a test adds to the binding list before the state is made).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/lua/Lua.h"
#include "support/Modules.h"
#include "support/TempDir.h"

namespace luatest {

constexpr float FRAME = 1.0f / 60.0f;

// Runs the script tasks of a state in tests.
class TaskOwner : public engine::Behaviour {};

class LuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(mDir.path() / "app");
        engine::Application::Configure((mDir.path() / "app").string(), (mDir.path() / "app/StreamingAssets").string(),
                                       (mDir.path() / "data").string(), "LuaTest");
        lumen::test::AddEngineModules();
        engine::lua::LuaFileLoader::ClearSearchPaths();
        mRuntime = std::make_unique<engine::Runtime>();
        MakeState();
    }
    void TearDown() override {
        mState.reset();
        mRuntime.reset();
        engine::lua::LuaFileLoader::ClearSearchPaths();
    }

    void MakeState() {
        mState = std::make_unique<engine::lua::LuaState>();
        mState->BindAll();
        mState->tasks().Register();
        mState->Start();
    }

    // Runs a chunk; a failure shows the script's error in the test output.
    ::testing::AssertionResult Run(const std::string& code) {
        size_t before = mLog.Entries().size();
        if (mState->DoString(code, "=test")) return ::testing::AssertionSuccess();
        auto entries = mLog.Entries();
        std::string why = entries.size() > before ? entries.back().text : "(nothing logged)";
        return ::testing::AssertionFailure() << why;
    }
    // The value of a global after running `code`, as text.
    std::string Eval(const std::string& expression) {
        EXPECT_TRUE(Run("__result = tostring(" + expression + ")"));
        lua_State* L = mState->L();
        lua_getglobal(L, "__result");
        std::string out = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return out;
    }
    bool LoggedError(const std::string& text) const { return mLog.Contains(engine::LogLevel::Error, text); }
    void Frames(int n, float dt = FRAME) {
        for (int i = 0; i < n; ++i) mRuntime->Tick(dt);
    }
    void WriteFile(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    lua_State* L() { return mState->L(); }

    testsupport::TempDir mDir;
    engine::LogCapture mLog;
    std::unique_ptr<engine::Runtime> mRuntime;
    std::unique_ptr<engine::lua::LuaState> mState;
};

}  // namespace luatest

// The in-place reload of a changed module: new code reaches live closures and objects through
// the module table that package.loaded keeps, the state the game made stays, and a chunk that
// fails leaves the running module as it was.
#include <gtest/gtest.h>

#include <fstream>

#include <lua.hpp>

#include "engine/lua/LuaFileLoader.h"
#include "engine/lua/LuaState.h"
#include "host/script/ScriptReload.h"
#include "support/TempDir.h"

namespace {

using engine::lua::LuaFileLoader;
using engine::lua::LuaState;
using lumen::ScriptReload;

class ScriptReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        LuaFileLoader::ClearSearchPaths();
        LuaFileLoader::AddSearchPath(mDir.str() + "/?.lua");
        mState.Start();
    }
    void TearDown() override { LuaFileLoader::ClearSearchPaths(); }

    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((mDir.path() / name).parent_path());
        std::ofstream(mDir.path() / name, std::ios::binary) << text;
    }
    // The value of a Lua expression, as a string.
    std::string Eval(const std::string& expr) {
        EXPECT_TRUE(mState.DoString("__out = tostring(" + expr + ")"));
        lua_State* L = mState.L();
        lua_getglobal(L, "__out");
        std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return out;
    }

    testsupport::TempDir mDir;
    LuaState mState;
};

constexpr const char* SHOP_V1 = R"(
local Shop = {}
local KEY = "v1"
local purse = { coins = 0 }
local visits
Shop.items = { sword = { price = 40 } }
function Shop.Pay(n) purse.coins = purse.coins + n * Shop.Rate(); visits = (visits or 0) + 1; return purse.coins end
function Shop.Rate() return 1 end
function Shop.Key() return KEY end
function Shop.Visits() return visits end
function Shop.Self() return Shop end
return Shop
)";

constexpr const char* SHOP_V2 = R"(
local Shop = {}
local KEY = "v2"
local purse = { coins = 0 }
local visits
Shop.items = { sword = { price = 45 }, shield = { price = 90 } }
function Shop.Pay(n) purse.coins = purse.coins + n * Shop.Rate(); visits = (visits or 0) + 1; return purse.coins end
function Shop.Rate() return 10 end
function Shop.Key() return KEY end
function Shop.Visits() return visits end
function Shop.Self() return Shop end
function Shop.Purse() return purse.coins end
return Shop
)";

TEST_F(ScriptReloadTest, NewCodeReachesLiveHoldersAndTheGameStateStays) {
    Write("Logic/Shop.lua", SHOP_V1);
    ASSERT_TRUE(mState.DoString(R"(
        Shop = require "Logic.Shop"
        Shop.Pay(5)                          -- purse 5, one visit
        Shop.player = { coins = 7 }          -- state the game added later
        held = Shop                          -- another holder of the module table
        sword = Shop.items.sword             -- and of one of its tables
        pay = Shop.Pay                       -- a holder of the old function itself
        onClick = function() return Shop.Rate() end  -- a closure over the module
    )"));
    EXPECT_EQ(ScriptReload::LoadedModules(mState, "Logic/Shop.lua"), std::vector<std::string>{"Logic.Shop"});

    Write("Logic/Shop.lua", SHOP_V2);
    ASSERT_EQ(ScriptReload::Reload(mState, {"Logic/Shop.lua"}), "");
    struct Case {
        const char* expr;
        const char* want;
    } cases[] = {
        {"package.loaded['Logic.Shop'] == held", "true"},  // the same table, patched
        {"onClick()", "10"},                               // closures see the new functions
        {"Shop.player.coins", "7"},                        // fields the chunk does not set stay
        {"sword == Shop.items.sword", "true"},             // tables keep their identity...
        {"sword.price", "45"},                             // ...and take the new values
        {"Shop.items.shield.price", "90"},
        {"Shop.Self() == held", "true"},  // the module's own local is the live table
        {"Shop.Key()", "v2"},             // a plain local takes the new value
        {"Shop.Purse()", "5"},            // a table local keeps the old one
        {"Shop.Visits()", "1"},           // a local the chunk leaves unset keeps its value
        {"Shop.Pay(1)", "15"},            // new code on the kept state
        {"pay(1)", "25"},                 // the old function shares that state
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expr), c.want) << c.expr;
}

TEST_F(ScriptReloadTest, AFailingChunkLeavesTheModuleAndSaysWhy) {
    Write("Logic/Shop.lua", SHOP_V1);
    ASSERT_TRUE(mState.DoString("Shop = require 'Logic.Shop'"));
    Write("Logic/Shop.lua", "local Shop = {}\nfunction Shop.Rate() return 99 end\nerror('rules broken')\nreturn Shop\n");
    std::string why = ScriptReload::Reload(mState, {"Logic/Shop.lua"});
    EXPECT_NE(why.find("Logic/Shop.lua"), std::string::npos) << why;
    EXPECT_NE(why.find("rules broken"), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    EXPECT_EQ(Eval("Shop.Rate()"), "1");

    Write("Logic/Shop.lua", "return {");
    EXPECT_NE(ScriptReload::Reload(mState, {"Logic/Shop.lua"}), "");
    EXPECT_EQ(Eval("Shop.Rate()"), "1");
}

TEST_F(ScriptReloadTest, ModulesNotTablesAreReplacedAndUnloadedOnesWait) {
    Write("Util/Fmt.lua", "return function(n) return 'v1:' .. n end");
    ASSERT_TRUE(mState.DoString("fmt = require 'Util.Fmt'"));
    Write("Util/Fmt.lua", "return function(n) return 'v2:' .. n end");
    Write("Util/Later.lua", "error('not run until required')");
    ASSERT_EQ(ScriptReload::Reload(mState, {"Util/Fmt.lua", "Util/Later.lua"}), "");
    EXPECT_EQ(Eval("require('Util.Fmt')(3)"), "v2:3");
    EXPECT_EQ(Eval("package.loaded['Util.Later']"), "nil");
}

TEST_F(ScriptReloadTest, TheHookHearsTheChangedPaths) {
    EXPECT_TRUE(ScriptReload::CallHook(mState, {"Lua/Logic/Shop.lua"}));  // no hook: nothing to call
    ASSERT_TRUE(mState.DoString("function onreload(changed) heard = table.concat(changed, ',') end"));
    EXPECT_TRUE(ScriptReload::CallHook(mState, {"Lua/Logic/Shop.lua", "Assets/ui/main/MainView.prefab"}));
    EXPECT_EQ(Eval("heard"), "Lua/Logic/Shop.lua,Assets/ui/main/MainView.prefab");
    ASSERT_TRUE(mState.DoString("function onreload() error('hook broken') end"));
    EXPECT_FALSE(ScriptReload::CallHook(mState, {"Lua/x.lua"}));
}

}  // namespace

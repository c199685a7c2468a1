// The script state: its libraries, errors with tracebacks, reading scripts through the file
// loader, function handles, and closing while references and calls are outstanding.
#include <gtest/gtest.h>

#include "LuaFixture.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/Texture2D.h"
#include "engine/core/Vector2.h"

namespace luatest {
namespace {

using engine::LogLevel;
using engine::lua::LuaFileLoader;
using engine::lua::LuaFunction;
using engine::lua::LuaRef;

// math.random deals the numbers LuaJIT's own generator deals on x86-64, on every machine: from a
// fresh state and after a seed (Debian's arm64 LuaJIT seeds with fused multiply-adds and dealt
// 0.35882823880566006 first here).
TEST_F(LuaTest, RandomNumbersAreTheSameOnEveryMachine) {
    // The order of the draws is part of the check. The first four must come from an untouched
    // generator, and the two ranged calls then take the next draws from the same sequence.
    // Seventeen significant digits are enough to tell any two doubles apart, so a difference in
    // the last bit shows.
    EXPECT_TRUE(Run(R"lua(
        local function deal(n)
            local t = {}
            for i = 1, n do t[i] = string.format("%.17g", math.random()) end
            return table.concat(t, " ")
        end
        local fresh = deal(4)
        assert(fresh == "0.79420629243124097 0.69885246563716397 0.59010374172810343 0.75322861668360219", fresh)
        local a, b = math.random(10), math.random(3, 7)
        assert(a == 1 and b == 6, a .. " " .. b)
        math.randomseed(12345)
        local seeded = deal(4)
        assert(seeded == "0.35797374661875692 0.20539006295598194 0.79190338317135733 0.41767966516496546", seeded)
        math.randomseed(12345)
        assert(deal(4) == seeded)
        for _ = 1, 1000 do
            local k = math.random(2, 5)
            assert(k >= 2 and k <= 5 and k % 1 == 0)
        end
        assert(not pcall(math.random, "x"))
    )lua"));
}

TEST_F(LuaTest, OpensBitLpegAndCjsonAndSocketOnRequest) {
    // Each library has to be opened before a script can require it; the refused socket below shows
    // what happens otherwise.
    mState->OpenLpeg();
    mState->OpenCjson();
    // Worked by hand: 0xF0 and 0x3C share the bits 0x30, and 1 shifted left by 4 is 16. The digit
    // pattern stops at the hyphen, and the decoded array counts from 1, so a[3] is the nested
    // object.
    EXPECT_TRUE(Run(R"lua(
        assert(bit.band(0xF0, 0x3C) == 0x30 and bit.lshift(1, 4) == 16)
        local lpeg = require "lpeg"
        local digits = lpeg.C(lpeg.R("09")^1)
        assert(lpeg.match(digits, "2024-") == "2024")
        local cjson = require "cjson"
        local t = cjson.decode('{"a":[1,2,{"b":"c"}]}')
        assert(t.a[3].b == "c")
        assert(cjson.encode({x = 1}) == '{"x":1}')
    )lua"));
    EXPECT_FALSE(mState->Require("socket"));  // not opened yet
    // Drops whatever the refused require logged, so the entries from here on belong to the calls
    // below.
    mLog.Clear();
    mState->OpenSocket();
    EXPECT_TRUE(Run(R"lua(
        local socket = require "socket"
        assert(type(socket.gettime()) == "number")
        assert(require("socket.url").escape("a b") == "a%20b")
        assert(require("mime").b64("hi") == "aGk=")
    )lua"));
}

TEST_F(LuaTest, AnErrorIsLoggedWithItsTracebackAndTheStateGoesOn) {
    EXPECT_FALSE(mState->DoString(R"lua(
        local function inner() error("boom in inner") end
        local function outer() inner() end
        outer()
    )lua",
                                  "@errors.lua"));
    ASSERT_TRUE(LoggedError("errors.lua:2: boom in inner"));
    std::string text = mLog.Entries().back().text;
    EXPECT_NE(text.find("stack traceback:"), std::string::npos) << text;
    // The function outer calls inner without returning its result. A tail call would have replaced
    // outer's frame and lost this line of the traceback.
    EXPECT_NE(text.find("in function 'outer'"), std::string::npos) << text;
    // A syntax error is reported the same way, and the state is still usable afterwards.
    EXPECT_FALSE(mState->DoString("this is not lua", "@bad.lua"));
    EXPECT_TRUE(LoggedError("bad.lua:1:"));
    // Uses a global because a local would end with this chunk, and Eval runs a chunk of its own.
    EXPECT_TRUE(Run("x = 1 + 1"));
    EXPECT_EQ(Eval("x"), "2");
}

TEST_F(LuaTest, RequireAndDoFileReadThroughTheCurrentLoaderAndNameEveryPlaceSearched) {
    auto dir = mDir.path() / "scripts";
    WriteFile(dir / "game/util.lua", "return { answer = 42 }");
    WriteFile(dir / "main.lua", "started = require('game.util').answer");
    // The pattern serves both ways of asking: require turns game.util into game/util, and DoFile
    // may name main.lua with its extension.
    LuaFileLoader::AddSearchPath((dir / "?.lua").string());
    EXPECT_TRUE(mState->DoFile("main.lua"));
    EXPECT_EQ(Eval("started"), "42");

    EXPECT_FALSE(mState->DoString("require 'game.missing'"));
    std::string text = mLog.Entries().back().text;
    EXPECT_NE(text.find("module 'game.missing' not found"), std::string::npos) << text;
    // With one search path there is one place to name, scripts/game/missing.lua under the test's
    // folder.
    EXPECT_NE(text.find("no file '" + (dir / "game/missing.lua").string() + "'"), std::string::npos) << text;

    EXPECT_FALSE(mState->DoFile("nothere.lua"));
    EXPECT_TRUE(LoggedError("cannot open nothere.lua\n\tno file '" + (dir / "nothere.lua").string() + "'"));
}

TEST_F(LuaTest, FunctionHandlesCallWithHostValuesAndAnswerResults) {
    ASSERT_TRUE(Run(R"lua(
        seen = {}
        function record(go, pos, data, text)
            seen.name = go.name
            seen.x, seen.y = pos.x, pos.y
            seen.data = data.tag
            seen.text = text
            return pos.x + pos.y, "second"
        end
        function fails() local t = nil; return t.field end
        record_data = { tag = "payload" }
    )lua"));
    auto fn = mState->GetFunction("record");
    ASSERT_TRUE(fn && fn->IsAlive());
    auto* go = engine::GameObject::Create("Element");
    // Pushes the table, lets the LuaRef take its own hold on it, then pops, so the stack is left
    // as it was found.
    lua_getglobal(L(), "record_data");
    LuaRef data(L(), -1);
    lua_pop(L(), 1);
    // Covers four kinds of argument in one call: an engine object, a value type, a script table
    // and a string. The script returns 3 + 4 = 7 and a text, and CallResults keeps both.
    auto results = fn->CallResults(go, engine::Vector2{3, 4}, data, std::string("hi"));
    ASSERT_TRUE(results);
    ASSERT_EQ(results->size(), 2u);
    EXPECT_EQ((*results)[0].ToNumber(), 7);
    EXPECT_EQ((*results)[1].ToString(), "second");
    EXPECT_EQ(Eval("seen.name .. seen.x .. seen.y .. seen.data .. seen.text"), "Element34payloadhi");
    // Invoke takes the first result, 1 + 1 = 2, and leaves the second text aside.
    EXPECT_EQ(fn->Invoke<int>(go, engine::Vector2{1, 1}, data, std::string()), 2);

    // A script error inside the call is logged with its traceback; the host carries on.
    auto failing = mState->GetFunction("fails");
    EXPECT_FALSE(failing->Call());
    EXPECT_TRUE(LoggedError("attempt to index local 't' (a nil value)"));
    EXPECT_NE(mLog.Entries().back().text.find("stack traceback:"), std::string::npos);
    // A result of the wrong kind is logged, not thrown at the host.
    ASSERT_TRUE(Run("function text() return 'not a number' end"));
    // The text cannot become an int, so the caller gets 0 and the reason goes to the log.
    EXPECT_EQ(mState->GetFunction("text")->Invoke<int>(), 0);
    EXPECT_TRUE(LoggedError("cannot use"));

    // Gives up the handle only. The script's global record still exists, yet calls through this
    // handle now fail.
    fn->Dispose();
    EXPECT_FALSE(fn->IsAlive());
    EXPECT_FALSE(fn->Call());
    EXPECT_EQ(mState->GetFunction("no.such.function"), nullptr);
    EXPECT_EQ(mState->GetFunction("record.field"), nullptr);  // not a table on the way
}

TEST_F(LuaTest, ClosingTheStateKillsEveryHandleAndACloseFromAScriptWaitsForItsCall) {
    ASSERT_TRUE(Run("function f() return 1 end; t = {}"));
    auto fn = mState->GetFunction("f");
    lua_getglobal(L(), "t");
    LuaRef table(L(), -1);
    lua_pop(L(), 1);
    ASSERT_TRUE(table.IsAlive());
    // The handles fn and table are deliberately still held, since the point is what they answer
    // after the close.
    mState->Close();
    EXPECT_FALSE(mState->IsOpen());
    EXPECT_FALSE(fn->IsAlive());
    EXPECT_FALSE(table.IsAlive());
    EXPECT_FALSE(fn->Call());
    fn.reset();  // releasing after the close touches nothing

    // A host function that closes the state while a script is inside a call.
    MakeState();
    engine::lua::LuaState* state = mState.get();
    engine::lua::LuaBinder& b = state->binder();
    // An empty type that gives the binder something to hang the static function on.
    struct Closer {};
    b.Class<Closer>("Closer").Static("CloseNow", [state] { state->Close(); });
    // The class is added after MakeState has bound everything, so the binder is finished again
    // before a script names it.
    b.Finish();
    // The assignment after CloseNow must still run, so the close cannot take effect until the
    // chunk has returned. Only then is the state seen as closed.
    ASSERT_TRUE(Run("Closer.CloseNow(); after = 'still running'"));
    EXPECT_FALSE(mState->IsOpen());
}

TEST_F(LuaTest, AnAssetAScriptHoldsSurvivesTheUnusedAssetSweep) {
    engine::Object* texture = engine::AssetStore::Adopt(std::make_unique<engine::Texture2D>(2, 2, "held"), {});
    // Watches the texture without keeping it alive: the ref is still in scope at the end, when the
    // sweep takes the texture.
    engine::Ref<engine::Object> ref(texture);
    engine::lua::LuaStack<engine::Object*>::Push(L(), texture);
    lua_setglobal(L(), "held");
    engine::AssetStore::CollectUnused();
    EXPECT_TRUE(ref) << "a script still holds it";
    // Clearing the global is not enough, as the script's hold lasts until the collector has run.
    // Two full cycles are used because Lua finalizes a userdata in one cycle and frees it in a
    // later one.
    ASSERT_TRUE(Run("held = nil; collectgarbage(); collectgarbage()"));
    engine::AssetStore::CollectUnused();
    EXPECT_FALSE(ref);
}

// A plain TEST with no script state. The search paths are shared by all loaders, so they are
// cleared at both ends to keep other tests' paths out and these from leaking.
TEST(LuaFileLoaderTest, ReadsAlongSearchPathsAndListsThemForAMissingFile) {
    testsupport::TempDir dir;
    LuaFileLoader::ClearSearchPaths();
    std::filesystem::create_directories(dir.path() / "b/ui");
    std::ofstream(dir.path() / "b/ui/main.lua") << "return 'b'";
    // Folder a is never created, so each successful read below has to pass over it and go on to b.
    LuaFileLoader::AddSearchPath((dir.path() / "a/?.lua").string());
    LuaFileLoader::AddSearchPath((dir.path() / "b/?.lua").string());
    LuaFileLoader loader;
    // Constructing a loader is enough to make it the current one.
    EXPECT_EQ(&LuaFileLoader::Current(), &loader);
    EXPECT_EQ(loader.ReadFile("ui/main.lua"), "return 'b'");
    EXPECT_EQ(loader.ReadFile("ui/main"), "return 'b'");
    EXPECT_FALSE(loader.ReadFile("ui/other.lua"));
    // Every path is listed in the order it was added, with the question mark replaced by the name
    // without its extension: a/x.lua, then b/x.lua.
    EXPECT_EQ(loader.FindFileError("x.lua"), "\n\tno file '" + (dir.path() / "a/x.lua").string() + "'\n\tno file '" +
                                                 (dir.path() / "b/x.lua").string() + "'");
    {
        LuaFileLoader inner;
        EXPECT_EQ(&LuaFileLoader::Current(), &inner);
    }
    // Loaders nest: when inner is destroyed, the one before it becomes current again.
    EXPECT_EQ(&LuaFileLoader::Current(), &loader);
    LuaFileLoader::ClearSearchPaths();
}

}  // namespace
}  // namespace luatest

// The two script loaders: the script manager's loader over the script bundles of this word
// size, and the plain-file loader (downloaded scripts, built-in resources, search paths).
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "host/core/LuaConst.h"
#include "host/script/LuaLoader.h"
#include "host/script/LuaResLoader.h"

namespace scripttest {
namespace {

using lumen::AppConst;
using lumen::LuaLoader;
using lumen::LuaResLoader;

class LuaLoaderTest : public ScriptTest {
protected:
    // Both word sizes hold the same asset names with different texts, so the text read shows which
    // set was used. The config lists lua64_gone.ab, but no such bundle is written, which gives the
    // case of a listed file that is missing.
    void WriteScriptBundles() {
        WriteBundle("luaconfig.ab", {{"LuaConfig", "lua32.ab\nlua32_view.ab\nlua64.ab\nlua64_view.ab\nlua64_gone.ab\n"}});
        WriteBundle("lua64.ab", {{"main.lua.bytes", "-- main 64"}});
        WriteBundle("lua64_view.ab", {{"Login.lua.bytes", "-- login 64"}});
        WriteBundle("lua32.ab", {{"main.lua.bytes", "-- main 32"}});
        WriteBundle("lua32_view.ab", {{"Login.lua.bytes", "-- login 32"}});
    }
};

TEST_F(LuaLoaderTest, A64BitDeviceOpensOnlyTheLua64BundlesAndReadsScriptsFromThem) {
    WriteScriptBundles();
    LuaLoader loader;
    // This expects a 64-bit process, so the test depends on the machine it runs on.
    EXPECT_EQ(LuaLoader::mode, "lua64");
    EXPECT_TRUE(mLog.Contains("System is 64 bit"));
    EXPECT_TRUE(loader.beZip());
    EXPECT_EQ(&engine::lua::LuaFileLoader::Current(), &loader);

    // Drops what was logged so far, so the counts and levels below concern AddBundles alone.
    mLog.Clear();
    ASSERT_TRUE(loader.AddBundles());
    // Three lines of the config begin with lua64, and one of them has no file, which leaves two
    // open bundles.
    EXPECT_EQ(loader.searchBundleCount(), 2u);
    EXPECT_NE(loader.GetSearchBundle("lua64"), nullptr);
    EXPECT_NE(loader.GetSearchBundle("lua64_view"), nullptr);
    EXPECT_EQ(loader.GetSearchBundle("lua32"), nullptr);
    // Every lua64 line is announced with its full path; the missing one is skipped without a word.
    EXPECT_EQ(CountLogged("Load Lua Bundle:"), 3);
    EXPECT_TRUE(mLog.Contains(": Load Lua Bundle:" + AppConst::CachePath() + "lua64_view.ab"));
    EXPECT_TRUE(mLog.Contains("Load Lua Bundle:" + AppConst::CachePath() + "lua64_gone.ab"));
    EXPECT_FALSE(mLog.Contains("lua32"));
    for (const auto& e : mLog.Entries()) EXPECT_EQ(e.level, engine::LogLevel::Info) << e.text;

    // The first folder, in lower case, chooses the bundle and the file name chooses the asset:
    // "View/Login.lua" is Login.lua.bytes in lua64_view. A script without a folder comes from
    // lua64 itself.
    EXPECT_EQ(loader.ReadFile("View/Login.lua"), "-- login 64");
    EXPECT_EQ(loader.ReadFile("view/login.lua"), "-- login 64");  // asset names ignore letter case
    EXPECT_EQ(loader.ReadFile("main.lua"), "-- main 64");
    EXPECT_EQ(loader.ReadFile("View/Deeper/Login.lua"), "-- login 64");  // deeper folders do not count
    // The folder leads to lua64_other, which is not open. Login.lua.bytes in another bundle is no
    // substitute, so the result is empty.
    EXPECT_FALSE(loader.ReadFile("Other/Login.lua"));
    EXPECT_FALSE(loader.ReadFile("View/Missing.lua"));
}

TEST_F(LuaLoaderTest, TheWordSizePrefixChoosesTheBundleSet) {
    WriteScriptBundles();
    LuaLoader loader;
    // mode is static and has to be set before AddBundles, which uses it to pick the config lines
    // to open.
    LuaLoader::mode = "lua32";  // as on a 32-bit device
    ASSERT_TRUE(loader.AddBundles());
    EXPECT_EQ(loader.ReadFile("View/Login.lua"), "-- login 32");
    EXPECT_EQ(loader.ReadFile("main.lua"), "-- main 32");
    EXPECT_EQ(LuaLoader::BundleKey("View/Login.lua"), "lua32_view");
    EXPECT_EQ(LuaLoader::AssetName("View/Login.lua"), "Login.lua.bytes");
}

TEST_F(LuaLoaderTest, AMissingOrEmptyConfigIsOneClearError) {
    {
        // The inner scope ends this loader before the next one is built, since a loader registers
        // itself as the current one.
        LuaLoader loader;
        EXPECT_FALSE(loader.AddBundles());
        EXPECT_EQ(CountLogged("luaconfig.ab is missing"), 1);
    }
    mLog.Clear();
    // Here the bundle exists but its list has another asset name. That must give a different
    // message from a missing file, and the lua64.ab named inside must not be opened.
    WriteBundle("luaconfig.ab", {{"SomethingElse", "lua64.ab"}});
    LuaLoader loader;
    EXPECT_FALSE(loader.AddBundles());
    EXPECT_TRUE(LoggedError("luaconfig.ab holds no \"LuaConfig\" list"));
    EXPECT_EQ(loader.searchBundleCount(), 0u);
}

class LuaResLoaderTest : public ScriptTest {};

TEST_F(LuaResLoaderTest, DownloadedScriptsComeBeforeBuiltInOnesAndSearchPathsLast) {
    const std::string downloaded = lumen::LuaConst::luaResDir();
    // ui/main exists both here and among the built-in scripts, so reading it shows which place
    // wins. The other two scripts exist in one place each, and the built-in files carry an extra
    // .txt.
    WriteFile(downloaded + "/ui/main.lua", "return 'downloaded'");
    WriteFile(AppDir() + "/Resources/Lua/ui/main.lua.txt", "return 'built in'");
    WriteFile(AppDir() + "/Resources/Lua/ui/other.lua.txt", "return 'built in other'");
    WriteFile(mDir.str() + "/paths/ui/third.lua", "return 'search path'");
    // The script name without its extension takes the place of "?", so "ui/third" leads to
    // paths/ui/third.lua.
    engine::lua::LuaFileLoader::AddSearchPath(mDir.str() + "/paths/?.lua");

    LuaResLoader loader;
    EXPECT_FALSE(loader.beZip());
    EXPECT_EQ(&engine::lua::LuaFileLoader::Current(), &loader);
    EXPECT_EQ(loader.ReadFile("ui/main"), "return 'downloaded'");
    EXPECT_EQ(loader.ReadFile("ui/other.lua"), "return 'built in other'");
    EXPECT_EQ(loader.ReadFile("ui/third"), "return 'search path'");
    EXPECT_FALSE(loader.ReadFile("ui/none"));
    EXPECT_EQ(loader.ReadDownLoadFile(downloaded + "/ui/main.lua"), "return 'downloaded'");  // rooted: as it is
    // The download directory is not taken from mDir, so its files are removed here to keep them
    // from later tests.
    std::filesystem::remove_all(downloaded + "/ui");
}

TEST_F(LuaResLoaderTest, FindFileErrorListsEveryPlaceSearched) {
    engine::lua::LuaFileLoader::AddSearchPath("/s/?.lua");
    LuaResLoader loader;
    // The extension is taken off before "?" is filled in, giving /s/x.lua and not /s/x.lua.lua.
    // The message lists the search paths first, then Resources, then the download directory, which
    // is not the order of reading.
    EXPECT_EQ(loader.FindFileError("x.lua"), "\n\tno file '/s/x.lua'\n\tno file './Resources/x.lua'\n\tno file '" +
                                                 lumen::LuaConst::luaResDir() + "/x.lua'");
    // A rooted name is not searched for, so it comes back unchanged instead of as a list.
    EXPECT_EQ(loader.FindFileError("/abs/x.lua"), "/abs/x.lua");
}

}  // namespace
}  // namespace scripttest

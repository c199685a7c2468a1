/*
 * Checks the paths, initial values and word-size answers that the shell derives from its global
 * constants. The tests assign the static settings, or the application folders they build on, and
 * read the composed strings back. That state is shared by the whole process, so the tests depend
 * on CoreFixture resetting it before each of them.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "host/core/AppConst.h"
#include "host/core/CoreFixture.h"
#include "host/core/LuaConst.h"

using lumen::AppConst;

class AppConstTest : public CoreFixture {};

TEST_F(AppConstTest, PathsAreJoinedByPlainConcatenation) {
    // Replaces the folders the fixture configured, so that the expected data paths can be written
    // out in full.
    engine::Application::Configure(app(), app() + "/StreamingAssets", "/data/app/files", "ShellTest");
    AppConst::AppVersion = "1.0.2";
    EXPECT_EQ(AppConst::CachePath(), "/data/app/files/cache/1.0.2/");
    EXPECT_EQ(AppConst::DataPath(), "/data/app/files/data/");
    // The URI has to bring its own final "/", since none is added before "android/".
    AppConst::AssetURI = "http://res.example/";
    EXPECT_EQ(AppConst::AssetPath(), "http://res.example/android/");
    AppConst::ConfigURI = "http://cfg.example/";
    EXPECT_EQ(AppConst::ConfigPath(), "http://cfg.example/1.0.2/config.txt");
    EXPECT_EQ(AppConst::SettingPath(), app() + "/StreamingAssets/Setting.xml");
    EXPECT_EQ(AppConst::ABZipPath(), app() + "/StreamingAssets/abfile.zip");
}

TEST_F(AppConstTest, BeforeTheSettingsAreReadTheVersionIsEmpty) {
    // The empty version leaves its two neighbouring slashes side by side.
    EXPECT_EQ(AppConst::CachePath(), data() + "/cache//");
    EXPECT_EQ(AppConst::ConfigPath(), "/config.txt");
    // A missing settings attribute is none, and joins as empty text.
    AppConst::AppVersion = std::nullopt;
    EXPECT_EQ(AppConst::CachePath(), data() + "/cache//");
}

TEST_F(AppConstTest, InitialValues) {
    EXPECT_EQ(AppConst::OS, "android");
    EXPECT_EQ(AppConst::AppVersion, "");
    EXPECT_FALSE(AppConst::IsVerify);
    EXPECT_TRUE(AppConst::IsShowUpdata);
    EXPECT_TRUE(AppConst::IsShowMessageBox);
    EXPECT_EQ(AppConst::AssetRoot, "Assets/Lumen/Assets/");
}

TEST_F(AppConstTest, Is32BitLogsTheWordSizeOnEveryRead) {
    engine::LogCapture log;
    // Holds for a 64-bit test process, since the answer follows the word size.
    EXPECT_FALSE(AppConst::Is32Bit());
    EXPECT_FALSE(AppConst::Is32Bit());
    int first = log.Find("System is 64 bit");
    ASSERT_GE(first, 0);
    // The search resumes after the first hit, so it takes a second log entry to pass. An answer
    // remembered without logging would fail here.
    EXPECT_GE(log.Find("System is 64 bit", first + 1), 0);

    struct Case {
        size_t size;
        bool answer;
        const char* line;
    } cases[] = {{4, true, "System is 32 bit"}, {8, false, "System is 64 bit"}, {2, true, "System is unknow bit"}};
    for (const auto& c : cases) {
        // Without clearing, a line logged by an earlier case could satisfy this one. Size 2 shows
        // that an unknown size is answered like 32 bit.
        log.Clear();
        EXPECT_EQ(AppConst::Is32BitFor(c.size), c.answer) << c.size;
        EXPECT_TRUE(log.Contains(c.line)) << c.size;
    }
}

TEST_F(AppConstTest, ScriptFolders) {
    EXPECT_EQ(lumen::LuaConst::osDir(), "Android");
    EXPECT_NE(lumen::LuaConst::luaResDir().find("/Android/Lua"), std::string::npos);
    EXPECT_EQ(lumen::LuaConst::zbsDir(), lumen::LuaConst::luaResDir() + "/mobdebug/");
    EXPECT_TRUE(lumen::LuaConst::openLuaSocket());
    EXPECT_FALSE(lumen::LuaConst::openLuaDebugger());
}

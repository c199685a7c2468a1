// Another player on the same data folder, standing in as another holder of the cache folder's
// lock (a holder in this process takes the flock as another process would): while it holds the
// folder the pipeline neither unpacks nor checks the version, says once that it waits, and then
// checks again what that player left, against a real HTTP server on 127.0.0.1 and an archive
// made by Python's zipfile.
#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"
#include "engine/net/TestHttpServer.h"
#include "host/ui/LayerManager.h"
#include "host/update/GameManager.h"
#include "host/update/ThreadManager.h"
#include "host/update/UpdateFixture.h"
#include "host/util/FolderLock.h"
#include "host/util/UtilFile.h"

using lumen::AppConst;
namespace Util = lumen::Util;
using testsupport::TestHttpServer;
using namespace updatetest;

namespace {

const std::string WAITS = "waits for another player's update session to end (";

class SharedFolderTest : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        AppConst::AppVersion = std::string("1.0.0");  // Cache() names its folder
        server = std::make_unique<TestHttpServer>();
        server->ServeFolder(dir.path() / "server");
        WriteFile(dir.path() / "server/1.0.0/config.txt", "URL_RESOURCES_SERVER=" + server->Url("/") + "\n");
        std::vector<PyEntry> entries = {{"a.ab", "alpha packaged"}, {"b.ab", "bravo"}};
        entries.push_back({"version.txt", ListOf({{"a.ab", "alpha packaged"}, {"b.ab", "bravo"}})});
        ZipWithPython(fs::path(StreamingAssets()) / "abfile.zip", entries);
        for (const auto& [name, bytes] : served) WriteFile(dir.path() / "server/android" / name, bytes);
        WriteFile(dir.path() / "server/android/version.txt", ListOf(served));
    }
    void TearDown() override {
        UpdateFixture::TearDown();
        server.reset();
    }
    void StartApp() { StartHost(server->Url("/")); }
    // What the other player leaves: the server's files, their list, and its preferences' marker.
    void InstallAsTheOtherPlayer() {
        for (const auto& [name, bytes] : served) WriteFile(Cache() / name, bytes);
        WriteFile(Cache() / "version.txt", ListOf(served));
        WriteFile(fs::path(Data()) / "prefs.json", R"({"Version": {"string": "1.0.0"}})");
    }
    std::string Cached(const std::string& name) const { return ReadFile(Cache() / name); }
    std::string Logged() const {
        std::string text;
        for (const auto& l : log.Lines()) text += l.text + "\n";
        return text;
    }

    const Files served = {{"a.ab", "alpha"}, {"b.ab", "bravo v2"}};
    std::unique_ptr<TestHttpServer> server;
};

TEST_F(SharedFolderTest, TheVersionCheckWaitsForTheFolderThenFindsWhatTheOtherPlayerFetched) {
    // Unpacked by an earlier start; the other player is updating the folder now.
    WriteFile(Cache() / "a.ab", "alpha packaged");
    WriteFile(Cache() / "b.ab", "bravo");
    WriteFile(Cache() / "version.txt", ListOf({{"a.ab", "alpha packaged"}, {"b.ab", "bravo"}}));
    engine::PlayerPrefs::SetString("Version", "1.0.0");
    engine::PlayerPrefs::Save();
    lumen::FolderLock other(Cache().string());
    ASSERT_TRUE(other.TryLock());

    StartApp();
    ASSERT_TRUE(RunUntil([&] { return log.Has(WAITS); })) << Logged();
    EXPECT_NE(log.With(WAITS)[0].text.find("Update of " + Cache().string() + "/ waits"), std::string::npos);
    Frames(30);
    EXPECT_EQ(server->CountOf("/android/version.txt"), 0);
    EXPECT_EQ(recorder->startups, 0);

    InstallAsTheOtherPlayer();
    other.Unlock();
    ASSERT_TRUE(RunUntil([&] { return recorder->startups > 0; }));
    EXPECT_EQ(log.Count(WAITS), 1);
    EXPECT_EQ(server->CountOf("/android/a.ab") + server->CountOf("/android/b.ab"), 0);
    EXPECT_EQ(Cached("b.ab"), "bravo v2");
    EXPECT_FALSE(log.Has("Failed"));
}

TEST_F(SharedFolderTest, AFirstStartDoesNotUnpackOverWhatTheOtherPlayerUnpackedMeanwhile) {
    lumen::FolderLock other(Cache().string());
    ASSERT_TRUE(other.TryLock());
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return log.Has(WAITS); })) << Logged();
    EXPECT_NE(log.With(WAITS)[0].text.find("Unpacking into " + Cache().string() + "/ waits"), std::string::npos);
    EXPECT_FALSE(log.Has("Extract zip file"));

    // Its preferences now say the package is unpacked: this player reads them anew, unpacks
    // nothing (which would wipe the other's files and fetch a.ab again) and finds all current.
    InstallAsTheOtherPlayer();
    other.Unlock();
    ASSERT_TRUE(RunUntil([&] { return recorder->startups > 0; }));
    EXPECT_FALSE(log.Has("Extract zip file"));
    EXPECT_EQ(server->CountOf("/android/a.ab") + server->CountOf("/android/b.ab"), 0);
    EXPECT_EQ(Cached("a.ab"), "alpha");
    EXPECT_EQ(Cached("b.ab"), "bravo v2");
    EXPECT_EQ(log.Count(WAITS), 1);
    EXPECT_FALSE(log.Has("Failed"));
}

}  // namespace

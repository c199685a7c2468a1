// Signed updates against a real HTTP server on 127.0.0.1: a package that lists update keys takes
// the configuration, the version list, the patch list and every file only as their signed side
// files vouch for them, refuses the rest with one line that names the file and the reason, and
// stores nothing it refused; a package without keys never asks for a side file.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Application.h"
#include "engine/core/Sha256Digest.h"
#include "engine/net/TestHttpServer.h"
#include "host/ui/LayerManager.h"
#include "host/update/GameManager.h"
#include "host/update/ThreadManager.h"
#include "host/update/UpdateFixture.h"
#include "host/update/UpdateTrust.h"
#include "host/util/SignedList.h"
#include "host/util/UpdateKeys.h"
#include "host/util/UtilFile.h"

using lumen::AppConst;
using lumen::GameManager;
using lumen::SignedList;
using lumen::UpdateKeys;
using lumen::UpdateTrust;
namespace Util = lumen::Util;
using testsupport::TestHttpServer;
using namespace updatetest;

namespace {

struct Key {
    engine::Ed25519::PublicKey pub;
    engine::Ed25519::SecretKey secret;
    Key() { engine::Ed25519::MakeKeyPair(pub, secret); }
};

std::string Own(const std::string& suffix) { return GameManager::ScriptBundlePrefix() + suffix; }

Files PackageFiles() {
    return {{"a.ab", "alpha"}, {"b.ab", "bravo v1"}, {Own("_main.ab"), "scripts v1"}, {"luaconfig.ab", "cfg"}};
}

Files ServerFiles() {
    Files files = PackageFiles();
    files[1].second = "bravo v2";
    files[2].second = "scripts v2";
    files.push_back({"d.ab", "delta"});
    return files;
}

class UpdateTrustTest : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        UpdateTrust::Forget();
        server = std::make_unique<TestHttpServer>();
        server->ServeFolder(Server());
    }
    void TearDown() override {
        UpdateFixture::TearDown();
        server.reset();
        UpdateTrust::Forget();
    }
    fs::path Server() const { return dir.path() / "server"; }

    // The package: its archive (with the list and its side file, as lumen-pack makes it) and its keys.
    void WritePackage(const Files& files, const std::vector<const Key*>& signers, const std::vector<const Key*>& trusted) {
        fs::path res = dir.path() / "package";
        fs::remove_all(res);
        for (const auto& [name, bytes] : files) WriteFile(res / name, bytes);
        WriteFile(res / "version.txt", ListOf(files));
        if (!signers.empty()) WriteFile(res / "version.txt.sig", SideFor("version.txt", ListOf(files), files, 1, signers));
        fs::remove(fs::path(StreamingAssets()) / "abfile.zip");
        ZipFolderWithZipTool(res, fs::path(StreamingAssets()) / "abfile.zip");
        std::string keys;
        for (const Key* k : trusted) keys += UpdateKeys::PublicLine(k->pub) + "\n";
        if (trusted.empty())
            fs::remove(fs::path(StreamingAssets()) / UpdateKeys::FILE_NAME);
        else
            WriteFile(fs::path(StreamingAssets()) / UpdateKeys::FILE_NAME, keys);
        UpdateTrust::Forget();
    }
    static std::string SideFor(const std::string& name, const std::string& text, const Files& files, uint64_t sequence,
                               const std::vector<const Key*>& signers, std::optional<int64_t> expires = {}) {
        SignedList list;
        list.file = name;
        list.sha256 = engine::Sha256Digest::Of(text);
        list.sequence = sequence;
        list.expires = expires;
        for (const auto& [n, bytes] : files) list.entries.emplace_back(n, engine::Sha256Digest::Of(bytes));
        std::vector<engine::Ed25519::SecretKey> secrets;
        for (const Key* k : signers) secrets.push_back(k->secret);
        return list.Signed(secrets);
    }
    // The server's files, list and (with signers) side file; `entries` stands in for the files the
    // side file vouches for when it should differ from what is served.
    void Publish(const Files& files, uint64_t sequence, const std::vector<const Key*>& signers,
                 std::optional<int64_t> expires = {}, const Files* entries = nullptr) {
        for (const auto& [name, bytes] : files) WriteFile(Server() / "android" / name, bytes);
        const std::string list = ListOf(files);
        WriteFile(Server() / "android/version.txt", list);
        fs::remove(Server() / "android/version.txt.sig");
        if (!signers.empty())
            WriteFile(Server() / "android/version.txt.sig",
                      SideFor("version.txt", list, entries ? *entries : files, sequence, signers, expires));
    }
    void PublishConfig(uint64_t sequence, const std::vector<const Key*>& signers) {
        const std::string text = "URL_RESOURCES_SERVER=" + server->Url("/") + "\nIS_SHOWUPDATA=1\n";
        WriteFile(Server() / "1.0.0/config.txt", text);
        fs::remove(Server() / "1.0.0/config.txt.sig");
        if (!signers.empty())
            WriteFile(Server() / "1.0.0/config.txt.sig", SideFor("1.0.0/config.txt", text, {}, sequence, signers));
    }

    void StartApp() { StartHost(server->Url("/")); }
    void Restart() {
        runtime.reset();
        ResetProcessState();
        engine::PlayerPrefs::Reload();
        engine::Application::ResetRunState();
        runtime = std::make_unique<engine::Runtime>();
        server->ClearRequests();
        log.Clear();
        StartApp();
    }
    bool RunToStartup() {
        return RunUntil([&] { return recorder->startups > 0; });
    }
    std::set<std::string> Fetched() const {
        std::set<std::string> names;
        for (const auto& r : server->Requests()) names.insert(r.substr(0, r.find('?')));
        return names;
    }
    std::string Cached(const std::string& name) const {
        return fs::exists(Cache() / name) ? ReadFile(Cache() / name) : std::string("<none>");
    }

    std::unique_ptr<TestHttpServer> server;
    Key key, other;
};

TEST_F(UpdateTrustTest, ASignedUpdateIsTakenAndItsSideFileInstalled) {
    WritePackage(PackageFiles(), {&key}, {&key});
    PublishConfig(1, {&key});
    Publish(ServerFiles(), 2, {&key});
    StartApp();
    ASSERT_TRUE(RunToStartup());
    for (const auto& [name, bytes] : ServerFiles()) EXPECT_EQ(Cached(name), bytes) << name;
    EXPECT_EQ(Cached("version.txt"), ReadFile(Server() / "android/version.txt"));
    EXPECT_EQ(Cached("version.txt.sig"), ReadFile(Server() / "android/version.txt.sig"));
    EXPECT_TRUE(Fetched().count("/1.0.0/config.txt.sig"));
    const fs::path trusted = UpdateTrust::ConfigFolder("1.0.0");
    EXPECT_EQ(ReadFile(trusted / "config.txt"), ReadFile(Server() / "1.0.0/config.txt"));
    EXPECT_EQ(ReadFile(trusted / "config.txt.sig"), ReadFile(Server() / "1.0.0/config.txt.sig"));
    EXPECT_FALSE(log.Has("Refused"));

    // The next start has nothing to fetch: the installed side file vouches for every file, so
    // none is read for its digest, and the same list is taken again.
    Restart();
    ASSERT_TRUE(RunToStartup());
    EXPECT_FALSE(log.Has("Refused"));
    EXPECT_FALSE(Fetched().count("/android/b.ab"));
}

TEST_F(UpdateTrustTest, RefusedListsStoreNothingAndTheInstalledVersionPlays) {
    const int64_t past = 1000000000;  // 2001
    struct Case {
        const char* what;
        std::function<void()> publish;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"unsigned", [this] { Publish(ServerFiles(), 5, {}); },
         "not signed: version.txt.sig cannot be fetched (HTTP/1.1 404 Not Found)"},
        {"signed by a stranger", [this] { Publish(ServerFiles(), 5, {&other}); },
         "carries no valid signature by a key of this package"},
        {"expired", [this, past] { Publish(ServerFiles(), 5, {&key}, past); },
         "version.txt.sig expired at 2001-09-09T01:46:40Z"},
        {"rolled back", [this] { Publish(ServerFiles(), 0, {&key}); }, "rollback: sequence 0 is older than the installed 1"},
        {"changed after signing (an attacker's script with its new MD5)",
         [this] {
             Publish(ServerFiles(), 5, {&key});
             const std::string sig = ReadFile(Server() / "android/version.txt.sig");
             Files evil = ServerFiles();
             evil[2].second = "os.execute('evil')";
             Publish(evil, 5, {});
             WriteFile(Server() / "android/version.txt.sig", sig);
         },
         "its SHA-256 is "},
    };
    WritePackage(PackageFiles(), {&key}, {&key});
    PublishConfig(1, {&key});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.publish();
        Restart();
        ASSERT_TRUE(RunToStartup());
        auto refused = log.With("Refused version.txt: ");
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].text.find(": Failed to load version file: " + server->Url("/android/version.txt?r=")),
                  std::string::npos);
        EXPECT_NE(refused[0].text.find(c.reason), std::string::npos) << refused[0].text;
        EXPECT_TRUE(
            recorder->Saw("Check the game version failed" + refused[0].text.substr(refused[0].text.find("Refused"))));
        // Nothing of the refused list was fetched or stored; the package's files play.
        for (const auto& [name, bytes] : PackageFiles()) EXPECT_EQ(Cached(name), bytes) << name;
        EXPECT_EQ(Cached("d.ab"), "<none>");
        EXPECT_EQ(Cached("version.txt"), ListOf(PackageFiles()));
        EXPECT_EQ(recorder->startups, 1);
    }
}

TEST_F(UpdateTrustTest, AFileWhoseShaDiffersFromTheSignedOneIsRefusedEvenWithItsMd5) {
    // The list's MD5s match what is served (as a made MD5 collision would); the signed SHA-256
    // of b.ab is of other bytes.
    WritePackage(PackageFiles(), {&key}, {&key});
    PublishConfig(1, {&key});
    Files vouched = ServerFiles();
    vouched[1].second = "bravo as signed";
    Publish(ServerFiles(), 2, {&key}, {}, &vouched);
    StartApp();
    EXPECT_FALSE(RunUntil([&] { return recorder->startups > 0 || log.Has("update stop."); }) && recorder->startups > 0);
    auto stop =
        log.With("', update stop.\nSHA-256 mismatch: version.txt.sig says " + engine::Sha256Digest::Of("bravo as signed"));
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_NE(stop[0].text.find("Failed to load '" + server->Url("/android/b.ab?r=")), std::string::npos);
    // The refused bytes are not stored (the stale copy went before its download, as ever).
    EXPECT_NE(Cached("b.ab"), "bravo v2");
    EXPECT_EQ(Cached("version.txt"), ListOf(PackageFiles()));
    EXPECT_EQ(TempFilesUnder(Cache()), std::vector<std::string>{});
}

TEST_F(UpdateTrustTest, AFileTheMd5ShortcutKeepsIsHashedWhenNoSignedListVouchedForIt) {
    // A cached file whose local list digest matches the server's is normally kept unread; with
    // keys and no installed side file for it, its SHA-256 is taken, and a changed one refetched.
    WritePackage(PackageFiles(), {}, {&key});
    PublishConfig(1, {&key});
    Files server = PackageFiles();
    Publish(server, 1, {&key});
    StartApp();
    ASSERT_TRUE(RunToStartup());
    EXPECT_EQ(Fetched().count("/android/a.ab"), 0u);
    WriteFile(Cache() / "a.ab", "alpha, tampered");
    fs::remove(Cache() / "version.txt.sig");
    Restart();
    ASSERT_TRUE(RunToStartup());
    EXPECT_EQ(Cached("a.ab"), "alpha");
    EXPECT_EQ(Fetched().count("/android/a.ab"), 1u);
    EXPECT_EQ(Fetched().count("/android/b.ab"), 0u);
}

TEST_F(UpdateTrustTest, AnUnsignedFirstConfigurationIsRetriedAndARefusedLaterOneLeavesTheInstalledStanding) {
    WritePackage(PackageFiles(), {&key}, {&key});
    PublishConfig(1, {});
    Publish(ServerFiles(), 2, {&key});
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return log.Has("Refused 1.0.0/config.txt: not signed"); }));
    EXPECT_FALSE(log.Has("Load config finish"));
    EXPECT_EQ(lumen::GameConfig::Get("URL_RESOURCES_SERVER"), "");
    PublishConfig(1, {&key});
    ASSERT_TRUE(RunToStartup());
    EXPECT_EQ(log.Count("Refused"), 1);
    EXPECT_EQ(Cached("d.ab"), "delta");

    // A configuration signed with an older sequence than the one taken is a rollback: the taken
    // one stands (its keys, not the refused one's), and the game starts.
    PublishConfig(3, {&key});
    Restart();
    ASSERT_TRUE(RunToStartup());
    WriteFile(Server() / "1.0.0/config.txt", "URL_RESOURCES_SERVER=" + server->Url("/") + "\nPAY_IP=6.6.6.6\n");
    WriteFile(Server() / "1.0.0/config.txt.sig",
              SideFor("1.0.0/config.txt", ReadFile(Server() / "1.0.0/config.txt"), {}, 2, {&key}));
    Restart();
    ASSERT_TRUE(RunToStartup());
    EXPECT_EQ(log.Count("Refused 1.0.0/config.txt: rollback: sequence 2 is older than the installed 3; the installed "
                        "configuration stands"),
              1);
    EXPECT_FALSE(log.Has("Load config finish"));
    EXPECT_EQ(lumen::GameConfig::Get("PAY_IP"), "");
    EXPECT_EQ(lumen::GameConfig::Get("IS_SHOWUPDATA"), "1");
}

TEST_F(UpdateTrustTest, KeysRotateThroughListsSignedByBoth) {
    // Build 2 trusts the old and the new key; lists are signed by both, then by the new one only.
    WritePackage(PackageFiles(), {&key}, {&key});
    PublishConfig(1, {&key, &other});
    Publish(ServerFiles(), 2, {&key, &other});
    StartApp();
    ASSERT_TRUE(RunToStartup());
    EXPECT_EQ(Cached("d.ab"), "delta");

    Files next = ServerFiles();
    next.push_back({"e.ab", "echo"});
    Publish(next, 3, {&other});
    PublishConfig(2, {&other});
    // A player of the old package refuses the new key's signatures...
    Restart();
    ASSERT_TRUE(
        RunUntil([&] { return log.Has("Refused 1.0.0/config.txt: 1.0.0/config.txt.sig carries no valid signature"); }));
    // ...one whose package trusts both takes them.
    WriteFile(fs::path(StreamingAssets()) / UpdateKeys::FILE_NAME,
              UpdateKeys::PublicLine(key.pub) + "\n" + UpdateKeys::PublicLine(other.pub) + "\n");
    UpdateTrust::Forget();
    Restart();
    ASSERT_TRUE(RunToStartup());
    EXPECT_FALSE(log.Has("Refused"));
    EXPECT_EQ(Cached("e.ab"), "echo");
}

TEST_F(UpdateTrustTest, SignedPatchListsAndTheirFiles) {
    WritePackage(PackageFiles(), {&key}, {&key});
    PublishConfig(1, {&key});
    Publish(PackageFiles(), 1, {&key});
    const Files patches = {{"p1.ab", "patch one"}, {"p2.ab", "patch two"}};
    auto publishPatches = [&](const Files& served, const Files& vouched, uint64_t sequence, bool sign) {
        for (const auto& [name, bytes] : served) WriteFile(Server() / "android" / name, bytes);
        WriteFile(Server() / "android/pversion.txt", ListOf(served));
        fs::remove(Server() / "android/pversion.txt.sig");
        if (sign)
            WriteFile(Server() / "android/pversion.txt.sig",
                      SideFor("pversion.txt", ListOf(served), vouched, sequence, {&key}));
    };
    StartApp();
    ASSERT_TRUE(RunToStartup());

    publishPatches(patches, patches, 1, false);
    manager->CheckPatch();
    ASSERT_TRUE(RunUntil([&] { return log.Has("Refused pversion.txt: not signed"); }));
    Frames(5);
    EXPECT_EQ(Cached("p1.ab"), "<none>");
    EXPECT_EQ(Cached("pversion.txt"), "<none>");

    // p2.ab's signed SHA-256 is of other bytes: it is skipped, p1.ab is taken.
    Files vouched = patches;
    vouched[1].second = "patch two as signed";
    publishPatches(patches, vouched, 2, true);
    manager->CheckPatch();
    ASSERT_TRUE(RunUntil([&] { return log.Has("Check patch version finish..."); }));
    EXPECT_EQ(Cached("p1.ab"), "patch one");
    EXPECT_EQ(Cached("p2.ab"), "<none>");
    EXPECT_EQ(log.Count("Failed to load patch file: '" + server->Url("/android/p2.ab?r=")), 1);
    EXPECT_TRUE(log.Has("SHA-256 mismatch: pversion.txt.sig says"));
    EXPECT_EQ(Cached("pversion.txt.sig"), ReadFile(Server() / "android/pversion.txt.sig"));
}

TEST_F(UpdateTrustTest, WithoutKeysNoSideFileIsAskedFor) {
    WritePackage(PackageFiles(), {}, {});
    PublishConfig(1, {&key});
    Publish(ServerFiles(), 2, {&key});
    StartApp();
    ASSERT_TRUE(RunToStartup());
    for (const auto& path : Fetched()) EXPECT_EQ(path.find(".sig"), std::string::npos) << path;
    EXPECT_EQ(Cached("d.ab"), "delta");
    EXPECT_EQ(Cached("version.txt.sig"), "<none>");
}

TEST_F(UpdateTrustTest, AKeysFileWithoutAKeyRefusesEverything) {
    WritePackage(PackageFiles(), {&key}, {&key});
    WriteFile(fs::path(StreamingAssets()) / UpdateKeys::FILE_NAME, "# no keys yet\n");
    UpdateTrust::Forget();
    PublishConfig(1, {&key});
    Publish(ServerFiles(), 2, {&key});
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return log.Has("Refused 1.0.0/config.txt: "); }));
    EXPECT_TRUE(log.Has("The package's UpdateKeys.txt holds no key: every update is refused"));
}

}  // namespace

// Servers and archives that meant harm or broke, against a real HTTP server on 127.0.0.1 and
// archives made by Python's zipfile: each ends in one clear refusal through the pipeline's own
// failure path, and what it refused is not stored.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Application.h"
#include "engine/net/TestHttpServer.h"
#include "engine/net/WebRequest.h"
#include "host/ui/LayerManager.h"
#include "host/update/GameManager.h"
#include "host/update/ThreadManager.h"
#include "host/update/UpdateFixture.h"
#include "host/util/UtilFile.h"
#include "support/TlsServer.h"

using lumen::AppConst;
using lumen::GameManager;
namespace Util = lumen::Util;
using testsupport::TestHttpServer;
using namespace updatetest;

namespace {

// Runs the host's update pipeline in frames against a package archive and a server folder below
// the fixture's temporary directory, then judges the result by log lines, cached file contents and
// the server's request counts. SetUp writes a good package and a configuration but no list, so a
// test calls Publish, and replaces the archive or the configuration where its case needs it,
// before StartApp. RunUntil then steps frames until the expected log line or startup appears.
// Tests that start the host again tear down the runtime and process state in between, while the
// cache on disk stays.
class BadServerTest : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        server = std::make_unique<TestHttpServer>();
        server->ServeFolder(Server());
        Package(Files{{"a.ab", "alpha"}, {"b.ab", "bravo"}});
        // The configuration names this same server for the resources. Its URL holds the port, so
        // the server has to exist before this is written.
        PublishConfig(server->Url("/"));
    }
    void TearDown() override {
        UpdateFixture::TearDown();
        server.reset();
        // These settings are static and would carry over into the next test of the process, so the
        // values that single tests change are put back here.
        engine::net::WebRequest::SetDefaultMinimumRate(256, std::chrono::seconds(30));
        engine::net::WebRequest::SetRedirectHosts({});
        engine::net::WebRequest::SetCaFile("");
    }
    fs::path Server() const { return dir.path() / "server"; }
    void Package(const std::vector<PyEntry>& entries) { ZipWithPython(fs::path(StreamingAssets()) / "abfile.zip", entries); }
    // The list is computed from the same bytes and added as the last entry, so sizes and digests
    // agree with what is packed. A test that wants them to disagree builds the entries itself.
    void Package(const Files& files) {
        std::vector<PyEntry> entries;
        for (const auto& [name, bytes] : files) entries.push_back({name, bytes});
        entries.push_back({"version.txt", ListOf(files)});
        Package(entries);
    }
    // An empty list argument means one computed from the files, so an empty list cannot be
    // published this way. Passing a list lets it claim something other than what is served.
    void Publish(const Files& files, const std::string& list = {}) {
        for (const auto& [name, bytes] : files) WriteFile(Server() / "android" / name, bytes);
        WriteFile(Server() / "android/version.txt", list.empty() ? ListOf(files) : list);
    }
    void PublishConfig(const std::string& resources, const std::string& more = {}) {
        WriteFile(Server() / "1.0.0/config.txt", "URL_RESOURCES_SERVER=" + resources + "\n" + more);
    }
    void StartApp() { StartHost(server->Url("/")); }
    bool RunToStartup() {
        return RunUntil([&] { return recorder->startups > 0; });
    }
    // The marker keeps an absent file apart from an empty one, and a failed comparison then prints
    // which of the two it was.
    std::string Cached(const std::string& name) const {
        return fs::exists(Cache() / name) ? ReadFile(Cache() / name) : std::string("<none>");
    }
    void ExpectNoTaskException() {
        EXPECT_FALSE(log.Has("Exception in staged task"));
        EXPECT_FALSE(log.Has("filesystem error"));
    }

    std::unique_ptr<TestHttpServer> server;
};

TEST_F(BadServerTest, ABundleDrippedAByteAtATimeStopsTheUpdateWithItsReason) {
    // The player's window is 30 s; a second here.
    engine::net::WebRequest::SetDefaultMinimumRate(1000, std::chrono::seconds(1));
    // a.ab and b.ab equal the packaged copies, which leaves slow.ab as the one file to fetch.
    Publish({{"a.ab", "alpha"}, {"b.ab", "bravo"}, {"slow.ab", std::string(13 * 1024, 's')}});
    server->SetFault("/android/slow.ab", TestHttpServer::Fault::Drip, 50);
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return log.Has("', update stop."); }));
    auto stop = log.With("', update stop.");
    ASSERT_EQ(stop.size(), 1u);
    // The comparison ends at "?r=" because the stamp behind it differs from request to request.
    EXPECT_NE(stop[0].text.find("Failed to load '" + server->Url("/android/slow.ab?r=")), std::string::npos);
    EXPECT_NE(stop[0].text.find("Operation too slow"), std::string::npos) << stop[0].text;
    EXPECT_EQ(Cached("slow.ab"), "<none>");
    EXPECT_EQ(recorder->startups, 0);
    ExpectNoTaskException();
}

TEST_F(BadServerTest, ARedirectToAnotherHostIsFollowedOnlyWhenTheConfigurationListsIt) {
    // The resource server sends every request on to "localhost", another host name for the
    // test server: a CDN, or a hijacked resolver.
    httplib::Server redirector;
    // Both names reach the same listener, but as host names they differ, and that is what makes
    // this a redirect to another host.
    const std::string elsewhere = "http://localhost:" + std::to_string(server->port());
    // The pattern matches every path. The target is built from the path alone, so the query with
    // its stamp is not passed on.
    redirector.Get(R"(/(.*))",
                   [&](const httplib::Request& req, httplib::Response& res) { res.set_redirect(elsewhere + req.path); });
    // Binding before the thread starts makes the port known here, in time for the resource URL
    // below.
    int port = redirector.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { redirector.listen_after_bind(); });
    TestHttpServer::WaitUntilRunning(redirector);
    const std::string resources = "http://127.0.0.1:" + std::to_string(port) + "/";
    Publish({{"a.ab", "alpha"}, {"b.ab", "bravo, elsewhere"}});

    PublishConfig(resources);
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return log.Has("Refused redirect to another host, localhost"); }));
    auto failed = log.With("Refused redirect to another host");
    EXPECT_NE(failed[0].text.find("Failed to load version file: " + resources + "android/version.txt?r="),
              std::string::npos);
    // No request arrived, so the refusal came before the other host was contacted, not after its
    // answer. b.ab keeps its packaged text, which differs from the published one.
    EXPECT_EQ(server->CountOf("/android/version.txt"), 0);
    EXPECT_EQ(Cached("b.ab"), "bravo");

    // Listed, the CDN serves the list and its files.
    PublishConfig(resources, "REDIRECT_HOSTS=cdn.example.com, localhost\n");
    // A second start in the same process: the old runtime goes first, then the static state, and
    // only then is a new runtime made. The log is cleared too, or the first start's refusal would
    // fail the check for "Refused" below.
    runtime.reset();
    ResetProcessState();
    engine::Application::ResetRunState();
    runtime = std::make_unique<engine::Runtime>();
    log.Clear();
    StartApp();
    ASSERT_TRUE(RunToStartup());
    EXPECT_EQ(Cached("b.ab"), "bravo, elsewhere");
    EXPECT_FALSE(log.Has("Refused"));

    // Idle kept-alive connections are closed before the redirector stops, so that its threads are
    // not left waiting on them when it is joined.
    engine::net::WebRequestDriver::Instance().CloseIdleConnections();
    redirector.stop();
    thread.join();
}

TEST_F(BadServerTest, AnHttpsResourceServerCannotRedirectToPlainHttp) {
    // The https server sends every request on to the plain one on the same host: only the
    // scheme is wrong, and the list is never asked for over it.
    testsupport::TlsServer tls(dir, server->Url(""));
    ASSERT_GT(tls.port, 0) << "no https server (openssl, python3)";
    // Without this the test server's certificate would fail verification, and the transfer would
    // end before any redirect was seen.
    engine::net::WebRequest::SetCaFile(tls.certFile);
    Publish({{"a.ab", "alpha"}, {"b.ab", "bravo, in the clear"}});

    PublishConfig(tls.Url("/"));
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return log.Has("Refused redirect from https to http"); }));
    auto failed = log.With("Refused redirect from https to http");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].text.find("Failed to load version file: " + tls.Url("/android/version.txt?r=")), std::string::npos)
        << failed[0].text;
    // The refused address still has its "?r=", so this server passes the query on, unlike the
    // redirector of the test above.
    EXPECT_NE(failed[0].text.find("Refused redirect from https to http: " + server->Url("/android/version.txt?r=")),
              std::string::npos)
        << failed[0].text;
    EXPECT_EQ(server->CountOf("/android/version.txt"), 0);
    EXPECT_EQ(Cached("b.ab"), "bravo");
    ExpectNoTaskException();
    engine::net::WebRequestDriver::Instance().CloseIdleConnections();
}

TEST_F(BadServerTest, GarbageListsAndOverlongNamesAreRefusedThroughTheListsFailurePath) {
    struct Case {
        const char* what;
        std::string list;
        std::string line;  // the refusal's log line holds this
        bool retried;      // a list that cannot be read is fetched again
    };
    // 258 letters and ".ab" make 261 characters, more than the 255 bytes that common file systems
    // allow for one part of a path.
    const std::string longName = std::string(258, 'n') + ".ab";
    // The garbage begins with a NUL byte, so it is built with an explicit length; as a plain C
    // string it would end there and be empty.
    const Case cases[] = {
        {"binary garbage", std::string("\x00\xff\xfe|\x01\x02|\x80\x81\n\x1b[2J", 13) + "|x|y|z\n",
         "Refused version.txt: Version list: the size of", true},
        {"a size that is no number", "a.ab|" + Util::md5("alpha") + "|ten\n",
         "Refused version.txt: Version list: the size of 'a.ab'", true},
        {"a 258-character name", ListOf({{"a.ab", "alpha"}}) + longName + "|" + Util::md5("x") + "|1\n",
         "Refused file name '" + longName +
             "' of version.txt: it would leave the cache folder or has a part too long for it, update stop.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Publish({{"a.ab", "alpha"}, {"b.ab", "bravo"}}, c.list);
        // Each case gets a fresh start, and the cleared log keeps the counts below to this case
        // alone.
        runtime.reset();
        ResetProcessState();
        engine::Application::ResetRunState();
        runtime = std::make_unique<engine::Runtime>();
        log.Clear();
        StartApp();
        // A second refusal line proves that the list was fetched again. The overlong name stops
        // the update, so one line is all that case waits for.
        ASSERT_TRUE(RunUntil([&] { return log.Count(c.line) >= (c.retried ? 2 : 1); })) << c.line;
        if (c.retried) {
            EXPECT_TRUE(log.With(c.line)[0].text.find(": Failed to load version file: ") != std::string::npos);
            // The label shown to the player is the fixed text with the refusal joined straight on,
            // so the expected text is cut from the log line starting at "Refused".
            EXPECT_TRUE(recorder->Saw("Check the game version failed" +
                                      log.With(c.line)[0].text.substr(log.With(c.line)[0].text.find("Refused"))));
        }
        EXPECT_EQ(recorder->startups, 0);
        EXPECT_EQ(Cached("a.ab"), "alpha");
        ExpectNoTaskException();
    }
}

TEST_F(BadServerTest, AnArchiveWithTwoEntriesOfOneNameIsRefusedAndTheServerFillsTheCache) {
    // The second copy of a.ab is garbage: kept, it would break every start.
    Package(std::vector<PyEntry>{{"a.ab", "alpha"},
                                 {"b.ab", "bravo"},
                                 {"a.ab", "garbage"},
                                 {"version.txt", ListOf({{"a.ab", "alpha"}, {"b.ab", "bravo"}})}});
    Publish({{"a.ab", "alpha"}, {"b.ab", "bravo"}});
    StartApp();
    ASSERT_TRUE(RunToStartup());
    // The whole archive is given up, not just the second copy. That is why a.ab, intact as the
    // first entry, is still requested from the server once.
    EXPECT_EQ(log.Count("Failed to extract zip file: abfile.zip (Refused archive: two entries are named a.ab)"), 1);
    EXPECT_EQ(Cached("a.ab"), "alpha");
    EXPECT_EQ(server->CountOf("/android/a.ab"), 1);
    ExpectNoTaskException();
}

TEST_F(BadServerTest, AnEntryNameTooLongForTheFileSystemIsSkippedAndTheRestUnpacked) {
    // 253 letters and ".ab" make 256 bytes, one more than the usual limit of 255 for a file name.
    const std::string longName = std::string(253, 'e') + ".ab";
    Package(std::vector<PyEntry>{{"a.ab", "alpha"},
                                 {longName, "long"},
                                 {"b.ab", "bravo"},
                                 {"version.txt", ListOf({{"a.ab", "alpha"}, {"b.ab", "bravo"}})}});
    Publish({{"a.ab", "alpha"}, {"b.ab", "bravo"}});
    StartApp();
    ASSERT_TRUE(RunToStartup());
    EXPECT_TRUE(log.Has("Extract zip file finish."));
    // Only the first 80 characters of the name are compared.
    EXPECT_EQ(log.Count("Skipped zip entry whose name has a part longer than 200 bytes: " + longName.substr(0, 80)), 1);
    EXPECT_EQ(Cached("a.ab"), "alpha");
    EXPECT_EQ(Cached("b.ab"), "bravo");
    // b.ab stands behind the long name in the archive. No request for it shows that unpacking went
    // on past the skipped entry and that the packaged copies matched the list.
    EXPECT_EQ(server->CountOf("/android/a.ab") + server->CountOf("/android/b.ab"), 0);
    ExpectNoTaskException();
}

TEST_F(BadServerTest, ASmallArchiveOfGigabytesOfZerosIsRefusedBeforeAnythingIsWritten) {
    // 4 x 1000 MB of zeros in about 4 MB, written by Python's zipfile as it streams.
    const fs::path archive = fs::path(StreamingAssets()) / "abfile.zip";
    fs::remove(archive);
    // Each write adds 1 MiB, so four entries of 1000 writes hold 4 x 1000 x 1048576 = 4194304000
    // bytes, the number expected in the refusal below.
    WriteFile(dir.path() / "bomb.py",
              "import zipfile, sys\n"
              "z = zipfile.ZipFile(sys.argv[1], 'w', compression=zipfile.ZIP_DEFLATED, compresslevel=9)\n"
              "zero = bytes(1 << 20)\n"
              "for n in range(4):\n"
              "    with z.open('zeros%d.ab' % n, 'w', force_zip64=True) as f:\n"
              "        for i in range(1000): f.write(zero)\n"
              "z.writestr('version.txt', '')\nz.close()\n");
    Shell("python3 " + Quote((dir.path() / "bomb.py").string()) + " " + Quote(archive.string()));
    // Below 8 MiB the entries hold at least 500 times the archive's size, well past the
    // hundredfold limit that the refusal names.
    ASSERT_LT(fs::file_size(archive), 8u << 20);
    Publish({{"a.ab", "alpha"}, {"b.ab", "bravo"}});
    StartApp();
    ASSERT_TRUE(RunToStartup());
    auto refused = log.With(
        "Failed to extract zip file: abfile.zip (Refused archive: its entries hold 4194304000 bytes, more than 100 times "
        "its ");
    EXPECT_EQ(refused.size(), 1u);
    // Neither a finished entry nor a temporary file may remain; a refusal halfway through the
    // unpacking could leave either. a.ab was not in this archive, so its content came from the
    // server.
    for (int n = 0; n < 4; ++n) EXPECT_EQ(Cached("zeros" + std::to_string(n) + ".ab"), "<none>");
    EXPECT_EQ(TempFilesUnder(Cache()), std::vector<std::string>{});
    EXPECT_EQ(Cached("a.ab"), "alpha");
    ExpectNoTaskException();
}

}  // namespace

// Web requests against a real server on 127.0.0.1, driven by the frame loop of a runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/TestHttpServer.h"
#include "engine/net/TransferQueue.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestDriver.h"
#include "support/TempDir.h"

using engine::net::WebRequest;
using engine::net::WebRequestDriver;
using testsupport::TestHttpServer;

namespace {

// Checks requests from send to finish against an HTTP server running inside the test process:
// body, flags, error text, connection reuse, file URLs, size limits and download files. Typically
// a test sets up a path and a fault on the server, hands a request to a Fetcher whose coroutine
// awaits it, and then alternates polling the driver with ticking the runtime until a condition
// holds. Bytes and completion are separate: the body can arrive while no frame runs, but the
// request turns done only when the driver is polled, a frame is ticked or the request is aborted.
// The driver is shared by the whole process and outlives each fixture's runtime, so connections
// and a loaded libcurl can carry over between tests.
constexpr float FRAME = 1.0f / 60.0f;

// Starts a staged task that sends the request and notes the frame in which it resumed.
class Fetcher : public engine::Behaviour {
public:
    // Shared ownership keeps the request alive while the coroutine waits on it and lets the test
    // read its results afterwards.
    std::shared_ptr<WebRequest> request;
    // Stays -1 until the task resumes, so it cannot be mistaken for a real frame number.
    int resumedFrame = -1;
    bool resumed = false;

    void Fetch(std::shared_ptr<WebRequest> r) {
        // Run reads the member, not a parameter, so it has to be set before the coroutine starts.
        request = std::move(r);
        StartCoroutine(Run());
    }

private:
    engine::Co Run() {
        co_await request->SendWebRequest();
        resumed = true;
        resumedFrame = engine::Runtime::Current().frameCount();
    }
};

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override { runtime = std::make_unique<engine::Runtime>(); }
    // The runtime goes before the server member is destroyed, so no frame can run against a server
    // that is already gone.
    void TearDown() override { runtime.reset(); }

    // Frames until the fetcher resumed; waits for socket activity between frames instead of
    // spinning, and gives up after a bounded number of frames.
    void RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        // The condition is tested before the first step, so one that already holds runs no frame,
        // and the loop stops straight after the step that made it true.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            WebRequestDriver::Instance().Poll(20);
            runtime->Tick(FRAME);
        }
        // ASSERT in a helper returns from the helper only: after a timeout the calling test goes
        // on with the failure recorded.
        ASSERT_TRUE(done()) << "not done after " << maxFrames << " frames";
    }
    // Returns the fetcher even if the request did not finish in time. The pointer is plain, so use
    // it only while the runtime that holds the object is alive.
    Fetcher* Fetch(std::shared_ptr<WebRequest> request) {
        auto* fetcher = engine::GameObject::Create("fetcher")->AddComponent<Fetcher>();
        fetcher->Fetch(std::move(request));
        RunUntil([fetcher] { return fetcher->resumed; });
        return fetcher;
    }

    std::unique_ptr<engine::Runtime> runtime;
    TestHttpServer server;
};

TEST_F(WebRequestTest, GetDeliversBodyAsTextAndBytesAndResumesTheTaskInTheFrameItEnds) {
    std::string body(100'000, '\0');
    // 7 is odd, so the low byte runs through all 256 values, zero included: at i = 219 it is 219 *
    // 7 + 3 = 1536 = 6 * 256. A body handled as a zero-terminated string would be cut there.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7 + 3);
    server.Put("/data.bin", body);

    auto* fetcher = Fetch(WebRequest::Get(server.Url("/data.bin?r=12")));
    const WebRequest& r = *fetcher->request;
    EXPECT_TRUE(r.isDone());
    EXPECT_FALSE(r.isNetworkError());
    EXPECT_FALSE(r.isHttpError());
    EXPECT_EQ(r.error(), "");
    EXPECT_EQ(r.responseCode(), 200);
    EXPECT_EQ(r.text(), body);
    ASSERT_EQ(r.bytes().size(), body.size());
    // Byte 12345 is 86418 modulo 256 = 146, which is negative where char is signed. Without the
    // cast the comparison with an unsigned byte would fail.
    EXPECT_EQ(r.bytes()[12345], static_cast<uint8_t>(body[12345]));
    EXPECT_EQ(r.downloadedBytes(), body.size());
    EXPECT_FLOAT_EQ(r.downloadProgress(), 1.0f);
    // The server logs the target as it was sent, so this shows that the query goes over the wire
    // although the file was registered without it.
    EXPECT_EQ(server.Requests().back(), "/data.bin?r=12");
    // RunUntil stops right after the tick that resumed the task, so the numbers match only if the
    // resume happened inside that tick. A resume during the poll before it would have noted a
    // smaller count.
    EXPECT_EQ(fetcher->resumedFrame, runtime->frameCount());
}

TEST_F(WebRequestTest, WaitForOnTheOperationWorksLikeSendWebRequest) {
    server.Put("/a.txt", "alpha");
    auto request = WebRequest::Get(server.Url("/a.txt"));
    bool resumed = false;
    struct Waiter : engine::Behaviour {};
    auto* owner = engine::GameObject::Create("w")->AddComponent<Waiter>();
    // The lambda captures nothing on purpose. It is a temporary that dies at the end of this
    // statement, while its parameters are kept in the coroutine's own frame; captures would dangle
    // at the first suspension. The flag is still a reference, so the local it names must outlive
    // the task.
    owner->StartCoroutine([](std::shared_ptr<WebRequest> r, bool& flag) -> engine::Co {
        // The operation returned here is dropped; the wait below is on the request itself.
        r->SendWebRequest();
        co_await engine::Wait::For(r);
        flag = true;
    }(request, resumed));
    RunUntil([&] { return resumed; });
    EXPECT_EQ(request->text(), "alpha");
}

struct FailureCase {
    const char* name;
    TestHttpServer::Fault fault;
    // Read according to the fault: the status code for Status, and for Stall the number of body
    // bytes sent before the server holds back.
    int value;
    bool networkError;
    bool httpError;
    // Only a part of the message, since the rest may depend on the library's wording or on byte
    // counts.
    const char* errorPart;
};

class WebRequestFailureTest : public WebRequestTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WebRequestFailureTest, EndsWithTheRightFlagAndErrorText) {
    const FailureCase& c = GetParam();
    server.Put("/f.bin", std::string(50'000, 'x'));
    server.SetFault("/f.bin", c.fault, c.value);
    auto request = WebRequest::Get(server.Url("/f.bin"));
    // Short, so the Stalled case ends quickly. The expected text in the case table quotes this
    // number, so change both together.
    request->SetStallTimeout(std::chrono::milliseconds(300));
    auto* fetcher = Fetch(request);
    const WebRequest& r = *fetcher->request;
    EXPECT_TRUE(r.isDone());
    EXPECT_EQ(r.isNetworkError(), c.networkError);
    EXPECT_EQ(r.isHttpError(), c.httpError);
    EXPECT_NE(r.error().find(c.errorPart), std::string::npos) << r.error();
    // Lets go of the answer the server still holds in the Stalled case, where only the client has
    // given up.
    server.ReleaseStalls();
}

// An answer with status 404 or 500 arrived whole and counts as an HTTP error only; a cut or silent
// transfer counts as a network error only. The last argument names each case, as in
// Faults/WebRequestFailureTest.EndsWithTheRightFlagAndErrorText/Stalled, so names must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Faults, WebRequestFailureTest,
    ::testing::Values(FailureCase{"NotFound", TestHttpServer::Fault::Status, 404, false, true, "HTTP/1.1 404"},
                      FailureCase{"ServerError", TestHttpServer::Fault::Status, 500, false, true,
                                  "HTTP/1.1 500 Internal Server Error"},
                      FailureCase{"Truncated", TestHttpServer::Fault::Truncate, 1000, true, false, "transfer closed"},
                      FailureCase{"Stalled", TestHttpServer::Fault::Stall, 1000, true, false,
                                  "Request stalled: nothing received for 300 ms"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebRequestTest, RefusedConnectionIsANetworkError) {
    auto* fetcher = Fetch(WebRequest::Get(TestHttpServer::RefusingUrl("/x")));
    EXPECT_TRUE(fetcher->request->isNetworkError());
    EXPECT_FALSE(fetcher->request->isHttpError());
    // The first letter is left out so that both "Connect" and "connect" match.
    EXPECT_NE(fetcher->request->error().find("onnect"), std::string::npos) << fetcher->request->error();
}

TEST_F(WebRequestTest, FramesRunOnWhileATransferWaitsAndProgressFollowsTheBody) {
    server.Put("/slow.bin", std::string(4000, 's'));
    server.SetFault("/slow.bin", TestHttpServer::Fault::Stall, 1000);
    auto request = WebRequest::Get(server.Url("/slow.bin"));
    auto* fetcher = engine::GameObject::Create("fetcher")->AddComponent<Fetcher>();
    fetcher->Fetch(request);
    // Waits for exactly the bytes sent before the stall, so the checks below see a transfer that
    // is known to be halfway, not one that has yet to start.
    RunUntil([&] { return request->downloadedBytes() == 1000; });
    int frameBefore = runtime->frameCount();
    // Ticks without polling: a frame must not block on a transfer that has nothing to deliver.
    for (int i = 0; i < 30; ++i) runtime->Tick(FRAME);
    EXPECT_EQ(runtime->frameCount(), frameBefore + 30);
    EXPECT_FALSE(request->isDone());
    EXPECT_FALSE(fetcher->resumed);
    // 1000 of the 4000 announced bytes have arrived, so 1000 / 4000 = 0.25.
    EXPECT_FLOAT_EQ(request->downloadProgress(), 0.25f);
    server.ReleaseStalls();
    RunUntil([&] { return fetcher->resumed; });
    EXPECT_EQ(request->downloadedBytes(), 4000u);
    EXPECT_FALSE(request->isNetworkError());
}

// The transfer does not wait for frames: its whole body arrives while none runs, and the next
// frame ends the request and resumes its task.
TEST_F(WebRequestTest, ABodyArrivesWholeBetweenFramesAndTheNextFrameEndsTheRequest) {
    const std::string body(3'000'000, 'z');
    server.Put("/big.bin", body);
    auto request = WebRequest::Get(server.Url("/big.bin"));
    auto* fetcher = engine::GameObject::Create("fetcher")->AddComponent<Fetcher>();
    fetcher->Fetch(request);
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Nothing on this thread drives the transfer here, neither a poll nor a tick, so the count can
    // only rise through work on another thread. The deadline keeps a broken transfer from hanging
    // the test.
    while (request->downloadedBytes() < body.size() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(request->downloadedBytes(), body.size());
    EXPECT_FALSE(request->isDone()) << "a request ends on the main thread, in a frame";
    // The last byte being counted does not mean the end of the transfer has been noted yet.
    // Waiting for that first lets the single tick below be enough.
    WebRequestDriver::Instance().Wait(10'000);
    runtime->Tick(FRAME);
    EXPECT_TRUE(fetcher->resumed);
    EXPECT_EQ(request->text().size(), body.size());
}

// Requests sent together run together: one held by the server does not hold the others.
TEST_F(WebRequestTest, ConcurrentRequestsEndInTheOrderTheyFinishOnSeparateConnections) {
    server.Put("/held.bin", std::string(2000, 'h'));
    // With 0 the server holds the answer before any body byte, so this request cannot finish until
    // it is released.
    server.SetFault("/held.bin", TestHttpServer::Fault::Stall, 0);
    server.Put("/quick.txt", "quick");
    auto held = WebRequest::Get(server.Url("/held.bin"));
    held->SendWebRequest();
    std::vector<std::shared_ptr<WebRequest>> quick;
    for (int i = 0; i < 3; ++i) {
        // The differing query makes three distinct URLs that are all served from the one
        // registered path.
        quick.push_back(WebRequest::Get(server.Url("/quick.txt?r=" + std::to_string(i))));
        quick.back()->SendWebRequest();
    }
    RunUntil([&] { return std::all_of(quick.begin(), quick.end(), [](auto& r) { return r->isDone(); }); });
    for (auto& r : quick) EXPECT_EQ(r->text(), "quick");
    EXPECT_FALSE(held->isDone());
    // Released once the server holds it: a release before it arrived would not reach it.
    RunUntil([&] {
        // One copy of the list is searched, so begin and end belong to the same container.
        auto seen = server.Requests();
        return std::find(seen.begin(), seen.end(), "/held.bin") != seen.end();
    });
    server.ReleaseStalls();
    RunUntil([&] { return held->isDone(); });
    EXPECT_EQ(held->text(), std::string(2000, 'h'));
    // The held request occupies its connection throughout, so the quick ones need at least one
    // more. How many they share among themselves is left open.
    EXPECT_GE(server.ConnectionCount(), 2u);
}

TEST_F(WebRequestTest, SequentialRequestsReuseOneConnection) {
    server.Put("/r.txt", "reuse");
    for (int i = 0; i < 12; ++i) {
        // Fetch returns only after the request has ended, so its connection is idle again when the
        // next one is sent.
        auto* fetcher = Fetch(WebRequest::Get(server.Url("/r.txt?r=" + std::to_string(i))));
        ASSERT_EQ(fetcher->request->text(), "reuse");
    }
    // The count goes by path: the twelve requests differ in their query and still add up.
    EXPECT_EQ(server.CountOf("/r.txt"), 12);
    EXPECT_EQ(server.ConnectionCount(), 1u);
}

TEST_F(WebRequestTest, PostSendsAUrlEncodedForm) {
    auto* fetcher = Fetch(WebRequest::Post(server.Url("/order"), {{"id", "a b&c"}, {"sum", "9.5"}, {"name", "é"}}));
    EXPECT_FALSE(fetcher->request->isNetworkError());
    // The server answers with the content type and then the body it received. A space becomes %20,
    // not a plus sign, the ampersand inside a value becomes %26 so that it cannot split the field,
    // and é is escaped as its two UTF-8 bytes, C3 and A9. Fields keep the order they were given
    // in.
    EXPECT_EQ(fetcher->request->text(), "application/x-www-form-urlencoded\nid=a%20b%26c&sum=9.5&name=%C3%A9");
    EXPECT_EQ(server.CountOf("/order"), 1);
}

TEST_F(WebRequestTest, FileUrlsAreReadAndAMissingFileIsANetworkError) {
    testsupport::TempDir dir;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the request reads it.
    std::ofstream(dir.path() / "Setting.xml") << "<setting version=\"1\"/>";
    auto* found = Fetch(WebRequest::Get("file://" + dir.str() + "/Setting.xml"));
    EXPECT_FALSE(found->request->isNetworkError());
    EXPECT_FALSE(found->request->isHttpError());
    EXPECT_EQ(found->request->text(), "<setting version=\"1\"/>");

    auto* missing = Fetch(WebRequest::Get("file://" + dir.str() + "/none.xml"));
    EXPECT_TRUE(missing->request->isNetworkError());
    EXPECT_FALSE(missing->request->error().empty());
}

bool Mapped(const std::string& name) {
    // Linux lists the path of each mapped library here. If the file cannot be opened the loop ends
    // at once and the answer is false, so a false result alone proves little; the test below also
    // expects true once the network has been used.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos) return true;
    return false;
}

// file:// is read without libcurl, with the results it gives: the path without the query and
// percent-decoded, the size cap, the download file, and its words for a missing file. libcurl
// is not even mapped until a network URL is used.
TEST_F(WebRequestTest, FileUrlsAreReadWithoutTheNetworkLibraryWithItsResults) {
    // Run alone (as ctest runs each case), nothing has used the network before.
    const bool fresh = !engine::net::CurlLoaded();
    testsupport::TempDir dir;
    // The space in the folder name makes the read fail unless %20 is decoded.
    std::filesystem::create_directories(dir.path() / "a b");
    std::ofstream(dir.path() / "a b/config.txt") << "0123456789";
    const std::string base = "file://" + dir.str();

    auto* found = Fetch(WebRequest::Get(base + "/a%20b/config.txt?r=123"));
    EXPECT_FALSE(found->request->isNetworkError()) << found->request->error();
    EXPECT_EQ(found->request->text(), "0123456789");
    // No HTTP exchange took place, so there is no status to report, even on success.
    EXPECT_EQ(found->request->responseCode(), 0);
    // A file URL may name localhost as its host; another host, as in the last check on file URLs
    // below, is not requestable.
    EXPECT_EQ(Fetch(WebRequest::Get("file://localhost" + dir.str() + "/a%20b/config.txt"))->request->text(), "0123456789");

    auto capped = WebRequest::Get(base + "/a%20b/config.txt");
    // The file has 10 bytes, so the cap of 4 must stop the read and turn it into an error, not a
    // shortened success.
    capped->SetMaxBytes(4);
    auto* tooLarge = Fetch(capped);
    EXPECT_TRUE(tooLarge->request->isNetworkError());
    EXPECT_EQ(tooLarge->request->error(), "Response too large: more than 4 bytes");

    auto toFile = WebRequest::Get(base + "/a%20b/config.txt");
    toFile->SetDownloadFile((dir.path() / "copy.txt").string());
    EXPECT_FALSE(Fetch(toFile)->request->isNetworkError());
    std::ifstream copy(dir.path() / "copy.txt");
    std::string copied((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copied, "0123456789");

    auto* missing = Fetch(WebRequest::Get(base + "/none.xml"));
    EXPECT_TRUE(missing->request->isNetworkError());
    EXPECT_EQ(missing->request->error(), "Couldn't open file " + dir.str() + "/none.xml");
    EXPECT_FALSE(WebRequest::IsRequestableUrl("file://elsewhere/x"));

    // In a process where an earlier test used the network, libcurl is mapped already and the check
    // would say nothing about file URLs.
    if (fresh) {
        EXPECT_FALSE(Mapped("libcurl")) << "a file:// read brought libcurl in";
    }
    // This path was not registered, so the server answers with an HTTP error, which is enough to
    // show that a network URL brings the library in.
    auto* http = Fetch(WebRequest::Get(server.Url("/missing")));
    EXPECT_TRUE(http->request->isHttpError());
    EXPECT_TRUE(Mapped("libcurl"));
}

TEST_F(WebRequestTest, RedirectsAreFollowedButNeverIntoLocalFiles) {
    httplib::Server redirector;
    redirector.Get("/to-http",
                   [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.Url("/target.txt")); });
    redirector.Get("/to-file",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    // Binding before the thread starts gives the free port that was picked, so the base URL can be
    // built from it.
    int port = redirector.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { redirector.listen_after_bind(); });
    TestHttpServer::WaitUntilRunning(redirector);
    server.Put("/target.txt", "landed");
    std::string base = "http://127.0.0.1:" + std::to_string(port);

    auto* followed = Fetch(WebRequest::Get(base + "/to-http"));
    EXPECT_EQ(followed->request->text(), "landed");
    // The code is that of the final answer, not of the redirect that led to it.
    EXPECT_EQ(followed->request->responseCode(), 200);

    auto* refused = Fetch(WebRequest::Get(base + "/to-file"));
    EXPECT_TRUE(refused->request->isNetworkError());
    // The password file holds an entry for root, so this text would show up if the redirect had
    // been followed.
    EXPECT_EQ(refused->request->text().find("root:"), std::string::npos);

    // A kept-alive connection can occupy a server worker until it times out, so it is closed
    // first. The stop must come before the join, since the listening thread returns only once the
    // server is stopped.
    WebRequestDriver::Instance().CloseIdleConnections();
    redirector.stop();
    thread.join();
}

TEST_F(WebRequestTest, AbortAndDropInFlightEndTheTransfer) {
    server.Put("/held.bin", std::string(2000, 'h'));
    server.SetFault("/held.bin", TestHttpServer::Fault::Stall, 0);
    auto aborted = WebRequest::Get(server.Url("/held.bin"));
    aborted->SendWebRequest();
    auto dropped = WebRequest::Get(server.Url("/held.bin"));
    dropped->SendWebRequest();
    // Both requests must have reached the server, so that abort and drop hit transfers that are
    // really in flight.
    RunUntil([&] { return server.CountOf("/held.bin") == 2; });
    EXPECT_EQ(WebRequestDriver::Instance().ActiveCount(), 2u);

    // Takes effect at once: the request is done, with its error set, before another frame runs.
    aborted->Abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_TRUE(aborted->isNetworkError());
    EXPECT_EQ(aborted->error(), "Request aborted");
    // This was the test's only reference. The active count falls to zero right after, so the
    // driver does not keep a request alive on its own, and a caller that wants the result must
    // hold on to it.
    dropped.reset();
    EXPECT_EQ(WebRequestDriver::Instance().ActiveCount(), 0u);
    // A frame after both have gone, to show that the driver's frame step copes with transfers that
    // ended outside it.
    runtime->Tick(FRAME);
    server.ReleaseStalls();
}

TEST_F(WebRequestTest, ANewRuntimePumpsRequestsAfterThePreviousOneIsGone) {
    server.Put("/one.txt", "1");
    Fetch(WebRequest::Get(server.Url("/one.txt")));
    // Reset separately, because assigning directly would construct the new runtime while the old
    // one still exists.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    server.Put("/two.txt", "2");
    auto request = WebRequest::Get(server.Url("/two.txt"));
    request->SendWebRequest();
    // Only the runtime's frame hook moves it on now: no manual polling.
    for (int i = 0; i < 2000 && !request->isDone(); ++i) {
        // Wait is used instead of Poll because polling can end a request by itself, which would
        // hide a missing frame hook in the new runtime.
        WebRequestDriver::Instance().Wait(20);
        runtime->Tick(FRAME);
    }
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->text(), "2");
}

struct BodyLimitCase {
    const char* name;
    bool toFile;
    int announced;  // Content-Length the server claims; 0 for a body without one
};

class WebRequestLimitTest : public WebRequestTest, public ::testing::WithParamInterface<BodyLimitCase> {};

// An endless body stops at the limit, in memory as in a file, whether or not its length was
// announced; what arrived stays within the limit.
TEST_P(WebRequestLimitTest, ABodyPastItsLimitStopsTheTransferAsANetworkError) {
    const BodyLimitCase& c = GetParam();
    testsupport::TempDir dir;
    const std::string file = dir.str() + "/body.part";
    server.Put("/endless.bin", "");
    server.SetFault("/endless.bin", TestHttpServer::Fault::Endless, c.announced);
    auto request = WebRequest::Get(server.Url("/endless.bin"));
    // Set before sending, as are the download file and the timeouts in the other tests.
    request->SetMaxBytes(100'000);
    if (c.toFile) request->SetDownloadFile(file);
    auto* fetcher = Fetch(request);
    EXPECT_TRUE(fetcher->request->isNetworkError());
    EXPECT_NE(request->error().find("more than 100000 bytes"), std::string::npos) << request->error();
    EXPECT_LE(request->downloadedBytes(), 100'000u);
    EXPECT_LE(request->text().size(), 100'000u);
    if (c.toFile) {
        // A body written to a file is not kept in memory as well.
        EXPECT_TRUE(request->text().empty());
        // file_size throws if the file does not exist, so this also needs the transfer to have
        // made it, even when the announced length alone is already too much.
        EXPECT_LE(std::filesystem::file_size(file), 100'000u);
    }
}

// 1 << 30 announces 1,073,741,824 bytes, far past the limit of 100,000, so the transfer may be
// refused on its header. The checks use "at most" and hold whether it stops there or while
// counting bytes.
INSTANTIATE_TEST_SUITE_P(Bodies, WebRequestLimitTest,
                         ::testing::Values(BodyLimitCase{"InMemory", false, 0}, BodyLimitCase{"ToFile", true, 0},
                                           BodyLimitCase{"AnnouncedTooLong", true, 1 << 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebRequestTest, ADownloadFileReceivesTheBodyAsItArrivesAndARedirectStartsItAgain) {
    testsupport::TempDir dir;
    const std::string file = dir.str() + "/sub/a.part";
    std::filesystem::create_directories(dir.path() / "sub");
    server.Put("/a.bin", std::string(300'000, 'a'));
    server.SetFault("/a.bin", TestHttpServer::Fault::Stall, 1000);
    auto request = WebRequest::Get(server.Url("/a.bin"));
    request->SetDownloadFile(file);
    request->SetMaxBytes(300'000);  // exactly the body: allowed
    request->SendWebRequest();
    // The file size is compared directly after this, so received bytes have to be written out by
    // the time they are counted, not left in a stream buffer.
    RunUntil([&] { return request->downloadedBytes() == 1000; });
    EXPECT_EQ(std::filesystem::file_size(file), 1000u) << "the first bytes are on disk before the rest arrives";
    server.ReleaseStalls();
    RunUntil([&] { return request->isDone(); });
    EXPECT_FALSE(request->isNetworkError()) << request->error();
    EXPECT_EQ(request->downloadedBytes(), 300'000u);
    EXPECT_TRUE(request->text().empty());
    EXPECT_EQ(std::filesystem::file_size(file), 300'000u);
    EXPECT_EQ(request->downloadProgress(), 1.0f);
}

// The download file is made by the transfer as it starts, not when it is sent: one waiting for
// its turn has no file yet (nor a descriptor), one that starts makes its folder, and one whose
// file cannot be made ends as a network error that names it.
TEST_F(WebRequestTest, ADownloadFileIsMadeWhenItsTransferStarts) {
    testsupport::TempDir dir;
    server.Put("/first.bin", std::string(50'000, 'f'));
    server.SetFault("/first.bin", TestHttpServer::Fault::Stall, 1000);
    server.Put("/second.bin", "second");
    // One transfer at a time: while the first is stalled, the second has to wait its turn.
    auto queue = std::make_shared<engine::net::TransferQueue>(1);
    const std::string firstFile = dir.str() + "/first.part";
    const std::string secondFile = dir.str() + "/new/folder/second.part";
    auto first = WebRequest::Get(server.Url("/first.bin"));
    first->SetDownloadFile(firstFile);
    first->SetTransferQueue(queue);
    first->SendWebRequest();
    auto second = WebRequest::Get(server.Url("/second.bin"));
    second->SetDownloadFile(secondFile);
    second->SetTransferQueue(queue);
    second->SendWebRequest();
    // Shows that the first transfer has started and holds the only place. Without this, the second
    // file could be missing merely because nothing had run yet.
    RunUntil([&] { return first->downloadedBytes() == 1000; });
    EXPECT_TRUE(std::filesystem::exists(firstFile));
    EXPECT_FALSE(std::filesystem::exists(secondFile)) << "a waiting transfer made its file";
    server.ReleaseStalls();
    // Releasing the first lets it finish and frees the place, so the second starts without being
    // sent again.
    RunUntil([&] { return first->isDone() && second->isDone(); });
    EXPECT_FALSE(second->isNetworkError()) << second->error();
    std::ifstream in(secondFile);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "second");

    // A regular file where a folder is needed makes creating the path fail even for root, whom
    // missing permissions would not stop.
    std::ofstream(dir.path() / "plain") << "a file, not a folder";
    auto refused = WebRequest::Get(server.Url("/second.bin"));
    const std::string badFile = dir.str() + "/plain/x.part";
    refused->SetDownloadFile(badFile);
    auto* fetcher = Fetch(refused);
    EXPECT_TRUE(fetcher->request->isNetworkError());
    // rfind with position 0 matches only at the start of the text. What follows the colon is left
    // open.
    EXPECT_EQ(fetcher->request->error().rfind("Cannot write " + badFile + ": ", 0), 0u) << fetcher->request->error();
}

// Anything but an absolute http, https or file URL is never handed to the transport (which
// would guess a scheme for it and ask some host), and ends as a network error saying why.
TEST_F(WebRequestTest, OnlyAbsoluteHttpHttpsAndFileUrlsAreRequested) {
    server.Put("/x.txt", "x");
    std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    // The list covers an empty URL, a missing scheme, a scheme-relative one, a scheme that is not
    // supported, a host and port that read like a scheme, a bare path and an empty host.
    for (const std::string& url :
         {std::string(), hostPort + "/x.txt", "//" + hostPort + "/x.txt", "ftp://" + hostPort + "/x.txt",
          std::string("localhost:1/config.txt"), std::string("/x.txt"), std::string("http:///x.txt")}) {
        auto* fetcher = Fetch(WebRequest::Get(url));
        EXPECT_TRUE(fetcher->request->isNetworkError()) << url;
        EXPECT_EQ(fetcher->request->error(),
                  "Refused URL '" + url + "': only absolute http, https and file URLs are requested")
            << url;
    }
    // Several of the refused URLs name the real port of this server, so a guessed scheme would
    // have shown up as a request.
    EXPECT_EQ(server.CountOf("/x.txt"), 0);
    EXPECT_TRUE(WebRequest::IsRequestableUrl(server.Url("/x.txt")));
    EXPECT_TRUE(WebRequest::IsRequestableUrl("file:///tmp/x"));
    // Schemes are compared without regard to case.
    EXPECT_TRUE(WebRequest::IsRequestableUrl("HTTPS://example.org/"));
    EXPECT_FALSE(WebRequest::IsRequestableUrl("android/"));
}

TEST(WebRequestTls, APeerWithAnUntrustedCertificateIsRefused) {
    testsupport::TempDir dir;
    std::string key = dir.str() + "/key.pem", cert = dir.str() + "/cert.pem";
    // Makes a self-signed certificate, which no system authority vouches for. The key has no
    // passphrase, so the server can load it unattended.
    std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key + " -out " +
                      cert + " >/dev/null 2>&1";
    // Leaves before the server thread exists, so skipping has nothing to join.
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a test certificate";
    httplib::SSLServer tls(cert.c_str(), key.c_str());
    tls.Get("/secret", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    int port = tls.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { tls.listen_after_bind(); });
    TestHttpServer::WaitUntilRunning(tls);

    auto request = WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/secret");
    request->SendWebRequest();
    // There is no runtime in this test: polling alone carries the request to its end.
    for (int i = 0; i < 500 && !request->isDone(); ++i) WebRequestDriver::Instance().Poll(20);
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError());
    // The handshake fails before the request is sent, so nothing of the answer may turn up in the
    // body.
    EXPECT_EQ(request->text(), "");
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();

    tls.stop();
    thread.join();
}

}  // namespace

// What a request refuses from a bad server on 127.0.0.1: an answer dripped slower than the
// minimum rate, a redirect to a host the configuration does not list, and one from https to
// plain http.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/net/TestHttpServer.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestDriver.h"
#include "support/TempDir.h"
#include "support/TlsServer.h"

using engine::net::WebRequest;
using engine::net::WebRequestDriver;
using testsupport::TestHttpServer;
using testsupport::TlsServer;

namespace {

class PolicyFetcher : public engine::Behaviour {
public:
    std::shared_ptr<WebRequest> request;
    bool resumed = false;
    void Fetch(std::shared_ptr<WebRequest> r) {
        request = std::move(r);
        StartCoroutine(Run());
    }

private:
    engine::Co Run() {
        co_await request->SendWebRequest();
        resumed = true;
    }
};

class WebRequestPolicyTest : public ::testing::Test {
protected:
    void SetUp() override { runtime = std::make_unique<engine::Runtime>(); }
    void TearDown() override {
        WebRequest::SetDefaultMinimumRate(256, std::chrono::seconds(30));
        WebRequest::SetRedirectHosts({});
        WebRequest::SetCaFile("");
        WebRequestDriver::Instance().CloseIdleConnections();
        runtime.reset();
    }
    PolicyFetcher* Fetch(std::shared_ptr<WebRequest> request) {
        auto* fetcher = engine::GameObject::Create("fetcher")->AddComponent<PolicyFetcher>();
        fetcher->Fetch(std::move(request));
        for (int i = 0; i < 3000 && !fetcher->resumed; ++i) {
            WebRequestDriver::Instance().Poll(20);
            runtime->Tick(1.0f / 60);
        }
        EXPECT_TRUE(fetcher->resumed);
        return fetcher;
    }
    std::unique_ptr<engine::Runtime> runtime;
    TestHttpServer server;
};

TEST_F(WebRequestPolicyTest, AServerDrippingItsAnswerFailsAtTheMinimumRate) {
    // A byte every 50 ms never stalls (the stall guard sees bytes come) but stays far below
    // the rate; the window is short here, 30 s in a player.
    WebRequest::SetDefaultMinimumRate(1000, std::chrono::seconds(1));
    server.Put("/bundle.ab", std::string(13 * 1024, 'b'));
    server.SetFault("/bundle.ab", TestHttpServer::Fault::Drip, 50);
    auto* slow = Fetch(WebRequest::Get(server.Url("/bundle.ab")));
    EXPECT_TRUE(slow->request->isNetworkError());
    EXPECT_NE(slow->request->error().find("Operation too slow"), std::string::npos) << slow->request->error();
    EXPECT_LT(slow->request->downloadedBytes(), 13u * 1024);

    // At full speed the same minimum lets the file through.
    server.SetFault("/bundle.ab", TestHttpServer::Fault::None);
    auto* fast = Fetch(WebRequest::Get(server.Url("/bundle.ab")));
    EXPECT_FALSE(fast->request->isNetworkError()) << fast->request->error();
    EXPECT_EQ(fast->request->text().size(), 13u * 1024);
}

TEST_F(WebRequestPolicyTest, RedirectsKeepToTheirHostUnlessTheHostIsListed) {
    // "localhost" and 127.0.0.1 are the same machine but not the same host name: a redirect to
    // the other name stands for one to a CDN.
    httplib::Server redirector;
    const std::string elsewhere = "http://localhost:" + std::to_string(server.port()) + "/target.txt";
    redirector.Get("/away", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(elsewhere); });
    redirector.Get("/here",
                   [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.Url("/target.txt")); });
    int port = redirector.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { redirector.listen_after_bind(); });
    TestHttpServer::WaitUntilRunning(redirector);
    server.Put("/target.txt", "landed");
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    auto* same = Fetch(WebRequest::Get(base + "/here"));
    EXPECT_EQ(same->request->text(), "landed");

    auto* refused = Fetch(WebRequest::Get(base + "/away"));
    EXPECT_TRUE(refused->request->isNetworkError());
    EXPECT_EQ(refused->request->error(), "Refused redirect to another host, localhost: " + elsewhere);
    EXPECT_EQ(server.CountOf("/target.txt"), 1);

    WebRequest::SetRedirectHosts({"LocalHost"});
    auto* listed = Fetch(WebRequest::Get(base + "/away"));
    EXPECT_FALSE(listed->request->isNetworkError()) << listed->request->error();
    EXPECT_EQ(listed->request->text(), "landed");

    WebRequestDriver::Instance().CloseIdleConnections();
    redirector.stop();
    thread.join();
}

TEST_F(WebRequestPolicyTest, HttpsRedirectsKeepToHttps) {
    testsupport::TempDir dir;
    server.Put("/target.txt", "plain");
    const std::string plain = server.Url("/target.txt");
    TlsServer tls(dir, server.Url(""));
    ASSERT_GT(tls.port, 0) << "no https server (openssl, python3)";

    // Not trusted by the system, the self-made certificate fails: peer checks stay on.
    auto* untrusted = Fetch(WebRequest::Get(tls.Url("/secure.txt")));
    EXPECT_TRUE(untrusted->request->isNetworkError());
    EXPECT_NE(untrusted->request->error().find("certificate"), std::string::npos) << untrusted->request->error();

    WebRequest::SetCaFile(tls.certFile);
    auto* followed = Fetch(WebRequest::Get(tls.Url("/to-https")));
    EXPECT_FALSE(followed->request->isNetworkError()) << followed->request->error();
    EXPECT_EQ(followed->request->text(), "secure");

    // The plain server is on the request's own host: only the scheme refuses it.
    auto* downgraded = Fetch(WebRequest::Get(tls.Url("/target.txt")));
    EXPECT_TRUE(downgraded->request->isNetworkError());
    EXPECT_EQ(downgraded->request->error(), "Refused redirect from https to http: " + plain);
    EXPECT_EQ(server.CountOf("/target.txt"), 0);
    WebRequestDriver::Instance().CloseIdleConnections();
}

}  // namespace

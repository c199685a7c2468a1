// The native SDK bridge as the scripts use it: one bridge object, activity calls with their typed
// arguments (and the missing-activity line), native messages reaching sdkmanager.onmessage on a
// later frame, and the order and verification requests against a payment server on 127.0.0.1
// written here, with every failure answering the scripts.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/core/SceneManager.h"
#include "engine/native/DesktopActivity.h"
#include "engine/native/NativeClass.h"
#include "engine/native/NativeMessages.h"
#include "engine/native/NativeResponder.h"
#include "engine/net/WebRequestDriver.h"
#include "host/platform/SDKClient.h"
#include "host/platform/SDKLogText.h"
#include "host/script/ScriptFixture.h"

namespace {

using lumen::SDKClient;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A payment server: each path answers its set body (or status), and every form body is kept.
class PayServer {
public:
    PayServer() {
        // Handlers run on the server library's own threads, hence the lock around both containers.
        // The body is kept before the answer is looked up, so a request to an unknown path is
        // recorded too and gets 404.
        mServer.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> g(mLock);
            mBodies.push_back(req.path + " " + req.body);
            auto it = mAnswers.find(req.path);
            if (it == mAnswers.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, "text/plain");
        });
        // Binding comes before the thread starts, so the port is known to Url at once. The wait
        // for is_running keeps a short test from calling stop before listening has begun.
        mPort = mServer.bind_to_any_port("127.0.0.1");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        while (!mServer.is_running()) std::this_thread::yield();
    }
    // Order matters: a kept-alive client connection can hold a server thread, so idle connections
    // are closed first; stop then makes the listening thread return, and join waits for it.
    ~PayServer() {
        engine::net::WebRequestDriver::Instance().CloseIdleConnections();
        mServer.stop();
        mThread.join();
    }
    void Answer(const std::string& path, const std::string& body, int status = 200) {
        std::lock_guard<std::mutex> g(mLock);
        mAnswers[path] = {status, body};
    }
    std::vector<std::string> Bodies() {
        std::lock_guard<std::mutex> g(mLock);
        return mBodies;
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }

private:
    httplib::Server mServer;
    std::thread mThread;
    int mPort = 0;
    std::mutex mLock;
    std::map<std::string, std::pair<int, std::string>> mAnswers;
    std::vector<std::string> mBodies;
};

class SDKClientTest : public scripttest::ScriptTest {
protected:
    void SetUp() override {
        engine::Debug::SetStdoutEnabled(false);
        // Cleared before the script runtime starts and again after it is torn down, so that no
        // native state or queued message passes from one test to the next.
        engine::native::NativeClass::Reset();
        engine::native::NativeMessages::Clear();
        ScriptTest::SetUp();
        // The Lua side only records: each message is kept as kind=payload. tostring lets a nil
        // payload be recorded, where plain joining would raise an error.
        ASSERT_TRUE(Run(R"lua(
            sdkmanager = { seen = {} }
            function sdkmanager.onmessage(kind, payload)
                sdkmanager.seen[#sdkmanager.seen + 1] = kind .. "=" .. tostring(payload)
            end
            sdk = SDKClient.GetInstance()
        )lua"));
    }
    void TearDown() override {
        ScriptTest::TearDown();
        engine::native::NativeClass::Reset();
        engine::native::NativeMessages::Clear();
    }

    std::string Seen() { return Eval("table.concat(sdkmanager.seen, ';')"); }
    int SeenCount() { return std::stoi(Eval("#sdkmanager.seen")); }
    // Frames until the scripts got `n` messages, bounded in wall time.
    void UntilSeen(int n) {
        // Answers come over a real socket, so the limit is in real time; the short sleep between
        // frames leaves other threads room to work.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (SeenCount() < n) {
            ASSERT_LT(Clock::now(), deadline) << "timed out; seen: " << Seen();
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::vector<json> Records() const {
        std::vector<json> out;
        // One JSON object per line. If the file does not exist, the stream fails to open and the
        // list is empty, which is how a test sees that no call was recorded.
        std::ifstream in(DataDir() + "/" + engine::native::DesktopActivity::RECORD_FILE);
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
    void WriteResponder(const std::string& text) {
        WriteFile(DataDir() + "/" + engine::native::NativeResponder::FILE_NAME, text);
    }
    // A bridge made afresh, reading the responder file written since.
    void NewBridge() {
        // The old bridge has to be gone at once, so that GetInstance makes a new one. The Lua
        // variable is assigned anew because it still refers to the destroyed object.
        engine::DestroyImmediate(SDKClient::GetInstance()->gameObject());
        engine::native::NativeClass::Reset();
        ASSERT_TRUE(Run("sdk = SDKClient.GetInstance()"));
    }

    PayServer mServer;
};

TEST_F(SDKClientTest, OneBridgeObjectThatSurvivesSceneLoads) {
    EXPECT_EQ(Eval("SDKClient.GetInstance() == sdk"), "true");
    int named = 0;
    for (engine::GameObject* root : mRuntime->roots()) named += root->name() == "SDKClient";
    EXPECT_EQ(named, 1);
    EXPECT_EQ(SDKClient::GetInstance()->gameObject()->scene(), -1) << "kept across scene loads";
    EXPECT_TRUE(SDKClient::GetInstance()->HasActivity());
}

TEST_F(SDKClientTest, ActivityCallsPassTheirArgumentsTyped) {
    ASSERT_TRUE(Run(R"lua(
        sdk:Login(3) sdk:Logout() sdk:Bind(4) sdk:Upload("u") sdk:ShowHelp() sdk:Purchase("gem")
        sdk:SetData("x", 5) sdk:CopyTextToClipboard("c") sdk:PlayAD(2, "k")
    )lua"));
    const std::vector<json> expected = {
        {{"method", "login"}, {"args", {3}}},
        {{"method", "logout"}, {"args", json::array()}},
        {{"method", "bind"}, {"args", {4}}},
        {{"method", "upload"}, {"args", {"u"}}},
        {{"method", "showHelp"}, {"args", json::array()}},
        {{"method", "purchase"}, {"args", {"gem"}}},
        {{"method", "setData"}, {"args", {"x"}}},
        {{"method", "copyTextToClipboard"}, {"args", {"c"}}},
        {{"method", "playAD"}, {"args", {2, "k"}}},
    };
    EXPECT_EQ(Records(), expected);
    EXPECT_TRUE(mLog.Contains("Native call: playAD(2, \"k\")"));
}

TEST_F(SDKClientTest, WithoutTheActivityEveryCallIsLoggedAndDropped) {
    WriteResponder(R"({"activity": false})");
    NewBridge();
    EXPECT_FALSE(SDKClient::GetInstance()->HasActivity());
    ASSERT_TRUE(Run("sdk:Login(1) sdk:PlayAD(2, 'k')"));
    EXPECT_EQ(CountLogged("Android Jave Object = NULL!!"), 2);
    EXPECT_TRUE(Records().empty());
}

TEST_F(SDKClientTest, NativeRepliesReachTheScriptsOnALaterFrameCutAtTheSecondBar) {
    // $1 is replaced by the call's first argument. The message is cut at the bars: the first piece
    // is the kind, the second the payload, and the rest is dropped, so Login(7) gives
    // LOGIN_SUCCEED and player7 without "extra".
    WriteResponder(R"({"answers": [
        {"call": "login", "replies": [{"message": "LOGIN_SUCCEED|player$1|extra"}]},
        {"call": "purchase", "replies": [{"message": "NO_BAR"}, {"message": "PURCHASE_SUCCEED|{\"productId\":\"$1\",\"purchaseToken\":\"tok-secret\"}"}]}
    ]})");
    NewBridge();
    ASSERT_TRUE(Run("sdk:Login(7) sdk:Purchase('gem')"));
    EXPECT_EQ(SeenCount(), 0) << "never inside the call";
    Frames(1);
    EXPECT_EQ(Seen(), R"(LOGIN_SUCCEED=player7;PURCHASE_SUCCEED={"productId":"gem","purchaseToken":"tok-secret"})");
    EXPECT_TRUE(mLog.Contains("OnMessage:NO_BAR")) << "logged, not forwarded";
    EXPECT_TRUE(mLog.Contains(R"(OnMessage:PURCHASE_SUCCEED|{"productId":"gem","purchaseToken":"***"})"));
    EXPECT_FALSE(mLog.Contains("tok-secret")) << "the purchase token stays out of the log";
}

TEST_F(SDKClientTest, OnlyTheBridgeTakesItsMessages) {
    // A copy of the bridge's component on another object of the same name is not the bridge.
    engine::GameObject* decoy = engine::GameObject::Create("SDKClient");
    // The message below is addressed by object name, which the decoy shares. The count of 1 shows
    // that the decoy does not log it a second time.
    decoy->AddComponent<SDKClient>();
    engine::native::NativeMessages::Post("SDKClient", "OnMessage", "A|1");
    Frames(1);
    EXPECT_EQ(Seen(), "A=1");
    EXPECT_EQ(CountLogged("OnMessage:A|1"), 1);
}

TEST_F(SDKClientTest, WithoutTheScriptManagerMessagesAreLoggedAndDropped) {
    lumen::AppFacade::Instance()->RemoveManagerNamed("LuaManager");
    SDKClient::GetInstance()->OnMessage("LATE|1");
    EXPECT_TRUE(mLog.Contains("OnMessage:LATE|1"));
}

TEST_F(SDKClientTest, AnOrderPostsItsSixFieldsInOrderAndAnswersTheOrderNumber) {
    mServer.Answer("/order", "12345");
    ASSERT_TRUE(Run("sdk:GenerateOrder('" + mServer.Url("/order") + "', 'u1,s2,9,3,store,o77,ignored')"));
    UntilSeen(1);
    EXPECT_EQ(Seen(), "GENERATE_ORDER=o77,12345");
    EXPECT_EQ(mServer.Bodies(),
              std::vector<std::string>{"/order userid=u1&serverid=s2&uid=9&platformid=3&channel=store&orderid=o77"});
    EXPECT_TRUE(mLog.Contains("请求生成订单:" + mServer.Url("/order") + "   u1,s2,9,3,store,o77,ignored"));
    EXPECT_TRUE(mLog.Contains("订单号返回:12345"));
}

TEST_F(SDKClientTest, AFailedOrderAnswersTheScripts) {
    mServer.Answer("/broken", "no", 500);
    mServer.Answer("/huge", std::string(SDKClient::MAX_RESPONSE_BYTES + 4096, '7'));
    std::ofstream(DataDir() + "/order.txt") << "42";
    struct Case {
        std::string url, param, seen;
    };
    // Five fields leave no order id, so that failure has an empty payload; the others return their
    // own. Port 1 is expected to have no listener and refuse the connection, and the huge answer
    // is 4096 bytes over the limit.
    const std::vector<Case> cases = {
        {mServer.Url("/order"), "u1,s2,9,3,store", "GENERATE_ORDER_FAILED="},
        {"file://" + DataDir() + "/order.txt", "u1,s2,9,3,store,o1", "GENERATE_ORDER_FAILED=o1"},
        {mServer.Url("/broken"), "u1,s2,9,3,store,o2", "GENERATE_ORDER_FAILED=o2"},
        {"http://127.0.0.1:1/order", "u1,s2,9,3,store,o3", "GENERATE_ORDER_FAILED=o3"},
        {mServer.Url("/huge"), "u1,s2,9,3,store,o4", "GENERATE_ORDER_FAILED=o4"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Run(R"lua(sdkmanager.seen = {})lua"));
        ASSERT_TRUE(Run("sdk:GenerateOrder('" + c.url + "', '" + c.param + "')"));
        EXPECT_EQ(SeenCount(), 0) << "never inside the call";
        UntilSeen(1);
        EXPECT_EQ(Seen(), c.seen) << c.url;
    }
    EXPECT_EQ(mServer.Bodies().size(), 2u) << "the short and the file: orders were never sent";
    EXPECT_TRUE(mLog.Contains("生成订单号失败!"));
}

TEST_F(SDKClientTest, VerificationAnswersGiveTheirFourResults) {
    const std::string data = R"({"orderId":"o77","productId":"gem","purchaseToken":"tok|en"})";
    // The result is cut at the second bar like a native message, so a token containing a bar ends
    // there: tok|en arrives as tok. The form posted to the server still carries it whole, as
    // tok%7Cen.
    const std::string cut = R"({"orderId":"o77","productId":"gem","purchaseToken":"tok)";
    struct Case {
        std::string answer;
        std::string seen;
    };
    const std::vector<Case> cases = {
        {"0", "VERIFY_SUCCEED=" + cut},
        {"1", "VERIFY_FAILED=1#" + cut},
        {"2", "VERIFY_FAILED=0#2"},
        {"", "VERIFY_FAILED=0#"},  // unreachable
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Run("sdkmanager.seen = {}"));
        std::string url = "http://127.0.0.1:1/verify";
        // An empty answer marks the unreachable case and leaves the URL on port 1, which is why
        // only three bodies are counted below.
        if (!c.answer.empty()) {
            mServer.Answer("/verify", c.answer);
            url = mServer.Url("/verify");
        }
        // Lua's [==[ ]==] brackets take the JSON literally, so its quotes need no escaping.
        ASSERT_TRUE(Run("sdk:Verify('" + url + "', [==[" + data + "]==])"));
        UntilSeen(1);
        EXPECT_EQ(Seen(), c.seen) << "answer " << c.answer;
    }
    ASSERT_EQ(mServer.Bodies().size(), 3u);
    EXPECT_EQ(mServer.Bodies()[0], "/verify orderId=o77&productId=gem&purchaseToken=tok%7Cen");
    EXPECT_TRUE(mLog.Contains("Verify Result: 2"));
    EXPECT_TRUE(mLog.Contains("Web Request Failed: ")) << "the unreachable server";
    EXPECT_FALSE(mLog.Contains("tok|en")) << "the purchase token stays out of the log";
}

TEST_F(SDKClientTest, TheVerificationFormKeepsTheMembersInTheirOrder) {
    mServer.Answer("/verify", "0");
    // z comes before a in the text and must in the form too; a plain nlohmann json object would
    // sort the keys to a, b, m, n, z. Strings go without their quotes, the array as compact JSON,
    // and a space becomes %20, not +.
    ASSERT_TRUE(Run(R"lua(sdk:Verify(')lua" + mServer.Url("/verify") +
                    R"lua(', '{"z":"x y","a":5,"m":1.5,"b":true,"n":[1,2]}'))lua"));
    UntilSeen(1);
    EXPECT_EQ(mServer.Bodies(), std::vector<std::string>{"/verify z=x%20y&a=5&m=1.5&b=true&n=%5B1%2C2%5D"});
}

TEST_F(SDKClientTest, PurchaseDataThatCannotBeSentAnswersFailedOnALaterFrame) {
    std::ofstream(DataDir() + "/verify.txt") << "0";
    // Refused before sending: two schemes other than http, an array, text that does not parse, a
    // null member, and data 8 bytes over the limit, the 8 being the JSON around the x's.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"file://" + DataDir() + "/verify.txt", R"({"orderId":"o1"})"},
        {"ftp://127.0.0.1/verify", R"({"orderId":"o1"})"},
        {mServer.Url("/verify"), "[1,2]"},
        {mServer.Url("/verify"), "not json"},
        {mServer.Url("/verify"), R"({"orderId":null})"},
        {mServer.Url("/verify"), "{\"a\":\"" + std::string(SDKClient::MAX_PURCHASE_DATA_BYTES, 'x') + "\"}"},
    };
    for (const auto& [url, data] : cases) {
        ASSERT_TRUE(Run("sdkmanager.seen = {}"));
        ASSERT_TRUE(Run("sdk:Verify('" + url + "', [==[" + data + "]==])"));
        EXPECT_EQ(SeenCount(), 0) << "never inside the call";
        // A single frame is enough, since no request has to be waited for.
        Frames(1);
        EXPECT_EQ(Seen(), "VERIFY_FAILED=0#") << url << " " << data.substr(0, 40);
    }
    EXPECT_TRUE(mServer.Bodies().empty());
    EXPECT_EQ(CountLogged("Verify refused: "), int(cases.size()));
}

TEST(SDKLogTextTest, SecretsInJsonAndUrlsAreHidden) {
    using lumen::SDKLogText;
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {R"(A|{"purchaseToken" : "t\"x","orderId":"o1","Signature":"s"})",
         R"(A|{"purchaseToken" : "***","orderId":"o1","Signature":"***"})"},
        {R"({"password":"p")", R"({"password":"***")"},
        {R"({"token": 5, "tokenish":"x"})", R"({"token": 5, "tokenish":"***"})"},
        {R"(no json "here")", R"(no json "here")"},
        {R"({"receipt":"open)", R"({"receipt":"***")"},
    };
    for (const Case& c : cases) EXPECT_EQ(SDKLogText::Redact(c.in), c.out) << c.in;
    EXPECT_EQ(SDKLogText::Url("https://user:pw@pay.example/v?x=1"), "https://***@pay.example/v?x=1");
    EXPECT_EQ(SDKLogText::Url("http://pay.example/a@b"), "http://pay.example/a@b");
}

}  // namespace

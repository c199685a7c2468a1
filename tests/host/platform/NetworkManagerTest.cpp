// The network manager against a game server on 127.0.0.1 written here: the bytes the server
// receives, frames as the scripts get them, the end of a connection, connect failures and the
// connect timer, and the order in which queued events reach the scripts.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/mvc/Facade.h"
#include "host/platform/ByteBuffer.h"
#include "host/platform/NetworkManager.h"

namespace {

using lumen::ByteBuffer;
using lumen::NetworkManager;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr auto WAIT = std::chrono::seconds(10);

// A blocking TCP server on 127.0.0.1 with one connection at a time; every wait is bounded.
class TestServer {
public:
    explicit TestServer(int backlog = 4) {
        mListener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at 0, so the kernel picks a free one; getsockname below reads back
        // which.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Throws because a gtest ASSERT returns from its function and cannot be used in a
        // constructor.
        if (::bind(mListener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(mListener, backlog) != 0)
            throw std::runtime_error("test server: cannot listen");
        socklen_t len = sizeof addr;
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&addr), &len);
        mPort = ntohs(addr.sin_port);
    }
    ~TestServer() {
        CloseConnection();
        ::close(mListener);
    }
    int port() const { return mPort; }

    void Accept() {
        ASSERT_TRUE(WaitReadable(mListener)) << "no connection came";
        mConnection = ::accept(mListener, nullptr, nullptr);
        ASSERT_GE(mConnection, 0);
    }
    // Exactly n bytes, or fails the test.
    Bytes Receive(size_t n) {
        Bytes data(n);
        size_t got = 0;
        while (got < n) {
            if (!WaitReadable(mConnection)) break;
            const ssize_t r = ::recv(mConnection, data.data() + got, n - got, 0);
            if (r <= 0) break;
            got += size_t(r);
        }
        EXPECT_EQ(got, n) << "the server received too few bytes";
        data.resize(got);
        return data;
    }
    // True when nothing arrives before the connection is idle for a moment.
    bool NothingPending() {
        pollfd p{mConnection, POLLIN, 0};
        return ::poll(&p, 1, 0) == 0;
    }
    void Send(const Bytes& data) {
        ASSERT_EQ(::send(mConnection, data.data(), data.size(), MSG_NOSIGNAL), ssize_t(data.size()));
    }
    void CloseConnection() {
        if (mConnection >= 0) ::close(mConnection);
        mConnection = -1;
    }

private:
    static bool WaitReadable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, int(std::chrono::milliseconds(WAIT).count())) == 1;
    }
    int mListener = -1;
    int mConnection = -1;
    int mPort = 0;
};

struct Call {
    std::string function;
    std::vector<std::string> args;
    bool operator==(const Call&) const = default;
};

class NetworkManagerTest : public ::testing::Test {
protected:
    // The facade instance is dropped both before and after each test, so no test starts with one
    // left by another.
    void SetUp() override {
        engine::mvc::Facade::DestroyInstance();
        mRuntime = std::make_unique<engine::Runtime>();
        mObject = engine::GameObject::Create("Main");
        mNet = mObject->AddComponent<NetworkManager>();
        mNet->SetDelivery([this](const std::string& function, const std::vector<std::string>& args) {
            EXPECT_EQ(std::this_thread::get_id(), mMainThread) << "events reach scripts on the main thread";
            mCalls.push_back({function, args});
        });
    }
    void TearDown() override {
        mRuntime.reset();
        engine::mvc::Facade::DestroyInstance();
    }

    // Frames of no time until `done` holds, or fails the test after a bounded wait.
    void FramesUntil(const std::function<bool()>& done) {
        const auto deadline = Clock::now() + WAIT;
        while (!done()) {
            ASSERT_LT(Clock::now(), deadline) << "timed out";
            mRuntime->Tick(0);
            std::this_thread::yield();
        }
    }
    void UntilCalls(size_t n) {
        FramesUntil([&] { return mCalls.size() >= n; });
    }

    // Client and server calls share this one thread. That works because the kernel completes the
    // handshake from the listen queue, so Accept can follow Connect. The calls are cleared at the
    // end, and each test then counts from zero.
    void ConnectTo(TestServer& server) {
        mNet->Connect("127.0.0.1", server.port());
        server.Accept();
        UntilCalls(1);
        ASSERT_EQ(mCalls[0], (Call{"network.onconnected", {}}));
        ASSERT_TRUE(mNet->IsConnected());
        mCalls.clear();
    }

    static std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

    std::thread::id mMainThread = std::this_thread::get_id();
    std::unique_ptr<engine::Runtime> mRuntime;
    engine::GameObject* mObject = nullptr;
    NetworkManager* mNet = nullptr;
    std::vector<Call> mCalls;
    engine::LogCapture mLog;
};

TEST_F(NetworkManagerTest, TheServerReceivesFramedBuffers) {
    TestServer server;
    ConnectTo(server);
    EXPECT_TRUE(mLog.Contains(engine::LogLevel::Info, "Convert Address Host:127.0.0.1"));

    ByteBuffer body;
    for (int i = 0; i < 300; ++i) body.WriteByte(uint8_t(i));
    mNet->SendMessage(body);
    Bytes got = server.Receive(302);
    EXPECT_EQ(got[0], 0x01);
    EXPECT_EQ(got[1], 0x2C);
    EXPECT_EQ(Bytes(got.begin() + 2, got.end()), body.ToBytes());

    // Refused, not wrapped: the server sees nothing of it, only the next message.
    ByteBuffer huge;
    // 70000 does not fit in the two length bytes; wrapped, it would read as 70000 - 65536 = 4464.
    huge.WriteBytes(Bytes(70000, 1));
    mNet->SendMessage(huge);
    EXPECT_TRUE(mLog.Contains(engine::LogLevel::Error, "70000 bytes"));

    ByteBuffer numbers;
    numbers.WriteInt(1);
    numbers.WriteFloat(1.0f);
    mNet->SendMessage(numbers);
    // Two byte orders meet here: the frame length 00 08 and the float are high byte first, the int
    // low byte first.
    EXPECT_EQ(server.Receive(10), (Bytes{0x00, 0x08, 0x01, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00}));

    ByteBuffer text;
    text.WriteString("\xC3\xA9!");
    mNet->SendMessage(text);
    // The string's own count is part of the body, so the frame length is 2 + 3 = 5.
    EXPECT_EQ(server.Receive(7), (Bytes{0x00, 0x05, 0x03, 0x00, 0xC3, 0xA9, 0x21}));
    EXPECT_TRUE(server.NothingPending());
    EXPECT_TRUE(mCalls.empty());
}

TEST_F(NetworkManagerTest, FramesBecomeOneMessageCallEach) {
    TestServer server;
    ConnectTo(server);

    // Two frames in one write: two calls, in order.
    server.Send({0, 3, 'o', 'n', 'e', 0, 3, 't', 'w', 'o'});
    UntilCalls(2);
    EXPECT_EQ(mCalls[0], (Call{"network.onmessage", {"one"}}));
    EXPECT_EQ(mCalls[1], (Call{"network.onmessage", {"two"}}));

    // A frame split over two reads: one call, after the second part.
    mCalls.clear();
    // The byte counter shows when the first half has really been read. Without waiting for it, the
    // check for no calls could pass simply because nothing had arrived. The half is 2 length bytes
    // and 2 body bytes, hence + 4.
    const uint64_t before = mNet->Client()->BytesReceived();
    server.Send({0, 6, 's', 'p'});
    FramesUntil([&] { return mNet->Client()->BytesReceived() == before + 4; });
    for (int i = 0; i < 3; ++i) mRuntime->Tick(0);
    EXPECT_TRUE(mCalls.empty());
    server.Send({'l', 'i', 't', 0});
    UntilCalls(1);
    // The zero byte belongs to the six-byte body and must reach the scripts, so the expected
    // string is built with its length.
    EXPECT_EQ(mCalls[0], (Call{"network.onmessage", {std::string("split\0", 6)}}));

    // An empty body is a message too.
    server.Send({0, 0});
    UntilCalls(2);
    EXPECT_EQ(mCalls[1], (Call{"network.onmessage", {""}}));
}

TEST_F(NetworkManagerTest, AServerClosingTheConnectionIsADisconnect) {
    TestServer server;
    ConnectTo(server);
    server.Send({0, 2, 'h', 'i'});
    // Closed straight after sending: the message must still come out, and before the disconnect.
    server.CloseConnection();
    UntilCalls(2);
    EXPECT_EQ(mCalls[0], (Call{"network.onmessage", {"hi"}}));
    EXPECT_EQ(mCalls[1], (Call{"network.ondisconnected", {}}));
    EXPECT_FALSE(mNet->IsConnected());

    ByteBuffer late;
    late.WriteByte(1);
    mNet->SendMessage(late);
    EXPECT_TRUE(mLog.Contains(engine::LogLevel::Error, "client.connected----->>false"));
    // Extra frames give a wrongly queued event the chance to appear; the refused send must be
    // logged without a second disconnect.
    for (int i = 0; i < 3; ++i) mRuntime->Tick(0);
    EXPECT_EQ(mCalls.size(), 2u);
}

TEST_F(NetworkManagerTest, ClosingOurselvesReportsNothing) {
    TestServer server;
    ConnectTo(server);
    mNet->Close();
    // Sent after our own Close, so neither the frame nor the end of the connection may show up as
    // a call.
    server.Send({0, 1, 'x'});
    for (int i = 0; i < 3; ++i) mRuntime->Tick(0);
    EXPECT_TRUE(mCalls.empty());
    EXPECT_FALSE(mNet->IsConnected());
}

TEST_F(NetworkManagerTest, ARefusedConnectFails) {
    int port = 0;
    {
        // Binding lets the kernel name a free port, and the end of the scope closes it, so the
        // connect is refused and does not wait for the timer.
        TestServer gone;  // a port nobody listens on any more
        port = gone.port();
    }
    mNet->Connect("127.0.0.1", port);
    UntilCalls(1);
    EXPECT_EQ(mCalls[0], (Call{"network.onconnectfailed", {}}));
    EXPECT_TRUE(mLog.Contains(engine::LogLevel::Error, "connect failed: "));
    // A port above 65535 throws out of the call itself, unlike a refusal, which arrives as an
    // event.
    EXPECT_THROW(mNet->Connect("127.0.0.1", 70000), std::out_of_range);
}

TEST_F(NetworkManagerTest, APortThatNeverAnswersTimesOutAfterTenTicks) {
    // A listener whose queue is full drops further connection requests, so the connect stays
    // pending on the client side.
    TestServer silent(0);
    std::vector<int> fillers;
    for (int i = 0; i < 2; ++i) {
        // Non-blocking, because a connect that the full queue leaves unanswered would otherwise
        // hang this thread. The fillers stay open until the end of the test.
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(uint16_t(silent.port()));
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back(fd);
    }
    mNet->Connect("127.0.0.1", silent.port());
    // Each Tick(1.0f) is one second of game time, so the timeout passes without a real wait. The
    // loop runs one tick short of the limit (1 to 9 for a limit of ten), and the tick after it
    // must bring the failure.
    for (int second = 1; second < NetworkManager::CONNECT_TIMEOUT_TICKS; ++second) {
        mRuntime->Tick(1.0f);
        ASSERT_TRUE(mCalls.empty()) << "after " << second << " ticks";
        ASSERT_FALSE(mNet->IsConnected()) << "the connect was answered after all";
    }
    EXPECT_FALSE(mLog.Contains("connect failed: TIMEOUT!"));
    mRuntime->Tick(1.0f);
    EXPECT_TRUE(mLog.Contains(engine::LogLevel::Error, "connect failed: TIMEOUT!"));
    ASSERT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(mCalls[0], (Call{"network.onconnectfailed", {}}));
    for (int i = 0; i < 3; ++i) mRuntime->Tick(1.0f);
    EXPECT_EQ(mCalls.size(), 1u) << "the abandoned connect reports nothing more";
    for (int fd : fillers) ::close(fd);
}

TEST_F(NetworkManagerTest, QueuedEventsReachTheScriptsInArrivalOrderOncePerFrame) {
    std::thread producer([this] {
        mNet->AddEvent(lumen::NetEvent::Connect);
        mNet->AddEvent(lumen::NetEvent::Message, {'a'});
        mNet->AddEvent(999);  // no script function: skipped
        mNet->AddEvent(lumen::NetEvent::Message, {'b', 0, 'c'});
        mNet->AddEvent(lumen::NetEvent::Exception);
        mNet->AddEvent(lumen::NetEvent::Disconnect);
        mNet->AddEvent(lumen::NetEvent::ConnectFailed);
    });
    producer.join();
    EXPECT_TRUE(mCalls.empty()) << "nothing before the frame";
    mRuntime->Tick(0);
    const std::vector<Call> expected = {
        {"network.onconnected", {}}, {"network.onmessage", {"a"}},   {"network.onmessage", {std::string("b\0c", 3)}},
        {"network.onexception", {}}, {"network.ondisconnected", {}}, {"network.onconnectfailed", {}},
    };
    EXPECT_EQ(mCalls, expected);

    // A failing script call is logged and the events behind it still go out.
    mCalls.clear();
    mNet->SetDelivery([this](const std::string& function, const std::vector<std::string>& args) {
        mCalls.push_back({function, args});
        if (args.size() == 1 && args[0] == "bad") throw std::runtime_error("script error");
    });
    mNet->AddEvent(lumen::NetEvent::Message, {'b', 'a', 'd'});
    mNet->AddEvent(lumen::NetEvent::Message, {'o', 'k'});
    mRuntime->Tick(0);
    ASSERT_EQ(mCalls.size(), 2u);
    EXPECT_EQ(mCalls[1].args[0], "ok");
    EXPECT_TRUE(mLog.Contains(engine::LogLevel::Error, "network.onmessage: script error"));
}

}  // namespace

// NetworkManager's own delivery (set by Initialize): queued events reach the script functions of
// the facade's script manager in order, a message as a ByteBuffer the script reads, and an event
// whose function the scripts lack is skipped without holding up the rest.
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "host/platform/ByteBuffer.h"
#include "host/platform/NetEvent.h"
#include "host/platform/NetworkManager.h"

namespace scripttest {
namespace {

using lumen::NetEvent;

class NetworkDeliveryTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        ASSERT_TRUE(Run(R"lua(
            network = { seen = {} }
            function network.onconnected(...) network.seen[#network.seen + 1] = "connected/" .. select("#", ...) end
            function network.ondisconnected() network.seen[#network.seen + 1] = "disconnected" end
            function network.onmessage(buf)
                network.seen[#network.seen + 1] = "message " .. buf:ReadInt() .. " " .. buf:ReadString()
            end
        )lua"));
        mNet = lumen::AppFacade::Instance()->AddManager<lumen::NetworkManager>();
        mNet->Initialize();
    }

    lumen::NetworkManager* mNet = nullptr;
};

TEST_F(NetworkDeliveryTest, QueuedEventsReachTheScriptFunctionsInOrder) {
    lumen::ByteBuffer body;
    body.WriteInt(42);
    body.WriteString("hello");
    mNet->AddEvent(NetEvent::Connect);
    mNet->AddEvent(NetEvent::Message, body.ToBytes());
    mNet->AddEvent(NetEvent::Exception);  // no network.onexception: skipped
    mNet->AddEvent(NetEvent::Disconnect);
    EXPECT_EQ(Eval("#network.seen"), "0") << "nothing is delivered before the frame";
    Frames(1);
    EXPECT_EQ(Eval("table.concat(network.seen, ',')"), "connected/0,message 42 hello,disconnected");
    EXPECT_FALSE(LoggedError("network.onexception"));
    Frames(1);
    EXPECT_EQ(Eval("#network.seen"), "3") << "each event goes once";
}

TEST_F(NetworkDeliveryTest, AFailingScriptCallDoesNotSwallowTheNextEvent) {
    ASSERT_TRUE(Run("function network.onconnectfailed() error('boom') end"));
    mNet->AddEvent(NetEvent::ConnectFailed);
    mNet->AddEvent(NetEvent::Connect);
    Frames(1);
    EXPECT_TRUE(LoggedError("boom"));
    EXPECT_EQ(Eval("table.concat(network.seen, ',')"), "connected/0");
}

TEST_F(NetworkDeliveryTest, WithoutTheScriptManagerEventsAreDropped) {
    lumen::AppFacade::Instance()->RemoveManagerNamed("LuaManager");
    mNet->AddEvent(NetEvent::Connect);
    Frames(1);
    // A new script manager does not see the event that came while there was none.
    ASSERT_TRUE(Run("network = { seen = {} } function network.onconnected() network.seen[1] = 'late' end"));
    Frames(1);
    EXPECT_EQ(Eval("#network.seen"), "0");
}

}  // namespace
}  // namespace scripttest

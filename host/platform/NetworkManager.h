// platform: the scripts' connection to the game server. Messages go out as frames of a
// ByteBuffer's bytes; what the connection reports is queued under the manager's lock and handed
// to the scripts on the main thread, once per frame, in arrival order, as calls of
// "network.onconnected", "network.onexception", "network.ondisconnected", "network.onmessage"
// (with the body as a byte string to the delivery function; Initialize's delivery hands the
// scripts a ByteBuffer over it) and "network.onconnectfailed".
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/core/Manager.h"
#include "host/platform/ByteBuffer.h"
#include "host/platform/NetEvent.h"
#include "host/platform/SocketClient.h"

namespace lumen {

class NetworkManager : public Manager {
public:
    // Calls one global script function by its dotted name with byte-string arguments; the script
    // host sets it to its CallFunction, which skips a function that does not exist.
    using Delivery = std::function<void(const std::string& function, const std::vector<std::string>& args)>;

    // Timer ticks (of AppConst::TimerInterval seconds of unscaled frame time) a connect may take.
    static constexpr int CONNECT_TIMEOUT_TICKS = 10;

    NetworkManager() = default;
    ~NetworkManager() override;

    // Delivers to the facade's script manager ("LuaManager"), looked up at each call so that it
    // may come and go; without one the events are dropped. A message body goes as a ByteBuffer.
    void Initialize() override;
    void SetDelivery(Delivery delivery) { mDelivery = std::move(delivery); }

    // Drops an earlier connection (without events) and connects asynchronously to the host
    // HostHelper.ConvertIPAddress answers. Throws std::out_of_range for a port outside 0..65535.
    void Connect(const std::string& host, int port);
    // One frame with the buffer's bytes; dropped with an error line when the connection is not
    // open or the body is over 65,535 bytes.
    void SendMessage(ByteBuffer& buffer);
    // Ends the connection without an event.
    void Close();
    bool IsConnected() const;

    // Queues an event for the next frame; safe from any thread.
    void AddEvent(int code, std::vector<uint8_t> body = {});
    // The connection, for its counters; none before Connect.
    const SocketClient* Client() const { return mClient.get(); }

protected:
    // The per-frame step: the connect timer, then every queued event in order.
    void Update() override;
    void OnDestroy() override;

private:
    void AdvanceConnectTimer(float seconds);

    std::mutex mMutex;
    std::deque<NetEvent> mEvents;
    Delivery mDelivery;
    bool mTiming = false;
    int mTicks = 0;
    float mTickClock = 0;
    // Last, so that it goes first: its thread feeds mEvents.
    std::unique_ptr<SocketClient> mClient;
};

}  // namespace lumen

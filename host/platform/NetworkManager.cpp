/*
 * Runs the scripts' game-server connection. Connect makes a SocketClient whose callback queues
 * events through AddEvent; Update advances the connect timer, then takes the whole queue and
 * passes it on as script calls. Outgoing buffers are framed by FrameCodec before the client sends
 * them. mMutex guards mEvents alone; the timer fields, mDelivery and mClient have no lock.
 */
#include "host/platform/NetworkManager.h"

#include <any>
#include <exception>
#include <memory>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "host/core/AppConst.h"
#include "host/core/AppFacade.h"
#include "host/platform/FrameCodec.h"
#include "host/platform/HostHelper.h"
#include "host/util/IScriptManager.h"

namespace lumen {

// The client's callback uses mMutex and mEvents through this, so the client goes while both still
// exist.
NetworkManager::~NetworkManager() { mClient.reset(); }

void NetworkManager::Initialize() {
    SetDelivery([](const std::string& function, const std::vector<std::string>& args) {
        // Through the interface: the script host sits above this module.
        auto* scripts = dynamic_cast<IScriptManager*>(AppFacade::Instance()->GetManagerNamed("LuaManager"));
        if (!scripts) return;
        std::vector<std::any> values;
        // The delivery gets a name and strings but no event code, so a message is told apart by
        // its function name.
        if (function == NetEvent::ScriptFunction(NetEvent::Message)) {
            // The scripts read a message with the buffer's Read calls.
            for (const std::string& body : args) values.emplace_back(std::make_shared<ByteBuffer>(std::string_view(body)));
        } else {
            for (const std::string& a : args) values.emplace_back(a);
        }
        scripts->CallFunction(function, values);
    });
}

void NetworkManager::Connect(const std::string& host, int port) {
    if (port < 0 || port > 65535)
        throw std::out_of_range("NetworkManager.Connect: port " + std::to_string(port) + " is out of range");
    const HostHelper::Address address = HostHelper::ConvertIPAddress(host);
    mClient.reset();
    mClient =
        std::make_unique<SocketClient>([this](int code, SocketClient::Bytes body) { AddEvent(code, std::move(body)); });
    // Ticks left from an earlier attempt would shorten this one.
    mTiming = true;
    mTicks = 0;
    mTickClock = 0;
    mClient->Connect(address, static_cast<uint16_t>(port));
}

void NetworkManager::SendMessage(ByteBuffer& buffer) {
    if (!IsConnected()) {
        engine::Debug::LogError("client.connected----->>false");
        return;
    }
    // Copies all the bytes, read or not, and leaves the buffer unchanged; a closed buffer throws
    // here.
    const ByteBuffer::Bytes body = buffer.ToBytes();
    if (body.size() > FrameCodec::MAX_BODY) {
        // The 16-bit length would wrap and the server would read garbage.
        engine::Debug::LogError("SendMessage: a body of " + std::to_string(body.size()) +
                                " bytes is over the largest frame of 65535 bytes; not sent");
        return;
    }
    mClient->Send(FrameCodec::Frame(body));
}

void NetworkManager::Close() {
    mTiming = false;
    if (mClient) mClient->Close();
}

bool NetworkManager::IsConnected() const { return mClient && mClient->IsConnected(); }

void NetworkManager::AddEvent(int code, std::vector<uint8_t> body) {
    std::lock_guard lock(mMutex);
    mEvents.push_back({code, std::move(body)});
}

void NetworkManager::AdvanceConnectTimer(float seconds) {
    if (!mTiming) return;
    mTickClock += seconds;
    while (mTiming && mTickClock >= AppConst::TimerInterval) {
        // Takes off one interval at a time and keeps the remainder, so a long frame counts as
        // several ticks. With an interval of 1 and 2.5 on the clock, the loop runs twice and
        // leaves 0.5.
        mTickClock -= AppConst::TimerInterval;
        if (!mClient || !mClient->IsConnecting()) {
            mTiming = false;  // connected, failed or closed: nothing left to time
        } else if (++mTicks >= CONNECT_TIMEOUT_TICKS) {
            mTiming = false;
            if (mClient->AbandonConnect()) {
                engine::Debug::LogError("connect failed: TIMEOUT!");
                // Handed out in this same Update, since the timer runs before the queue is taken.
                AddEvent(NetEvent::ConnectFailed);
            }
        }
    }
}

void NetworkManager::Update() {
    AdvanceConnectTimer(engine::Time::unscaledDeltaTime());
    std::deque<NetEvent> events;
    {
        // The lock covers the swap alone. Script calls run without it, so one that leads to
        // AddEvent does not block on mMutex, and its event waits for the next Update.
        std::lock_guard lock(mMutex);
        events.swap(mEvents);
    }
    for (NetEvent& event : events) {
        const std::string function = NetEvent::ScriptFunction(event.code);
        if (function.empty() || !mDelivery) continue;
        std::vector<std::string> args;
        if (event.code == NetEvent::Message) args.emplace_back(event.body.begin(), event.body.end());
        // One failing script call must not swallow the events behind it.
        try {
            mDelivery(function, args);
        } catch (const std::exception& e) {
            engine::Debug::LogError(function + ": " + e.what());
        }
    }
}

void NetworkManager::OnDestroy() { Close(); }

}  // namespace lumen

// platform: the TCP connection to the game server, over Asio on a thread of its own: an
// asynchronous connect, reads into an 8,192-byte buffer cut into frames, and queued writes.
// Everything it learns goes to an event sink, called on the connection's thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/platform/HostHelper.h"

namespace lumen {

class SocketClient {
public:
    using Bytes = std::vector<uint8_t>;
    // NetEvent codes; the body only for messages.
    using EventSink = std::function<void(int code, Bytes body)>;

    static constexpr int IO_TIMEOUT_MS = 10000;
    static constexpr size_t READ_BUFFER_SIZE = 8192;

    explicit SocketClient(EventSink sink);
    // Closes the connection (no event) and waits for the connection's thread.
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    // Starts connecting; the sink later gets Connect, or ConnectFailed when the host cannot be
    // resolved or refuses. Only the first call counts.
    void Connect(const HostHelper::Address& address, uint16_t port);
    // Queues one frame; false (nothing sent) when the connection is not open.
    bool Send(Bytes frame);
    // Gives up a connect that has not completed: true when it was still pending, after which
    // the client reports nothing more.
    bool AbandonConnect();
    // Ends the connection without an event.
    void Close();

    bool IsConnected() const;
    bool IsConnecting() const;
    // Bytes read from the server so far.
    uint64_t BytesReceived() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace lumen

/*
 * Carries one TCP connection on a thread that starts with the client and ends in its destructor.
 * Callers' methods check or move the atomic state, then post closures to the io_context, where the
 * socket, the codec and the write queue are used without locks. A connect passes from Resolve
 * through TryEndpoint to Read, which re-arms itself, while Send fills the queue that Write drains.
 * The state moves only forward and CLOSED is final, so connecting again takes a new client.
 */
#include "host/platform/SocketClient.h"

#include <array>
#include <atomic>
#include <deque>
#include <exception>
#include <thread>

#include <asio.hpp>
#include <sys/socket.h>
#include <sys/time.h>

#include "engine/core/Debug.h"
#include "host/platform/FrameCodec.h"
#include "host/platform/NetEvent.h"

namespace lumen {
namespace {

using asio::ip::tcp;

enum State : int { IDLE, CONNECTING, CONNECTED, CLOSED };

}  // namespace

// Every socket operation runs on the connection's thread; the main thread only posts work and
// moves the state, whose compare-and-swap decides which side reports the end of a connection.
struct SocketClient::Impl {
    explicit Impl(EventSink s) : sink(std::move(s)) {}

    bool Move(int from, int to) { return state.compare_exchange_strong(from, to); }

    void Shut() {
        asio::error_code ignored;
        resolver.cancel();
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        codec.Clear();
    }

    void Resolve(const HostHelper::Address& address, uint16_t port) {
        const tcp protocol = address.family == HostHelper::AddressFamily::InterNetworkV6 ? tcp::v6() : tcp::v4();
        resolver.async_resolve(protocol, address.host, std::to_string(port), tcp::resolver::numeric_service,
                               [this](const asio::error_code& ec, const tcp::resolver::results_type& results) {
                                   // A handler may still run after the connect was abandoned or
                                   // closed, even with a good result, and must then do nothing.
                                   if (state != CONNECTING) return;
                                   if (ec) return Fail(ec.message());
                                   endpoints.assign(results.begin(), results.end());
                                   // With no results, index 0 already equals the size and this
                                   // text becomes the failure's reason.
                                   TryEndpoint(0, "no address found");
                               });
    }

    // Tries one endpoint per call: when two addresses both refuse, the calls carry index 0, 1 and
    // 2, and the third reports the second refusal's message.
    void TryEndpoint(size_t index, const std::string& lastError) {
        if (index >= endpoints.size()) return Fail(lastError);
        const tcp::endpoint endpoint = endpoints[index].endpoint();
        asio::error_code ec;
        // A failed attempt leaves the socket open, and opening an open socket is an error.
        socket.close(ec);
        socket.open(endpoint.protocol(), ec);
        if (ec) return TryEndpoint(index + 1, ec.message());
        ApplyOptions();
        socket.async_connect(endpoint, [this, index](const asio::error_code& error) {
            if (state != CONNECTING) return;
            if (error) return TryEndpoint(index + 1, error.message());
            // AbandonConnect or Close can win between the check above and this exchange; losing
            // here keeps Connect from being reported.
            if (!Move(CONNECTING, CONNECTED)) return;
            sink(NetEvent::Connect, {});
            Read();
        });
    }

    // Send and receive time-outs of 10 s and no small-packet delay, as the server expects.
    void ApplyOptions() {
        asio::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        // 10,000 ms splits into 10 s and a remainder of 0 ms, scaled by 1,000 because timeval
        // counts microseconds.
        timeval timeout{IO_TIMEOUT_MS / 1000, (IO_TIMEOUT_MS % 1000) * 1000};
        ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }

    void Fail(const std::string& reason) {
        if (!Move(CONNECTING, CLOSED)) return;
        Shut();
        engine::Debug::LogError("connect failed: " + reason);
        sink(NetEvent::ConnectFailed, {});
    }

    void Read() {
        socket.async_read_some(asio::buffer(readBuffer), [this](const asio::error_code& ec, size_t n) {
            if (state != CONNECTED) return;
            if (ec) return End(ec == asio::error::eof ? NetEvent::Disconnect : NetEvent::Exception, ec);
            received += n;
            codec.Append(readBuffer.data(), n, [this](Bytes body) {
                // One read can complete several frames, and the sink may close the connection on
                // the first; the rest are then dropped.
                if (state == CONNECTED) sink(NetEvent::Message, std::move(body));
            });
            Read();
        });
    }

    // Keeps one write in flight, so frames never interleave. The frame stays at the front until
    // its write completes because asio::buffer only refers to its bytes; push_back on a deque does
    // not move them.
    void Write() {
        asio::async_write(socket, asio::buffer(writes.front()), [this](const asio::error_code& ec, size_t) {
            if (state != CONNECTED) return;
            if (ec) return End(NetEvent::Exception, ec);
            writes.pop_front();
            if (!writes.empty()) Write();
        });
    }

    void End(int code, const asio::error_code& ec) {
        if (!Move(CONNECTED, CLOSED)) return;
        Shut();
        if (code == NetEvent::Exception) engine::Debug::LogError("socket error: " + ec.message());
        sink(code, {});
    }

    void Run() {
        // A throwing sink must not take the process down with the thread.
        while (true) {
            try {
                // An exception leaves run() without stopping the context, so calling it again
                // carries on with the handlers still queued.
                io.run();
                return;
            } catch (const std::exception& e) {
                engine::Debug::LogError(std::string("socket thread: ") + e.what());
            }
        }
    }

    asio::io_context io;
    // Without this guard run() would return as soon as nothing was pending, such as before
    // Connect.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    tcp::socket socket{io};
    tcp::resolver resolver{io};
    std::vector<tcp::resolver::results_type::value_type> endpoints;
    EventSink sink;
    std::atomic<int> state{IDLE};
    std::atomic<uint64_t> received{0};
    FrameCodec codec;
    std::array<uint8_t, READ_BUFFER_SIZE> readBuffer{};
    std::deque<Bytes> writes;
    std::thread thread;
};

SocketClient::SocketClient(EventSink sink) : mImpl(std::make_unique<Impl>(std::move(sink))) {
    mImpl->thread = std::thread([impl = mImpl.get()] { impl->Run(); });
}

// The join must precede the destruction of the members the handlers use. It also means the client
// must not be destroyed from its own sink, since a thread cannot join itself.
SocketClient::~SocketClient() {
    Close();
    mImpl->work.reset();
    mImpl->io.stop();
    mImpl->thread.join();
}

void SocketClient::Connect(const HostHelper::Address& address, uint16_t port) {
    if (!mImpl->Move(IDLE, CONNECTING)) return;
    asio::post(mImpl->io, [impl = mImpl.get(), address, port] { impl->Resolve(address, port); });
}

// True means queued, not delivered: the frame is dropped if the connection ends before the posted
// closure runs.
bool SocketClient::Send(Bytes frame) {
    if (mImpl->state != CONNECTED) return false;
    asio::post(mImpl->io, [impl = mImpl.get(), frame = std::move(frame)]() mutable {
        if (impl->state != CONNECTED) return;
        impl->writes.push_back(std::move(frame));
        // A size of 1 means no write was in flight. Of three quick sends the first starts Write,
        // and its completion handler takes the other two in order.
        if (impl->writes.size() == 1) impl->Write();
    });
    return true;
}

bool SocketClient::AbandonConnect() {
    if (!mImpl->Move(CONNECTING, CLOSED)) return false;
    asio::post(mImpl->io, [impl = mImpl.get()] { impl->Shut(); });
    return true;
}

// The exchange works from every state, and only the first close posts Shut. Posting never runs it
// inline, so a sink that closes during a message does not clear the codec in the middle of Append.
void SocketClient::Close() {
    if (mImpl->state.exchange(CLOSED) == CLOSED) return;
    asio::post(mImpl->io, [impl = mImpl.get()] { impl->Shut(); });
}

bool SocketClient::IsConnected() const { return mImpl->state == CONNECTED; }

bool SocketClient::IsConnecting() const { return mImpl->state == CONNECTING; }

uint64_t SocketClient::BytesReceived() const { return mImpl->received; }

}  // namespace lumen

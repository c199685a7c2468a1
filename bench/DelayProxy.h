// A TCP proxy on 127.0.0.1 that holds every byte for a fixed time in each direction before passing
// it on: a link with added round-trip delay, for benchmarks. One thread, poll(2), bounded: at most
// MAX_CONNECTIONS client connections and QUEUE_MAX bytes held per direction of each (a full queue
// stops reading from that side until it drains, as a real link's window would).
#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Relays TCP connections through timed queues to add delay. The constructor opens the listener and
// starts one thread, whose Loop polls the sockets, accepts clients, and runs Read then Write on
// both directions of each link. Read stamps incoming bytes with a due time, and Write sends them
// once that time has come. The links belong to the thread while it runs; the destructor touches
// them only after joining it.
class DelayProxy {
public:
    static constexpr size_t MAX_CONNECTIONS = 64;
    static constexpr size_t QUEUE_MAX = 4 * 1024 * 1024;

    // Forwards connections made to url() to 127.0.0.1:upstreamPort, each direction delayed by
    // `oneWay` (so a round trip gains twice that).
    DelayProxy(int upstreamPort, std::chrono::milliseconds oneWay) : mUpstreamPort(upstreamPort), mDelay(oneWay) {
        mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        // Port 0 lets the kernel choose a free port; getsockname then reads the choice back into
        // addr for port() and url().
        sockaddr_in addr = Loopback(0);
        socklen_t len = sizeof addr;
        if (mListen < 0 || ::bind(mListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(mListen, 64) != 0 || ::getsockname(mListen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("delay proxy: cannot listen on 127.0.0.1");
        mPort = ntohs(addr.sin_port);
        if (::pipe2(mWake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("delay proxy: pipe failed");
        // Started last, because Loop uses the listener and the wake pipe at once.
        mThread = std::thread([this] { Loop(); });
    }
    ~DelayProxy() {
        // Set before the wake byte is written, so the loop finds it true when poll returns instead
        // of sleeping out its timeout.
        mStop = true;
        char c = 0;
        (void)!::write(mWake[1], &c, 1);
        mThread.join();
        for (auto& link : mLinks) link->Close();
        ::close(mListen);
        ::close(mWake[0]);
        ::close(mWake[1]);
    }
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    int port() const { return mPort; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/"; }

private:
    using Clock = std::chrono::steady_clock;

    // One read's worth of bytes; `sent` counts those already written, so a partial send resumes
    // where it stopped.
    struct Chunk {
        Clock::time_point due;
        std::string bytes;
        size_t sent = 0;
    };
    // One direction: bytes read from `from`, written to `to` once due.
    struct Pipe {
        int from = -1, to = -1;
        std::deque<Chunk> queue;
        // Unsent bytes over all chunks, kept in step by Read and Write and held to QUEUE_MAX.
        size_t queued = 0;
        bool ended = false;     // `from` said end of stream
        bool shutDown = false;  // and that end was passed on
    };
    struct Link {
        Pipe up, down;  // client -> server, server -> client
        bool dead = false;
        // The two pipes share the same two sockets, so closing those of `up` closes the link.
        // Resetting all four to -1 makes a second call harmless.
        void Close() {
            if (up.from >= 0) ::close(up.from);
            if (up.to >= 0) ::close(up.to);
            up.from = up.to = down.from = down.to = -1;
        }
    };

    static sockaddr_in Loopback(int port) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        return addr;
    }

    void Accept() {
        // The listener does not block, so this takes every waiting client and stops when accept4
        // fails.
        for (;;) {
            int client = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client < 0) return;
            // Over the limit, the client is accepted and closed at once rather than left waiting
            // in the backlog.
            if (mLinks.size() >= MAX_CONNECTIONS) {
                ::close(client);
                continue;
            }
            // Left blocking so that connect finishes before the link is made; O_NONBLOCK is added
            // afterwards for the loop.
            int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in addr = Loopback(mUpstreamPort);
            if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
                if (server >= 0) ::close(server);
                ::close(client);
                continue;
            }
            ::fcntl(server, F_SETFL, ::fcntl(server, F_GETFL) | O_NONBLOCK);
            int one = 1;
            ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            auto link = std::make_unique<Link>();
            // The pipes cross: the client socket is the source of `up` and the destination of
            // `down`, and the server socket the reverse.
            link->up.from = link->down.to = client;
            link->up.to = link->down.from = server;
            mLinks.push_back(std::move(link));
        }
    }

    // Reads what `pipe.from` has, up to the queue's bound; false when the link broke.
    bool Read(Pipe& pipe) {
        char buffer[64 * 1024];
        while (!pipe.ended && pipe.queued < QUEUE_MAX) {
            // The length is capped by the room left and is never 0 here, so a result of 0 can only
            // mean end of stream.
            ssize_t n = ::recv(pipe.from, buffer, std::min(sizeof buffer, QUEUE_MAX - pipe.queued), 0);
            if (n > 0) {
                // Each chunk gets the same delay on a steady clock, so due times never decrease
                // along the queue and the front is the earliest.
                pipe.queue.push_back({Clock::now() + mDelay, std::string(buffer, static_cast<size_t>(n))});
                pipe.queued += static_cast<size_t>(n);
            } else if (n == 0) {
                pipe.ended = true;
            } else {
                // Having nothing to read now is normal; other errors break the link.
                return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            }
        }
        return true;
    }

    // Writes the chunks that are due; false when the link broke.
    bool Write(Pipe& pipe, Clock::time_point now) {
        while (!pipe.queue.empty() && pipe.queue.front().due <= now) {
            Chunk& c = pipe.queue.front();
            ssize_t n = ::send(pipe.to, c.bytes.data() + c.sent, c.bytes.size() - c.sent, MSG_NOSIGNAL);
            if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            c.sent += static_cast<size_t>(n);
            pipe.queued -= static_cast<size_t>(n);
            // The socket took only part of the chunk, so the rest stays at the front for a later
            // round.
            if (c.sent < c.bytes.size()) return true;
            pipe.queue.pop_front();
        }
        // End of stream is passed on only after the queued bytes, and only for this direction; the
        // other may still carry data.
        if (pipe.ended && pipe.queue.empty() && !pipe.shutDown) {
            ::shutdown(pipe.to, SHUT_WR);
            pipe.shutDown = true;
        }
        return true;
    }

    void Loop() {
        while (!mStop) {
            auto now = Clock::now();
            // Slot 0 is the wake pipe, slot 1 the listener, and each link then takes four slots,
            // two per pipe.
            std::vector<pollfd> fds{{mWake[0], POLLIN, 0}, {mListen, POLLIN, 0}};
            int timeout = 1000;
            for (auto& link : mLinks) {
                for (Pipe* p : {&link->up, &link->down}) {
                    // A full or ended pipe stops asking for input, so the sender is held back by
                    // TCP until the queue drains.
                    short readEvents = (!p->ended && p->queued < QUEUE_MAX) ? POLLIN : 0;
                    short writeEvents = 0;
                    if (!p->queue.empty()) {
                        // Waiting for writability before the chunk is due would wake poll at once,
                        // so the due time shortens the timeout instead. It is rounded up: 2.3 ms
                        // left becomes 3, and a last fraction of a millisecond does not become a
                        // busy loop of zero timeouts.
                        auto due = p->queue.front().due;
                        if (due <= now)
                            writeEvents = POLLOUT;
                        else
                            timeout = std::min<int>(
                                timeout, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count()));
                    }
                    fds.push_back({p->from, readEvents, 0});
                    fds.push_back({p->to, writeEvents, 0});
                }
            }
            ::poll(fds.data(), fds.size(), timeout);
            if (mStop) break;
            if (fds[1].revents & POLLIN) Accept();
            // Taken again because poll may have slept until a chunk came due.
            now = Clock::now();
            size_t at = 2;
            // Links that Accept has just added have no slots in fds, so the bound on `at` leaves
            // them for the next round.
            for (size_t i = 0; i < mLinks.size() && at + 4 <= fds.size(); ++i, at += 4) {
                Link& link = *mLinks[i];
                bool ok = true;
                for (Pipe* p : {&link.up, &link.down}) {
                    // Tried whatever poll reported, since the sockets do not block; once one step
                    // fails, the link's remaining steps are skipped.
                    ok = ok && Read(*p) && Write(*p, now);
                }
                // A link ends normally only when both directions have passed on their end of
                // stream.
                bool finished = link.up.shutDown && link.down.shutDown;
                if (!ok || finished) link.dead = true;
            }
            // Link has no destructor that closes its sockets, so they are closed before the erase.
            for (auto& link : mLinks)
                if (link->dead) link->Close();
            mLinks.erase(std::remove_if(mLinks.begin(), mLinks.end(), [](const auto& l) { return l->dead; }), mLinks.end());
            char drain[64];
            while (::read(mWake[0], drain, sizeof drain) > 0) {
            }
        }
    }

    int mUpstreamPort;
    std::chrono::milliseconds mDelay;
    int mListen = -1;
    int mPort = 0;
    int mWake[2] = {-1, -1};
    std::atomic<bool> mStop{false};
    std::vector<std::unique_ptr<Link>> mLinks;
    std::thread mThread;
};

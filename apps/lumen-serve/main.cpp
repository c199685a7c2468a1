// lumen-serve: serves a folder over HTTP on 127.0.0.1 for local play, one log line per request.
//
// It may be left running for days, so nothing a client sends may hold it: every request head
// must arrive whole within HEAD_SECONDS and HEAD_MAX bytes before a worker reads it, reads and
// writes time out, no request may carry a body, ranged answers are bounded, and no path (or
// symbolic link) leads out of the folder.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <httplib.h>

namespace fs = std::filesystem;

namespace {

// Limits. A game's files are fetched by one player at a time on this machine, so these leave
// room to spare and nothing more.
constexpr int IO_TIMEOUT_SECONDS = 5;        // each read from and write to a client
constexpr int HEAD_SECONDS = 5;              // request line and headers, all of them
constexpr size_t HEAD_MAX = 16 * 1024;       // request line and headers, in bytes
constexpr size_t BODY_MAX = 64 * 1024;       // a second guard: the head check refuses any body
constexpr size_t MAX_RANGES = 16;            // parts in one Range header
constexpr size_t WORKERS = 128;              // connections served at once (threads made on demand)
constexpr size_t WAITING_MAX = 256;          // accepted connections waiting for a worker

thread_local int tSocket = -1;        // the connection this worker serves
thread_local int tAccepted = -1;     // the connection the accepting thread has just taken

httplib::Server* gServer = nullptr;

void Stop(int) {
    if (gServer) gServer->stop();
}

int Usage(const char* why) {
    std::fprintf(stderr, "lumen-serve: %s\nusage: lumen-serve DIR [--port P]   (P = 0 picks a free port)\n", why);
    return 2;
}

void Log(const std::string& method, const std::string& path, int status, size_t bytes) {
    std::printf("%s %s %d %zu\n", method.c_str(), path.c_str(), status, bytes);
    std::fflush(stdout);
}

enum class Head { Whole, Gone, Slow, TooLarge, HasBody };

bool HeaderSaysBody(std::string_view head) {
    size_t pos = head.find('\n');
    while (pos != std::string_view::npos && pos + 1 < head.size()) {
        size_t end = head.find('\n', pos + 1);
        std::string_view line = head.substr(pos + 1, end == std::string_view::npos ? std::string_view::npos : end - pos - 1);
        size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            std::string name(line.substr(0, colon));
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
            while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.remove_suffix(1);
            if (name == "transfer-encoding") return true;
            if (name == "content-length" && value.find_first_not_of('0') != std::string_view::npos) return true;
        }
        pos = end;
    }
    return false;
}

// Waits, without taking a byte, until the socket holds a whole request head. The receive low
// mark makes poll wake only when more than the bytes already seen have come, so a client that
// trickles its head costs one wake a packet and no spinning.
Head AwaitHead(int sock) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(HEAD_SECONDS);
    std::vector<char> buf(HEAD_MAX + 1);
    size_t seen = 0;
    Head result = Head::Gone;
    for (;;) {
        int lowat = static_cast<int>(seen + 1);
        setsockopt(sock, SOL_SOCKET, SO_RCVLOWAT, &lowat, sizeof lowat);
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        // An idle kept-alive connection that sent nothing just ends, as its keep-alive time is up.
        if (left <= 0) { result = seen ? Head::Slow : Head::Gone; break; }
        pollfd p{sock, POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(left));
        if (r == 0) { result = seen ? Head::Slow : Head::Gone; break; }
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        ssize_t n = recv(sock, buf.data(), buf.size(), MSG_PEEK | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        if (n <= static_cast<ssize_t>(seen)) break;  // closed (or an error) before the head ended
        std::string_view got(buf.data(), static_cast<size_t>(n));
        size_t end = got.find("\r\n\r\n");
        if (end == std::string_view::npos) end = got.find("\n\n");
        if (end != std::string_view::npos && end < HEAD_MAX) {
            result = HeaderSaysBody(got.substr(0, end + 1)) ? Head::HasBody : Head::Whole;
            break;
        }
        if (static_cast<size_t>(n) > HEAD_MAX) { result = Head::TooLarge; break; }
        seen = static_cast<size_t>(n);
    }
    int one = 1;
    setsockopt(sock, SOL_SOCKET, SO_RCVLOWAT, &one, sizeof one);
    return result;
}

// Ends a connection the server has yet to read, after `answer`: what the client has sent so
// far is taken first (so that closing sends a plain end rather than a reset), and the socket
// is swapped for an unconnected one, on which the server's first read fails and which it closes.
void EndConnection(int sock, std::string_view answer) {
    send(sock, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    char scrap[4096];
    for (size_t taken = 0; taken < 4 * HEAD_MAX;) {
        ssize_t n = recv(sock, scrap, sizeof scrap, MSG_DONTWAIT);
        if (n <= 0) break;
        taken += static_cast<size_t>(n);
    }
    ::shutdown(sock, SHUT_WR);
    int dead = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (dead >= 0) {
        dup2(dead, sock);
        close(dead);
    } else {
        ::shutdown(sock, SHUT_RDWR);
    }
}

// Answers a refused head itself and ends the connection; the worker's next read then fails.
bool GuardHead(int sock) {
    Head head = AwaitHead(sock);
    if (head == Head::Whole) return true;
    const char* status = nullptr;
    int code = 0;
    switch (head) {
    case Head::Slow: status = "408 Request Timeout"; code = 408; break;
    case Head::TooLarge: status = "431 Request Header Fields Too Large"; code = 431; break;
    case Head::HasBody: status = "413 Payload Too Large"; code = 413; break;
    default: break;
    }
    std::string answer;
    if (status) {
        answer = std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        Log("-", "-", code, 0);
    }
    EndConnection(sock, answer);
    return false;
}

// Workers made as connections need them, up to WORKERS. Each first holds its connection to the
// head limits, then lets the server read it. Past WAITING_MAX waiting connections a new one is
// turned away at once rather than piling up open sockets.
class Workers : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override {
        int sock = tAccepted;
        tAccepted = -1;
        std::unique_lock lock(mMutex);
        if (mQueue.size() >= WAITING_MAX) {
            lock.unlock();
            if (sock >= 0) {
                static const char busy[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                EndConnection(sock, std::string_view(busy, sizeof busy - 1));
                Log("-", "-", 503, 0);
            }
            fn();  // finds the connection ended and closes it
            return;
        }
        mQueue.push_back({sock, std::move(fn)});
        if (mIdle == 0 && mThreads.size() < WORKERS) mThreads.emplace_back([this] { Run(); });
        else mReady.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(mMutex);
            mStop = true;
        }
        mReady.notify_all();
        for (auto& t : mThreads) t.join();
    }

private:
    struct Job {
        int sock;
        std::function<void()> fn;
    };

    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mMutex);
                ++mIdle;
                mReady.wait(lock, [this] { return mStop || !mQueue.empty(); });
                --mIdle;
                if (mQueue.empty()) return;  // stopping, nothing left
                job = std::move(mQueue.front());
                mQueue.pop_front();
            }
            // A refused head ends the connection; the server's read then fails and closes it.
            if (job.sock >= 0 && GuardHead(job.sock)) tSocket = job.sock;
            job.fn();
            tSocket = -1;
        }
    }

    std::mutex mMutex;
    std::condition_variable mReady;
    std::deque<Job> mQueue;
    std::vector<std::thread> mThreads;
    size_t mIdle = 0;
    bool mStop = false;
};

// The answer's byte count for the parsed ranges, as the server would cut them from `size`.
uint64_t RangedBytes(const httplib::Ranges& ranges, uint64_t size) {
    uint64_t total = 0;
    for (const auto& [first, last] : ranges) {
        if (first < 0 && last < 0) continue;
        if (first < 0) {
            total += std::min<uint64_t>(static_cast<uint64_t>(last), size);
        } else {
            uint64_t from = static_cast<uint64_t>(first);
            if (from >= size) continue;
            uint64_t to = last < 0 ? size - 1 : std::min<uint64_t>(static_cast<uint64_t>(last), size - 1);
            if (to >= from) total += to - from + 1;
        }
    }
    return total;
}

bool Within(const fs::path& root, const fs::path& p) {
    auto r = root.native();
    auto s = p.native();
    return s == r || (s.size() > r.size() && s.compare(0, r.size(), r) == 0 && s[r.size()] == '/');
}

}  // namespace

// The server takes each connection with accept() and hands it to the task queue as a closure
// that hides the socket. Taking accept() here (the library's call resolves to the program's own
// symbol first) lets the queue see which socket it is given, so that the head limits can be
// kept before the library reads a byte.
extern "C" int accept(int fd, sockaddr* addr, socklen_t* len) {
    int sock = accept4(fd, addr, len, 0);
    tAccepted = sock;
    return sock;
}

int main(int argc, char** argv) {
    std::string dir;
    int port = 8080;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--port") {
            if (i + 1 >= argc) return Usage("--port needs a value");
            char* end = nullptr;
            long p = std::strtol(argv[++i], &end, 10);
            if (*end || p < 0 || p > 65535) return Usage("--port needs a number from 0 to 65535");
            port = static_cast<int>(p);
        } else if (!a.empty() && a[0] == '-') {
            return Usage(("unknown option " + a).c_str());
        } else if (dir.empty()) {
            dir = a;
        } else {
            return Usage("only one folder can be served");
        }
    }
    if (dir.empty()) return Usage("no folder given");
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return Usage(("not a folder: " + dir).c_str());
    const fs::path root = fs::canonical(dir, ec);
    if (ec) return Usage(("cannot serve " + dir).c_str());

    httplib::Server server;
    server.new_task_queue = [] { return new Workers; };
    // Headers and body go out as separate writes; without this, the body of a kept-alive
    // response waits for the client's delayed acknowledgement (about 40 ms a file).
    server.set_tcp_nodelay(true);
    server.set_read_timeout(IO_TIMEOUT_SECONDS, 0);
    server.set_write_timeout(IO_TIMEOUT_SECONDS, 0);
    server.set_keep_alive_timeout(HEAD_SECONDS);
    server.set_payload_max_length(BODY_MAX);
    // The mount refuses paths that climb out of the folder by name; the check before it follows
    // symbolic links and refuses any that lead outside, and bounds ranged answers.
    if (!server.set_mount_point("/", root.string())) return Usage(("cannot serve " + dir).c_str());
    server.set_pre_routing_handler([&root](const httplib::Request& req, httplib::Response& res) {
        if (req.method != "GET" && req.method != "HEAD") return httplib::Server::HandlerResponse::Unhandled;
        std::error_code ec;
        fs::path wanted = fs::weakly_canonical(root / fs::path(req.path).relative_path(), ec);
        if (ec || !Within(root, wanted)) {
            res.status = 403;
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!req.ranges.empty() && fs::is_regular_file(wanted, ec)) {
            uint64_t size = fs::file_size(wanted, ec);
            // Each part may be asked for once: overlapping parts could repeat the file without end.
            if (ec || req.ranges.size() > MAX_RANGES || RangedBytes(req.ranges, size) > size) {
                res.status = 416;
                res.set_header("Content-Range", "bytes */" + std::to_string(size));
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        Log(req.method, req.path, res.status, res.body.size());
        // A kept-alive connection's next head is held to the same limits as its first.
        if (tSocket >= 0 && res.get_header_value("Connection") != "close") GuardHead(tSocket);
    });
    gServer = &server;
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    std::signal(SIGPIPE, SIG_IGN);

    int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
        std::fprintf(stderr, "lumen-serve: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("Serving %s on http://127.0.0.1:%d/\n", root.c_str(), bound);
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}

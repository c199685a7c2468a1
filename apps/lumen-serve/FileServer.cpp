#include "FileServer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ByteRanges.h"
#include "HttpDate.h"
#include "RequestHead.h"

namespace fs = std::filesystem;

namespace lumen::serve {
namespace {

volatile std::sig_atomic_t gStop = 0;

constexpr auto SWEEP_EVERY = std::chrono::milliseconds(250);
constexpr auto LINGER = std::chrono::seconds(2);  // after a last answer: the client's leftovers
constexpr size_t LINGER_MAX = 64 * 1024;          // bytes taken (and dropped) meanwhile
constexpr size_t SEND_STEP = 1 << 20;             // bytes of a file handed to one sendfile
constexpr size_t CONNECTIONS_MAX = 4096;

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 206: return "Partial Content";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Not Allowed";
        case 408: return "Request Time-out";
        case 413: return "Request Entity Too Large";
        case 416: return "Requested Range Not Satisfiable";
        case 431: return "Request Header Fields Too Large";
        case 503: return "Service Temporarily Unavailable";
        case 505: return "HTTP Version Not Supported";
        default: return "Error";
    }
}

std::string ContentType(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".txt" || ext == ".lua") return "text/plain";
    if (ext == ".html" || ext == ".htm") return "text/html";
    if (ext == ".json") return "application/json";
    if (ext == ".xml") return "text/xml";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".zip") return "application/zip";
    return "application/octet-stream";
}

bool Within(const fs::path& root, const fs::path& p) {
    const auto& r = root.native();
    const auto& s = p.native();
    return s == r || (s.size() > r.size() && s.compare(0, r.size(), r) == 0 && s[r.size()] == '/');
}

void Log(const std::string& method, const std::string& path, int status, uint64_t bytes) {
    std::printf("%s %s %d %llu\n", method.c_str(), path.c_str(), status, static_cast<unsigned long long>(bytes));
    std::fflush(stdout);
}

// The status line and the fields every answer carries; `fields` are the answer's own.
std::string Head(int status, const std::string& fields, uint64_t length, bool keepAlive) {
    return "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
           "\r\nServer: lumen-serve\r\nDate: " + HttpDate::Format(std::time(nullptr)) + "\r\n" + fields +
           "Content-Length: " + std::to_string(length) + "\r\nConnection: " + (keepAlive ? "keep-alive" : "close") +
           "\r\n\r\n";
}

std::string ErrorBody(int status) { return std::to_string(status) + " " + Reason(status) + "\n"; }

}  // namespace

struct FileServer::Open {
    int fd;
    explicit Open(int f) : fd(f) {}
    ~Open() { ::close(fd); }
};

struct FileServer::Piece {
    std::string text;            // sent from `offset`, or
    std::shared_ptr<Open> file;  // `length` bytes of the file from `offset`
    uint64_t offset = 0;
    uint64_t length = 0;

    static Piece Text(std::string text) { return Piece{std::move(text), nullptr, 0, 0}; }
    static Piece Bytes(std::shared_ptr<Open> file, uint64_t offset, uint64_t length) {
        return Piece{{}, std::move(file), offset, length};
    }
};

struct FileServer::Connection {
    enum class State { Head, Answer, Linger };
    int fd;
    State state = State::Head;
    std::string in;              // received, not yet answered
    std::deque<Piece> out;       // the answer still to send
    bool closeAfter = false;     // the answer being sent is the connection's last
    Clock::time_point deadline;  // of the head awaited, of the client's next read, or of lingering
    Clock::time_point since;     // when the head awaited began to be awaited
    uint32_t watching = 0;       // the epoll events asked for
    size_t dropped = 0;          // bytes taken while lingering
};

FileServer::FileServer(fs::path root) : mRoot(std::move(root)) {
    // Each connection is a descriptor: the soft limit goes as high as the hard one allows.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, CONNECTIONS_MAX + 64);
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    mMaxConnections = files.rlim_cur > 128 ? std::min<size_t>(CONNECTIONS_MAX, files.rlim_cur - 64) : 64;
}

FileServer::~FileServer() {
    mConnections.clear();
    for (int fd : {mListen, mEpoll})
        if (fd >= 0) ::close(fd);
}

void FileServer::Stop() { gStop = 1; }

int FileServer::Listen(int port) {
    mListen = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (mListen < 0) return -1;
    int one = 1;
    setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(mListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(mListen, SOMAXCONN) != 0) return -1;
    socklen_t len = sizeof addr;
    if (getsockname(mListen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return -1;
    mEpoll = epoll_create1(EPOLL_CLOEXEC);
    if (mEpoll < 0) return -1;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = mListen;
    if (epoll_ctl(mEpoll, EPOLL_CTL_ADD, mListen, &ev) != 0) return -1;
    return ntohs(addr.sin_port);
}

void FileServer::Run() {
    std::array<epoll_event, 256> events;
    Clock::time_point nextSweep = Clock::now() + SWEEP_EVERY;
    while (!gStop) {
        int timeout = -1;
        if (!mConnections.empty()) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextSweep - Clock::now()).count();
            timeout = static_cast<int>(std::max<long long>(0, left));
        }
        int n = epoll_wait(mEpoll, events.data(), static_cast<int>(events.size()), timeout);
        if (n < 0 && errno != EINTR) break;
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == mListen) {
                Accept();
                continue;
            }
            auto it = mConnections.find(fd);
            if (it == mConnections.end()) continue;
            Connection& c = *it->second;
            if (c.state == Connection::State::Answer)
                Write(c);
            else
                Read(c);
        }
        Clock::time_point now = Clock::now();
        if (now >= nextSweep) {
            Sweep(now);
            nextSweep = now + SWEEP_EVERY;
        }
    }
}

void FileServer::Accept() {
    for (;;) {
        int fd = accept4(mListen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // none left (or out of descriptors: the next wake tries again)
        }
        if (mConnections.size() >= mMaxConnections) MakeRoom();
        if (mConnections.size() >= mMaxConnections) {
            // Every connection is being answered: this one is turned away at once.
            const std::string busy = Head(503, "", 0, false);
            send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            Log("-", "-", 503, 0);
            ::close(fd);
            continue;
        }
        int one = 1;
        // Head and body go out as separate sends; without this the body of a kept-alive answer
        // waits for the client's delayed acknowledgement.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        c->since = Clock::now();
        c->deadline = c->since + std::chrono::seconds(HEAD_SECONDS);
        Connection& ref = *c;
        mConnections.emplace(fd, std::move(c));
        Watch(ref, false);
    }
}

// The connection that has waited longest for a head gives way: it has cost the most and
// shown the least.
void FileServer::MakeRoom() {
    Connection* oldest = nullptr;
    for (auto& [fd, c] : mConnections)
        if (c->state != Connection::State::Answer && (!oldest || c->since < oldest->since)) oldest = c.get();
    if (!oldest) return;
    if (oldest->state == Connection::State::Head && !oldest->in.empty()) {
        const std::string answer = Head(408, "", 0, false);
        send(oldest->fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        Log("-", "-", 408, 0);
    }
    Close(oldest->fd);
}

void FileServer::Watch(Connection& c, bool writing) {
    const uint32_t wanted = writing ? EPOLLOUT : EPOLLIN;
    if (c.watching == wanted) return;
    epoll_event ev{};
    ev.events = wanted;
    ev.data.fd = c.fd;
    epoll_ctl(mEpoll, c.watching ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, c.fd, &ev);
    c.watching = wanted;
}

void FileServer::Close(int fd) {
    epoll_ctl(mEpoll, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    mConnections.erase(fd);
}

void FileServer::Read(Connection& c) {
    char buf[16 * 1024];
    if (c.state == Connection::State::Linger) {
        for (;;) {
            ssize_t n = recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) return Close(c.fd);
            c.dropped += static_cast<size_t>(n);
            if (c.dropped > LINGER_MAX) return Close(c.fd);
        }
    }
    // Never more than one head's worth is held: a longer head is refused, and bytes behind a
    // whole head wait in the socket until its answer has gone.
    while (c.in.size() <= HEAD_MAX) {
        const size_t room = std::min(sizeof buf, HEAD_MAX + 1 - c.in.size());
        ssize_t n = recv(c.fd, buf, room, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            // Gone: a request already whole is still answered, as far as the socket takes it.
            if (c.in.find("\n\r\n") == std::string::npos && c.in.find("\n\n") == std::string::npos) return Close(c.fd);
            shutdown(c.fd, SHUT_RD);
            break;
        }
        c.in.append(buf, static_cast<size_t>(n));
        if (c.in.find("\n\r\n") != std::string::npos || c.in.find("\n\n") != std::string::npos) break;
    }
    Serve(c);
}

void FileServer::Serve(Connection& c) {
    // One answer at a time, each sent (as far as the socket takes it) before the next head is
    // read; a loop rather than calls within calls, however many requests came at once.
    for (;;) {
        Parse(c);
        if (c.state != Connection::State::Answer || !Send(c)) return;
    }
}

void FileServer::Parse(Connection& c) {
    while (c.state == Connection::State::Head) {
        // Blank lines before a request line are skipped, as HTTP asks.
        size_t start = c.in.find_first_not_of("\r\n");
        if (start == std::string::npos) start = c.in.size();
        c.in.erase(0, start);
        size_t end = c.in.find("\r\n\r\n");
        size_t skip = 4;
        size_t bare = c.in.find("\n\n");
        if (bare != std::string::npos && (end == std::string::npos || bare < end)) {
            end = bare;
            skip = 2;
        }
        if (end == std::string::npos || end + skip > HEAD_MAX) {
            if (c.in.size() > HEAD_MAX || (end != std::string::npos && end + skip > HEAD_MAX)) {
                Refuse(c, 431, "-", "-");
                break;
            }
            Watch(c, false);
            return;
        }
        const RequestHead head = RequestHead::Parse(std::string_view(c.in).substr(0, end + skip));
        c.in.erase(0, end + skip);
        Answer(c, head);
    }
}

void FileServer::Refuse(Connection& c, int status, const std::string& method, const std::string& path) {
    Log(method.empty() ? "-" : method, path.empty() ? "-" : path, status, 0);
    const std::string fields =
        status == 405 ? "Allow: GET, HEAD\r\nContent-Type: text/plain\r\n" : "Content-Type: text/plain\r\n";
    Queue(c, status, fields, ErrorBody(status), false);
}

void FileServer::Queue(Connection& c, int status, const std::string& fields, const std::string& body, bool keepAlive) {
    c.out.push_back(Piece::Text(Head(status, fields, body.size(), keepAlive) + body));
    c.closeAfter = !keepAlive;
    c.state = Connection::State::Answer;
    c.deadline = Clock::now() + std::chrono::seconds(IO_SECONDS);
}

void FileServer::Answer(Connection& c, const RequestHead& head) {
    if (head.status) return Refuse(c, head.status, head.method, head.path);
    // A body is never read: refused before any of it is taken.
    if (head.HasBody()) return Refuse(c, 413, head.method, head.path);
    const bool isHead = head.method == "HEAD";
    if (head.method != "GET" && !isHead) return Refuse(c, 405, head.method, head.path);
    const bool keepAlive = head.KeepAlive();

    auto notFound = [&](int status) {
        Log(head.method, head.path, status, 0);
        Queue(c, status, "Content-Type: text/plain\r\n", isHead ? std::string() : ErrorBody(status), keepAlive);
        if (isHead) {
            // A HEAD answer names the body's length without sending it.
            c.out.back().text = Head(status, "Content-Type: text/plain\r\n", ErrorBody(status).size(), keepAlive);
        }
    };
    // No step may climb out of the folder, by name or through a symbolic link.
    for (size_t at = 0; at != std::string::npos;) {
        size_t next = head.path.find('/', at + 1);
        std::string_view step =
            std::string_view(head.path).substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        if (step == "..") return notFound(403);
        at = next;
    }
    std::error_code ec;
    fs::path wanted = fs::weakly_canonical(mRoot / fs::path(head.path).relative_path(), ec);
    if (ec || !Within(mRoot, wanted)) return notFound(403);
    if (fs::is_directory(wanted, ec)) {
        if (head.path.back() != '/') return notFound(404);
        wanted = fs::weakly_canonical(wanted / "index.html", ec);
        if (ec || !Within(mRoot, wanted)) return notFound(403);
    }
    int fd = ::open(wanted.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return notFound(errno == EACCES ? 403 : 404);
    auto file = std::make_shared<Open>(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return notFound(404);
    const uint64_t size = static_cast<uint64_t>(st.st_size);

    // The validators nginx gives a static file: an entity tag of the change time and the size.
    char etag[64];
    std::snprintf(etag, sizeof etag, "\"%llx-%llx\"", static_cast<unsigned long long>(st.st_mtime),
                  static_cast<unsigned long long>(size));
    const std::string type = ContentType(wanted);
    std::string fields =
        "Content-Type: " + type + "\r\nLast-Modified: " + HttpDate::Format(st.st_mtime) + "\r\nETag: " + etag + "\r\n";

    std::vector<ByteRanges::Part> parts;
    ByteRanges::Answer ranged = ByteRanges::Answer::Whole;
    const std::string range = head.Field("range");
    if (!range.empty()) {
        // If-Range: the ranges stand only while the file is the one the client names, by its
        // entity tag (a value in quotes) or by its exact change time; otherwise the whole file.
        const std::string ifRange = head.Field("if-range");
        bool same = true;
        if (!ifRange.empty()) same = ifRange.back() == '"' ? ifRange == etag : HttpDate::Parse(ifRange) == st.st_mtime;
        if (same) ranged = ByteRanges::Parse(range, size, parts);
    }

    int status = 200;
    uint64_t length = size;
    std::vector<Piece> body;
    if (ranged == ByteRanges::Answer::Unsatisfiable) {
        status = 416;
        const std::string text = ErrorBody(416);
        fields = "Content-Type: text/plain\r\nContent-Range: bytes */" + std::to_string(size) + "\r\n";
        length = text.size();
        body.push_back(Piece::Text(text));
    } else if (ranged == ByteRanges::Answer::Partial && parts.size() == 1) {
        status = 206;
        fields += "Content-Range: bytes " + std::to_string(parts[0].first) + "-" + std::to_string(parts[0].last) + "/" +
                  std::to_string(size) + "\r\n";
        length = parts[0].last - parts[0].first + 1;
        body.push_back(Piece::Bytes(file, parts[0].first, length));
    } else if (ranged == ByteRanges::Answer::Partial) {
        status = 206;
        char boundary[32];
        std::snprintf(boundary, sizeof boundary, "%020u", ++mBoundaries);
        fields = "Content-Type: multipart/byteranges; boundary=" + std::string(boundary) +
                 "\r\nLast-Modified: " + HttpDate::Format(st.st_mtime) + "\r\nETag: " + etag + "\r\n";
        length = 0;
        for (const auto& p : parts) {
            std::string partHead = "\r\n--" + std::string(boundary) + "\r\nContent-Type: " + type +
                                   "\r\nContent-Range: bytes " + std::to_string(p.first) + "-" + std::to_string(p.last) +
                                   "/" + std::to_string(size) + "\r\n\r\n";
            length += partHead.size() + (p.last - p.first + 1);
            body.push_back(Piece::Text(std::move(partHead)));
            body.push_back(Piece::Bytes(file, p.first, p.last - p.first + 1));
        }
        std::string tail = "\r\n--" + std::string(boundary) + "--\r\n";
        length += tail.size();
        body.push_back(Piece::Text(std::move(tail)));
    } else if (size > 0) {
        fields += "Accept-Ranges: bytes\r\n";
        body.push_back(Piece::Bytes(file, 0, size));
    } else {
        fields += "Accept-Ranges: bytes\r\n";
    }

    Log(head.method, head.path, status, isHead ? 0 : length);
    c.out.push_back(Piece::Text(Head(status, fields, length, keepAlive)));
    if (!isHead)
        for (auto& piece : body) c.out.push_back(std::move(piece));
    c.closeAfter = !keepAlive;
    c.state = Connection::State::Answer;
    c.deadline = Clock::now() + std::chrono::seconds(IO_SECONDS);
}

void FileServer::Write(Connection& c) {
    if (Send(c)) Serve(c);
}

bool FileServer::Send(Connection& c) {
    while (!c.out.empty()) {
        Piece& p = c.out.front();
        ssize_t n;
        if (p.file) {
            off_t offset = static_cast<off_t>(p.offset);
            n = sendfile(c.fd, p.file->fd, &offset, static_cast<size_t>(std::min<uint64_t>(p.length, SEND_STEP)));
            if (n == 0) {
                Close(c.fd);  // the file shrank under the answer: its length cannot hold
                return false;
            }
            if (n > 0) {
                p.offset += static_cast<uint64_t>(n);
                p.length -= static_cast<uint64_t>(n);
                if (p.length == 0) c.out.pop_front();
            }
        } else {
            n = send(c.fd, p.text.data() + p.offset, p.text.size() - p.offset, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                p.offset += static_cast<uint64_t>(n);
                if (p.offset == p.text.size()) c.out.pop_front();
            }
        }
        if (n > 0) {
            c.deadline = Clock::now() + std::chrono::seconds(IO_SECONDS);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            Watch(c, true);
            return false;
        }
        Close(c.fd);
        return false;
    }
    if (c.closeAfter) {
        // The last answer is out: the sending side ends, and whatever the client still sends
        // is taken and dropped for a while, so that closing does not reset the answer away.
        shutdown(c.fd, SHUT_WR);
        c.state = Connection::State::Linger;
        c.in.clear();
        c.deadline = Clock::now() + LINGER;
        Watch(c, false);
        return false;
    }
    c.state = Connection::State::Head;
    c.since = Clock::now();
    c.deadline = c.since + std::chrono::seconds(HEAD_SECONDS);
    return true;
}

void FileServer::Sweep(Clock::time_point now) {
    std::vector<int> late;
    for (auto& [fd, c] : mConnections)
        if (now >= c->deadline) late.push_back(fd);
    for (int fd : late) {
        auto it = mConnections.find(fd);
        if (it == mConnections.end()) continue;
        Connection& c = *it->second;
        if (c.state == Connection::State::Head && !c.in.empty()) {
            // A head begun and not finished in time: answered, and the connection ends.
            c.in.clear();
            Refuse(c, 408, "-", "-");
            Write(c);
            continue;
        }
        // Idle (a kept-alive connection's time is up), lingering, or a client that stopped
        // taking its answer.
        Close(fd);
    }
}

}  // namespace lumen::serve

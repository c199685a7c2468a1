// lumen-serve: the server itself. One thread waits on every socket at once (epoll), so a
// connection that says nothing, or says it slowly, costs a few hundred bytes and never a
// worker: clients that ask for a file are answered at once however many idle ones are open.
//
// Each connection reads one request head at a time, within HEAD_SECONDS and HEAD_MAX bytes,
// answers it whole and only then reads the next, so pipelined requests are answered (and
// logged) in the order they came. A request it refuses (a bad head, a body, a slow head) is
// answered and the connection closed. When the connections reach their cap, the one that has
// waited longest for a head is closed to make room.
#pragma once
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include <sys/types.h>

namespace lumen::serve {

class RequestHead;

class FileServer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int HEAD_SECONDS = 5;  // a whole request head, from when it is awaited
    static constexpr int IO_SECONDS = 5;    // without a byte taken by a client being answered
    static constexpr size_t HEAD_MAX = 16 * 1024;

    explicit FileServer(std::filesystem::path root);
    ~FileServer();
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free port); answers the port, or -1.
    int Listen(int port);
    // Serves until Stop (safe from a signal handler).
    void Run();
    static void Stop();

private:
    struct Open;   // a file being sent, shared by the parts of one answer
    struct Piece;  // text or a stretch of a file still to send
    struct Connection;

    void Accept();
    void MakeRoom();
    void Read(Connection& c);
    void Write(Connection& c);
    // Sends what the answer has left; true once all of it is out and the connection awaits
    // its next head (false: waiting for the socket, lingering or closed).
    bool Send(Connection& c);
    // Answers every whole request head in the connection's buffer, one at a time.
    void Serve(Connection& c);
    // Takes the next whole head from the buffer and answers it (or refuses the buffer).
    void Parse(Connection& c);
    void Answer(Connection& c, const RequestHead& head);
    void Refuse(Connection& c, int status, const std::string& method, const std::string& path);
    void Queue(Connection& c, int status, const std::string& headers, const std::string& body, bool keepAlive);
    void Watch(Connection& c, bool writing);
    void Close(int fd);
    void Sweep(Clock::time_point now);

    std::filesystem::path mRoot;
    int mListen = -1;
    int mEpoll = -1;
    size_t mMaxConnections = 0;
    std::unordered_map<int, std::unique_ptr<Connection>> mConnections;
    unsigned mBoundaries = 0;
};

}  // namespace lumen::serve

// A real HTTP server on 127.0.0.1 for tests and benchmarks (cpp-httplib on its own threads):
// files from memory or from a folder, a log of every request, and faults on demand per path
// (an error status, a body cut short, a stall until released) plus a URL whose port refuses.
#pragma once
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/net/WebRequestDriver.h"

namespace testsupport {

class TestHttpServer {
public:
    enum class Fault { None, Status, Truncate, Stall, Endless, Drip };

    // On a free port, or on `port` (to bring a server back where clients expect it).
    explicit TestHttpServer(int port = 0) {
        mServer.set_keep_alive_max_count(100000);
        // Headers and body go out in separate writes; without this the body waits for the
        // client's delayed acknowledgement.
        mServer.set_tcp_nodelay(true);
        mServer.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        // Echoes what a form post carried: its content type, a line feed, its body.
        mServer.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(mMutex);
                Note(req);
            }
            res.set_content(req.get_header_value("Content-Type") + "\n" + req.body, "text/plain");
        });
        if (port > 0) {
            if (!mServer.bind_to_port("127.0.0.1", port))
                throw std::runtime_error("test server: cannot bind port " + std::to_string(port));
            mPort = port;
        } else {
            mPort = mServer.bind_to_any_port("127.0.0.1");
        }
        if (mPort <= 0) throw std::runtime_error("test server: cannot bind 127.0.0.1");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        WaitUntilRunning(mServer);
    }
    ~TestHttpServer() { Stop(); }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStopping = true;
        }
        mWake.notify_all();
        // Kept-alive client connections would hold the server's workers until their timeout.
        engine::net::WebRequestDriver::Instance().CloseIdleConnections();
        if (mThread.joinable()) {
            mServer.stop();
            mThread.join();
        }
    }

    // A stop that comes before the accept loop runs is lost, so servers are awaited first.
    static void WaitUntilRunning(httplib::Server& server) {
        while (!server.is_running()) std::this_thread::yield();
    }

    int port() const { return mPort; }
    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }

    // A URL on a port that was just bound and closed again: connecting is refused.
    static std::string RefusingUrl(const std::string& path = "/") {
        return "http://127.0.0.1:" + std::to_string(FreePort()) + path;
    }
    static int FreePort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof(addr);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("test server: cannot find a free port");
        int port = ntohs(addr.sin_port);
        ::close(fd);
        return port;
    }

    void Put(const std::string& path, std::string body) {
        std::lock_guard<std::mutex> lock(mMutex);
        mFiles[path] = std::move(body);
    }
    void Remove(const std::string& path) {
        std::lock_guard<std::mutex> lock(mMutex);
        mFiles.erase(path);
    }
    // Paths not put in memory are looked up under this folder.
    void ServeFolder(const std::filesystem::path& root) {
        std::lock_guard<std::mutex> lock(mMutex);
        mRoot = root;
    }

    // Status: answer `value` as the status. Truncate: announce the whole body, send `value` bytes
    // and drop the connection. Stall: send `value` bytes of the body, then nothing more until
    // ReleaseStalls (the rest follows) or Stop. Endless: a body without announced length that
    // never ends (`value` announced as Content-Length when it is above 0), until the client
    // hangs up. Drip: announce the whole body and send it one byte every `value` milliseconds.
    void SetFault(const std::string& path, Fault fault, int value = 0) {
        std::lock_guard<std::mutex> lock(mMutex);
        if (fault == Fault::None)
            mFaults.erase(path);
        else
            mFaults[path] = {fault, value};
    }
    void ClearFaults() {
        std::lock_guard<std::mutex> lock(mMutex);
        mFaults.clear();
    }
    void ReleaseStalls() {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            ++mReleaseCount;
        }
        mWake.notify_all();
    }

    // Every request as path + "?" + query (when it had one), in arrival order.
    std::vector<std::string> Requests() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }
    // How many requests asked for this path (query ignored).
    int CountOf(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mMutex);
        int n = 0;
        for (const auto& r : mRequests)
            if (r == path || r.rfind(path + "?", 0) == 0) ++n;
        return n;
    }
    void ClearRequests() {
        std::lock_guard<std::mutex> lock(mMutex);
        mRequests.clear();
        mClientPorts.clear();
    }
    // Distinct client ports seen: one per connection the client opened.
    size_t ConnectionCount() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mClientPorts.size();
    }

private:
    struct Rule {
        Fault fault;
        int value;
    };

    // Call with mMutex held.
    void Note(const httplib::Request& req) {
        std::string query;
        for (const auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
        mRequests.push_back(query.empty() ? req.path : req.path + "?" + query);
        mClientPorts.insert(req.remote_port);
    }

    void Handle(const httplib::Request& req, httplib::Response& res) {
        // Noted under the same lock as the stall's release count is read below: a test that saw
        // the request arrive and then releases the stalls cannot release them too early.
        std::unique_lock<std::mutex> lock(mMutex);
        Note(req);
        Rule rule{Fault::None, 0};
        if (auto it = mFaults.find(req.path); it != mFaults.end()) rule = it->second;
        std::string body;
        bool found = Lookup(req.path, body);
        if (rule.fault == Fault::Status) {
            res.status = rule.value;
            res.set_content("fault", "text/plain");
            return;
        }
        int seen = mReleaseCount;
        lock.unlock();
        if (!found) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        if (rule.fault == Fault::Truncate) {
            size_t cut = std::min<size_t>(static_cast<size_t>(rule.value), body.size());
            auto shared = std::make_shared<std::string>(std::move(body));
            res.set_content_provider(shared->size(), "application/octet-stream",
                                     [shared, cut](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset < cut) sink.write(shared->data() + offset, cut - offset);
                                         return false;  // drop the connection mid-body
                                     });
            return;
        }
        if (rule.fault == Fault::Endless) {
            auto chunk = std::make_shared<std::string>(64 * 1024, 'e');
            auto provider = [this, chunk](size_t, httplib::DataSink& sink) {
                {
                    std::lock_guard<std::mutex> stop(mMutex);
                    if (mStopping) return false;
                }
                return sink.write(chunk->data(), chunk->size());
            };
            if (rule.value > 0)
                res.set_content_provider(
                    static_cast<size_t>(rule.value), "application/octet-stream",
                    [provider](size_t offset, size_t, httplib::DataSink& sink) { return provider(offset, sink); });
            else
                res.set_chunked_content_provider("application/octet-stream", provider);
            return;
        }
        if (rule.fault == Fault::Drip) {
            auto shared = std::make_shared<std::string>(std::move(body));
            const auto pause = std::chrono::milliseconds(rule.value);
            res.set_content_provider(shared->size(), "application/octet-stream",
                                     [this, shared, pause](size_t offset, size_t, httplib::DataSink& sink) {
                                         std::unique_lock<std::mutex> wait(mMutex);
                                         if (mWake.wait_for(wait, pause, [&] { return mStopping; })) return false;
                                         wait.unlock();
                                         return sink.write(shared->data() + offset, 1);
                                     });
            return;
        }
        if (rule.fault == Fault::Stall) {
            size_t head = std::min<size_t>(static_cast<size_t>(rule.value), body.size());
            auto shared = std::make_shared<std::string>(std::move(body));
            res.set_content_provider(shared->size(), "application/octet-stream",
                                     [this, shared, head, seen](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset < head) return sink.write(shared->data() + offset, head - offset);
                                         std::unique_lock<std::mutex> wait(mMutex);
                                         mWake.wait(wait, [&] { return mStopping || mReleaseCount != seen; });
                                         if (mStopping) return false;
                                         wait.unlock();
                                         return sink.write(shared->data() + offset, shared->size() - offset);
                                     });
            return;
        }
        res.set_content(std::move(body), "application/octet-stream");
    }

    bool Lookup(const std::string& path, std::string& body) const {
        if (auto it = mFiles.find(path); it != mFiles.end()) {
            body = it->second;
            return true;
        }
        if (mRoot.empty() || path.find("..") != std::string::npos) return false;
        std::filesystem::path file = mRoot / path.substr(1);
        if (!std::filesystem::is_regular_file(file)) return false;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        body = ss.str();
        return true;
    }

    httplib::Server mServer;
    std::thread mThread;
    int mPort = 0;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    bool mStopping = false;
    int mReleaseCount = 0;
    std::map<std::string, std::string> mFiles;
    std::filesystem::path mRoot;
    std::map<std::string, Rule> mFaults;
    std::vector<std::string> mRequests;
    std::set<int> mClientPorts;
};

}  // namespace testsupport

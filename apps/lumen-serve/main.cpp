// lumen-serve: serves a folder over HTTP on 127.0.0.1 for local play, one log line per request.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <httplib.h>

namespace {

httplib::Server* gServer = nullptr;

void Stop(int) {
    if (gServer) gServer->stop();
}

int Usage(const char* why) {
    std::fprintf(stderr, "lumen-serve: %s\nusage: lumen-serve DIR [--port P]   (P = 0 picks a free port)\n", why);
    return 2;
}

}  // namespace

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
    if (!std::filesystem::is_directory(dir, ec)) return Usage(("not a folder: " + dir).c_str());

    httplib::Server server;
    // Headers and body go out as separate writes; without this, the body of a kept-alive
    // response waits for the client's delayed acknowledgement (about 40 ms a file).
    server.set_tcp_nodelay(true);
    // The mount refuses paths that climb out of the folder.
    if (!server.set_mount_point("/", dir)) return Usage(("cannot serve " + dir).c_str());
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::printf("%s %s %d %zu\n", req.method.c_str(), req.path.c_str(), res.status, res.body.size());
        std::fflush(stdout);
    });
    gServer = &server;
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);

    int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
        std::fprintf(stderr, "lumen-serve: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("Serving %s on http://127.0.0.1:%d/\n", std::filesystem::absolute(dir).lexically_normal().c_str(), bound);
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}

// lumen-serve: serves a folder over HTTP on 127.0.0.1 for local play, one log line per request
// ("METHOD PATH STATUS BYTES", in the order the requests are answered).
//
// It may be left running for days, so nothing a client sends may hold it (see FileServer.h):
// idle and slow connections cost no worker, request heads are held to a time and a size, no
// request may carry a body, ranged answers are bounded, and no path (or symbolic link) leads
// out of the folder.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FileServer.h"

namespace fs = std::filesystem;

namespace {

int Usage(const char* why) {
    std::fprintf(stderr, "lumen-serve: %s\nusage: lumen-serve DIR [--port P]   (P = 0 picks a free port)\n", why);
    return 2;
}

void Stop(int) { lumen::serve::FileServer::Stop(); }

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
    if (!fs::is_directory(dir, ec)) return Usage(("not a folder: " + dir).c_str());
    const fs::path root = fs::canonical(dir, ec);
    if (ec) return Usage(("cannot serve " + dir).c_str());

    lumen::serve::FileServer server(root);
    const int bound = server.Listen(port);
    if (bound < 0) {
        std::fprintf(stderr, "lumen-serve: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // No SA_RESTART: the wait for sockets returns at a signal, and the server stops.
    struct sigaction stop {};
    stop.sa_handler = Stop;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("Serving %s on http://127.0.0.1:%d/\n", root.c_str(), bound);
    std::fflush(stdout);
    server.Run();
    return 0;
}

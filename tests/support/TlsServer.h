/*
 * Runs a short-lived https server for as long as the object lives. The constructor writes key,
 * certificate and script into the caller's folder, starts the script through a pipe and waits for
 * one line with its port and process id. Once that line is read the port is bound, so Url can be
 * used at once. If a step fails, `port` stays 0, and a test should check it first.
 */
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <signal.h>

#include "support/TempDir.h"

namespace testsupport {

// An https server on 127.0.0.1 with a certificate made for it now (Python's ssl, in a process of
// its own): "/secure.txt" answers "secure", "/to-https" redirects to its own "/secure.txt", any
// other path P to `redirectBase` + P (a plain http server, say).
class TlsServer {
public:
    TlsServer(const testsupport::TempDir& dir, const std::string& redirectBase) {
        certFile = dir.str() + "/cert.pem";
        const std::string key = dir.str() + "/key.pem";
        // The address is also given as subjectAltName, since clients match the host against that
        // entry.
        const std::string made =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
            " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            key + "' -out '" + certFile + "' >/dev/null 2>&1";
        if (std::system(made.c_str()) != 0) return;
        const std::string script = dir.str() + "/tls_server.py";
        std::ofstream(script) << R"(import http.server, os, ssl, sys
cert, key, base = sys.argv[1:4]
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        port = self.server.server_address[1]
        secure = self.path == "/secure.txt"
        where = "https://127.0.0.1:%d/secure.txt" % port if self.path == "/to-https" else base + self.path
        body = b"secure" if secure else b""
        self.send_response(200 if secure else 302)
        if not secure: self.send_header("Location", where)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args): pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], os.getpid(), flush=True)
server.serve_forever()
)";
        // `exec` replaces the shell with Python, so pclose waits for the server itself.
        mPipe =
            ::popen(("exec python3 '" + script + "' '" + certFile + "' '" + key + "' '" + redirectBase + "'").c_str(), "r");
        char said[64] = {};
        // Blocks until the script prints its line, or ends without one if it fails to start.
        if (!mPipe || !std::fgets(said, sizeof(said), mPipe)) return;
        std::sscanf(said, "%d %d", &port, &mPid);
    }
    ~TlsServer() {
        // The signal comes before pclose, which would otherwise wait forever on serve_forever. The
        // id must be above 0, as kill with 0 signals the caller's own process group.
        if (mPid > 0) ::kill(mPid, SIGTERM);
        if (mPipe) ::pclose(mPipe);  // waits for it
    }
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;
    std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port) + path; }

    // The certificate is self-signed, so a client has to be given this file as its authority.
    std::string certFile;
    int port = 0;

private:
    FILE* mPipe = nullptr;
    int mPid = 0;
};

}  // namespace testsupport

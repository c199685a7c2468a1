"""The test game of tests/data/e2egame played from an https resource server on 127.0.0.1 (Python's
ssl, a certificate openssl makes for it now, trusted through LUMEN_CA_FILE) that sends the update
files on elsewhere: to plain http on its own host (nginx) the list is refused with one line and
nginx is never asked for it; to https on its own host it is followed and the game starts."""
import http.server
import os
import shutil
import ssl
import subprocess
import threading
import unittest

import nginx_update_test as base

OPENSSL = shutil.which("openssl")


@unittest.skipUnless(base.NGINX, base.MISSING)
@unittest.skipUnless(base.PACK, "LUMEN_PACK_BIN is not set")
@unittest.skipUnless(OPENSSL, "openssl is not installed (scripts/setup installs it)")
class HttpsRedirect(base.NginxUpdate):
    test_first_start_an_update_and_updates_that_stop_on_a_failed_file = None

    def setUp(self):
        super().setUp()
        cert, key = self.path("cert.pem"), self.path("key.pem")
        subprocess.run([OPENSSL, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                        "-keyout", key, "-out", cert], check=True, capture_output=True, timeout=base.TIMEOUT)
        self.cert = cert
        # Where "/android/..." is sent: set by the test before each run.
        self.redirect_to = None
        test = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                path = self.path.split("?")[0]
                if path.startswith("/android/"):
                    self.send_response(302)
                    self.send_header("Location", test.redirect_to + self.path)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                if path.startswith("/mirror/"):
                    path = path[len("/mirror"):]
                file = os.path.join(test.server, path.lstrip("/"))
                body = None
                if ".." not in path and os.path.isfile(file):
                    with open(file, "rb") as f:
                        body = f.read()
                self.send_response(200 if body is not None else 404)
                self.send_header("Content-Length", str(len(body or b"")))
                self.end_headers()
                self.wfile.write(body or b"")

            def log_message(self, *args):
                pass

        self.https = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        self.https.socket = context.wrap_socket(self.https.socket, server_side=True)
        thread = threading.Thread(target=self.https.serve_forever, daemon=True)
        thread.start()
        self.addCleanup(thread.join, 10)
        self.addCleanup(self.https.server_close)
        self.addCleanup(self.https.shutdown)
        # The app asks the https server; nginx serves the same folder in the clear.
        self.tls_base = "https://127.0.0.1:%d/" % self.https.server_address[1]

    def play_trusting(self, frames=None):
        limit = ["--frames", str(frames)] if frames else []
        proc = subprocess.run([base.LUMEN, "run", self.app, "--data", self.data, "--headless", *limit],
                              capture_output=True, text=True, timeout=base.TIMEOUT,
                              env=dict(os.environ, LUMEN_CA_FILE=self.cert))
        self.assertEqual(proc.returncode, 0, proc.stderr + proc.stdout)
        return proc.stdout.splitlines()

    def test_https_resources_never_redirect_to_plain_http(self):
        self.base = self.tls_base
        self.pack()

        self.redirect_to = "http://127.0.0.1:%d" % self.port
        lines = self.play_trusting(frames=400)
        # Each try of the check fails with its reason, the line after its failure.
        refused = [i for i, l in enumerate(lines)
                   if "Refused redirect from https to http: " + self.redirect_to + "/android/version.txt?r=" in l]
        self.assertTrue(refused, "\n".join(lines))
        for i in refused:
            self.assertIn("Failed to load version file: " + self.tls_base + "android/version.txt?r=", lines[i - 1])
        self.assertFalse([l for l in lines if "App Startup..." in l], "\n".join(lines))
        self.assertEqual([p for p, _ in self.served() if p.startswith("/android/")], [])

        # Kept on https and on its host, the same redirect is followed and the game plays.
        self.redirect_to = self.tls_base.rstrip("/") + "/mirror"
        lines = self.play_trusting()
        self.assert_in_order(lines, "Check version finish...", "App Startup...", "e2egame main v1: first words",
                             "e2egame quit")
        self.assertFalse([l for l in lines if "Refused" in l], "\n".join(lines))
        self.assertEqual(self.served(), [])


if __name__ == "__main__":
    unittest.main()

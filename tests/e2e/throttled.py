"""A slow HTTP server on 127.0.0.1 for the update tests: it sends a file a chunk at a time with a
pause after each, so a player's downloads last long enough to be cut off or overlapped."""
import functools
import http.server
import threading
import time

CHUNK, PAUSE = 4096, 0.01


class SlowHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def copyfile(self, source, outputfile):
        while True:
            block = source.read(CHUNK)
            if not block:
                return
            outputfile.write(block)
            outputfile.flush()
            time.sleep(PAUSE)


class QuietServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a killed or restarted player resets its connections


class ThrottledServer:
    """Serves `directory` at `base` ("http://127.0.0.1:PORT/") from a thread of its own until close()."""

    def __init__(self, directory):
        self.httpd = QuietServer(("127.0.0.1", 0), functools.partial(SlowHandler, directory=directory))
        self.base = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()

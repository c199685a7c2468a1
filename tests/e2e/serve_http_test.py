"""lumen-serve as HTTP clients meet it: hundreds of idle and slow connections make no client
wait, pipelined requests are answered and logged in order, an error answer ends its connection,
and ranged requests (Range, If-Range) are answered as nginx answers them, byte for byte. Every
case runs against the built server on a free port of 127.0.0.1 (and nginx, Debian's
nginx-light, on another)."""
import concurrent.futures
import os
import queue
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from nginxrun import MISSING, NGINX, start_nginx, stop

SERVE = os.path.join(os.path.dirname(os.environ["LUMEN_BIN"]), "..", "lumen-serve", "lumen-serve")
HEAD_SECONDS = 5  # the server's limit for a whole request head


def start_serve(test, folder):
    """lumen-serve on `folder` at a free port, stopped when the test ends: (process, port). Its
    log lines are for the caller to read (they must be read, or the server blocks on them)."""
    proc = subprocess.Popen([SERVE, folder, "--port", "0"], stdout=subprocess.PIPE, text=True)
    test.addCleanup(stop, proc)
    first = proc.stdout.readline()
    test.assertIn("Serving", first)
    return proc, int(first.strip().rstrip("/").rsplit(":", 1)[1])


class Response:
    def __init__(self, status, headers, body):
        self.status, self.headers, self.body = status, headers, body


def read_response(s, buf, head_only=False):
    """One response from socket `s`; `buf` holds bytes already received (and keeps the rest).
    Answers None when the connection ends before a whole status line and head."""
    while b"\r\n\r\n" not in buf[0]:
        chunk = s.recv(65536)
        if not chunk:
            return None
        buf[0] += chunk
    head, rest = buf[0].split(b"\r\n\r\n", 1)
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split()[1])
    headers = {}
    for line in lines[1:]:
        name, value = line.split(":", 1)
        headers[name.strip().lower()] = value.strip()
    length = 0 if head_only else int(headers.get("content-length", "0"))
    while len(rest) < length:
        chunk = s.recv(65536)
        if not chunk:
            break
        rest += chunk
    buf[0] = rest[length:]
    return Response(status, headers, rest[:length])


def request(port, head, head_only=False, timeout=10):
    """Sends one request head on a new connection and answers its response."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        s.sendall(head.encode())
        return read_response(s, [b""], head_only)


def closed_by_peer(s, timeout):
    """Whether the peer ends the connection within `timeout` seconds (bytes before the end are
    taken)."""
    s.settimeout(timeout)
    try:
        while True:
            chunk = s.recv(65536)
            if not chunk:
                return True
    except (socket.timeout, BlockingIOError):
        return False
    except ConnectionResetError:
        return True


class ServeHttp(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-serve-http-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.dir = os.path.join(self.tmp, "served")
        os.makedirs(self.dir)
        self.body = bytes(range(256)) * 800  # 204,800 bytes
        self.write("file.bin", self.body)
        self.write("small.txt", b"small\n")
        self.write("empty.bin", b"")
        self.proc, self.port = start_serve(self, self.dir)
        self.log = queue.Queue()
        threading.Thread(target=lambda: [self.log.put(line.rstrip("\n")) for line in self.proc.stdout], daemon=True).start()

    def write(self, name, data):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(data)

    def log_lines(self, count, timeout=10):
        return [self.log.get(timeout=timeout) for _ in range(count)]

    def test_idle_and_slow_connections_do_not_make_clients_wait(self):
        held = []
        self.addCleanup(lambda: [s.close() for s in held])
        for _ in range(500):  # say nothing at all
            held.append(socket.create_connection(("127.0.0.1", self.port), timeout=10))
        for _ in range(100):  # begin a head and never end it
            s = socket.create_connection(("127.0.0.1", self.port), timeout=10)
            s.sendall(b"GET /file.bin HTTP/1.1\r\nHost: x\r\n")
            held.append(s)
        started = time.monotonic()

        def client(_):
            t0 = time.monotonic()
            r = request(self.port, "GET /file.bin HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", timeout=5)
            return time.monotonic() - t0, r.status if r else None, r.body == self.body if r else False

        with concurrent.futures.ThreadPoolExecutor(max_workers=10) as pool:
            results = list(pool.map(client, range(50)))
        for seconds, status, same in results:
            self.assertEqual((status, same), (200, True))
            self.assertLess(seconds, 1.0)
        # Served while the idle and slow connections were all still held, not once they had
        # timed out (how fast is for a benchmark).
        if time.monotonic() - started < HEAD_SECONDS - 1:
            for s in held[::50]:
                self.assertFalse(closed_by_peer(s, 0), "a held connection was closed early")

    def test_pipelined_requests_are_answered_and_logged_in_order(self):
        names = ["file.bin", "small.txt", "missing.txt", "empty.bin"] * 250
        with socket.create_connection(("127.0.0.1", self.port), timeout=20) as s:
            s.sendall("".join("GET /%s HTTP/1.1\r\nHost: x\r\n\r\n" % n for n in names).encode())
            buf = [b""]
            for n in names:
                r = read_response(s, buf)
                self.assertIsNotNone(r, n)
                if n == "missing.txt":
                    self.assertEqual(r.status, 404)
                else:
                    self.assertEqual(r.status, 200, n)
                    with open(os.path.join(self.dir, n), "rb") as f:
                        self.assertEqual(r.body, f.read(), n)
        lines = self.log_lines(len(names))
        self.assertEqual([line.split()[1] for line in lines], ["/" + n for n in names])
        # Two quick requests on two connections, the second sent once the first is answered.
        request(self.port, "GET /small.txt HTTP/1.1\r\nHost: x\r\n\r\n")
        request(self.port, "GET /missing.txt HTTP/1.1\r\nHost: x\r\n\r\n")
        self.assertEqual([line.split()[:3] for line in self.log_lines(2)],
                         [["GET", "/small.txt", "200"], ["GET", "/missing.txt", "404"]])

    def test_an_error_answer_ends_the_connection(self):
        cases = [
            ("BLAH\r\n\r\n", 400),
            ("GET /file.bin HTTP/1.1\r\n\r\n", 400),          # no Host
            ("GET file.bin HTTP/1.1\r\nHost: x\r\n\r\n", 400),  # not a path
            ("GET /a%zz HTTP/1.1\r\nHost: x\r\n\r\n", 400),
            ("GET /file.bin HTTP/2.0\r\nHost: x\r\n\r\n", 505),
            ("DELETE /file.bin HTTP/1.1\r\nHost: x\r\n\r\n", 405),
            ("POST /file.bin HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello", 413),
        ]
        for head, status in cases:
            with socket.create_connection(("127.0.0.1", self.port), timeout=10) as s:
                # A good request behind the bad one is never answered.
                s.sendall((head + "GET /small.txt HTTP/1.1\r\nHost: x\r\n\r\n").encode())
                buf = [b""]
                r = read_response(s, buf)
                self.assertEqual(r.status, status, head)
                self.assertEqual(r.headers.get("connection"), "close", head)
                self.assertTrue(closed_by_peer(s, 10), head)
                self.assertNotIn(b"HTTP/1.1 200", buf[0], head)
        # A missing file is no error of the connection's: it goes on.
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as s:
            s.sendall(b"GET /missing HTTP/1.1\r\nHost: x\r\n\r\nGET /small.txt HTTP/1.1\r\nHost: x\r\n\r\n")
            buf = [b""]
            self.assertEqual(read_response(s, buf).status, 404)
            self.assertEqual(read_response(s, buf).body, b"small\n")


RANGES = ["bytes=0-99", "bytes=100-", "bytes=-100", "bytes=-0", "bytes=0-0", "bytes=204799-", "bytes=204800-",
          "bytes=300000-400000", "bytes=100-50", "bytes=0-999999", "bytes= 5 - 10 ", "bytes=abc", "BYTES=1-2",
          "items=0-1", "bytes=", "bytes=-999999", "bytes=1-2,", "bytes=99999999999999999999-"]


@unittest.skipUnless(NGINX, MISSING)
class ServeRangesLikeNginx(unittest.TestCase):
    """The same folder behind lumen-serve and nginx; each ranged request goes to both."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-serve-ranges-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.dir = os.path.join(self.tmp, "served")
        os.makedirs(self.dir)
        with open(os.path.join(self.dir, "file.bin"), "wb") as f:
            f.write(os.urandom(204800))
        open(os.path.join(self.dir, "empty.bin"), "wb").close()
        # A change time a whole second back, so that both servers name it the same.
        for name in ("file.bin", "empty.bin"):
            os.utime(os.path.join(self.dir, name), (1700000000, 1700000000))
        serve, self.serve_port = start_serve(self, self.dir)
        threading.Thread(target=lambda: [None for _ in serve.stdout], daemon=True).start()
        self.nginx_port = start_nginx(self, os.path.join(self.tmp, "nginx"), self.dir, http="  access_log off;\n")

    def both(self, method, path, fields):
        head = "%s %s HTTP/1.1\r\nHost: x\r\n%s\r\n" % (method, path, "".join("%s: %s\r\n" % f for f in fields))
        return [request(port, head, head_only=method == "HEAD") for port in (self.nginx_port, self.serve_port)]

    def assertSame(self, method, path, fields):
        theirs, ours = self.both(method, path, fields)
        what = "%s %s %r" % (method, path, fields)
        self.assertEqual(ours.status, theirs.status, what)
        for name in ("content-range", "etag", "last-modified"):
            self.assertEqual(ours.headers.get(name), theirs.headers.get(name), what + " " + name)
        if theirs.status in (200, 206):
            self.assertEqual(ours.headers.get("content-length"), theirs.headers.get("content-length"), what)
            self.assertEqual(ours.body, theirs.body, what)
        return theirs

    def test_one_range_is_answered_as_nginx_answers_it(self):
        for path in ("/file.bin", "/empty.bin"):
            for method in ("GET", "HEAD"):
                for r in RANGES:
                    self.assertSame(method, path, [("Range", r)])
        self.assertEqual(self.assertSame("GET", "/file.bin", [("Range", "bytes=100-199")]).status, 206)

    def test_if_range_keeps_the_range_only_for_the_same_file(self):
        whole = self.assertSame("GET", "/file.bin", [])
        etag, modified = whole.headers["etag"], whole.headers["last-modified"]
        cases = [etag, '"other"', "W/" + etag, modified, "Tue, 14 Nov 2023 22:13:19 GMT", "Sunday, 12-Nov-23 10:00:00 GMT",
                 "not a date", etag[:-1]]
        for value in cases:
            answer = self.assertSame("GET", "/file.bin", [("Range", "bytes=1000-1999"), ("If-Range", value)])
            self.assertEqual(answer.status, 206 if value in (etag, modified) else 200, value)


if __name__ == "__main__":
    sys.exit(unittest.main())

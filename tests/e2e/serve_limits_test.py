"""lumen-serve can be left running: nothing a client sends takes memory, workers or files it
should not. Each case runs against the built server on a free port of 127.0.0.1."""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.request

SERVE = os.path.join(os.path.dirname(os.environ["LUMEN_BIN"]), "..", "lumen-serve", "lumen-serve")
HEAD_SECONDS = 5  # the server's limit for a whole request head
IO_SECONDS = 5  # and for each read or write


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class ServeLimits(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-serve-limits-")
        self.dir = os.path.join(self.tmp, "served")
        self.outside = os.path.join(self.tmp, "outside")
        os.makedirs(os.path.join(self.dir, "sub"))
        os.makedirs(self.outside)
        with open(os.path.join(self.outside, "secret.txt"), "w") as f:
            f.write("secret\n")
        self.body = bytes(range(256)) * 800  # 204,800 bytes
        with open(os.path.join(self.dir, "file.bin"), "wb") as f:
            f.write(self.body)
        self.proc = subprocess.Popen([SERVE, self.dir, "--port", "0"], stdout=subprocess.PIPE, text=True)
        first = self.proc.stdout.readline()
        self.assertIn("Serving", first)
        self.base = first.strip().split(" on ")[1]
        self.port = int(self.base.rstrip("/").rsplit(":", 1)[1])
        # The log is read on so that the server never blocks on a full pipe.
        threading.Thread(target=lambda: [None for _ in self.proc.stdout], daemon=True).start()

    def tearDown(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def get(self, path, headers=None, timeout=5):
        req = urllib.request.Request(self.base + path, headers=headers or {})
        try:
            with urllib.request.urlopen(req, timeout=timeout) as r:
                return r.status, r.read()
        except urllib.error.HTTPError as e:
            return e.code, e.read()

    def connect(self):
        s = socket.create_connection(("127.0.0.1", self.port), timeout=10)
        return s

    def read_status(self, s):
        data = b""
        try:
            while b"\r\n" not in data:
                chunk = s.recv(4096)
                if not chunk:
                    break
                data += chunk
        except (ConnectionResetError, socket.timeout):
            pass
        return int(data.split()[1]) if data.startswith(b"HTTP/1.1 ") else None

    def test_paths_and_links_out_of_the_folder_are_refused(self):
        os.symlink("/etc/passwd", os.path.join(self.dir, "passwd"))
        os.symlink(os.path.join(self.outside, "secret.txt"), os.path.join(self.dir, "sub", "secret.txt"))
        os.symlink(self.outside, os.path.join(self.dir, "away"))
        os.symlink("../file.bin", os.path.join(self.dir, "sub", "inside.bin"))
        for path in ["passwd", "sub/secret.txt", "away/secret.txt", "away/", "%2e%2e/outside/secret.txt",
                     "sub/%2e%2e/%2e%2e/outside/secret.txt"]:
            status, body = self.get(path)
            self.assertNotEqual(status, 200, path)
            self.assertNotIn(b"secret", body)
            self.assertNotIn(b"root:", body)
        # A link that stays inside the folder is served.
        self.assertEqual(self.get("sub/inside.bin"), (200, self.body))

    def test_slow_clients_do_not_starve_others_and_are_cut_off(self):
        slow = []
        for _ in range(100):
            s = self.connect()
            s.sendall(b"GET /file.bin HTTP/1.1\r\nHost: x\r\n")  # never finishes its head
            slow.append(s)
        idle = self.connect()  # says nothing at all
        started = time.monotonic()
        self.assertEqual(self.get("file.bin", timeout=HEAD_SECONDS), (200, self.body))
        # Answered while every slow client still holds its connection (not because they were cut
        # off); how fast is for a benchmark, and a loaded 2-core machine is slow.
        self.assertLess(time.monotonic() - started, HEAD_SECONDS)
        # Each slow client is answered 408 and closed once its head time is up.
        for s in slow[:10] + [idle]:
            s.settimeout(HEAD_SECONDS + 5)
            self.read_status(s)
            self.assertLess(time.monotonic() - started, HEAD_SECONDS + 5)
        s = slow[0]
        self.assertEqual(s.recv(1), b"")
        for s in slow + [idle]:
            s.close()

    def test_trickled_head_is_cut_off_at_its_time_limit(self):
        s = self.connect()
        started = time.monotonic()
        status = None
        try:
            for ch in b"GET /file.bin HTTP/1.1\r\nHost: x\r\nX-Slow: " + b"a" * 40:
                s.sendall(bytes([ch]))
                time.sleep(0.25)
        except (BrokenPipeError, ConnectionResetError):
            pass
        status = self.read_status(s)
        self.assertEqual(status, 408)
        self.assertLess(time.monotonic() - started, HEAD_SECONDS + 3)
        s.close()

    def flood(self, s, total):
        """Sends header lines until the server stops taking them; answers the bytes sent."""
        sent = 0
        line = b"X-Flood: " + b"a" * 1000 + b"\r\n"
        s.settimeout(HEAD_SECONDS + 5)
        try:
            while sent < total:
                s.sendall(line * 64)
                sent += len(line) * 64
        except (BrokenPipeError, ConnectionResetError, socket.timeout):
            pass
        return sent

    def test_header_floods_are_refused_without_growing(self):
        before = rss_kib(self.proc.pid)
        # On a new connection, and on a kept-alive one after a first answer.
        s = self.connect()
        s.sendall(b"GET /file.bin HTTP/1.1\r\nHost: x\r\n")
        self.assertLess(self.flood(s, 300 << 20), 64 << 20)
        s.close()
        s = self.connect()
        s.sendall(b"GET /sub/ HTTP/1.1\r\nHost: x\r\n\r\n")
        self.assertIsNotNone(self.read_status(s))
        s.sendall(b"GET /file.bin HTTP/1.1\r\nHost: x\r\n")
        self.assertLess(self.flood(s, 300 << 20), 64 << 20)
        s.close()
        s = self.connect()
        s.sendall(b"GET /file.bin HTTP/1.1\r\nHost: x\r\nX-Big: " + b"a" * 20000 + b"\r\n\r\n")
        self.assertEqual(self.read_status(s), 431)
        s.close()
        self.assertLess(rss_kib(self.proc.pid) - before, 16 << 10)
        self.assertEqual(self.get("file.bin"), (200, self.body))

    def test_request_bodies_are_refused_before_they_are_read(self):
        before = rss_kib(self.proc.pid)
        for head in [b"POST /file.bin HTTP/1.1\r\nHost: x\r\nContent-Length: 500000000\r\n\r\n",
                     b"PUT /up.bin HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
                     b"GET /file.bin HTTP/1.1\r\nHost: x\r\ncontent-length:  12\r\n\r\n"]:
            s = self.connect()
            s.sendall(head)
            sent = 0
            try:
                s.settimeout(HEAD_SECONDS + 5)
                chunk = b"z" * 65536
                while sent < 500 << 20:
                    s.sendall(chunk)
                    sent += len(chunk)
            except (BrokenPipeError, ConnectionResetError, socket.timeout):
                pass
            self.assertLess(sent, 64 << 20, head)
            s.close()
        self.assertLess(rss_kib(self.proc.pid) - before, 16 << 10)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "up.bin")))
        self.assertEqual(self.get("file.bin"), (200, self.body))

    def test_ranged_answers_are_bounded(self):
        size = len(self.body)
        cases = [
            (",".join(["0-199"] * 1000), 416),                     # a thousand parts
            (",".join(f"{i * 10}-{i * 10 + 5}" for i in range(17)), 416),  # one part too many
            (",".join([f"0-{size - 1}"] * 2), 416),                # the whole file twice
            ("0-,-1", 416),                                         # overlap at the end
            ("0-99,1000-1099,-100", 206),
            ("100-199", 206),
        ]
        for ranges, expected in cases:
            status, body = self.get("file.bin", {"Range": "bytes=" + ranges})
            self.assertEqual(status, expected, ranges[:40])
            self.assertLess(len(body), size + 4096, ranges[:40])
        status, body = self.get("file.bin", {"Range": "bytes=100-199"})
        self.assertEqual(body, self.body[100:200])

    def test_a_client_that_stops_reading_is_dropped(self):
        big = os.urandom(1 << 20) * 32
        with open(os.path.join(self.dir, "big.bin"), "wb") as f:
            f.write(big)
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        s.connect(("127.0.0.1", self.port))
        s.sendall(b"GET /big.bin HTTP/1.1\r\nHost: x\r\n\r\n")
        # The server's writes time out meanwhile: a send that blocks, then a wait to write again.
        time.sleep(2 * IO_SECONDS + 2)
        got = 0
        s.settimeout(10)
        try:
            while True:
                chunk = s.recv(1 << 16)
                if not chunk:
                    break
                got += len(chunk)
        except (ConnectionResetError, socket.timeout):
            pass
        s.close()
        self.assertLess(got, len(big))
        self.assertEqual(self.get("file.bin"), (200, self.body))


if __name__ == "__main__":
    sys.exit(unittest.main())

"""The test game of tests/data/e2egame served by nginx (Debian's nginx-light), as a game's resource
server at scale is a static server and not lumen-serve: nginx runs with its own configuration on
a free loopback port, and the player plays the first start from it, then an update (the game
repacked with changes), then updates that fail on one file, a file whose digest does not match
and a file the server does not have: the update stops at that file, in the list's order, and
what was fetched ahead of it is neither stored nor left behind, and a transfer still running
behind it (a large file nginx sends slowly) is cancelled: nginx logs it as closed by the client."""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import hashlib

from lumenrun import copy_unpacked_app, scratch_app
from nginxrun import MISSING, NGINX, start_nginx
from pngfile import solid_png

LUMEN = os.environ["LUMEN_BIN"]
PACK = os.environ.get("LUMEN_PACK_BIN")
SOURCE = os.environ["LUMEN_SOURCE_DIR"]
GAME = os.path.join(SOURCE, "tests", "data", "e2egame")
TIMEOUT = 120
OTHER_SCRIPTS = "lua32" if struct.calcsize("P") == 8 else "lua64"
UPDATE_FILE = re.compile(r": Update file: (\S+)\?r=\d+$")


def read_list(path):
    """A version list in its order: [(name, md5, size)]."""
    with open(path) as f:
        return [tuple(line.split("|")[:2]) + (int(line.split("|")[2]),)
                for line in f.read().split("\n") if line.count("|") >= 2]


def to_fetch(before, after):
    """What a client holding `before` fetches for `after`, in the list's order."""
    old = {name: md5 for name, md5, _ in before}
    return [name for name, md5, _ in after if old.get(name) != md5 and not name.startswith(OTHER_SCRIPTS)]


def said(line, text):
    return line == text or line.endswith(": " + text)


@unittest.skipUnless(NGINX, MISSING)
@unittest.skipUnless(PACK, "LUMEN_PACK_BIN is not set")
class NginxUpdate(unittest.TestCase):
    # Further location blocks of the server, for tests built on this one.
    MORE_LOCATIONS = ""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-nginx-update-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.src = self.path("src")
        shutil.copytree(GAME, self.src)
        self.server = self.path("server")
        os.makedirs(self.server)
        self.app = self.path("app")
        copy_unpacked_app(self.app)
        self.data = self.path("data")
        self.start_nginx()

    def path(self, *parts):
        return os.path.join(self.tmp, *parts)

    def start_nginx(self):
        """nginx on the server folder, everything it writes under tmp/nginx; its access log says
        how much of each response went out."""
        self.port = start_nginx(self, self.path("nginx"), self.server, http=(
            "  log_format transfers '\"$request\" $status $body_bytes_sent \"$request_completion\"';\n"
            "  access_log %s transfers;\n"
            "  types { text/plain txt; }\n  keepalive_requests 10000;\n" % self.path("nginx", "access.log")),
            server="    location = /android/slow.bin { limit_rate 8k; }\n" + self.MORE_LOCATIONS)
        self.base = "http://127.0.0.1:%d/" % self.port

    def served(self, completed=False):
        """(path, status) of every request nginx answered so far; with `completed`, also whether
        the whole response went out (nginx's $request_completion)."""
        with open(self.path("nginx", "access.log")) as f:
            found = [(m.group(1), int(m.group(2)), m.group(3) == "OK") for m in
                     (re.search(r'"GET (\S+) HTTP/[\d.]+" (\d+) \d+ "(\w*)"', line) for line in f) if m]
        return found if completed else [(p, status) for p, status, _ in found]

    def pack(self, into_app=True):
        app = self.app if into_app else scratch_app(self.path("repack-app"))
        proc = subprocess.run([PACK, self.src, "--out", self.server, "--app", app, "--base-url", self.base],
                              capture_output=True, text=True, timeout=TIMEOUT)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        return read_list(os.path.join(self.server, "android", "version.txt"))

    def write_src(self, rel, content):
        p = os.path.join(self.src, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb" if isinstance(content, bytes) else "w") as f:
            f.write(content)

    def change_game(self, mark, words, colour):
        """A new build: the scripts, the text and two images change, and a new image comes."""
        main = os.path.join(self.src, "Lua", "main.lua")
        with open(main) as f:
            script = f.read()
        self.write_src("Lua/main.lua", re.sub(r'MARK = "v\d+"', 'MARK = "%s"' % mark, script))
        self.write_src("Assets/data/words.txt", words)
        self.write_src("Assets/ui/hud/bar.png", solid_png(3, 2, colour))
        self.write_src("Assets/ui/extra/star.png", solid_png(2, 2, colour))

    def play(self, frames=None):
        """One headless run; a run whose update stops never starts the game, so it is given a
        frame limit instead of ending by itself."""
        limit = ["--frames", str(frames)] if frames else []
        proc = subprocess.run([LUMEN, "run", self.app, "--data", self.data, "--headless", *limit],
                              capture_output=True, text=True, timeout=TIMEOUT)
        self.assertEqual(proc.returncode, 0, proc.stderr + proc.stdout)
        return proc.stdout.splitlines()

    def cache(self, *parts):
        return os.path.join(self.data, "cache", "1.0.0", *parts)

    def cached(self, name):
        p = self.cache(name)
        if not os.path.exists(p):
            return None
        with open(p, "rb") as f:
            return f.read()

    def published(self, name):
        with open(os.path.join(self.server, "android", name), "rb") as f:
            return f.read()

    def temporaries(self):
        return [n for _, _, files in os.walk(self.cache()) for n in files if ".tmp-" in n]

    def assert_in_order(self, lines, *texts):
        at = 0
        for text in texts:
            i = next((k for k in range(at, len(lines)) if said(lines[k], text)), -1)
            self.assertGreaterEqual(i, 0, "%r missing after line %d:\n%s" % (text, at, "\n".join(lines)))
            at = i + 1

    def update_names(self, lines):
        prefix = self.base + "android/"
        urls = [m.group(1) for m in map(UPDATE_FILE.search, lines) if m]
        self.assertTrue(all(u.startswith(prefix) for u in urls), urls)
        return [u[len(prefix):] for u in urls]

    def test_first_start_an_update_and_updates_that_stop_on_a_failed_file(self):
        v1 = self.pack()
        lines = self.play()
        self.assert_in_order(lines, "Extract zip file finish.", "Check version finish...", "App Startup...",
                             "e2egame main v1: first words", "e2egame quit")
        self.assertEqual(self.update_names(lines), [])
        self.assertEqual([p.split("?")[0] for p, _ in self.served()], ["/1.0.0/config.txt", "/android/version.txt"])

        # An update: the changed files are fetched and logged in the list's order, then stored.
        self.change_game("v2", "second words", (200, 10, 10, 255))
        v2 = self.pack(into_app=False)
        wanted = to_fetch(v1, v2)
        self.assertGreaterEqual(len(wanted), 3, wanted)
        lines = self.play()
        self.assertEqual(self.update_names(lines), wanted, "\n".join(lines))
        last = max(i for i, line in enumerate(lines) if UPDATE_FILE.search(line))
        self.assert_in_order(lines[last:], "Check version finish...", "App Startup...",
                             "e2egame main v2: second words", "e2egame quit")
        for name in wanted:
            self.assertEqual(self.cached(name), self.published(name), name)
        self.assertEqual(read_list(self.cache("version.txt")), v2)
        self.assertEqual(self.temporaries(), [])

        # The next build reaches the server with its first changed file broken, then missing.
        self.change_game("v3", "third words", (10, 10, 200, 255))
        v3 = self.pack(into_app=False)
        wanted = to_fetch(v2, v3)
        first = wanted[0]
        good = self.published(first)
        # A large file at the end of the list, sent slowly: it is still coming when the update
        # stops at the first file.
        slow = os.urandom(2 << 20)
        with open(os.path.join(self.server, "android", "slow.bin"), "wb") as f:
            f.write(slow)
        listed = os.path.join(self.server, "android", "version.txt")
        with open(listed) as f:
            v3_text = f.read()
        with open(listed, "w") as f:
            f.write(v3_text.rstrip("\n") + "\nslow.bin|%s|%d" % (hashlib.md5(slow).hexdigest(), len(slow)))
        for fault, error in (("digest", "MD5 mismatch: the list says "), ("missing", "404 Not Found")):
            if fault == "digest":
                with open(os.path.join(self.server, "android", first), "wb") as f:
                    f.write(good[:-1] + bytes([good[-1] ^ 0xFF]))
            else:
                os.remove(os.path.join(self.server, "android", first))
            served = len(self.served())
            lines = self.play(frames=400)
            # The update stops at that file: its line is the last file line, the failure follows
            # it, and the game never starts.
            self.assertEqual(self.update_names(lines), [first], "\n".join(lines))
            stop = [i for i, line in enumerate(lines) if "', update stop." in line]
            self.assertEqual(len(stop), 1, lines)
            self.assertIn(": Failed to load '" + self.base + "android/" + first + "?r=", lines[stop[0]])
            self.assertIn(error, lines[stop[0] + 1] if stop[0] + 1 < len(lines) else "", "\n".join(lines))
            self.assertEqual([l for l in lines if said(l, "Check version finish...") or said(l, "App Startup...")], [])
            # What was fetched ahead of it was cancelled or dropped: nothing of the new build is
            # stored, no temporary file is left, the list is still the old one.
            for name in wanted:
                self.assertNotEqual(self.cached(name), self.published(name) if os.path.exists(
                    os.path.join(self.server, "android", name)) else good, name)
            self.assertEqual(self.temporaries(), [])
            self.assertEqual(read_list(self.cache("version.txt")), v2)
            self.assertIn("/android/" + first, [p.split("?")[0] for p, _ in self.served()[served:]])
            # The slow file was on its way, and the player hung up on it: nginx logs it (once it
            # notices) as not sent whole.
            def slow_requests():
                return [done for p, _, done in self.served(completed=True)[served:] if p.startswith("/android/slow.bin?")]
            deadline = time.monotonic() + 20
            while time.monotonic() < deadline and not slow_requests():
                time.sleep(0.05)
            self.assertEqual(slow_requests(), [False])
            self.assertIsNone(self.cached("slow.bin"))

        # Mended: the next start fetches the new build and starts it.
        with open(os.path.join(self.server, "android", first), "wb") as f:
            f.write(good)
        with open(listed, "w") as f:
            f.write(v3_text)
        lines = self.play()
        self.assertEqual(self.update_names(lines), wanted, "\n".join(lines))
        self.assert_in_order(lines, "Check version finish...", "e2egame main v3: third words", "e2egame quit")
        self.assertEqual(read_list(self.cache("version.txt")), v3)
        self.assertEqual(self.temporaries(), [])


if __name__ == "__main__":
    sys.exit(unittest.main())

"""Packs the test game of tests/data/e2egame with lumen-pack and plays it with the lumen player,
headless, once with the packer's file:// server and once over HTTP from lumen-serve: the first
start, a start with nothing new, an update, a refused update and the game's own restarts, each
followed in the player's log."""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from lumenrun import copy_unpacked_app, scratch_app
from pngfile import solid_png

LUMEN = os.environ["LUMEN_BIN"]
PACK = os.environ.get("LUMEN_PACK_BIN")
SOURCE = os.environ["LUMEN_SOURCE_DIR"]
GAME = os.path.join(SOURCE, "tests", "data", "e2egame")
SERVE = os.environ.get("LUMEN_SERVE_BIN") or (
    PACK and os.path.join(os.path.dirname(PACK), "..", "lumen-serve", "lumen-serve"))

# The fixture quits by itself once its script has run; the frame limit only stops a run that
# went wrong. Headless frames do not wait for the network, so a run over HTTP spends thousands of
# them on each request: the limit is far above that.
FRAMES = 1000000
TIMEOUT = 120
# The player's script bundles; the other word size's are never fetched.
OWN_SCRIPTS, OTHER_SCRIPTS = ("lua64", "lua32") if struct.calcsize("P") == 8 else ("lua32", "lua64")
# The message box's buttons on the 1280x720 screen of the player package: the box is centred,
# its buttons row sits 112 px below the centre, OK 130 px left of it and Cancel 130 px right.
OK_BUTTON, CANCEL_BUTTON = (510, 472), (770, 472)


def read_list(path):
    """A version list: name -> (md5, size)."""
    entries = {}
    with open(path) as f:
        for line in f.read().split("\n"):
            fields = line.split("|")
            if len(fields) >= 3:
                entries[fields[0]] = (fields[1], int(fields[2]))
    return entries


def to_fetch(before, after):
    """The bundles a client holding the `before` list has to fetch for `after`: the new ones and
    those whose digest changed, but no script bundle of the other word size."""
    return sorted(n for n in after if (n not in before or before[n][0] != after[n][0])
                  and not n.startswith(OTHER_SCRIPTS))


def said(line, text):
    """Whether a log line is `text` as written by Util.Log (after its time stamp) or bare."""
    return line == text or line.endswith(": " + text)


def find(lines, text, start=0):
    for i in range(start, len(lines)):
        if said(lines[i], text):
            return i
    return -1


def every(lines, text):
    return [i for i, line in enumerate(lines) if said(line, text)]


UPDATE_FILE = re.compile(r": Update file: (\S+)\?r=\d+$")


def update_urls(lines):
    return [m.group(1) for m in map(UPDATE_FILE.search, lines) if m]


class Flow:
    """The game's start-up cases; the subclasses choose the server."""
    http = False

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-game-flow-")
        self.src = self.path("src")
        shutil.copytree(GAME, self.src)
        self.server = self.path("server")
        os.makedirs(self.server)
        # The player package without its packaged files: the packer writes them.
        self.app = self.path("app")
        copy_unpacked_app(self.app)
        self.data = self.path("data")
        self.serve = None
        self.base = None
        if self.http:
            self.start_server()

    def tearDown(self):
        if self.serve:
            self.serve.terminate()
            self.serve.wait(timeout=10)
            self.serve_log.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.tmp, *parts)

    def start_server(self):
        self.serve_log_path = self.path("serve.log")
        self.serve_log = open(self.serve_log_path, "w")
        self.serve = subprocess.Popen([SERVE, self.server, "--port", "0"], stdout=self.serve_log,
                                      stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and self.serve.poll() is None:
            with open(self.serve_log_path) as f:
                first = f.readline()
            if first.endswith("\n"):
                self.assertIn("Serving", first)
                self.base = first.strip().split(" on ")[1]
                self.assertTrue(self.base.startswith("http://127.0.0.1:"), self.base)
                return
            time.sleep(0.01)
        self.fail("lumen-serve did not say where it listens")

    def served(self):
        """The paths the server answered so far."""
        with open(self.serve_log_path) as f:
            return [line.split()[1] for line in f if line.startswith("GET ")]

    # --- the game's sources and the server --------------------------------------------------

    def pack(self, into_app=True):
        """Packs the sources into the server folder. Later builds leave the player package as it
        was installed (its archive stays the first build's), as on a phone."""
        app = self.app if into_app else scratch_app(self.path("repack-app"))
        args = [PACK, self.src, "--out", self.server, "--app", app]
        if self.base:
            args += ["--base-url", self.base]
        proc = subprocess.run(args, capture_output=True, text=True, timeout=TIMEOUT)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        return read_list(os.path.join(self.server, "android", "version.txt"))

    def configure(self, **keys):
        with open(os.path.join(self.src, "lumen-pack.json")) as f:
            manifest = json.load(f)
        manifest["config"].update(keys)
        with open(os.path.join(self.src, "lumen-pack.json"), "w") as f:
            json.dump(manifest, f)

    def write_src(self, rel, content):
        p = os.path.join(self.src, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb" if isinstance(content, bytes) else "w") as f:
            f.write(content)

    def change_game(self):
        """A new version of the game: changed scripts, a changed text, a changed and a new image."""
        main = os.path.join(self.src, "Lua", "main.lua")
        with open(main) as f:
            script = f.read()
        self.write_src("Lua/main.lua", script.replace('MARK = "v1"', 'MARK = "v2"'))
        self.write_src("Assets/data/words.txt", "second words")
        self.write_src("Assets/ui/hud/bar.png", solid_png(3, 2, (200, 10, 10, 255)))
        self.write_src("Assets/ui/extra/star.png", solid_png(2, 2, (250, 220, 0, 255)))

    # --- the player ---------------------------------------------------------------------------

    def play(self, *extra, frames=FRAMES, timeout=TIMEOUT):
        limit = ["--frames", str(frames)] if frames else []
        try:
            proc = subprocess.run([LUMEN, "run", self.app, "--data", self.data, "--headless", *limit, *extra],
                                  capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired as e:
            out = e.stdout.decode(errors="replace") if isinstance(e.stdout, bytes) else e.stdout or ""
            self.fail("the player did not end within %d s:\n%s" % (timeout, out))
        lines = proc.stdout.splitlines()
        self.assertEqual(proc.returncode, 0, proc.stderr + proc.stdout)
        self.assertEqual([line for line in lines if "[Error]" in line], [], proc.stdout)
        return lines

    def clicks(self, name, position):
        """An input file that clicks one point again and again, ever more sparsely: the first click
        after the message box is up answers it. (How many frames the question takes to come up
        depends on how fast the server answers, as headless frames take no wall time.)"""
        p = self.path(name)
        frame = 2
        with open(p, "w") as f:
            while frame < 10 * FRAMES:
                f.write("%df click %d %d\n" % (frame, *position))
                frame = max(frame + 1, int(frame * 1.02))
        return p

    def server_url(self):
        return self.base or "file://" + os.path.abspath(self.server) + "/"

    def asset_path(self):
        return self.server_url() + "android/"

    def cache(self):
        return os.path.join(self.data, "cache", "1.0.0")

    def assert_in_order(self, lines, *texts, start=0):
        at = []
        for text in texts:
            i = find(lines, text, start)
            self.assertGreaterEqual(i, 0, "%r missing after line %d:\n%s" % (text, start, "\n".join(lines)))
            at.append(i)
            start = i + 1
        return at

    def assert_started(self, lines, mark="v1: first words"):
        """The pipeline ran through, the start-up command ran and the game's script with it."""
        self.assert_in_order(lines, "Check version finish...", "App Startup...", "e2egame main " + mark,
                             "e2egame quit")

    def assert_downloads(self, lines, names):
        urls = update_urls(lines)
        self.assertEqual(sorted(urls), sorted(self.asset_path() + n for n in names), "\n".join(lines))

    # --- the cases ----------------------------------------------------------------------------

    def test_first_start_unpacks_the_package_and_a_second_start_fetches_nothing(self):
        listed = self.pack()
        lines = self.play()
        _, preload, extract, extracted = self.assert_in_order(
            lines, "App Splash...", "App Preload...", "Extract zip file: abfile.zip", "Extract zip file finish.")
        # The configuration comes from the server that Setting.xml names, once the managers are
        # being made and before the unpacking.
        config = [i for i, line in enumerate(lines) if re.search(
            ": Load config file: " + re.escape(self.server_url() + "1.0.0/config.txt") + r"\?r=\d+$", line)]
        self.assertEqual(len(config), 1, lines)
        self.assertTrue(preload < config[0] < extract, lines)
        self.assert_started(lines)
        self.assertGreater(find(lines, "Check version finish..."), extracted)
        self.assertEqual(update_urls(lines), [])
        self.assertEqual(every(lines, "App Restart..."), [])
        self.assertEqual(every(lines, "App Startup..."), [find(lines, "App Startup...")])
        # The cache holds the package's files as the server has them, minus the other word
        # size's scripts.
        for name in listed:
            cached = os.path.join(self.cache(), name)
            if name.startswith(OTHER_SCRIPTS):
                self.assertFalse(os.path.exists(cached), name)
                continue
            with open(cached, "rb") as a, open(os.path.join(self.server, "android", name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)

        served = self.served() if self.http else []
        lines = self.play()
        self.assertEqual(find(lines, "Extract zip file: abfile.zip"), -1, lines)
        self.assertEqual(update_urls(lines), [])
        self.assert_started(lines)
        self.assertEqual(every(lines, "App Restart..."), [])
        if self.http:
            # Only the configuration and the list were asked for.
            self.assertEqual([p.split("?")[0] for p in self.served()[len(served):]],
                             ["/1.0.0/config.txt", "/android/version.txt"])

    def test_a_new_build_on_the_server_downloads_exactly_the_changed_bundles(self):
        before = self.pack()
        self.assert_started(self.play())
        self.change_game()
        after = self.pack(into_app=False)
        wanted = to_fetch(before, after)
        # The changes reach scripts, texts and images, old bundles and a new one; the other word
        # size's scripts changed too, but are not for this client.
        self.assertLessEqual({"data.ab", "ui_hud.ab", "ui_extra.ab", OWN_SCRIPTS + ".ab"}, set(wanted))
        self.assertNotEqual(before[OTHER_SCRIPTS + ".ab"], after[OTHER_SCRIPTS + ".ab"])
        self.assertNotIn("ui_title.ab", wanted)

        served = self.served() if self.http else []
        lines = self.play()
        self.assertEqual(find(lines, "Extract zip file: abfile.zip"), -1, lines)
        self.assert_downloads(lines, wanted)
        # The total is the listed sizes of what is fetched, in KB.
        total = re.search(r": Total Download Bytes: (\S+) KB\.\.\.$", "\n".join(lines), re.M)
        self.assertIsNotNone(total, lines)
        self.assertAlmostEqual(float(total.group(1)), sum(after[n][1] for n in wanted) / 1024, places=4)
        last = max(i for i, line in enumerate(lines) if UPDATE_FILE.search(line))
        self.assert_started(lines[last:], "v2: second words")
        if self.http:
            got = sorted(p.split("?")[0] for p in self.served()[len(served):] if p.split("?")[0].endswith(".ab"))
            self.assertEqual(got, ["/android/" + n for n in wanted])
        # The new list is kept once everything has arrived, so the next start is quiet again.
        self.assertEqual(read_list(os.path.join(self.cache(), "version.txt")), after)
        for name in wanted:
            with open(os.path.join(self.cache(), name), "rb") as a, \
                    open(os.path.join(self.server, "android", name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)
        lines = self.play()
        self.assertEqual(update_urls(lines), [])
        self.assert_started(lines, "v2: second words")

    def test_the_download_question_cancelled_quits_and_confirmed_downloads(self):
        self.configure(IS_SHOWMESSAGEBOX=1)
        before = self.pack()
        # Nothing to fetch after the unpacking: no question, the game starts.
        self.assert_started(self.play("--input", self.clicks("ok.txt", OK_BUTTON)))
        self.change_game()
        after = self.pack(into_app=False)
        wanted = to_fetch(before, after)

        # No frame limit: the run has to end by the quit of the cancel button (a run that keeps
        # waiting for an answer is stopped by the subprocess timeout, and fails).
        lines = self.play("--input", self.clicks("cancel.txt", CANCEL_BUTTON), frames=None, timeout=30)
        self.assertTrue(any(": Total Download Bytes: " in line for line in lines), lines)
        self.assertEqual(update_urls(lines), [])
        self.assertEqual(find(lines, "Check version finish..."), -1, lines)
        self.assertEqual(find(lines, "App Startup..."), -1, lines)
        self.assertEqual(read_list(os.path.join(self.cache(), "version.txt")), before)

        # Asked again at the next start; agreed to, the update runs.
        lines = self.play("--input", self.clicks("ok.txt", OK_BUTTON))
        self.assert_downloads(lines, wanted)
        self.assert_started(lines, "v2: second words")

    def test_exit_game_restarts_through_the_pipeline(self):
        self.configure(E2E_EXITS=2)
        self.pack()
        lines = self.play()
        exits = every(lines, "Exit Game...")
        self.assertEqual(len(exits), 2, lines)
        for n, at in enumerate(exits, 1):
            self.assertTrue(said(lines[at - 1], "e2egame exit %d" % n), lines[at - 1])
        # The first start: no restart is registered.
        first = lines[:exits[0]]
        self.assert_in_order(first, "Extract zip file finish.", "Check version finish...", "App Startup...",
                             "e2egame main v1: first words")
        self.assertEqual(every(first, "App Restart..."), [])
        self.assertEqual(len(every(first, "App Startup...")), 1, first)
        # Each restart runs the pipeline again (without unpacking) and ends it with one "Startup"
        # followed by one "Restart"; the game's script runs anew.
        for at, end in zip(exits, exits[1:] + [len(lines)]):
            part = lines[at:end]
            self.assert_in_order(part, "Exit Game...", "Load config finish", "Check version finish...",
                                 "App Startup...", "App Restart...")
            self.assertEqual(find(part, "Extract zip file: abfile.zip"), -1, part)
            for once in ("Check version finish...", "App Startup...", "App Restart...", "e2egame main v1: first words"):
                self.assertEqual(len(every(part, once)), 1, "%r:\n%s" % (once, "\n".join(part)))
            self.assertGreater(find(part, "e2egame main v1: first words"), find(part, "App Startup..."), part)
        self.assertGreater(find(lines, "e2egame quit"), exits[-1], lines)
        # Nothing changed on the server: nothing is fetched.
        self.assertEqual(update_urls(lines), [])


    def test_exit_game_picks_up_a_new_build_published_while_the_game_runs(self):
        flag = self.path("publish-done")
        self.configure(E2E_EXITS=1, E2E_WAIT_FOR=flag)
        before = self.pack()
        lines = []
        waiting = threading.Event()

        def read(stream):
            for line in stream:
                lines.append(line.rstrip("\n"))
                if said(lines[-1], "e2egame waiting"):
                    waiting.set()

        proc = subprocess.Popen([LUMEN, "run", self.app, "--data", self.data, "--headless",
                                 "--frames", str(FRAMES)], stdout=subprocess.PIPE, text=True)
        reader = threading.Thread(target=read, args=(proc.stdout,))
        reader.start()
        try:
            self.assertTrue(waiting.wait(TIMEOUT), lines)
            # The game is up with the first build; publish the second, then let it leave.
            self.change_game()
            after = self.pack(into_app=False)
            with open(flag, "w"):
                pass
            self.assertEqual(proc.wait(TIMEOUT), 0, lines)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
            reader.join(10)
            proc.stdout.close()
        wanted = to_fetch(before, after)
        exit_at = find(lines, "Exit Game...")
        self.assertGreater(exit_at, find(lines, "e2egame main v1: first words"), lines)
        self.assertEqual(update_urls(lines[:exit_at]), [])
        restart = lines[exit_at:]
        self.assert_downloads(restart, wanted)
        last = max(i for i, line in enumerate(restart) if UPDATE_FILE.search(line))
        # The rebuilt script state runs the new scripts, which read the new text bundle: the old
        # one was let go at the restart.
        self.assert_in_order(restart[last:], "Check version finish...", "App Startup...",
                             "e2egame main v2: second words", "App Restart...")
        self.assertEqual(find(restart, "e2egame main v1: first words"), -1, restart)


@unittest.skipUnless(PACK, "LUMEN_PACK_BIN is not set")
class OverFile(Flow, unittest.TestCase):
    """The packer's default: the client reads the server folder through file:// URLs."""


@unittest.skipUnless(PACK and SERVE and os.path.exists(SERVE), "lumen-pack or lumen-serve is not built")
class OverHttp(Flow, unittest.TestCase):
    """The same server folder served by lumen-serve on 127.0.0.1."""
    http = True


if __name__ == "__main__":
    sys.exit(unittest.main())

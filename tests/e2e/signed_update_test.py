"""Signed updates and resumed downloads of the test game of tests/data/e2egame, served by nginx
(Debian's nginx-light) on a free loopback port, played by the real player.

Signed: the package trusts the key lumen-pack keygen made; a signed update is taken; an attacker's
script re-listed with its new MD5, a rolled-back list, an expired list and unsigned files are each
refused with one line naming the file and the reason while the installed version plays on; two
keys rotate. Resumed: a 50 MB file cut off at 60 % by a kill -9 is continued with a Range request
(nginx counts about 40 % more bytes sent), and one that changed on the server meanwhile is fetched
whole (If-Range), its digest checked either way."""
import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest

import nginx_update_test as base

LUMEN = base.LUMEN
PACK = base.PACK
TIMEOUT = base.TIMEOUT
BIG = 50 * 1000 * 1000


class Served(base.NginxUpdate):
    """The nginx fixture of the update e2e test, without its test, the big file sent at 16 MB/s."""
    test_first_start_an_update_and_updates_that_stop_on_a_failed_file = None
    MORE_LOCATIONS = "    location = /android/big.ab { limit_rate 16m; }\n"

    def transfers(self, path):
        """(status, bytes sent) of every request for `path`, in order."""
        with open(self.path("nginx", "access.log")) as f:
            found = [(int(m.group(2)), int(m.group(3))) for m in
                     (re.search(r'"GET (\S+) HTTP/[\d.]+" (\d+) (\d+) ', line) for line in f)
                     if m and m.group(1).split("?")[0] == path]
        return found

    def pack_with(self, *extra, into_app=False):
        app = self.app if into_app else base.scratch_app(self.path("repack-app"))
        proc = subprocess.run([PACK, self.src, "--out", self.server, "--app", app, "--base-url", self.base, *extra],
                              capture_output=True, text=True, timeout=TIMEOUT)
        self.assertEqual(proc.returncode, 0, proc.stderr + proc.stdout)
        return proc

    def keygen(self, name):
        key = self.path(name)
        proc = subprocess.run([PACK, "keygen", key], capture_output=True, text=True, timeout=TIMEOUT)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        return key

    def refused(self, lines, name):
        """The refusals of `name` in the log, from "Refused" on."""
        mark = "Refused " + name + ": "
        return [l[l.index(mark):] for l in lines if mark in l]


@unittest.skipUnless(base.NGINX, "nginx is not installed (Debian package nginx-light; scripts/setup installs it)")
@unittest.skipUnless(PACK, "LUMEN_PACK_BIN is not set")
class SignedUpdate(Served):
    def test_signed_updates_refusals_and_rotation(self):
        key = self.keygen("game.key")
        self.assertEqual(oct(os.stat(key).st_mode & 0o777), "0o600")
        again = subprocess.run([PACK, "keygen", key], capture_output=True, text=True, timeout=TIMEOUT)
        self.assertEqual(again.returncode, 1)
        self.assertIn("never overwritten", again.stderr)

        # Unsigned builds warn; signed ones do not, and an unchanged signed build is the same bytes.
        unsigned = self.pack_with()
        self.assertIn("warning: updates are unsigned", unsigned.stdout)
        # A key the build knows only now goes into the configuration before it is signed.
        proc = self.pack_with("--sign", key, "--config", "E2E_EXTRA=late", into_app=True)
        self.assertNotIn("unsigned", proc.stdout)
        with open(os.path.join(self.server, "1.0.0", "config.txt")) as f:
            self.assertIn("E2E_EXTRA=late\n", f.read())
        android = os.path.join(self.server, "android")
        first = {n: self.published(n) for n in ("version.txt.sig", "pversion.txt.sig")}
        self.pack_with("--sign", key, "--config", "E2E_EXTRA=late", into_app=True)
        self.assertEqual({n: self.published(n) for n in first}, first)
        self.assertIn("sequence 1\n", first["version.txt.sig"].decode())
        with open(os.path.join(self.app, "StreamingAssets", "UpdateKeys.txt")) as f:
            with open(key + ".pub") as pub:
                self.assertIn(pub.read().strip(), f.read())
        v1_android = self.path("v1-android")
        shutil.copytree(android, v1_android)

        lines = self.play()
        self.assert_in_order(lines, "Extract zip file finish.", "Check version finish...", "e2egame main v1: first words")
        self.assertEqual([l for l in lines if "Refused" in l], [])

        # A signed update is taken; its side file becomes the installed one.
        self.change_game("v2", "second words", (200, 10, 10, 255))
        self.pack_with("--sign", key)
        self.assertIn("sequence 2\n", self.published("version.txt.sig").decode())
        lines = self.play()
        self.assert_in_order(lines, "Check version finish...", "e2egame main v2: second words")
        self.assertEqual(self.cached("version.txt.sig"), self.published("version.txt.sig"))
        v2_android = self.path("v2-android")
        shutil.copytree(android, v2_android)

        # An attacker's server: a changed script, re-listed with its new MD5, beside the old side
        # file (a side file of their own cannot carry a signature by the game's key).
        main = os.path.join(self.src, "Lua", "main.lua")
        with open(main) as f:
            script = f.read()
        with open(main, "w") as f:
            f.write(script.replace('MARK = "v2"', 'MARK = "evil"'))
        evil_out = self.path("evil-server")
        proc = subprocess.run([PACK, self.src, "--out", evil_out, "--app", base.scratch_app(self.path("evil-app")), "--base-url", self.base],
                              capture_output=True, text=True, timeout=TIMEOUT)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        for name in os.listdir(os.path.join(evil_out, "android")):
            if name.startswith("lua") or name == "version.txt":
                shutil.copy(os.path.join(evil_out, "android", name), os.path.join(android, name))
        with open(main, "w") as f:
            f.write(script)
        lines = self.play()
        [why] = self.refused(lines, "version.txt")
        self.assertIn("its SHA-256 is ", why)
        self.assert_in_order(lines, "Check version finish...", "e2egame main v2: second words")
        self.assertNotIn("evil", "\n".join(lines))
        self.assertEqual(self.update_names(lines), [])

        # A rolled-back server: the first build's signed files, signed by the right key.
        shutil.rmtree(android)
        shutil.copytree(v1_android, android)
        lines = self.play()
        [why] = self.refused(lines, "version.txt")
        self.assertEqual(why, "Refused version.txt: rollback: sequence 1 is older than the installed 2")
        self.assert_in_order(lines, "e2egame main v2: second words")

        # An expired build.
        shutil.rmtree(android)
        shutil.copytree(v2_android, android)
        self.change_game("v3", "third words", (10, 10, 200, 255))
        self.pack_with("--sign", key, "--expires", "2001-01-01")
        lines = self.play()
        [why] = self.refused(lines, "version.txt")
        self.assertEqual(why, "Refused version.txt: version.txt.sig expired at 2001-01-01T00:00:00Z")
        self.assert_in_order(lines, "e2egame main v2: second words")

        # An unsigned build: the configuration too is refused, the taken one stands.
        self.pack_with()
        self.assertFalse(os.path.exists(os.path.join(android, "version.txt.sig")))
        lines = self.play()
        [config] = self.refused(lines, "1.0.0/config.txt")
        self.assertIn("not signed: 1.0.0/config.txt.sig cannot be fetched (HTTP/1.1 404 Not Found); the installed configuration stands", config)
        [why] = self.refused(lines, "version.txt")
        self.assertIn("not signed: version.txt.sig cannot be fetched", why)
        self.assert_in_order(lines, "e2egame main v2: second words")
        self.assertEqual(self.cached("version.txt.sig"), open(os.path.join(v2_android, "version.txt.sig"), "rb").read())

        # Rotation: a package that trusts the old and a new key, lists signed by both, then by the
        # new one alone. The unsigned build above left no side file to count on: --sequence
        # carries the numbers past the installed ones.
        new_key = self.keygen("next.key")
        self.change_game("v4", "fourth words", (10, 200, 10, 255))
        self.pack_with("--sign", key, "--sign", new_key, "--sequence", "10", into_app=True)
        with open(os.path.join(self.app, "StreamingAssets", "UpdateKeys.txt")) as f:
            self.assertEqual(len([l for l in f if l.startswith("ed25519 ")]), 2)
        lines = self.play()
        self.assertEqual([l for l in lines if "Refused" in l], [])
        self.assert_in_order(lines, "e2egame main v4: fourth words")
        self.change_game("v5", "fifth words", (200, 200, 10, 255))
        self.pack_with("--sign", new_key, "--trust", key + ".pub")
        self.assertEqual(self.published("version.txt.sig").decode().count("\nsignature "), 1)
        lines = self.play()
        self.assertEqual([l for l in lines if "Refused" in l], [])
        self.assert_in_order(lines, "e2egame main v5: fifth words")


@unittest.skipUnless(base.NGINX, "nginx is not installed (Debian package nginx-light; scripts/setup installs it)")
@unittest.skipUnless(PACK, "LUMEN_PACK_BIN is not set")
class CheckedAtLoad(Served):
    def test_a_cached_script_bundle_changed_after_its_update_is_refused_at_load(self):
        key = self.keygen("game.key")
        self.pack_with("--sign", key, into_app=True)
        self.assert_in_order(self.play(), "e2egame main v1: first words")
        # A signed update, which the package carries too (a store release of the same build).
        self.change_game("v2", "second words", (200, 10, 10, 255))
        self.pack_with("--sign", key, into_app=True)
        self.assert_in_order(self.play(), "Check version finish...", "e2egame main v2: second words")
        own = "lua32.ab" if base.OTHER_SCRIPTS == "lua64" else "lua64.ab"
        self.assertEqual(self.cached(own), self.published(own))

        # Something on the device swaps the cached scripts for its own and puts the file's time
        # back, so the version check's digest shortcut keeps taking the file as it is.
        main = os.path.join(self.src, "Lua", "main.lua")
        with open(main) as f:
            script = f.read()
        with open(main, "w") as f:
            f.write(script.replace('MARK = "v2"', 'MARK = "evil"'))
        evil_out = self.path("evil-server")
        proc = subprocess.run([PACK, self.src, "--out", evil_out, "--app", base.scratch_app(self.path("evil-app")),
                               "--base-url", self.base], capture_output=True, text=True, timeout=TIMEOUT)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        with open(main, "w") as f:
            f.write(script)
        target = self.cache(own)
        times = os.stat(target)
        shutil.copy(os.path.join(evil_out, "android", own), target)
        os.utime(target, ns=(times.st_atime_ns, times.st_mtime_ns))

        lines = self.play()
        refusals = [l for l in lines if "Refused" in l]
        self.assertEqual(len(refusals), 1, "\n".join(lines))
        self.assertIn("Refused script bundle " + target + ": its SHA-256 is ", refusals[0])
        self.assertIn(", but version.txt.sig vouches for ", refusals[0])
        self.assertIn("; the packaged copy runs instead", refusals[0])
        self.assert_in_order(lines, "Check version finish...", "e2egame main v2: second words", "e2egame quit")
        self.assertNotIn("evil", "\n".join(lines))
        self.assertEqual(self.update_names(lines), [])

        # The refused file was removed: the next version check fetches the vouched one again.
        lines = self.play()
        self.assertEqual([l for l in lines if "Refused" in l], [])
        self.assertEqual(self.update_names(lines), [own])
        self.assert_in_order(lines, "e2egame main v2: second words")
        self.assertEqual(self.cached(own), self.published(own))


@unittest.skipUnless(base.NGINX, "nginx is not installed (Debian package nginx-light; scripts/setup installs it)")
@unittest.skipUnless(PACK, "LUMEN_PACK_BIN is not set")
class ResumedDownload(Served):
    def publish_big(self, data):
        with open(os.path.join(self.server, "android", "big.ab"), "wb") as f:
            f.write(data)
        listed = os.path.join(self.server, "android", "version.txt")
        with open(listed) as f:
            lines = [l for l in f.read().split("\n") if l and not l.startswith("big.ab|")]
        lines.append("big.ab|%s|%d" % (hashlib.md5(data).hexdigest(), len(data)))
        with open(listed, "w") as f:
            f.write("\n".join(lines) + "\n")

    def cut_at(self, fraction):
        """Starts the player and kills it (-9) once the big file's partial holds `fraction` of it;
        answers the bytes the partial kept."""
        partial = self.cache("big.ab.tmp-partial")
        asked = len(self.transfers("/android/big.ab"))
        proc = subprocess.Popen([LUMEN, "run", self.app, "--data", self.data, "--headless"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + TIMEOUT
        try:
            while time.monotonic() < deadline and proc.poll() is None:
                if os.path.exists(partial) and os.path.getsize(partial) >= fraction * BIG:
                    break
                time.sleep(0.002)
        finally:
            proc.send_signal(signal.SIGKILL)
            proc.wait(10)
        self.assertTrue(os.path.exists(partial), "the run ended before the file was cut")
        kept = os.path.getsize(partial)
        self.assertLess(kept, BIG)
        self.assertTrue(os.path.exists(partial + ".validator"))
        # nginx logs the cut transfer once it notices the client gone.
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and len(self.transfers("/android/big.ab")) == asked:
            time.sleep(0.05)
        self.assertEqual(len(self.transfers("/android/big.ab")), asked + 1)
        return kept

    def test_a_cut_file_continues_and_a_changed_one_comes_whole(self):
        self.pack(into_app=True)
        self.play()
        first = os.urandom(BIG)
        self.publish_big(first)
        kept = self.cut_at(0.6)
        before = len(self.transfers("/android/big.ab"))
        lines = self.play()
        self.assert_in_order(lines, "Check version finish...", "e2egame quit")
        self.assertEqual(self.cached("big.ab"), first)
        [(status, sent)] = self.transfers("/android/big.ab")[before:]
        self.assertEqual(status, 206)
        self.assertEqual(sent, BIG - kept)
        self.assertLess(sent, 0.45 * BIG)
        self.assertEqual(self.temporaries(), [])

        # Cut again, then the server's file changes: If-Range sends it whole.
        second = os.urandom(BIG)
        self.publish_big(second)
        self.cut_at(0.6)
        third = os.urandom(BIG)
        time.sleep(1.1)  # a Last-Modified of its own, to the second
        self.publish_big(third)
        before = len(self.transfers("/android/big.ab"))
        lines = self.play()
        self.assert_in_order(lines, "Check version finish...", "e2egame quit")
        [(status, sent)] = self.transfers("/android/big.ab")[before:]
        self.assertEqual((status, sent), (200, BIG))
        self.assertEqual(self.cached("big.ab"), third)
        self.assertEqual(self.temporaries(), [])


if __name__ == "__main__":
    sys.exit(unittest.main())

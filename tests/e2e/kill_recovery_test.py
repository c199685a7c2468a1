"""Kills the real player (kill -9) a handful of times during a throttled first start over
127.0.0.1 and during the game's multi-key saves, then checks that a normal start completes with a
verified cache, no temporary files, and preferences that are whole: every save the game made
wrote all of its keys or none."""
import hashlib
import json
import os
import shutil
import signal
import subprocess
import tempfile
import unittest

from lumenrun import copy_unpacked_app, scratch_app
from throttled import ThrottledServer

LUMEN = os.environ["LUMEN_BIN"]
PACK = os.environ.get("LUMEN_PACK_BIN")
SOURCE = os.environ["LUMEN_SOURCE_DIR"]
GAME = os.path.join(SOURCE, "tests", "data", "e2egame")

KILLS = 5
# Seconds after the start at which each run is killed: spread over the configuration, the
# unpacking, the throttled downloads and the game's saves.
KILL_AFTER = [0.15, 0.5, 0.9, 1.4, 2.0]
RUN_TIMEOUT = 60

# The game saves three keys together every frame for a while before it quits (the changes of a
# frame land together at its end); a whole save has all three equal.
SAVING_GAME = """
local saves = 0
coroutine.start(function()
    while saves < 400 do
        saves = saves + 1
        Engine.PlayerPrefs.SetInt("save_a", saves)
        Engine.PlayerPrefs.SetInt("save_b", saves)
        Engine.PlayerPrefs.SetString("save_c", tostring(saves))
        coroutine.step()
    end
    Util.Log("e2egame saved " .. saves)
end)
"""


def md5(path):
    with open(path, "rb") as f:
        return hashlib.md5(f.read()).hexdigest()


class KillRecovery(unittest.TestCase):
    def setUp(self):
        if not PACK:
            self.skipTest("lumen-pack is not built")
        self.tmp = tempfile.mkdtemp(prefix="lumen-kill-")
        self.src = self.path("src")
        shutil.copytree(GAME, self.src)
        with open(self.path("src", "Lua", "main.lua")) as f:
            script = f.read()
        # The saves run before the game's own timer quits it.
        script = script.replace("function main()\n", "function main()\n" + SAVING_GAME, 1)
        script = script.replace("coroutine.wait(0.2)", "while saves < 400 do coroutine.step() end", 1)
        with open(self.path("src", "Lua", "main.lua"), "w") as f:
            f.write(script)
        self.server_dir = self.path("server")
        os.makedirs(self.server_dir)
        self.app = self.path("app")
        copy_unpacked_app(self.app)
        self.data = self.path("data")
        self.server = ThrottledServer(self.server_dir)
        self.base = self.server.base

    def tearDown(self):
        if hasattr(self, "server"):
            self.server.close()
            shutil.rmtree(self.tmp, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.tmp, *parts)

    def pack(self, app):
        proc = subprocess.run([PACK, self.src, "--out", self.server_dir, "--app", app, "--base-url", self.base],
                              capture_output=True, text=True, timeout=RUN_TIMEOUT)
        self.assertEqual(proc.returncode, 0, proc.stderr)

    def player(self):
        return [LUMEN, "run", self.app, "--data", self.data, "--headless", "--frames", "1000000"]

    def test_kills_during_a_throttled_first_start_leave_a_whole_cache_and_whole_preferences(self):
        # The package holds the first build; the server a bigger second one, so the first start
        # unpacks and then downloads over the slow server.
        self.pack(self.app)
        with open(self.path("src", "Assets", "data", "words.txt"), "w") as f:
            f.write("second words " + "x" * 60000)
        with open(self.path("src", "Assets", "data", "extra.txt"), "w") as f:
            # 3 MB through the throttle: several seconds even though each start resumes the
            # transfers the kill before cut off.
            f.write(os.urandom(1500000).hex())
        self.pack(scratch_app(self.path("repack-app")))

        killed = 0
        for i in range(KILLS):
            proc = subprocess.Popen(self.player(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                proc.wait(timeout=KILL_AFTER[i])
            except subprocess.TimeoutExpired:
                os.kill(proc.pid, signal.SIGKILL)
                killed += 1
            proc.wait(timeout=10)
            self.assert_whole_preferences()

        self.assertGreaterEqual(killed, 3, "the runs ended before their kill: the start is not throttled enough")

        proc = subprocess.run(self.player(), capture_output=True, text=True, timeout=RUN_TIMEOUT)
        self.assertEqual(proc.returncode, 0, proc.stderr + proc.stdout)
        lines = proc.stdout.splitlines()
        self.assertTrue(any(line.endswith(": Check version finish...") or line == "Check version finish..."
                            for line in lines), proc.stdout)
        self.assertTrue(any(line.endswith("e2egame quit") for line in lines), proc.stdout)
        self.assertEqual([line for line in lines if line.startswith("[Error]")], [], proc.stdout)

        # The cache: every listed file of this word size present with its listed digest.
        cache = os.path.join(self.data, "cache", "1.0.0")
        with open(os.path.join(cache, "version.txt")) as f:
            listed = [line.split("|") for line in f.read().split("\n") if line.count("|") >= 2]
        own = "lua64" if struct_pointer_size() == 8 else "lua32"
        for name, digest, _ in listed:
            if name.startswith("lua") and name != "luaconfig.ab" and not name.startswith(own):
                continue
            self.assertEqual(md5(os.path.join(cache, name)), digest, name)
        leftovers = [os.path.join(root, n) for root, _, names in os.walk(self.data) for n in names if ".tmp-" in n]
        self.assertEqual(leftovers, [])

        # The preferences: a JSON object whose game keys were saved whole.
        prefs = self.assert_whole_preferences()
        self.assertEqual(prefs["Version"], {"string": "1.0.0"})
        self.assertEqual(prefs["save_a"]["int"], 400)
        self.assertEqual(prefs["save_b"]["int"], 400)
        self.assertEqual(prefs["save_c"]["string"], "400")


    def assert_whole_preferences(self):
        path = os.path.join(self.data, "prefs.json")
        if not os.path.exists(path):
            return {}
        with open(path) as f:
            text = f.read()
        try:
            prefs = json.loads(text)
        except ValueError:
            self.fail("prefs.json is not whole: %r" % text[-200:])
        if "save_a" in prefs or "save_b" in prefs or "save_c" in prefs:
            a, b, c = prefs.get("save_a", {}).get("int"), prefs.get("save_b", {}).get("int"), prefs.get("save_c", {}).get("string")
            self.assertEqual((a, b, c), (a, a, str(a)), "a save was written in part")
        return prefs


def struct_pointer_size():
    import struct
    return struct.calcsize("P")


if __name__ == "__main__":
    unittest.main()

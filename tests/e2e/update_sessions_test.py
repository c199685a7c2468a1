"""Patch checks through the real player against a throttled server on 127.0.0.1: a script that
calls CheckPatch twice, and a restart (ExitGame) while a patch check downloads, from a frame and
from inside a patch listener. Each run must end with every cached file matching its list, no
empty file, no temporary file, and no failure line; kill -9 at random points of many updates is
scripts/kill-updates, run here with a small count."""
import hashlib
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

from lumenrun import copy_unpacked_app
from throttled import ThrottledServer

LUMEN = os.environ["LUMEN_BIN"]
PACK = os.environ.get("LUMEN_PACK_BIN")
SOURCE = os.environ["LUMEN_SOURCE_DIR"]
GAME = os.path.join(SOURCE, "tests", "data", "e2egame")
KILL_UPDATES = os.path.join(SOURCE, "scripts", "kill-updates")

PATCHES = 12
PATCH_BYTES = 40000
RUN_TIMEOUT = 90

# Replaces the test game's main: the patch check as E2E_PATCH_MODE asks, then a quit once the
# patch list is in the cache. The mode and the restart count live in GameConfig, which outlives
# the script state.
PATCH_GAME = """
local function cached(name)
    local f = io.open(AppConst.CachePath .. name, "rb")
    if f then f:close() end
    return f ~= nil
end

function main()
    local game = LuaHelper.GetGameManager()
    local mode = GameConfig.Get("E2E_PATCH_MODE")
    local restarted = GameConfig.GetInt("E2E_PATCH_RESTARTED") > 0
    Util.Log("e2egame patch mode " .. mode .. (restarted and " after the restart" or ""))
    coroutine.start(function()
        game:CheckPatch()
        if mode == "twice" then
            coroutine.step()
            game:CheckPatch()
        elseif not restarted then
            local arrived = false
            game:AddPatchEvent("extra_p00_data.ab", function()
                arrived = true
                if mode == "listener" then
                    GameConfig.Add("E2E_PATCH_RESTARTED", "1")
                    game:ExitGame()
                end
            end)
            while not arrived do coroutine.step() end
            if mode == "frame" then
                GameConfig.Add("E2E_PATCH_RESTARTED", "1")
                game:ExitGame()
            end
            return
        end
        while not cached("pversion.txt") do coroutine.step() end
        Util.Log("e2egame quit")
        Engine.Application.Quit()
    end)
end
"""


def md5(path):
    with open(path, "rb") as f:
        return hashlib.md5(f.read()).hexdigest()


class UpdateSessions(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not PACK:
            raise unittest.SkipTest("lumen-pack is not built")
        cls.tmp = tempfile.mkdtemp(prefix="lumen-sessions-")
        src = os.path.join(cls.tmp, "src")
        shutil.copytree(GAME, src)
        with open(os.path.join(src, "Lua", "main.lua"), "w") as f:
            f.write(PATCH_GAME)
        with open(os.path.join(src, "AssetConfig.txt"), "a") as f:
            f.write("\nextra|2\n")
        rng = random.Random(26)
        names = []
        for i in range(PATCHES):
            folder = os.path.join(src, "Assets", "extra", "p%02d" % i)
            os.makedirs(folder)
            with open(os.path.join(folder, "data.txt"), "wb") as f:
                f.write(bytes(rng.getrandbits(8) for _ in range(PATCH_BYTES)))
            names.append("extra_p%02d_data.ab" % i)
        manifest = os.path.join(src, "lumen-pack.json")
        with open(manifest) as f:
            text = f.read()
        with open(manifest, "w") as f:
            f.write(text.replace('"assetConfig"', '"patchBundles": [%s],\n  "assetConfig"' %
                                 ", ".join('"%s"' % n for n in names), 1))
        cls.server = os.path.join(cls.tmp, "server")
        cls.app = os.path.join(cls.tmp, "app")
        copy_unpacked_app(cls.app)
        cls.httpd = ThrottledServer(cls.server)
        proc = subprocess.run([PACK, src, "--out", cls.server, "--app", cls.app, "--base-url", cls.httpd.base],
                              capture_output=True, text=True, timeout=RUN_TIMEOUT)
        if proc.returncode != 0:
            raise RuntimeError("lumen-pack failed: " + proc.stderr)
        cls.config = os.path.join(cls.server, "1.0.0", "config.txt")
        with open(cls.config) as f:
            cls.base_config = f.read()
        with open(os.path.join(cls.server, "android", "pversion.txt")) as f:
            listed = [line.split("|")[0] for line in f.read().split("\n") if line.count("|") >= 2]
        assert sorted(listed) == sorted(names), listed

    @classmethod
    def tearDownClass(cls):
        cls.httpd.close()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def play(self, mode):
        with open(self.config, "w") as f:
            f.write(self.base_config.rstrip("\n") + "\nE2E_PATCH_MODE=%s\n" % mode)
        data = tempfile.mkdtemp(prefix="data-", dir=self.tmp)
        proc = subprocess.run([LUMEN, "run", self.app, "--data", data, "--headless", "--frames", "1000000"],
                              capture_output=True, text=True, timeout=RUN_TIMEOUT)
        self.assertEqual(proc.returncode, 0, proc.stdout[-3000:] + proc.stderr)
        lines = proc.stdout.splitlines()
        self.assertTrue(any(line.endswith("e2egame quit") for line in lines), proc.stdout[-3000:])
        self.assertEqual([l for l in lines if l.startswith("[Error]") or "Failed" in l], [], proc.stdout[-3000:])
        self.assert_cache_matches_its_lists(os.path.join(data, "cache", "1.0.0"))
        return lines

    def assert_cache_matches_its_lists(self, cache):
        own = "lua64" if struct.calcsize("P") == 8 else "lua32"
        for listname in ("version.txt", "pversion.txt"):
            with open(os.path.join(cache, listname)) as f, open(os.path.join(self.server, "android", listname)) as g:
                text = f.read()
                self.assertEqual(text, g.read(), listname + " is the server's")
            for line in text.split("\n"):
                fields = line.split("|")
                if len(fields) < 3:
                    continue
                if fields[0].startswith("lua") and fields[0] != "luaconfig.ab" and not fields[0].startswith(own):
                    continue
                self.assertEqual(md5(os.path.join(cache, fields[0])), fields[1], fields[0])
        for folder, _, names in os.walk(cache):
            for n in names:
                path = os.path.join(folder, n)
                self.assertNotIn(".tmp-", n)
                self.assertGreater(os.path.getsize(path), 0, path + " is empty")

    def test_a_second_patch_check_joins_the_first(self):
        lines = self.play("twice")
        self.assertEqual(len([l for l in lines if ": Check patch version: " in l]), 1)
        self.assertEqual(len([l for l in lines if l.endswith(": Check patch version finish...")]), 1)
        self.assertEqual(len([l for l in lines if ": Update patch file: " in l]), PATCHES)

    def test_a_restart_during_a_patch_download_stops_the_check_first(self):
        for mode in ("frame", "listener"):
            with self.subTest(mode=mode):
                lines = self.play(mode)
                text = "\n".join(lines)
                at = [text.find(": Exit Game..."), text.find("App Restart..."), text.rfind("Check patch version finish...")]
                self.assertTrue(all(i >= 0 for i in at) and at == sorted(at), text[-3000:])
                # The first check ended with the restart: only the second one finished.
                self.assertEqual(len([l for l in lines if l.endswith(": Check patch version finish...")]), 1)

    def test_kill_9_at_random_points_of_updates(self):
        proc = subprocess.run([sys.executable, KILL_UPDATES, "--count", "8", "--time-limit", "150"],
                              capture_output=True, text=True, timeout=240,
                              env=dict(os.environ, LUMEN_PACK_BIN=PACK))
        self.assertEqual(proc.returncode, 0, proc.stdout[-4000:] + proc.stderr[-2000:])


if __name__ == "__main__":
    unittest.main()

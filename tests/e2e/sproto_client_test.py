"""A game client written against the sproto codec's usual Lua API (a schema compiled to binary,
new, encode/decode, pencode/pdecode, host/attach/dispatch with sessions, default, exist_proto)
runs unchanged in the player: packed with lumen-pack beside the test game's assets and played
headless, it must log that every check held."""
import os
import shutil
import subprocess
import tempfile
import unittest

LUMEN = os.environ["LUMEN_BIN"]
PACK = os.environ.get("LUMEN_PACK_BIN")
SOURCE = os.environ["LUMEN_SOURCE_DIR"]
GAME = os.path.join(SOURCE, "tests", "data", "e2egame")
CLIENT = os.path.join(SOURCE, "tests", "data", "sprotoclient")
PLAYER_APP = os.path.join(SOURCE, "samples", "demo", "app")
TIMEOUT = 120

MAIN = """-- Runs the client script and says how it went; the player quits either way.
function main()
    local ok, result = pcall(require, "client")
    if ok and result == "ran" then
        Util.Log("sproto client: every check held")
    else
        Util.LogError("sproto client failed: " .. tostring(result))
    end
    Engine.Application.Quit()
end
"""


@unittest.skipUnless(PACK, "LUMEN_PACK_BIN is not set")
class SprotoClientTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lumen-sproto-")
        self.src = os.path.join(self.dir, "src")
        self.app = os.path.join(self.dir, "app")
        shutil.copytree(GAME, self.src)
        shutil.copytree(PLAYER_APP, self.app)
        shutil.rmtree(os.path.join(self.app, "StreamingAssets"), ignore_errors=True)
        lua = os.path.join(self.src, "Lua")
        for name in ("proto.lua", "client.lua"):
            shutil.copy(os.path.join(CLIENT, name), lua)
        with open(os.path.join(lua, "main.lua"), "w") as f:
            f.write(MAIN)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_client_runs_unchanged_in_the_player(self):
        packed = subprocess.run([PACK, self.src, "--out", os.path.join(self.dir, "server"), "--app", self.app],
                                capture_output=True, text=True, timeout=TIMEOUT)
        self.assertEqual(packed.returncode, 0, packed.stdout + packed.stderr)
        played = subprocess.run([LUMEN, "run", self.app, "--data", os.path.join(self.dir, "data"), "--headless",
                                 "--seconds", "30"], capture_output=True, text=True, timeout=TIMEOUT)
        log = played.stdout + played.stderr
        self.assertEqual(played.returncode, 0, log)
        self.assertIn("sproto client: every check held", log)
        self.assertNotIn("[Error]", log)


if __name__ == "__main__":
    unittest.main()

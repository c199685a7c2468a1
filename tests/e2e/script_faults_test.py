"""Faulty scripts in a packed game played by the real player: a nil receiver, endless re-entry
through Util.CallMethod, an endless loop (one the host can stop, one it cannot), endless memory
and the same error every frame. The player must refuse each with a script error and live on;
only a loop that cannot be interrupted ends it, with a clear line and a non-zero status."""
import os
import shutil
import subprocess
import tempfile
import unittest

LUMEN = os.environ["LUMEN_BIN"]
PACK = os.environ.get("LUMEN_PACK_BIN")
SOURCE = os.environ["LUMEN_SOURCE_DIR"]
GAME = os.path.join(SOURCE, "tests", "data", "e2egame")
PLAYER_APP = os.path.join(SOURCE, "samples", "demo", "app")
TIMEOUT = 120

# Each game's main(); "alive" is logged once the fault has been survived.
GAMES = {
    "nil_receiver": """
function main()
    local ok, e = pcall(AStarPoint.Finded, nil)
    Util.Log("receiver refused: " .. tostring(not ok) .. " " .. tostring(e))
    local ok2 = pcall(AStarPoint.Distance, AStarPoint.New(), nil)
    Util.Log("alive after nil receiver " .. tostring(ok2))
    Engine.Application.Quit()
end
""",
    "reentry": """
Game = {depth = 0}
function Game.recurse()
    Game.depth = Game.depth + 1
    Util.CallMethod("Game", "recurse")
end
function main()
    -- The error at the limit reaches every caller up the chain, as any script error does.
    local ok, e = pcall(Game.recurse)
    Util.Log("alive after re-entry at depth " .. Game.depth .. ": " .. tostring(ok) .. " " .. tostring(e))
    Engine.Application.Quit()
end
""",
    "slow_call": """
function main()
    local n = 0
    while true do
        n = n + (Engine.Object.Destroy(nil) or 1)
    end
end
function Update()
    if not said then said = true Util.Log("alive after the slow call") end
end
""",
    "stuck_loop": """
function main()
    local n = 0
    while true do n = n + 1 end
end
""",
    "memory": """
function main()
    local ok, e = pcall(function()
        local t = {}
        for i = 1, 1e9 do t[i] = string.rep("x", 100) .. i end
    end)
    hog = nil
    collectgarbage()
    Util.Log("alive after memory: " .. tostring(e))
    Engine.Application.Quit()
end
""",
    "every_frame": """
function main() end
function Update() error("broken every frame") end
""",
}


@unittest.skipUnless(PACK, "LUMEN_PACK_BIN is not set")
class ScriptFaultsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lumen-faults-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def play(self, game, *options, seconds="20"):
        root = os.path.join(self.dir, game)
        src, app = os.path.join(root, "src"), os.path.join(root, "app")
        shutil.copytree(GAME, src)
        shutil.copytree(PLAYER_APP, app)
        shutil.rmtree(os.path.join(app, "StreamingAssets"), ignore_errors=True)
        with open(os.path.join(src, "Lua", "main.lua"), "w") as f:
            f.write(GAMES[game])
        packed = subprocess.run([PACK, src, "--out", os.path.join(root, "server"), "--app", app],
                                capture_output=True, text=True, timeout=TIMEOUT)
        self.assertEqual(packed.returncode, 0, packed.stdout + packed.stderr)
        played = subprocess.run([LUMEN, "run", app, "--data", os.path.join(root, "data"), "--headless",
                                 "--seconds", seconds, *options], capture_output=True, text=True, timeout=TIMEOUT)
        return played.returncode, played.stdout + played.stderr

    def test_nil_receiver_is_a_script_error(self):
        code, log = self.play("nil_receiver")
        self.assertEqual(code, 0, log)
        self.assertIn("receiver refused: true", log)
        self.assertIn("alive after nil receiver false", log)

    def test_endless_reentry_stops_at_the_depth_limit(self):
        code, log = self.play("reentry")
        self.assertEqual(code, 0, log)
        self.assertRegex(log, r"alive after re-entry at depth 200: false .*nested too deep")

    def test_call_past_the_time_limit_is_stopped_where_it_was(self):
        code, log = self.play("slow_call", "--script-time-limit", "1", seconds="3")
        self.assertEqual(code, 0, log)
        self.assertIn("time limit of 1 s", log)
        self.assertRegex(log, r"main\.lua:[456]\b")
        self.assertIn("alive after the slow call", log)

    def test_loop_that_cannot_be_interrupted_ends_the_player(self):
        code, log = self.play("stuck_loop", "--script-time-limit", "1", seconds="60")
        self.assertNotEqual(code, 0, log)
        self.assertIn("cannot be interrupted", log)

    def test_memory_past_the_cap_is_not_enough_memory(self):
        code, log = self.play("memory", "--script-memory-limit", "64")
        self.assertEqual(code, 0, log)
        self.assertIn("alive after memory: not enough memory", log)

    def test_same_error_every_frame_is_logged_once_then_counted(self):
        code, log = self.play("every_frame", seconds="7")
        self.assertEqual(code, 0, log)
        lines = [line for line in log.splitlines() if "broken every frame" in line]
        self.assertLessEqual(len(lines), 4, log[-3000:])
        self.assertTrue(any("repeated" in line for line in lines), log[-3000:])


if __name__ == "__main__":
    unittest.main()

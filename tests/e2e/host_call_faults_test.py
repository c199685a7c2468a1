"""Host calls that a script makes, played by the real player in a packed game: calls whose result
or work a script's number sizes are refused before the host allocates (a script error that names
the call), an error raised by a function that Util.CallMethod calls reaches the calling script,
and a font that FreeType cannot read is said once and its texts drawn in the default font."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

import pixeldiff

LUMEN = os.environ["LUMEN_BIN"]
PACK = os.environ.get("LUMEN_PACK_BIN")
SOURCE = os.environ["LUMEN_SOURCE_DIR"]
GAME = os.path.join(SOURCE, "tests", "data", "e2egame")
PLAYER_APP = os.path.join(SOURCE, "samples", "demo", "app")
TIMEOUT = 120

# Each call is made under pcall and its answer logged as "<name>: <ok> <message>".
SIZED_CALLS = r"""
local function try(name, f)
    local ok, e = pcall(f)
    Util.Log(name .. ": " .. tostring(ok) .. " " .. tostring(e))
end
function main()
    try("padleft", function() return Util.PadLeft("x", "y", 2147483647) end)
    try("padright", function() return Util.PadRight("x", "y", 1.5e9) end)
    try("padded", function() return Util.PadLeft("7", "0", 3) .. Util.PadRight("7", "ab", 3) end)
    try("filetext", function() return #Util.GetFileText(BIG_FILE) end)
    try("smallfile", function() return Util.GetFileText(SMALL_FILE) end)
    local template = Engine.GameObject.New("pooled")
    try("pool", function() return LuaHelper.GetPoolManager():CreatePool("huge", 100000000, 0, template) end)
    try("smallpool", function()
        return LuaHelper.GetPoolManager():CreatePool("small", 3, 3, template).availableCount
    end)
    try("buffer", function()
        local b, block = ByteBuffer.New(), string.rep("z", 1024 * 1024)
        for i = 1, 64 do b:WriteBuffer(block) end
        return b:Length()
    end)
    -- A shake over a billion seconds: its swing table stays small, the game plays on.
    Util.FastShake(template, 1e9)
    coroutine.start(function()
        coroutine.step()
        coroutine.step()
        Util.Log("alive after the sized calls")
        Engine.Application.Quit()
    end)
end
"""

CALL_METHOD = r"""
Game = {}
function Game.fail(what) error("callee broke on " .. what) end
function Game.pair(a, b) return a + b, "sum" end
function Game.table() error({code = 7}) end
function main()
    local ok, e = pcall(Util.CallMethod, "Game", "fail", "purpose")
    Util.Log("callmethod error: " .. tostring(ok) .. " " .. tostring(e))
    local ok2, t = pcall(Util.CallMethod, "Game", "table")
    Util.Log("callmethod value: " .. tostring(ok2) .. " " .. tostring(type(t) == "table" and t.code))
    local s, w = Util.CallMethod("Game", "pair", 2, 3)
    Util.Log("callmethod result: " .. tostring(s) .. " " .. tostring(w))
    Util.Log("callmethod missing: " .. select("#", Util.CallMethod("Game", "none")))
    -- From inside a coroutine too.
    coroutine.start(function()
        local ok3, e3 = pcall(Util.CallMethod, "Game", "fail", "a coroutine")
        Util.Log("callmethod in coroutine: " .. tostring(ok3) .. " " .. tostring(e3))
        Engine.Application.Quit()
    end)
end
"""

BROKEN_FONT = r"""
function main()
    local assets = LuaHelper.GetAssetManager()
    local layers = LuaHelper.GetLayerManager()
    for i = 1, 3 do Util.AddChild(layers.UIModule, assets:LoadAsset("ui/fonts/Label.prefab", "Template")) end
    coroutine.start(function()
        for i = 1, 90 do coroutine.step() end
        Util.Log("font frames done")
        Engine.Application.Quit()
    end)
end
"""


def label_prefab(y):
    return {"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [300, 40], "anchoredPosition": [0, y]}},
        {"type": "Text", "fields": {"text": "drawn all the same", "fontSize": 24,
                                    "font": {"asset": "path:ui/fonts/broken.ttf#Font"}}}]}


@unittest.skipUnless(PACK, "LUMEN_PACK_BIN is not set")
class HostCallFaultsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lumen-host-calls-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def play(self, name, main, extra_files=None, *options, seconds="20"):
        root = os.path.join(self.dir, name)
        src, app = os.path.join(root, "src"), os.path.join(root, "app")
        shutil.copytree(GAME, src)
        shutil.copytree(PLAYER_APP, app)
        shutil.rmtree(os.path.join(app, "StreamingAssets"), ignore_errors=True)
        with open(os.path.join(src, "Lua", "main.lua"), "w") as f:
            f.write(main)
        for rel, data in (extra_files or {}).items():
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        packed = subprocess.run([PACK, src, "--out", os.path.join(root, "server"), "--app", app],
                                capture_output=True, text=True, timeout=TIMEOUT)
        self.assertEqual(packed.returncode, 0, packed.stdout + packed.stderr)
        played = subprocess.run([LUMEN, "run", app, "--data", os.path.join(root, "data"), "--headless",
                                 "--seconds", seconds, *options], capture_output=True, text=True, timeout=TIMEOUT)
        return played.returncode, played.stdout + played.stderr

    def answer(self, log, name):
        lines = [line for line in log.splitlines() if (": " + name + ": ") in line]
        self.assertEqual(len(lines), 1, log[-3000:])
        return lines[0].split(": " + name + ": ", 1)[1]

    def test_calls_sized_by_a_script_are_refused_before_they_allocate(self):
        big = os.path.join(self.dir, "big.bin")
        with open(big, "wb") as f:  # sparse: 256 MiB that take no disk
            f.truncate(256 << 20)
        small = os.path.join(self.dir, "small.txt")
        with open(small, "w") as f:
            f.write("small text")
        main = "BIG_FILE = %s\nSMALL_FILE = %s\n" % (json.dumps(big), json.dumps(small)) + SIZED_CALLS
        code, log = self.play("sized", main, None, "--script-memory-limit", "64")
        self.assertEqual(code, 0, log[-3000:])
        for name, call in [("padleft", "Util.PadLeft"), ("padright", "Util.PadRight"),
                           ("filetext", "Util.GetFileText"), ("pool", "PoolManager.CreatePool"),
                           ("buffer", "ByteBuffer")]:
            answer = self.answer(log, name)
            self.assertTrue(answer.startswith("false "), name + ": " + answer)
            self.assertIn(call, answer)
        self.assertIn("script memory limit", self.answer(log, "padleft"))
        self.assertEqual(self.answer(log, "padded"), "true 0077aa")
        self.assertEqual(self.answer(log, "smallfile"), "true small text")
        self.assertEqual(self.answer(log, "smallpool"), "true 3")
        self.assertIn("alive after the sized calls", log)

    def test_an_error_inside_call_method_reaches_the_calling_script(self):
        code, log = self.play("callmethod", CALL_METHOD)
        self.assertEqual(code, 0, log[-3000:])
        self.assertRegex(self.answer(log, "callmethod error"), r"^false .*main\.lua:3: callee broke on purpose$")
        self.assertEqual(self.answer(log, "callmethod value"), "false 7")
        self.assertEqual(self.answer(log, "callmethod result"), "5 sum")
        self.assertEqual(self.answer(log, "callmethod missing"), "0")
        self.assertRegex(self.answer(log, "callmethod in coroutine"), r"^false .*callee broke on a coroutine$")
        # The caller handled it: nothing is logged as a script error.
        errors = [line for line in log.splitlines() if "[Error]" in line]
        self.assertEqual(errors, [], log[-3000:])

    def test_a_broken_font_is_said_once_and_drawn_in_the_default_font(self):
        files = {"Assets/ui/fonts/broken.ttf": b"not a font at all" * 64,
                 "Assets/ui/fonts/Label.prefab": json.dumps(label_prefab(0)).encode()}
        shot = os.path.join(self.dir, "font.png")
        code, log = self.play("font", BROKEN_FONT, files, "--screenshot", shot, *pixeldiff.gpu_args(shot), seconds="30")
        self.assertEqual(code, 0, log[-3000:])
        pixeldiff.assert_gpu_alike(self, shot)
        self.assertIn("font frames done", log)
        lines = [line for line in log.splitlines() if "FreeType cannot read the font" in line]
        self.assertEqual(len(lines), 1, "\n".join(lines[:5]))
        self.assertIn("broken", lines[0])
        self.assertIn("default font", lines[0])


if __name__ == "__main__":
    unittest.main()

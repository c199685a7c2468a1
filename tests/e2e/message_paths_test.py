"""The messages a developer reads name files as the game's source tree has them
(`Lua/View/Hello.lua:15`, `Assets/ui/hello/HelloView.prefab`), never by the cache's bundle paths:
script errors, require's "not found", assets that are missing, in no bundle or under no packing
key, a template whose reference waits in a patch bundle not yet fetched, and `lumen dev`'s reload
lines; a traceback names no bare addresses. Each fault is made in a game from `lumen new` and
played through the real player."""
import os
import shutil
import subprocess
import tempfile
import unittest

from devrun import DevRun, edit
from lumenrun import LUMEN, PACK, SOURCE

HELLO = "src/Lua/View/Hello.lua"
TEMPLATE = "src/Assets/ui/hello/HelloView.prefab"
LOAD = '"ui/hello/HelloView.prefab"'
TAP = "Hello.taps = (Hello.taps or 0) + 1"
# The button of the starter's screen takes the sprite of a patch bundle, which the first start
# has not fetched yet.
BUTTON = '{"type": "Image", "fields": {"color": "#2563EB"}}'
COIN = os.path.join(SOURCE, "samples", "demo", "src", "Assets", "ui", "common", "coin.png")
PATCH_SPRITE = '{"type": "Image", "fields": {"color": "#2563EB", "sprite": {"asset": "path:bonus/coin.png#Sprite"}}}'

# What is wrong, the edits that make it (file, old, new; paths are built at run time so that the
# packer's checks let them through; a None old text adds a copy of the sample's coin picture at
# `file`), and a text the error must hold.
CASES = [
    ("a click handler that fails", [(HELLO, TAP, "local none = nil; none.boom = 1")],
     "Lua/View/Hello.lua:15: attempt to index local 'none' (a nil value)"),
    ("a module that is not there", [(HELLO, TAP, 'require("View." .. "Nope")')],
     "no file 'Lua/View/Nope.lua' in the game's scripts"),
    ("a template that is not there", [(HELLO, LOAD, '"ui/hello/" .. "Gone.prefab"')],
     'Assets/ui/hello/Gone.prefab (no asset "Gone" in ui_hello.ab)'),
    ("a folder no bundle was packed from", [(HELLO, LOAD, '"ui/nowhere/" .. "HelloView.prefab"')],
     "Assets/ui/nowhere/HelloView.prefab (its bundle ui_nowhere.ab is not among the game's files)"),
    ("a path that no packing key covers", [(HELLO, LOAD, '"hello/" .. "HelloView.prefab"')],
     "Assets/hello/HelloView.prefab (no key of the packing configuration covers it)"),
    ("a reference into a patch bundle not fetched yet",
     [("src/Assets/bonus/coin.png", None, None), (TEMPLATE, BUTTON, PATCH_SPRITE),
      ("src/AssetConfig.txt", "ui|3", "ui|3\nbonus|1"),
      ("src/lumen-pack.json", '"config": {}', '"patchBundles": ["bonus.ab"], "config": {}')],
     "Assets/ui/hello/HelloView.prefab (HelloView(Clone)/Button): field Image.sprite: Assets/bonus/coin.png "
     "not found (its bundle bonus.ab is not open)"),
]


class MessagePaths(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-paths-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)

    def new_game(self, name):
        game = os.path.join(self.tmp, name)
        self.assertEqual(subprocess.run([LUMEN, "new", game], capture_output=True).returncode, 0)
        return game

    def assert_no_cache_paths(self, lines, game):
        for line in lines:
            self.assertNotIn(os.path.join(game, "data"), line)
            self.assertNotIn(".ab:", line)

    def test_errors_name_the_source_files(self):
        for what, edits, expected in CASES:
            with self.subTest(what):
                game = self.new_game(what.replace(" ", "-"))
                for rel, old, new in edits:
                    path = os.path.join(game, rel)
                    if old is None:
                        os.makedirs(os.path.dirname(path), exist_ok=True)
                        shutil.copy(COIN, path)
                    else:
                        edit(self, path, old, new)
                packed = subprocess.run([PACK, os.path.join(game, "src"), "--out", os.path.join(game, "server"),
                                         "--app", os.path.join(game, "app")], capture_output=True, text=True, timeout=120)
                self.assertEqual(packed.returncode, 0, packed.stderr)
                replay = os.path.join(game, "replay.txt")
                with open(replay, "w") as f:
                    f.write('wait log "My game: started"\n5f click 640 576\n10f end\n')
                proc = subprocess.run([LUMEN, "run", os.path.join(game, "app"), "--headless", "--data",
                                       os.path.join(game, "data"), "--input", replay],
                                      capture_output=True, text=True, timeout=120)
                self.assertEqual(proc.returncode, 0, proc.stderr)
                lines = proc.stdout.splitlines()
                # An error's own line and its traceback, or a warning.
                said = [l for l in lines if "[Error]" in l or "[Warning]" in l or ": \t" in l]
                self.assertTrue([l for l in said if "[Error]" in l], proc.stdout)
                self.assertIn(expected, "\n".join(said), proc.stdout)
                self.assert_no_cache_paths(said, game)
                # Nor a frame that names only an address, which differs on every run.
                self.assertFalse([l for l in said if "[C]: at 0x" in l], proc.stdout)

    def test_lumen_dev_reload_lines_name_the_source_files(self):
        game = self.new_game("dev")
        dev = DevRun(self, [os.path.join(game, "src"), "--app", os.path.join(game, "app"), "--headless",
                            "--seconds", "300", "--data", os.path.join(game, "data")], seconds=120)
        said = dev.wait_for(r"My game: started")
        edit(self, os.path.join(game, TEMPLATE), '"Hello, Lumen"', '"Hello again"')
        said += dev.wait_for(r"lumen dev: Assets/ui/hello/HelloView\.prefab reloaded in place; shown")
        # A script whose chunk fails when it runs again: the restart says why, naming it once.
        edit(self, os.path.join(game, HELLO), "local Hello = {}\n", "local Hello = {}\nerror('reload broken')\n")
        said += dev.wait_for(r"the reload in place failed")
        self.assertRegex(said[-1], r"lumen dev: Lua/View/Hello\.lua changed; repacked in \d+ ms; the reload in place "
                                   r"failed: Lua/View/Hello\.lua:\d+: reload broken; restarting at frame \d+$")
        self.assert_no_cache_paths([l for l in said if "lumen dev:" in l], game)


if __name__ == "__main__":
    unittest.main()

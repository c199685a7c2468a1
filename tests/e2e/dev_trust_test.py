"""Errors a developer can trust, on a game made by `lumen new`: a click whose handler fails shows
its panel, a mended save under `lumen dev` clears the old panel, `--strict` fails on a package
that was never packed, print() reaches the log replays wait on, a missing template's error
names the asset, scripts see no desktop Lua paths, and errors name scripts as the source tree
has them."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import pixeldiff
from devrun import DevRun, edit
from lumenrun import LUMEN, PACK
from pngfile import read_png


def is_panel(pixel):
    r, g, b = pixel[:3]
    return r > g + 20 and r > b + 20


class DevTrust(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-trust-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.game = os.path.join(self.tmp, "game")
        self.assertEqual(subprocess.run([LUMEN, "new", self.game], capture_output=True).returncode, 0)

    def path(self, *parts):
        return os.path.join(self.game, *parts)

    def edit(self, rel, old, new):
        edit(self, self.path(*rel.split("/")), old, new)

    def replay(self, text):
        p = os.path.join(self.tmp, "replay.txt")
        with open(p, "w") as f:
            f.write(text)
        return p

    def pack(self):
        proc = subprocess.run([PACK, self.path("src"), "--out", self.path("server"), "--app", self.path("app")],
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(proc.returncode, 0, proc.stderr)

    def play(self, *extra):
        shot = os.path.join(self.tmp, "shot.png")
        proc = subprocess.run([LUMEN, "run", self.path("app"), "--headless", "--data", self.path("data"),
                               "--screenshot", shot, *pixeldiff.gpu_args(shot), *extra],
                              capture_output=True, text=True, timeout=120)
        if proc.returncode == 0:
            pixeldiff.assert_gpu_alike(self, shot)
        return proc, shot

    def test_strict_fails_on_a_package_never_packed(self):
        proc, _ = self.play("--frames", "5", "--strict")
        self.assertEqual(proc.returncode, 3, proc.stdout + proc.stderr)
        self.assertIn("never packed", proc.stderr)

    def test_a_click_whose_handler_fails_shows_its_panel(self):
        # The press and the release of a replayed click come in one frame.
        self.edit("src/Lua/View/Hello.lua", "Hello.taps = (Hello.taps or 0) + 1", "error('tap handler broken')")
        self.pack()
        proc, shot = self.play("--input", self.replay('wait log "My game: started"\n5f click 640 576\n5f end\n'))
        self.assertEqual(proc.returncode, 0, proc.stderr)
        errors = [l for l in proc.stdout.splitlines() if "tap handler broken" in l]
        self.assertTrue(errors, proc.stdout)
        # Named as the source tree has it.
        self.assertIn("Lua/View/Hello.lua:", errors[0])
        w, h, pixels = read_png(shot)
        self.assertTrue(is_panel(pixels[h // 2][w // 4]), pixels[h // 2][w // 4])

    def test_print_missing_template_and_script_paths(self):
        self.edit("src/Lua/main.lua", '    Hello.Show()\n', '''    Hello.Show()
    print("printed", 42)
    Util.Log("paths: [" .. package.path .. "][" .. package.cpath .. "] " .. tostring(package.loadlib) ..
             " " .. tostring(pcall(require, "re")))
    local missing = LuaHelper.GetAssetManager():LoadAsset("ui/hello/Missing.prefab", "Template")
    Engine.Object.Instantiate(missing)
''')
        self.pack()
        proc, _ = self.play("--input", self.replay('wait 20 log "printed\t42"\n2f end\n'))
        self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)
        self.assertRegex(proc.stdout, r"\d: printed\t42\n")
        # No desktop search path, no C module loader, and a system module does not load.
        self.assertIn("paths: [][] nil false", proc.stdout)
        errors = [l for l in proc.stdout.splitlines() if re.search(r"Instantiate: the .* is null", l)]
        self.assertEqual(len(errors), 1, proc.stdout)
        self.assertIn("ui/hello/Missing.prefab", errors[0])
        self.assertIn("Assets/ui/hello/Missing.prefab", errors[0])

    def test_a_mended_save_clears_the_old_panel(self):
        self.edit("src/Lua/main.lua", "    Hello.Show()\n", "    Hello.Show()\n    error('first try')\n")
        shot = os.path.join(self.tmp, "dev.png")
        dev = DevRun(self, [self.path("src"), "--headless", "--seconds", "200", "--screenshot", shot,
                            *pixeldiff.gpu_args(shot), "--input",
                            self.replay('wait 150 log "My game: mended"\n10f end\n')], seconds=120)
        dev.wait_for("first try")
        self.edit("src/Lua/main.lua", 'Util.Log("My game: started")\n    Hello.Show()\n    error(\'first try\')\n',
                  'Util.Log("My game: mended")\n    Hello.Show()\n')
        self.assertEqual(dev.proc.wait(timeout=180), 0, dev.proc.stderr.read())
        pixeldiff.assert_gpu_alike(self, shot)
        w, h, pixels = read_png(shot)
        self.assertFalse(is_panel(pixels[h // 2][w // 4]), pixels[h // 2][w // 4])


if __name__ == "__main__":
    unittest.main()

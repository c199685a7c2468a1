"""Follows docs/recipes.md literally, as guide_test.py follows the guide: its blocks are run (sh),
written (path=) or spliced in (replace=) in order in a fresh folder, and the cookbook game they
build reports what each recipe did."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from pngfile import read_png

LUMEN = os.environ["LUMEN_BIN"]
PACK = os.environ.get("LUMEN_PACK_BIN") or os.path.join(os.path.dirname(os.path.dirname(LUMEN)),
                                                         "lumen-pack", "lumen-pack")
RECIPES = os.path.join(os.environ["LUMEN_SOURCE_DIR"], "docs", "recipes.md")
BLOCK = re.compile(r"^```(\w+)(?: (path|replace)=(\S+))?\n(.*?)^```$", re.M | re.S)


class Recipes(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-recipes-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.bin = os.path.join(self.tmp, "bin")
        os.makedirs(self.bin)
        os.symlink(LUMEN, os.path.join(self.bin, "lumen"))
        os.symlink(PACK, os.path.join(self.bin, "lumen-pack"))

    def test_the_recipes_play(self):
        with open(RECIPES) as f:
            blocks = BLOCK.findall(f.read())
        env = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"])
        runs = []
        for lang, kind, target, body in blocks:
            if lang == "sh":
                for line in body.strip().splitlines():
                    proc = subprocess.run(line, shell=True, cwd=self.tmp, env=env, capture_output=True, text=True,
                                          timeout=240)
                    self.assertEqual(proc.returncode, 0, line + "\n" + proc.stdout + proc.stderr)
                    runs.append(proc.stdout)
            elif kind == "path":
                path = os.path.join(self.tmp, target)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write(body)
            elif kind == "replace":
                path = os.path.join(self.tmp, target)
                with open(path) as f:
                    text = f.read()
                first = body.splitlines()[0]
                self.assertIn(first + "\n", text, target)
                with open(path, "w") as f:
                    f.write(text.replace(first + "\n", body, 1))
        first, last = runs[-2], runs[-1]
        self.assertIn("recipe settings: volume 0.8", first)
        self.assertIn("recipe settings: volume 0.5", last)
        # Ten rows fit a window of 500 (50 high, 4 apart) and one more comes in as they scroll.
        self.assertIn("recipe list: 11 rows for 1000 entries", last)
        self.assertRegex(last, r"recipe slide: in place at x 0\b")
        self.assertNotIn("[Error]", last)
        w, h, pixels = read_png(os.path.join(self.tmp, "cookbook.png"))
        r, g, b = pixels[h // 2][w // 2][:3]  # a row of the list, blue
        self.assertTrue(b > r + 40, (r, g, b))


if __name__ == "__main__":
    unittest.main()

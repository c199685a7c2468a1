"""Follows docs/guide.md literally: its blocks are run (sh), written (path=) or spliced in
(replace=) in order, in a fresh folder, and the game it builds ends on its second screen."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from pngfile import read_png

LUMEN = os.environ["LUMEN_BIN"]
PACK = os.environ.get("LUMEN_PACK_BIN")
GUIDE = os.path.join(os.environ["LUMEN_SOURCE_DIR"], "docs", "guide.md")
BLOCK = re.compile(r"^```(\w+)(?: (path|replace)=(\S+))?\n(.*?)^```$", re.M | re.S)


@unittest.skipUnless(PACK, "LUMEN_PACK_BIN is not set")
class Guide(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-guide-")
        self.bin = os.path.join(self.tmp, "bin")
        os.makedirs(self.bin)
        os.symlink(LUMEN, os.path.join(self.bin, "lumen"))
        os.symlink(PACK, os.path.join(self.bin, "lumen-pack"))

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def test_the_guide_builds_a_two_screen_game(self):
        with open(GUIDE) as f:
            blocks = BLOCK.findall(f.read())
        self.assertGreaterEqual(len(blocks), 6)
        env = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"])
        last = played = None
        for lang, kind, target, body in blocks:
            if lang == "sh":
                for line in body.strip().splitlines():
                    last = subprocess.run(line, shell=True, cwd=self.tmp, env=env, capture_output=True, text=True,
                                          timeout=240)
                    self.assertEqual(last.returncode, 0, line + "\n" + last.stdout + last.stderr)
                    if line.lstrip().startswith("lumen run"):
                        played = last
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
        # The last play of the game reached the second screen, without an error (the guide's
        # later blocks sign the game's updates).
        self.assertIsNotNone(played, "the guide never plays the game")
        self.assertIn("My game: score screen", played.stdout)
        self.assertNotIn("[Error]", played.stdout)
        w, h, pixels = read_png(os.path.join(self.tmp, "score.png"))
        r, g, b = pixels[h // 8][w // 8][:3]  # the score screen's green background
        self.assertTrue(g > r + 20 and g > b, (r, g, b))


if __name__ == "__main__":
    unittest.main()

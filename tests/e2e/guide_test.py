"""Follows docs/guide.md literally (lumenrun.follow_doc), in a fresh folder, and the game it builds
ends on its second screen."""
import os
import shutil
import tempfile
import unittest

import lumenrun
from pngfile import read_png

GUIDE = os.path.join(lumenrun.SOURCE, "docs", "guide.md")


class Guide(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-guide-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)

    def test_the_guide_builds_a_two_screen_game(self):
        runs = lumenrun.follow_doc(self, GUIDE, self.tmp)
        self.assertGreaterEqual(len(runs), 3)
        # The last play of the game reached the second screen, without an error (the guide's
        # later blocks sign the game's updates).
        plays = [p for p in runs if any(l.lstrip().startswith("lumen run") for l in p.args[-1].splitlines())]
        self.assertTrue(plays, "the guide never plays the game")
        played = plays[-1]
        self.assertIn("My game: score screen", played.stdout)
        self.assertNotIn("[Error]", played.stdout)
        w, h, pixels = read_png(os.path.join(self.tmp, "score.png"))
        r, g, b = pixels[h // 8][w // 8][:3]  # the score screen's green background
        self.assertTrue(g > r + 20 and g > b, (r, g, b))


if __name__ == "__main__":
    unittest.main()

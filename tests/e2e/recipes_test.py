"""Follows docs/recipes.md literally (lumenrun.follow_doc), in a fresh folder, and the cookbook game
its blocks build reports what each recipe did."""
import os
import shutil
import tempfile
import unittest

import lumenrun
from pngfile import read_png

RECIPES = os.path.join(lumenrun.SOURCE, "docs", "recipes.md")


class Recipes(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-recipes-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)

    def test_the_recipes_play(self):
        runs = lumenrun.follow_doc(self, RECIPES, self.tmp)
        # The last block plays the game twice; each start logs "Start Game...".
        plays = runs[-1].stdout.split("Start Game...")[1:]
        self.assertEqual(len(plays), 2, runs[-1].stdout)
        first, last = plays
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

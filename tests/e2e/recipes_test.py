"""Follows docs/recipes.md literally (lumenrun.follow_doc), in a fresh folder, and the cookbook game
its blocks build reports what each recipe did, from its file:// build and then over HTTP from
lumen-serve."""
import os
import shutil
import tempfile
import unittest

import lumenrun
from pngfile import read_png

RECIPES = os.path.join(lumenrun.SOURCE, "docs", "recipes.md")

# What the cookbook logs once the replay has played the player's part.
EVERY_RECIPE = [
    "recipe coin: 2 turns of 0.50 s",
    # A third of a turn brings the third panel (Jade) to the front: only its machine draws.
    "recipe disk: turned to 120",
    "recipe draw: the end ball of machine 3 is out",
    "recipe link: shop",
    "recipe card: scratching",
    "recipe card: won",
    'recipe purchase: bought {"productId":"gem_pack"}',
    "recipe book: every recipe done",
]


class Recipes(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-recipes-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)

    def test_the_recipes_play(self):
        runs = lumenrun.follow_doc(self, RECIPES, self.tmp)
        # The block before the last plays the game twice; each start logs "Start Game...".
        plays = runs[-2].stdout.split("Start Game...")[1:]
        self.assertEqual(len(plays), 2, runs[-2].stdout)
        first, last = plays
        self.assertIn("recipe settings: volume 0.8", first)
        self.assertIn("recipe settings: volume 0.5", last)
        # Ten rows fit a window of 500 (50 high, 4 apart) and one more comes in as they scroll.
        self.assertIn("recipe list: 11 rows for 1000 entries", last)
        self.assertRegex(last, r"recipe slide: in place at x -290\b")
        for says in EVERY_RECIPE:
            self.assertIn(says, last)
        self.assertRegex(last, r"recipe patch: extras_(moon|star)\.ab, 2 of 2")
        self.assertNotIn("[Error]", last)
        w, h, rows = read_png(os.path.join(self.tmp, "cookbook.png"))
        self.assertEqual((w, h), (1280, 720))
        r, g, b = rows[360][350][:3]  # a row of the list, blue
        self.assertTrue(b > r + 40, (r, g, b))
        r, g, b = rows[500][860][:3]  # the left wall of the front machine, lavender
        self.assertTrue(b > 220 and r > 160 and g > 150, (r, g, b))
        r, g, b = rows[690][735][:3]  # the right end of the full progress bar, green
        self.assertTrue(g > r + 60 and g > b + 40, (r, g, b))
        r, g, b = rows[655][60][:3]  # the card's orange, where the foil was scratched off
        self.assertTrue(r > 200 and 120 < g < 190 and b < 60, (r, g, b))

        # Over HTTP, the first start fetched the extras from lumen-serve while the game ran.
        served = runs[-1].stdout
        self.assertRegex(served, r"Update patch file: http://127\.0\.0\.1:\d+/\S*extras_moon\.ab")
        self.assertRegex(served, r"Update patch file: http://127\.0\.0\.1:\d+/\S*extras_star\.ab")
        for says in EVERY_RECIPE:
            self.assertIn(says, served)
        self.assertNotIn("[Error]", served)


if __name__ == "__main__":
    unittest.main()

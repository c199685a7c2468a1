"""Packs the sample game and opens its hall of fame from the main screen's feature menu: a
virtualised list of 1000 players and a two-column trophy grid. Pointer drags (and a single large
wheel step) scroll them through --input; the log shows each row object created once and each
entry filled as it enters the window, and the screenshot shows the ranks that belong there. The
hall's SEASONS button opens a paged view that swipes snap from page to page."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import pixeldiff
from lumenrun import open_feature
from pngfile import read_png

LUMEN = os.environ["LUMEN_BIN"]
PACK = os.environ.get("LUMEN_PACK_BIN") or os.path.join(os.path.dirname(os.path.dirname(LUMEN)),
                                                         "lumen-pack", "lumen-pack")
DEMO = os.path.join(os.environ["LUMEN_SOURCE_DIR"], "samples", "demo")

# Screen points of the 1280 x 720 layout, from the top-left corner.
START = (640, 475)
LIST = (340, 400)
SEASONS = (109, 50)
DOTS = [(600, 595), (640, 595), (680, 595)]
GRID = (970, 500)
RANK_COLUMN = (62, 180, 175, 668)  # x0, y0, x1, y1 of the list window's rank labels
ROW_PITCH = 68

# Frames count from the login screen: the first start's unpacking takes what frames it takes.
OPEN_HALL = "\n".join(['wait log "Crystal Quest: login screen"', "20f click %d %d" % START] +
                      open_feature(70, "hall")) + "\n"


def gold(p):
    return p[0] > 200 and 160 < p[1] < 230 and p[2] < 140


def label_widths(rows):
    """The width of the gold rank label in each row of the list window, top to bottom."""
    x0, y0, x1, y1 = RANK_COLUMN
    lines = [y for y in range(y0, y1) if any(gold(rows[y][x]) for x in range(x0, x1))]
    groups = []
    for y in lines:
        if groups and y - groups[-1][-1] <= 2:
            groups[-1].append(y)
        else:
            groups.append([y])
    widths = []
    for g in groups:
        xs = [x for y in g for x in range(x0, x1) if gold(rows[y][x])]
        if len(g) >= 10:  # a whole label, not the edge of a row cut by the window
            widths.append(max(xs) - min(xs))
    return groups, widths


class HallOfFame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="lumen-hall-")
        cls.app = os.path.join(cls.tmp, "app")
        shutil.copytree(os.path.join(DEMO, "app"), cls.app)
        proc = subprocess.run([PACK, os.path.join(DEMO, "src"), "--out", os.path.join(cls.tmp, "server"),
                               "--app", cls.app], capture_output=True, text=True, timeout=120)
        assert proc.returncode == 0, proc.stderr

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def play(self, name, frames, inputs):
        script = os.path.join(self.tmp, name + ".txt")
        with open(script, "w") as f:
            f.write(OPEN_HALL + inputs + "%df end\n" % frames)
        shot = os.path.join(self.tmp, name + ".png")
        proc = subprocess.run([LUMEN, "run", self.app, "--headless",
                               "--data", os.path.join(self.tmp, "data-" + name), "--screenshot", shot,
                               *pixeldiff.gpu_args(shot), "--input", script], capture_output=True, text=True, timeout=240)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        pixeldiff.assert_gpu_alike(self, shot)
        lines = proc.stdout.splitlines()
        self.assertFalse([l for l in lines if "[Error]" in l or "[Warning]" in l], proc.stdout)
        self.assertTrue([l for l in lines if "Crystal Quest: hall of fame" in l], proc.stdout)
        return lines, read_png(shot)[2]

    def numbers(self, lines, pattern):
        return [int(m.group(1)) for l in lines for m in [re.search(pattern, l)] if m]

    def test_drags_scroll_the_list_and_the_grid(self):
        drag = "".join("%df move %d %d\n" % (110 + 2 * k, LIST[0], 620 - 100 * k) for k in range(6))
        lines, rows = self.play("drag", 260,
                                "105f down %d 620\n" % LIST[0] + drag + "122f up %d 120\n" % LIST[0] +
                                "130f down 970 600\n132f move 970 560\n134f move 970 480\n136f move 970 400\n"
                                "138f move 970 380\n139f up 970 380\n")
        # Nine row objects for a 490-high window and a 68 pitch, each made once, however far it scrolls.
        self.assertEqual(self.numbers(lines, r"hall row (\d+) created"), list(range(1, 10)))
        filled = self.numbers(lines, r"hall entry (\d+) ")
        first_seen = []
        for e in filled:
            if e not in first_seen:
                first_seen.append(e)
        self.assertEqual(first_seen, list(range(1, len(first_seen) + 1)), "entries fill in order as they enter")
        self.assertGreaterEqual(len(first_seen), 25, "the fling went on past entry 25")
        self.assertEqual(len(filled), len(first_seen), "a one-way scroll fills each entry once")
        # The grid of 13 trophies: 12 cells fit, the 13th fills when dragged into view.
        self.assertEqual(self.numbers(lines, r"trophy (\d+) "), list(range(1, 14)))

        # The ranks on screen are the last ones filled: seven whole rows of two-digit ranks.
        groups, widths = label_widths(rows)
        self.assertGreaterEqual(len(widths), 6, groups)
        for w in widths:
            self.assertTrue(40 <= w <= 58, "a two-digit rank label is %d wide" % w)

    def test_one_long_wheel_step_fills_the_window_at_once(self):
        lines, rows = self.play("jump", 160, "105f move %d %d\n110f scroll 0 -20000\n" % LIST)
        filled = self.numbers(lines, r"hall entry (\d+) ")
        self.assertEqual(filled[:9], list(range(1, 10)))
        jumped = filled[9:]
        # Every row jumped straight to its new entry: ranks near 300, nothing in between.
        self.assertEqual(len(jumped), 9, filled)
        self.assertEqual(sorted(jumped), list(range(min(jumped), min(jumped) + 9)))
        self.assertTrue(280 <= min(jumped) <= 300, jumped)
        groups, widths = label_widths(rows)
        self.assertGreaterEqual(len(widths), 6, groups)
        for w in widths:
            self.assertTrue(60 <= w <= 75, "a three-digit rank label is %d wide" % w)

    def test_swipes_page_through_the_seasons(self):
        def swipe(frame, x0, x1):
            steps = [x0 + (x1 - x0) * k // 4 for k in range(1, 5)]
            moves = "".join("%df move %d 360\n" % (frame + 2 + 2 * k, x) for k, x in enumerate(steps))
            return "%df down %d 360\n" % (frame, x0) + moves + "%df up %d 360\n" % (frame + 11, x1)
        # Past the threshold to page 2 and 3, a short one that glides back, one more at the last
        # page, then back to page 2.
        inputs = ("100f click %d %d\n" % SEASONS + swipe(130, 900, 600) + swipe(170, 900, 580) +
                  swipe(210, 700, 620) + swipe(250, 900, 500) + swipe(290, 400, 800))
        lines, rows = self.play("seasons", 340, inputs)
        self.assertTrue([l for l in lines if "Crystal Quest: past seasons" in l], lines)
        self.assertEqual(self.numbers(lines, r"season page (\d+)"), [2, 3, 2])
        dots = [rows[y][x] for x, y in DOTS]
        self.assertTrue(gold(dots[1]), "the second page's dot is lit: %s" % (dots,))
        self.assertFalse(gold(dots[0]) or gold(dots[2]), dots)


if __name__ == "__main__":
    unittest.main()

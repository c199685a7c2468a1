"""Plays the sample game headless up to its valley guide, a window of the custom UI graphics,
and checks them by the pixels of the player's screenshots and by its log: the map's gradient
from its bottom row to its top row, the filled outer corner of a mitred line and the empty one
of a bevelled line, the blue link words whose click reports the link to the script while a
click on plain text reports nothing, and a scratch card whose --input strokes uncover the prize
along the strokes only and finish once."""
import os
import sys
import unittest

from lumenrun import LOGIN, open_feature, pack_demo, play, quiet_lines

# Screen points of the 1280 x 720 layout, from the top-left corner.
START = (640, 475)
MAP_X, MAP_TOP, MAP_BOTTOM = 50, 110, 669           # a column of the map clear of the route
MAP_LOW, MAP_HIGH = (30, 58, 138), (52, 211, 153)   # the gradient's keys, bottom and top
MITER_CORNER, BEVEL_CORNER = (882, 452), (1212, 452)  # just inside each line's outer corner
JOIN_PANEL = (42, 37, 80)
HELP = (690, 85, 1250, 285)                          # x0, y0, x1, y1 of the help text's panel
COVER = (990, 535, 1230, 655)
STROKES = (570, 620)                                 # rows of the two strokes over the card
PRIZE = (245, 158, 11)


def near(p, q, tol=10):
    return all(abs(p[k] - q[k]) <= tol for k in range(3))


def grey(p):
    return abs(p[0] - p[1]) < 16 and abs(p[1] - p[2]) < 20 and p[0] > 100


def blue(p):
    return p[2] > 200 and p[0] < 70 and p[1] < 70


def white(p):
    return min(p[:3]) > 220


class UiGraphics(unittest.TestCase):
    def setUp(self):
        self.tmp = pack_demo(self, "lumen-graphics-")
        self.server = os.path.join(self.tmp, "server")
        self.app = os.path.join(self.tmp, "app")

    def play(self, name, frames, steps):
        """Runs from a fresh data folder: Start, then the guide, then `steps` (lines of --input);
        frames count from the login screen."""
        proc, rows = play(self, self.app, os.path.join(self.tmp, name + "-data"), os.path.join(self.tmp, name + ".png"),
                          os.path.join(self.tmp, name + ".txt"),
                          [LOGIN, "20f click %d %d" % START] + open_feature(70, "guide") + list(steps) +
                          ["%df end" % frames])
        lines = quiet_lines(self, proc, ("[Error]",))
        self.assertTrue([l for l in lines if l.endswith("Crystal Quest: guide")], proc.stdout)
        return lines, rows

    def test_guide_gradient_joins_links_and_scratch_card(self):
        lines, rows = self.play("guide", 110, [])

        # The gradient: its low key at the bottom row, its high key at the top, half way between
        # in the middle.
        bottom, top, middle = rows[MAP_BOTTOM - 1][MAP_X], rows[MAP_TOP + 1][MAP_X], rows[(MAP_TOP + MAP_BOTTOM) // 2][MAP_X]
        self.assertTrue(near(bottom, MAP_LOW, 6), bottom)
        self.assertTrue(near(top, MAP_HIGH, 6), top)
        self.assertTrue(near(middle, tuple((a + b) / 2 for a, b in zip(MAP_LOW, MAP_HIGH)), 6), middle)

        # A mitred corner is filled; a bevelled one leaves its outer tip empty.
        self.assertTrue(white(rows[MITER_CORNER[1]][MITER_CORNER[0]]), rows[MITER_CORNER[1]][MITER_CORNER[0]])
        self.assertTrue(near(rows[BEVEL_CORNER[1]][BEVEL_CORNER[0]], JOIN_PANEL, 6), rows[BEVEL_CORNER[1]][BEVEL_CORNER[0]])

        # The link words are blue. The first line of links begins with "rules"; the plain text
        # starts above it with "Tap".
        x0, y0, x1, y1 = HELP
        links = [(x, y) for y in range(y0, y1) for x in range(x0, x1) if blue(rows[y][x])]
        self.assertGreater(len(links), 200, "blue link words")
        first_row = min(y for _, y in links)
        line = [(x, y) for x, y in links if y < first_row + 16]
        rules = min(line)
        plain = [(x, y) for y in range(y0, first_row - 6) for x in range(x0, x1) if white(rows[y][x])]
        self.assertTrue(plain, "white plain text above the links")
        tap = min(plain)

        # The scratch card is whole before any stroke.
        cx0, cy0, cx1, cy1 = COVER
        self.assertTrue(all(grey(rows[y][x]) for y in STROKES for x in range(cx0 + 10, cx1 - 10, 20)))

        # A click on plain text, one on "rules", then two strokes over the card.
        steps = ["100f click %d %d" % tap, "104f click %d %d" % rules]
        frame = 110
        for y in STROKES:
            steps.append("%df down %d %d" % (frame, cx0 + 5, y))
            frame += 1
            for x in range(cx0 + 15, cx1, 10):
                steps.append("%df move %d %d" % (frame, x, y))
                frame += 1
            steps.append("%df up %d %d" % (frame, cx1 - 5, y))
            frame += 2
        lines, rows = self.play("scratch", frame + 10, steps)
        links_said = [l.split("Crystal Quest: ")[1] for l in lines if "Crystal Quest: link " in l]
        self.assertEqual(links_said, ["link rules"], "plain text reports nothing, the link its href")
        self.assertEqual(len([l for l in lines if l.endswith("Crystal Quest: scratch card finished")]), 1, lines)

        # Uncovered along the first stroke, covered above it and between the strokes.
        self.assertTrue(all(near(rows[STROKES[0]][x], PRIZE, 12) for x in range(cx0 + 10, cx1 - 10, 10)),
                        [rows[STROKES[0]][x] for x in range(cx0 + 10, cx1 - 10, 10)])
        between = (STROKES[0] + STROKES[1]) // 2
        for y in (cy0 + 8, between):
            self.assertTrue(all(grey(rows[y][x]) for x in range(cx0 + 10, cx1 - 10, 10)), "row %d stays covered" % y)
        self.assertTrue(near(rows[STROKES[1]][cx0 + 20], PRIZE, 12), "the second stroke began uncovering")


if __name__ == "__main__":
    sys.exit(unittest.main())

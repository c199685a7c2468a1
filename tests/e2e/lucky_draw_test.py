"""Packs the sample game and plays its lucky draw headless for 600 frames: from the main screen's
feature menu to the draw screen, a turn of the disk that brings the Ruby machine to the front,
and one draw. The log shows the balls flying above the push line while the machine runs, exactly
one end of the draw, and the last frame shows the balls and the front panel drawn over the
panels behind it."""
import os
import re
import unittest

from lumenrun import FEATURE, FEATURES, LOGIN, mean, pack_demo, play, quiet_lines

# Seconds on the player's clock from the login screen on, and points of the 1280 x 720 screen
# from the top-left corner; the run ends 600 frames after the login screen.
INPUT = LOGIN + """
3.0 click 640 360
3.1 text "Aria"
3.5 click 640 475
4.4 click %d %d
4.6 click %d %d
6.0 click 1110 610
8.0 click 640 684
600f end
""" % (FEATURES + FEATURE["lucky"])
FRONT_ONLY = (560, 320, 600, 360)   # inside the front panel, clear of its balls
OVERLAP = (750, 290, 756, 350)      # where the front panel covers the back-right one
BACK_ONLY = (770, 180, 900, 250)    # the back-right panel alone
MACHINE = (546, 290, 734, 592)      # inside the front machine's walls
PUSH_LINE = 30                      # the machines' lc
FLOOR_REST = -136                   # a ball's height resting on the floor


def distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5


class LuckyDraw(unittest.TestCase):
    def setUp(self):
        self.tmp = pack_demo(self, "lumen-lucky-")
        self.app = os.path.join(self.tmp, "app")

    def test_a_draw_through_the_player(self):
        proc, rows = play(self, self.app, os.path.join(self.tmp, "data"), os.path.join(self.tmp, "draw.png"),
                          os.path.join(self.tmp, "input.txt"), INPUT.splitlines(),
                          message=lambda proc: proc.stdout + proc.stderr)
        lines = quiet_lines(self, proc)

        def index(text):
            found = [i for i, l in enumerate(lines) if text in l]
            self.assertTrue(found, "no line with %r in:\n%s" % (text, proc.stdout))
            return found[0]

        opened = index("Crystal Quest: lucky draw screen")
        turned = index("Crystal Quest: lucky draw disk turned to -120")
        drawn = index("Crystal Quest: lucky draw from the Ruby machine")
        ends = [i for i, l in enumerate(lines) if "Crystal Quest: lucky draw ended" in l]
        self.assertEqual(len(ends), 1, proc.stdout)
        self.assertIn("the Ruby ball is out", lines[ends[0]])
        self.assertLess(opened, turned)
        self.assertLess(turned, drawn)
        self.assertLess(drawn, ends[0])

        # Without the pushes every ball would rest on the floor; with them they fly past the line.
        heights = [(i, int(m.group(1))) for i, l in enumerate(lines)
                   for m in [re.search(r"lucky draw, highest ball at (-?\d+)", l)] if m]
        running = [h for i, h in heights if opened < i < ends[0]]
        self.assertGreaterEqual(len(running), 3, proc.stdout)
        self.assertGreater(max(running), PUSH_LINE)
        self.assertTrue(all(h > FLOOR_REST + 5 for h in running[1:]), running)

        front, back, overlap = mean(rows, FRONT_ONLY), mean(rows, BACK_ONLY), mean(rows, OVERLAP)
        self.assertGreater(front[0], front[1] + 40, "the front panel is the ruby one")
        self.assertLess(distance(overlap, front), 15, (overlap, front, back))
        self.assertGreater(distance(overlap, back), 40, (overlap, front, back))
        x0, y0, x1, y1 = MACHINE
        saturated = sum(1 for y in range(y0, y1) for x in range(x0, x1)
                        if max(rows[y][x][:3]) - min(rows[y][x][:3]) > 90)
        self.assertGreater(saturated, 2000, "the balls are drawn in the front machine")


if __name__ == "__main__":
    unittest.main()

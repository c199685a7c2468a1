"""The sample game's animated effects, packed and played headless: the crystals sparkle with a
sprite sheet (each crystal on a column of its own, so the field shows several cells of the sheet
at once), a harvest sends coins flying to the purse, and opening the treasure plays the chest's
frame animation to its last frame (lid up, lock gold) with an eased swell."""
import os
import unittest

from lumenrun import LOGIN as LOGIN_SCREEN, gold, pack_demo, play, quiet_lines

# Seconds from the login screen on.
LOGIN = [LOGIN_SCREEN, "3.0 click 640 360", '3.1 text "Aria"', "3.5 click 640 475"]
HARVEST = "4.5 click 116 274"  # the first crystal
OPEN = "6.0 click 895 646"
TILES = [(116 + 116 * c, 274 + 116 * r) for r in range(4) for c in range(4)]
SPARKLE = (-30, 30)  # the sparkle's centre from its crystal's, in screen pixels
LOCK = (696, 528, 704, 544)  # the open chest's lock, swelled 1.5 times about the chest


def bright(p):
    return min(p[0], p[1], p[2]) > 200


def arm(rows, x, y):
    """The longest run of bright pixels rightwards from a sparkle's centre, over the rows
    around it: how far the star's horizontal arm reaches in the cell on show."""
    best = 0
    for yy in range(y - 2, y + 3):
        n = 0
        while n < 40 and bright(rows[yy][x + n]):
            n += 1
        best = max(best, n)
    return best


class DemoEffects(unittest.TestCase):
    def setUp(self):
        self.tmp = pack_demo(self, "lumen-fx-")
        self.app = os.path.join(self.tmp, "app")

    def play(self, seconds, lines, name):
        proc, rows = play(self, self.app, os.path.join(self.tmp, "data-" + name), os.path.join(self.tmp, name + ".png"),
                          os.path.join(self.tmp, name + ".txt"), lines + ["%g end" % seconds])
        quiet_lines(self, proc, ("[Error]",))
        return proc.stdout, rows

    def test_crystals_sparkle_and_coins_fly(self):
        log, rows = self.play(4.8, LOGIN + [HARVEST], "harvest")
        self.assertIn("Crystal Quest: coins fly to the purse", log)
        # Every crystal but the harvested one (it is swelling) shows its sparkle's bright core.
        arms = []
        for x, y in TILES[1:]:
            cx, cy = x + SPARKLE[0], y + SPARKLE[1]
            self.assertTrue(any(bright(rows[yy][xx]) for yy in range(cy - 2, cy + 3) for xx in range(cx - 2, cx + 3)),
                            "no sparkle at %d, %d" % (cx, cy))
            arms.append(arm(rows, cx, cy))
        # The sheet's cells have arms of about 7, 13, 17 and 25 pixels: several are on show.
        self.assertGreaterEqual(max(arms) - min(arms), 6, arms)
        self.assertGreaterEqual(len({a // 4 for a in arms}), 2, arms)
        # Coins in flight between the field and the purse, over what the screen shows without.
        # Above the field's top row (its tiles start at y 222): each run deals its own crystals,
        # and a topaz there is as gold as a coin.
        _, calm = self.play(4.8, LOGIN, "calm")
        path = [(x, y) for y in range(60, 222) for x in range(100, 560)]
        coins = sum(1 for x, y in path if gold(rows[y][x])) - sum(1 for x, y in path if gold(calm[y][x]))
        self.assertGreater(coins, 300)

    def test_the_treasure_chest_opens(self):
        log, rows = self.play(7.0, LOGIN + [OPEN], "open")
        self.assertIn("Crystal Quest: the treasure chest opens", log)
        x0, y0, x1, y1 = LOCK
        lit = sum(1 for y in range(y0, y1) for x in range(x0, x1) if gold(rows[y][x]))
        self.assertGreater(lit, (x1 - x0) * (y1 - y0) * 0.8, "the open chest's lock is not where its last frame has it")
        _, closed = self.play(7.0, LOGIN, "closed")
        self.assertLess(sum(1 for y in range(y0, y1) for x in range(x0, x1) if gold(closed[y][x])), 10)


if __name__ == "__main__":
    unittest.main()

"""Packs the sample game from samples/demo/src with lumen-pack and plays it headless: the login
screen comes up from the packed bundles, Start leads to the main screen, the treasure shows the
patch placeholder until the patch check has fetched its bundle, and Exit restarts the game
through the update pipeline back to the login screen. The first run starts from an empty data
folder, so it unpacks the packaged archive; headless frames wait for that work's progress, and
the input waits for the login screen rather than for a frame number."""
import json
import os
import sys
import unittest
import zipfile

from lumenrun import LOGIN, after, gold, mean, pack_demo_once, play, quiet_lines

# Screen points of the 1280 x 720 layout, from the top-left corner.
START = (640, 475)
EXIT = (1181, 44)
DIALOG_YES = (512, 464)
CHEST_BODY = (630, 600, 770, 640)  # the chest's lower half: x0, y0, x1, y1
TITLE = (200, 80, 1080, 170)
LABEL = (50, 100, 550, 121)  # where a component's debug label would stand over the main screen


def count(rows, box, pred):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if pred(rows[y][x]))


class DemoGame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = pack_demo_once(cls, "lumen-demo-")
        cls.server = os.path.join(cls.tmp, "server")
        cls.app = os.path.join(cls.tmp, "app")

    def setUp(self):
        self.data = os.path.join(self.tmp, "data-" + self._testMethodName)

    def play(self, frames, clicks=(), name="shot.png", until=()):
        """From the login screen on: `clicks` at frames counted from it, then the run ends at frame
        `frames`; or, with `until` (log texts), waits for each in turn after the clicks and ends
        `frames` frames after the last."""
        steps = [LOGIN] + ["%df click %d %d" % (frame, x, y) for frame, (x, y) in clicks]
        steps += ['wait log "%s"' % text for text in until] + ["%df end" % frames]
        proc, rows = play(self, self.app, self.data, os.path.join(self.tmp, name), os.path.join(self.tmp, "input.txt"),
                          steps)
        return quiet_lines(self, proc), rows

    def test_the_last_harvests_are_saved_when_the_game_quits(self):
        # The game saves every fifth harvest; two harvests and the end of the run leave their
        # score in the preferences only because the host calls the game's onquit().
        steps = [LOGIN, '20f click 640 360', '21f text "Aria"', "30f click %d %d" % START,
                 'wait log "Crystal Quest: main screen"', "10f click 116 274", "20f click 232 390", "30f end"]
        proc, _ = play(self, self.app, self.data, os.path.join(self.tmp, "quit.png"),
                       os.path.join(self.tmp, "quit-input.txt"), steps)
        lines = quiet_lines(self, proc)
        self.assertEqual(len([l for l in lines if "coins fly to the purse" in l]), 2, proc.stdout)
        with open(os.path.join(self.data, "prefs.json")) as f:
            prefs = json.load(f)
        self.assertEqual(prefs.get("CrystalQuest_Score"), {"int": 2}, prefs)
        self.assertEqual(prefs.get("CrystalQuest_Name"), {"string": "Aria"}, prefs)

    def test_patch_bundle_is_left_out_of_the_first_download(self):
        android = os.path.join(self.server, "android")
        with open(os.path.join(android, "pversion.txt")) as f:
            patches = [l.split("|")[0] for l in f.read().split("\n") if l]
        with open(os.path.join(android, "version.txt")) as f:
            listed = [l.split("|")[0] for l in f.read().split("\n") if l]
        self.assertEqual(patches, ["bonus.ab"])
        self.assertNotIn("bonus.ab", listed)
        self.assertIn("patch.ab", listed)
        with zipfile.ZipFile(os.path.join(self.app, "StreamingAssets", "abfile.zip")) as z:
            self.assertNotIn("bonus.ab", z.namelist())
        with open(os.path.join(self.app, "StreamingAssets", "Setting.xml")) as f:
            self.assertIn('server="file://', f.read(), "the packed settings replace the package's own")

    def test_login_main_screen_patch_and_restart(self):
        # First start-up to the login screen, drawn from the packed bundles (title font and colours).
        lines, rows = self.play(40)
        order = after(lines, ["App Splash...", "App Preload...", "Extract zip file finish.", "Check version finish...", "App Startup...",
                              "Crystal Quest: scripts started", "Crystal Quest: login screen"])
        self.assertNotIn(None, order, lines)
        self.assertFalse([l for l in lines if "App Restart..." in l])
        self.assertGreater(count(rows, TITLE, gold), 5000, "the gold title")

        # Start: the main screen with the placeholder chest, before the patch check runs.
        lines, rows = self.play(70, [(20, START)], "placeholder.png")
        self.assertNotIn(None, after(lines, ["Crystal Quest: login screen", "Crystal Quest: main screen"]), lines)
        self.assertFalse([l for l in lines if "Check patch version" in l])
        r, g, b = mean(rows, CHEST_BODY)
        self.assertGreater(b, r, "the grey-blue placeholder (%d, %d, %d)" % (r, g, b))
        self.assertEqual(count(rows, LABEL, lambda p: min(p[:3]) > 200), 0, "no debug text over the main screen")

        # The patch check fetches the treasure's bundle and the loader swaps in the real picture;
        # then Exit and "Leave" restart the game back to its login screen.
        lines, rows = self.play(10, [(20, START)], "treasure.png", until=["Check patch version finish..."])
        self.assertNotIn(None, after(lines, ["Crystal Quest: main screen", "Update patch file: ",
                                             "Crystal Quest: today's treasure has arrived",
                                             "Check patch version finish..."]), lines)
        r, g, b = mean(rows, CHEST_BODY)
        self.assertGreater(r, b + 40, "the wooden chest (%d, %d, %d)" % (r, g, b))
        self.assertTrue(os.path.exists(os.path.join(self.data, "cache", "1.0.0", "bonus.ab")))

        lines, rows = self.play(20, [(20, START), (90, EXIT), (120, DIALOG_YES)], "restart.png", until=["App Restart..."])
        self.assertNotIn(None, after(lines, ["Crystal Quest: main screen", "Crystal Quest: leaving the valley",
                                             "Exit Game...", "Check version finish...", "App Startup...",
                                             "Crystal Quest: login screen", "App Restart..."]), lines)
        self.assertGreater(count(rows, TITLE, gold), 5000, "the login screen again")


if __name__ == "__main__":
    sys.exit(unittest.main())

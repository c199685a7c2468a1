"""Packs the sample game from samples/demo/src with lumen-pack and plays it headless: the login
screen comes up from the packed bundles, Start leads to the main screen, the treasure shows the
patch placeholder until the patch check has fetched its bundle, and Exit restarts the game
through the update pipeline back to the login screen. The first run starts from an empty data
folder, so it unpacks the packaged archive; headless frames wait for that work's progress."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

from pngfile import read_png

LUMEN = os.environ["LUMEN_BIN"]
PACK = os.environ.get("LUMEN_PACK_BIN") or os.path.join(os.path.dirname(os.path.dirname(LUMEN)),
                                                         "lumen-pack", "lumen-pack")
DEMO = os.path.join(os.environ["LUMEN_SOURCE_DIR"], "samples", "demo")

# Screen points of the 1280 x 720 layout, from the top-left corner.
START = (640, 475)
EXIT = (1181, 44)
DIALOG_YES = (512, 464)
CHEST_BODY = (630, 600, 770, 640)  # the chest's lower half: x0, y0, x1, y1
TITLE = (200, 80, 1080, 170)


def mean(rows, box):
    x0, y0, x1, y1 = box
    pixels = [rows[y][x] for y in range(y0, y1) for x in range(x0, x1)]
    return tuple(sum(p[k] for p in pixels) / len(pixels) for k in range(3))


def count(rows, box, pred):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if pred(rows[y][x]))


def gold(p):
    return p[0] > 220 and 180 < p[1] < 235 and p[2] < 130


def after(lines, texts):
    """The indices at which `texts` occur in this order, or None for those that do not."""
    found, at = [], 0
    for t in texts:
        i = next((k for k in range(at, len(lines)) if t in lines[k]), None)
        found.append(i)
        if i is None:
            break
        at = i + 1
    return found


class DemoGame(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-demo-")
        self.server = os.path.join(self.tmp, "server")
        self.app = os.path.join(self.tmp, "app")
        self.data = os.path.join(self.tmp, "data")
        shutil.copytree(os.path.join(DEMO, "app"), self.app)
        proc = subprocess.run([PACK, os.path.join(DEMO, "src"), "--out", self.server, "--app", self.app],
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(proc.returncode, 0, proc.stderr)

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def play(self, frames, clicks=(), name="shot.png"):
        script = os.path.join(self.tmp, "input.txt")
        with open(script, "w") as f:
            f.writelines("%df click %d %d\n" % (frame, x, y) for frame, (x, y) in clicks)
        shot = os.path.join(self.tmp, name)
        proc = subprocess.run([LUMEN, "run", self.app, "--headless", "--frames", str(frames), "--data", self.data,
                               "--screenshot", shot, "--input", script],
                              capture_output=True, text=True, timeout=240)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        lines = proc.stdout.splitlines()
        self.assertFalse([l for l in lines if "[Error]" in l or "[Warning]" in l], proc.stdout)
        return lines, read_png(shot)[2]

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

        # The patch check fetches the treasure's bundle and the loader swaps in the real picture;
        # then Exit and "Leave" restart the game back to its login screen.
        lines, rows = self.play(150, [(20, START)], "treasure.png")
        self.assertNotIn(None, after(lines, ["Crystal Quest: main screen", "Update patch file: ",
                                             "Crystal Quest: today's treasure has arrived",
                                             "Check patch version finish..."]), lines)
        r, g, b = mean(rows, CHEST_BODY)
        self.assertGreater(r, b + 40, "the wooden chest (%d, %d, %d)" % (r, g, b))
        self.assertTrue(os.path.exists(os.path.join(self.data, "cache", "1.0.0", "bonus.ab")))

        lines, rows = self.play(200, [(20, START), (90, EXIT), (120, DIALOG_YES)], "restart.png")
        self.assertNotIn(None, after(lines, ["Crystal Quest: main screen", "Crystal Quest: leaving the valley",
                                             "Exit Game...", "Check version finish...", "App Startup...",
                                             "Crystal Quest: login screen", "App Restart..."]), lines)
        self.assertGreater(count(rows, TITLE, gold), 5000, "the login screen again")


if __name__ == "__main__":
    sys.exit(unittest.main())

"""Runs the player on a small package that shows the shipped preload view after one progress
report ("Unzipping the file", 0.456) and reads the screenshot it writes: the bar is filled to
46 % and both texts are drawn where the template puts them."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import pixeldiff
from pngfile import read_png

LUMEN = os.environ["LUMEN_BIN"]
SAMPLE = os.path.join(os.environ["LUMEN_SOURCE_DIR"], "samples", "demo", "app")

FILL = (0x4F, 0xD1, 0xC5)  # the template's bar colour


def close(p, colour, tolerance=24):
    return all(abs(p[k] - colour[k]) <= tolerance for k in range(3))


def glyph_runs(rows, top, bottom, left, right, is_ink):
    """Runs of neighbouring columns that hold ink between the rows top..bottom: one or more per glyph."""
    runs, inside = 0, False
    for x in range(left, right):
        ink = any(is_ink(rows[y][x]) for y in range(top, bottom))
        if ink and not inside:
            runs += 1
        inside = ink
    return runs


class PreloadScreen(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-e2e-preload-")
        self.app = os.path.join(self.tmp, "app")
        os.makedirs(os.path.join(self.app, "Scenes"))
        shutil.copytree(os.path.join(SAMPLE, "Resources"), os.path.join(self.app, "Resources"))
        with open(os.path.join(self.app, "app.json"), "w") as f:
            json.dump({"productName": "Preload Check", "screen": {"width": 1280, "height": 720},
                       "scenes": ["Scenes/Main.json"]}, f)
        scene = {"name": "Main", "objects": [
            {"name": "UIRoot", "components": [
                {"type": "RectTransform"}, {"type": "Canvas"},
                {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720]}},
                {"type": "GraphicRaycaster"}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "Preview", "components": [
                {"type": "PreloadPreview", "fields": {"label": "Unzipping the file", "progress": 0.456}}]},
        ]}
        with open(os.path.join(self.app, "Scenes", "Main.json"), "w") as f:
            json.dump(scene, f)

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def shoot(self, *extra):
        shot = os.path.join(self.tmp, "shot.png")
        proc = subprocess.run([LUMEN, "run", self.app, "--headless", "--frames", "5", "--screenshot", shot,
                               *pixeldiff.gpu_args(shot), "--data", os.path.join(self.tmp, "data"), *extra],
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        pixeldiff.assert_gpu_alike(self, shot)
        self.assertNotIn("[Error]", proc.stdout)
        self.assertNotIn("[Warning]", proc.stdout)
        return read_png(shot)

    def test_bar_filled_to_the_progress_and_texts_drawn(self):
        width, height, rows = self.shoot()
        self.assertEqual((width, height), (1280, 720))
        # The bar: 70 % of the width (192..1088), its centre 140 px above the bottom; the fill
        # runs in an area inset by 3 px on each side.
        row = rows[height - 140]
        teal = [x for x in range(width) if close(row[x], FILL)]
        self.assertTrue(teal, "no bar fill on the bar's row")
        area_left, area_width = 195, 890
        self.assertLessEqual(abs(teal[0] - area_left), 2)
        filled = (teal[-1] + 1 - area_left) / area_width
        self.assertAlmostEqual(filled, 0.456, delta=0.01)
        self.assertEqual(teal, list(range(teal[0], teal[-1] + 1)), "one unbroken fill")
        self.assertFalse(close(row[area_left + int(0.7 * area_width)], FILL), "the rest of the track is empty")

        # "46 %" in white above the bar: glyphs, not a smear (at least "4", "6" and "%").
        white = lambda p: min(p[:3]) > 200
        percent_rows = (height - 162 - 44, height - 162)
        self.assertGreaterEqual(glyph_runs(rows, *percent_rows, 540, 740, white), 3)
        self.assertEqual(glyph_runs(rows, *percent_rows, 200, 520, white), 0, "centred above the bar")
        # "Unzipping the file..." in light blue-grey under the bar: many glyphs.
        label = lambda p: p[0] > 140 and p[2] > 170
        label_rows = (height - 140 + 11 + 14, height - 140 + 11 + 14 + 36)
        self.assertGreaterEqual(glyph_runs(rows, *label_rows, 400, 880, label), 15)

    def test_portrait_screen_keeps_the_proportions(self):
        width, height, rows = self.shoot("--size", "720x1280")
        self.assertEqual((width, height), (720, 1280))
        # Scaled by width (720 / 1280): the bar is 70 % of the width, 140 units up.
        scale = 720 / 1280
        y = height - round(140 * scale)
        teal = [x for x in range(width) if close(rows[y][x], FILL)]
        self.assertTrue(teal)
        left = 0.15 * width + 3 * scale
        filled = (teal[-1] + 1 - left) / (0.7 * width - 6 * scale)
        self.assertAlmostEqual(filled, 0.456, delta=0.015)


if __name__ == "__main__":
    sys.exit(unittest.main())

"""Runs the lumen player on a small UI package: --size and --screenshot give a PNG of the last
frame, and --input replays pointer events and typed text into the screen's controls."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

import pixeldiff
from pngfile import read_png

LUMEN = os.environ["LUMEN_BIN"]


def rect(name, x, y, w, h, *components, children=()):
    """A UI object whose lower-left corner is (x, y) from its parent's lower-left corner."""
    fields = {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [x, y], "sizeDelta": [w, h]}
    return {"name": name, "components": [{"type": "RectTransform", "fields": fields}, *components],
            "children": list(children)}


SCENE = {
    "name": "Main",
    "objects": [
        {"name": "UIRoot", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
         "children": [
             rect("Backdrop", 0, 0, 320, 240, {"type": "Image", "fields": {"color": [0.1, 0.1, 0.3, 1]}}),
             # The toggle: a grey box whose green check mark hides when clicked.
             rect("Toggle", 20, 150, 60, 60,
                  {"type": "Image", "fields": {"color": [0.5, 0.5, 0.5, 1]}},
                  {"type": "Toggle", "fields": {"graphic": {"ref": "Toggle/Checkmark"}}},
                  children=[rect("Checkmark", 10, 10, 40, 40, {"type": "Image", "fields": {"color": [0, 1, 0, 1]}})]),
             # The input field: a dark box whose label shows what is typed.
             rect("Input", 20, 40, 280, 50,
                  {"type": "Image", "fields": {"color": [0, 0, 0, 1]}},
                  {"type": "InputField", "fields": {"textComponent": {"ref": "Input/Text"}}},
                  children=[rect("Text", 5, 5, 270, 40,
                                 {"type": "Text", "fields": {"fontSize": 28, "color": [1, 1, 1, 1], "raycastTarget": False}})]),
         ]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    ],
}


class UiScreenshotAndInput(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-e2e-ui-")
        self.app = os.path.join(self.tmp, "app")
        os.makedirs(os.path.join(self.app, "Scenes"))
        with open(os.path.join(self.app, "app.json"), "w") as f:
            json.dump({"productName": "UI Check", "screen": {"width": 640, "height": 480},
                       "scenes": ["Scenes/Main.json"]}, f)
        with open(os.path.join(self.app, "Scenes", "Main.json"), "w") as f:
            json.dump(SCENE, f)

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def play(self, *extra, frames=20):
        length = ["--frames", str(frames)] if frames else []
        proc = subprocess.run([LUMEN, "run", self.app, "--headless", *length,
                               "--data", os.path.join(self.tmp, "data"), "--size", "320x240", *extra],
                              capture_output=True, text=True, timeout=120)
        return proc

    def shot(self, *extra, frames=20):
        path = os.path.join(self.tmp, "shot.png")
        if os.path.exists(path):
            os.remove(path)
        proc = self.play("--screenshot", path, *pixeldiff.gpu_args(path), *extra, frames=frames)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        pixeldiff.assert_gpu_alike(self, path)
        return read_png(path)

    def lit_in(self, rows, x0, y0, x1, y1):
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if sum(rows[y][x][:3]) > 500)

    def test_screenshot_has_the_size_and_the_screen(self):
        width, height, rows = self.shot()
        self.assertEqual((width, height), (320, 240))
        # Rows count from the top: the check mark (x 30..70, y 160..200 from the bottom) is at
        # rows 40..80 from the top.
        self.assertEqual(rows[60][50][:3], (0, 255, 0))
        self.assertEqual(rows[60][25][:3], (128, 128, 128))
        self.assertEqual(rows[5][300][:3], (26, 26, 77))
        self.assertEqual(self.lit_in(rows, 25, 150, 295, 195), 0, "nothing typed yet")

    def test_input_file_clicks_and_types(self):
        script = os.path.join(self.tmp, "input.txt")
        with open(script, "w") as f:
            f.write("# toggle off, then type into the field\n"
                    "0.1 click 50 60\n"
                    "0.2 click 100 175\n"
                    "0.25 text \"Hello\"\n"
                    "12f text \"!x\"\n"
                    "13f key backspace\n")
        width, height, rows = self.shot("--input", script)
        self.assertEqual(rows[60][50][:3], (128, 128, 128), "the check mark is hidden")
        self.assertGreater(self.lit_in(rows, 25, 150, 295, 195), 100, "the typed text is drawn")

    def test_bad_input_file_stops_the_run(self):
        script = os.path.join(self.tmp, "input.txt")
        with open(script, "w") as f:
            f.write("0.1 click 50 60\n0.2 swipe 1 2\n")
        proc = self.play("--input", script)
        self.assertEqual(proc.returncode, 1)
        self.assertIn("input.txt:2", proc.stderr)
        proc = self.play("--input", os.path.join(self.tmp, "none.txt"))
        self.assertEqual(proc.returncode, 1)
        self.assertIn("none.txt", proc.stderr)

    def test_waits_hold_the_input_until_their_screen_and_fail_the_run_when_it_never_comes(self):
        script = os.path.join(self.tmp, "input.txt")
        with open(script, "w") as f:
            f.write("wait active UIRoot/Toggle/Checkmark\n2f click 50 60\n20f end\n")
        width, height, rows = self.shot("--input", script, frames=None)
        r, g, b = rows[60][50][:3]
        # The toggle's grey (tinted while it is the selected control) where the mark was.
        self.assertTrue(r == g == b and 100 < r <= 128, "the click after the wait hid the check mark: %s" % ((r, g, b),))

        shot = os.path.join(self.tmp, "shot.png")
        os.remove(shot)
        for text, frames, says in [
                ('wait 0.3 log "never said"\n0f click 50 60\n', None,
                 'lumen: %s:1: waited 0.3 s for the log text "never said" in vain' % script),
                ("0f click 50 60\nwait active Nowhere\n", 5,
                 'lumen: %s: the run ended after 5 frames while waiting for the object "Nowhere" to be active' % script)]:
            with self.subTest(text):
                with open(script, "w") as f:
                    f.write(text)
                proc = self.play("--input", script, "--screenshot", shot, frames=frames)
                self.assertEqual(proc.returncode, 1)
                self.assertEqual([l for l in proc.stderr.splitlines() if l.startswith("lumen:")], [proc.stderr.strip()])
                self.assertTrue(proc.stderr.startswith(says), proc.stderr)
                self.assertFalse(os.path.exists(shot), "no screenshot of a failed run")

    def test_window_run_shows_frames_and_still_screenshots(self):
        # SDL's dummy video driver stands in for a display: the player opens its window, paces
        # real frames and presents each one.
        path = os.path.join(self.tmp, "window.png")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy")
        proc = subprocess.run([LUMEN, "run", self.app, "--frames", "3", "--data", os.path.join(self.tmp, "data"),
                               "--size", "320x240", "--screenshot", path, *pixeldiff.gpu_args(path)],
                              capture_output=True, text=True, timeout=120, env=env)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        pixeldiff.assert_gpu_alike(self, path)
        self.assertNotIn("No display", proc.stdout)
        self.assertNotIn("Cannot open a window", proc.stdout)
        width, height, rows = read_png(path)
        self.assertEqual(rows[60][50][:3], (0, 255, 0))

    def test_bad_size_is_a_usage_error(self):
        proc = self.play("--size", "320by240")
        self.assertEqual(proc.returncode, 2)
        self.assertIn("--size", proc.stderr)


if __name__ == "__main__":
    unittest.main()

"""The sample game's replay (samples/demo/input/enter-valley.txt) played on the GPU renderer: in a
real window (an Xvfb display started by the test, Mesa's GL) that draws through its own GL context
and presents by swapping, and headless through EGL. Each play logs what the same play logs on the
CPU, and the window's last frame, read back from the GPU, is the CPU's frame of the same run
within the renderers' tolerance. A window left to choose draws on the GPU only where the machine
has a GPU device, and loads no GL driver where it has none."""
import difflib
import os
import re
import shutil
import subprocess
import unittest

import pixeldiff
from lumenrun import DEMO, LUMEN, pack_demo_once
from pngfile import read_png
from xvfb import start_xvfb

# The game seeds its gems with the time of day: which gem a field holds, and so the coins a
# harvest brings and the order their icon bundles load in, differ from run to run on either
# renderer. Everything else is the same, line for line.
STAMP = re.compile(r"^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d: ")
COINS = re.compile(r"\+\d+ coins \(\d+ now\)")
GEM_BUNDLE = re.compile(r"icons_gems_\w+\.ab")


class GpuWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = pack_demo_once(cls, "lumen-gpu-window-")
        cls.app = os.path.join(cls.tmp, "app")
        cls.xvfb, cls.display = start_xvfb()
        cls.addClassCleanup(lambda: (cls.xvfb.terminate(), cls.xvfb.wait(timeout=30)))
        # The replay as it ships, and an end seconds after its last harvest has been paid.
        cls.replay = os.path.join(cls.tmp, "enter-valley.txt")
        with open(os.path.join(DEMO, "input", "enter-valley.txt")) as f, open(cls.replay, "w") as out:
            out.write(f.read() + "8 end\n")

    def play(self, name, *extra, window=True):
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        env.pop("WAYLAND_DISPLAY", None)
        if window:
            env["DISPLAY"] = self.display
        data = os.path.join(self.tmp, "data-" + name)
        shutil.rmtree(data, ignore_errors=True)
        proc = subprocess.run([LUMEN, "run", self.app, "--data", data, "--input", self.replay] + list(extra) +
                              ([] if window else ["--headless"]), env=env, capture_output=True, text=True, timeout=240)
        self.assertEqual(proc.returncode, 0, proc.stdout[-3000:] + proc.stderr)
        self.assertFalse([l for l in proc.stdout.splitlines() if "[Error]" in l or "[Warning]" in l], proc.stdout)
        return proc

    def log_of(self, proc, name):
        """The run's log lines without what differs between any two runs: time stamps, the data
        folder, the requests' time queries and the gems the time of day chose."""
        data = os.path.join(self.tmp, "data-" + name)
        lines = []
        for line in proc.stdout.splitlines():
            line = STAMP.sub("", line).replace(data, "DATA")
            line = re.sub(r"\?r=\d+", "?r=", line)
            line = COINS.sub("+N coins", line)
            if not GEM_BUNDLE.search(line):
                lines.append(line)
        # The gems' bundles load as the fields ask for them, in an order the gems decide; the
        # patch check runs beside the harvests.
        return sorted(lines)

    def assert_same_log(self, cpu, cpu_name, gpu, gpu_name):
        a, b = self.log_of(cpu, cpu_name), self.log_of(gpu, gpu_name)
        self.assertEqual(a, b, "\n".join(difflib.unified_diff(a, b, "cpu", "gpu", lineterm="")))
        self.assertTrue(any("Crystal Quest: main screen" in l for l in b), gpu.stdout)

    def test_the_replay_plays_in_a_gl_window_as_on_the_cpu(self):
        shot, redrawn = os.path.join(self.tmp, "window.png"), os.path.join(self.tmp, "window-redrawn.png")
        cpu = self.play("window-cpu", "--renderer", "cpu")
        gpu = self.play("window-gpu", "--renderer", "gpu", "--screenshot", shot, "--gpu-screenshot", redrawn)
        self.assertIn("lumen: drawing on the GPU (OpenGL", gpu.stderr)
        self.assertNotIn("EGL", gpu.stderr, "a window draws through its own GL context")
        counts = [l.split() for l in gpu.stderr.splitlines() if l.startswith("lumen: ") and l.endswith(" presented")]
        self.assertEqual(len(counts), 1, gpu.stderr)
        # (A still screen swaps nothing: the idle-window test holds that on both renderers.)
        self.assertGreater(int(counts[0][3]), 10, "the window swaps the frames that changed")
        self.assert_same_log(cpu, "window-cpu", gpu, "window-gpu")
        # The window's framebuffer, drawn a damaged rectangle at a time over hundreds of frames,
        # holds the main screen, as the last frame drawn again whole in one go does.
        self.assert_drawn(shot, redrawn)

    def assert_drawn(self, shot, redrawn):
        rows = read_png(shot)[2]
        self.assertGreater(len({tuple(rows[y][x]) for y in range(0, len(rows), 8) for x in range(0, len(rows[0]), 8)}),
                           200, "a screen of the game, not a cleared frame")
        alike, summary = pixeldiff.compare(shot, redrawn, shot[:-4] + ".diff.png")
        self.assertTrue(alike, summary)

    def test_a_window_without_gl_draws_on_the_cpu_and_says_why_once(self):
        # SDL's dummy video driver opens windows that have no GL.
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        shot = os.path.join(self.tmp, "dummy.png")
        proc = subprocess.run([LUMEN, "run", self.app, "--renderer", "gpu", "--frames", "30", "--data",
                               os.path.join(self.tmp, "data-dummy"), "--screenshot", shot], env=env,
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        why = [l for l in proc.stdout.splitlines() if "Renderer:" in l]
        self.assertEqual(len(why), 1, proc.stdout)
        self.assertIn("[Warning]", why[0])
        self.assertIn("the CPU draws the frames, the GPU cannot: no GL context of the window", why[0])
        self.assertNotIn("drawing on the GPU", proc.stderr)
        self.assertTrue(os.path.exists(shot))

    def test_a_window_left_to_choose_draws_on_the_gpu_only_where_there_is_one(self):
        # The player looks for a GPU by its DRM render node, without loading any GL: a folder
        # without one stands for a machine with software GL only, a folder holding "renderD128"
        # for a machine with a GPU (Mesa's llvmpipe then makes the context). The dynamic loader's
        # own record says whether a GL driver was loaded.
        none, some = os.path.join(self.tmp, "dri-none"), os.path.join(self.tmp, "dri-some")
        for folder in (none, some):
            os.makedirs(folder, exist_ok=True)
        open(os.path.join(some, "renderD128"), "w").close()
        software = "no GPU render node in %s, so only software GL could draw" % none
        cases = [  # (name, device folder, options, draws on the GPU, why the CPU draws)
            ("unchosen", none, [], False, software),
            ("auto", none, ["--renderer", "auto"], False, software),
            ("device", some, [], True, None),
            ("device-auto", some, ["--renderer", "auto"], True, None),
            ("device-cpu", some, ["--renderer", "cpu"], False, None),
            ("forced", none, ["--renderer", "gpu"], True, None),
        ]
        for name, folder, extra, gpu, why in cases:
            with self.subTest(name):
                loads = os.path.join(self.tmp, "loads-" + name)
                env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy", LUMEN_GPU_DEVICE_DIR=folder,
                           LD_DEBUG="files", LD_DEBUG_OUTPUT=loads)
                env.pop("WAYLAND_DISPLAY", None)
                proc = subprocess.run([LUMEN, "run", self.app, "--frames", "20", "--data",
                                       os.path.join(self.tmp, "data-pick-" + name)] + extra,
                                      env=env, capture_output=True, text=True, timeout=120)
                self.assertEqual(proc.returncode, 0, proc.stdout[-3000:] + proc.stderr)
                said = [l for l in proc.stdout.splitlines() if "Renderer:" in l]
                self.assertFalse([l for l in proc.stdout.splitlines() if "[Error]" in l or "[Warning]" in l],
                                 proc.stdout)
                self.assertEqual(gpu, "lumen: drawing on the GPU (OpenGL" in proc.stderr, proc.stderr)
                if why:
                    self.assertEqual(len(said), 1, proc.stdout)
                    self.assertTrue(said[0].endswith("Renderer: the CPU draws the frames: " + why), said[0])
                else:
                    self.assertEqual(said, [], proc.stdout)
                counts = [l.split() for l in proc.stderr.splitlines() if l.endswith(" presented")]
                self.assertEqual(len(counts), 1, proc.stderr)
                self.assertGreater(int(counts[0][3]), 0, "the window shows the game")
                loaded = ""
                for record in os.listdir(self.tmp):
                    if record.startswith("loads-" + name + "."):
                        with open(os.path.join(self.tmp, record)) as f:
                            loaded += f.read()
                self.assertIn("file=", loaded, "the loader's record was written")
                self.assertEqual(gpu, "_dri.so" in loaded or "libgallium" in loaded, "a GL driver loaded: " + str(gpu))

    def test_the_replay_plays_headless_through_egl_as_on_the_cpu(self):
        shot, redrawn = os.path.join(self.tmp, "egl.png"), os.path.join(self.tmp, "egl-redrawn.png")
        cpu = self.play("egl-cpu", "--screenshot", os.path.join(self.tmp, "egl-cpu.png"), window=False)
        gpu = self.play("egl-gpu", "--renderer", "gpu", "--screenshot", shot, "--gpu-screenshot", redrawn, window=False)
        self.assertIn("lumen: drawing on the GPU (OpenGL ES 3 through EGL)", gpu.stderr)
        self.assert_same_log(cpu, "egl-cpu", gpu, "egl-gpu")
        self.assert_drawn(shot, redrawn)


if __name__ == "__main__":
    unittest.main()

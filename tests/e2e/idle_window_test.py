"""The player in a real window (an Xvfb display started by the test), on either renderer (the GPU
one through the window's GL context, Mesa's llvmpipe here): a screen that does not change costs
next to no processor time, because nothing is drawn or shown again and the loop sleeps on the
window's events, while an animated screen is still shown every frame. Processor time comes from
/proc, never from how fast anything ran."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from xvfb import start_xvfb

LUMEN = os.environ["LUMEN_BIN"]
PACK = os.environ.get("LUMEN_PACK_BIN") or os.path.join(os.path.dirname(os.path.dirname(LUMEN)),
                                                         "lumen-pack", "lumen-pack")
DEMO = os.path.join(os.environ["LUMEN_SOURCE_DIR"], "samples", "demo")
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime + stime


class IdleWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="lumen-idle-")
        cls.xvfb, cls.display = start_xvfb()

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.terminate()
        cls.xvfb.wait(timeout=30)
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def play(self, app, name, seconds, sample, renderer):
        """Runs the player windowed on `renderer`; answers (processor share between sample[0] and sample[1]
        seconds after the start, frames run, frames presented)."""
        env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        env.pop("WAYLAND_DISPLAY", None)
        proc = subprocess.Popen([LUMEN, "run", app, "--seconds", str(seconds), "--data",
                                 os.path.join(self.tmp, name + "-" + renderer), "--renderer", renderer],
                                env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        start = time.monotonic()
        time.sleep(sample[0])
        cpu0, t0 = cpu_seconds(proc.pid), time.monotonic()
        time.sleep(sample[1] - (t0 - start))
        cpu1, t1 = cpu_seconds(proc.pid), time.monotonic()
        out, err = proc.communicate(timeout=120)
        self.assertEqual(proc.returncode, 0, err)
        self.assertEqual(renderer == "gpu", "lumen: drawing on the GPU (OpenGL" in err, err)
        counts = [l for l in err.splitlines() if l.startswith("lumen: ") and l.endswith(" presented")]
        self.assertEqual(len(counts), 1, err)
        words = counts[0].split()
        return (cpu1 - cpu0) / (t1 - t0), int(words[1]), int(words[3]), out

    def test_static_screen_costs_under_five_percent(self):
        # Without a resource server the sample stops on its start screen with a message.
        for renderer in ("cpu", "gpu"):
            with self.subTest(renderer=renderer):
                share, frames, presented, out = self.play(os.path.join(DEMO, "app"), "static", 6, (2.0, 5.0), renderer)
                self.assertLess(share, 0.05, out)
                self.assertGreater(frames, 200, "the frames still run at the frame rate")
                self.assertLess(presented, 20, "a screen that did not change is not shown again")

    def test_animated_screen_is_shown_every_frame(self):
        server, app = os.path.join(self.tmp, "server"), os.path.join(self.tmp, "app")
        shutil.copytree(os.path.join(DEMO, "app"), app)
        proc = subprocess.run([PACK, os.path.join(DEMO, "src"), "--out", server, "--app", app],
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        # The login screen's title moves without end.
        for renderer in ("cpu", "gpu"):
            with self.subTest(renderer=renderer):
                _, frames, presented, out = self.play(app, "animated", 6, (1.0, 2.0), renderer)
                self.assertIn("Crystal Quest: login screen", out)
                self.assertGreater(frames, 60)
                # The start before the login screen has frames that change nothing, and on a busy
                # machine it takes longer; from then on every frame is shown.
                self.assertGreaterEqual(presented, frames * 3 // 4, "every animated frame is shown")


if __name__ == "__main__":
    unittest.main()

"""`lumen dev`: a game made by `lumen new` plays from its source tree; a script edited while it
runs is repacked and the game restarts in the same process, within a bounded number of frames;
an edit that does not pack shows its problem and leaves the game running."""
import os
import re
import signal
import shutil
import subprocess
import tempfile
import unittest

from devrun import DevRun, edit
from lumenrun import LUMEN

# Frames from the restart to the new script's first line: the pipeline reruns over file://.
MAX_RESTART_FRAMES = 300


class DevLoop(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-devloop-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.game = os.path.join(self.tmp, "game")
        self.assertEqual(subprocess.run([LUMEN, "new", self.game], capture_output=True).returncode, 0)
        self.main = os.path.join(self.game, "src", "Lua", "main.lua")

    def edit(self, old, new):
        edit(self, self.main, old, new)

    def test_an_edited_script_restarts_the_game_in_the_same_process(self):
        self.edit('Util.Log("My game: started")', 'Util.Log("My game: started v1")')
        # The scratch folder a killed dev run left behind (its process is gone) is removed.
        gone = subprocess.Popen(["true"])
        gone.wait()
        stale = os.path.join(tempfile.gettempdir(), "lumen-dev-%d" % gone.pid)
        os.makedirs(os.path.join(stale, "server"), exist_ok=True)
        dev = DevRun(self, [os.path.join(self.game, "src"), "--headless", "--seconds", "120"])
        first = dev.wait_for("My game: started v1")
        self.assertEqual([l for l in first if "Load Setting File" in l].__len__(), 1, first)
        self.assertFalse(os.path.exists(stale))

        self.edit('Util.Log("My game: started v1")',
                  'Util.Log("My game: started v2 at frame " .. Engine.Time.frameCount)')
        lines = dev.wait_for(r"My game: started v2 at frame \d+")
        restart = [l for l in lines if "lumen dev: Lua/main.lua changed; repacked in" in l]
        self.assertEqual(len(restart), 1, lines)
        at = int(re.search(r"restarting at frame (\d+)", restart[0]).group(1))
        shown = int(re.search(r"v2 at frame (\d+)", lines[-1]).group(1))
        self.assertLess(shown - at, MAX_RESTART_FRAMES, lines)
        # The process (and its window) stayed: the settings file was read once.
        self.assertFalse([l for l in lines if "Load Setting File" in l], lines)
        self.assertIsNone(dev.proc.poll())

        # A change that does not pack is shown and changes nothing.
        self.edit('Util.Log("My game: started v2', 'Util.Log(("My game: started v3')
        lines = dev.wait_for(r"does not pack")
        self.assertTrue([l for l in lines if "[Error]" in l and "Lua/main.lua" in l], lines)
        self.assertIsNone(dev.proc.poll())

        # Ctrl-C ends the run as a closed window does: the game hears its quit.
        dev.proc.send_signal(signal.SIGINT)
        dev.wait_for("My game: bye", 30)
        self.assertEqual(dev.proc.wait(timeout=30), 0)


if __name__ == "__main__":
    unittest.main()

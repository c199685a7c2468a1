"""`lumen dev`: a game made by `lumen new` plays from its source tree; a script edited while it
runs is repacked and the game restarts in the same process, within a bounded number of frames;
an edit that does not pack shows its problem and leaves the game running."""
import os
import re
import queue
import signal
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

LUMEN = os.environ["LUMEN_BIN"]
# Frames from the restart to the new script's first line: the pipeline reruns over file://.
MAX_RESTART_FRAMES = 300


class DevLoop(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-devloop-")
        self.game = os.path.join(self.tmp, "game")
        self.assertEqual(subprocess.run([LUMEN, "new", self.game], capture_output=True).returncode, 0)
        self.main = os.path.join(self.game, "src", "Lua", "main.lua")
        self.proc = None

    def tearDown(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=10)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def edit(self, old, new):
        with open(self.main) as f:
            text = f.read()
        self.assertIn(old, text)
        with open(self.main + ".new", "w") as f:
            f.write(text.replace(old, new))
        os.rename(self.main + ".new", self.main)  # one save, as an editor does it

    def start(self, *args):
        self.proc = subprocess.Popen([LUMEN, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        # A reader thread: lines buffered by a reader are invisible to select().
        self.lines = queue.Queue()

        def pump():
            for line in self.proc.stdout:
                self.lines.put(line.rstrip("\n"))
            self.lines.put(None)
        threading.Thread(target=pump, daemon=True).start()

    def wait_for(self, pattern, seconds=60):
        """The output lines up to and including the first that matches."""
        deadline, seen = time.time() + seconds, []
        while time.time() < deadline:
            try:
                line = self.lines.get(timeout=0.5)
            except queue.Empty:
                continue
            if line is None:
                seen.append("(ended with %s: %s)" % (self.proc.wait(timeout=10), self.proc.stderr.read()))
                break
            seen.append(line)
            if re.search(pattern, line):
                return seen
        self.fail("no line matching %r in:\n%s" % (pattern, "\n".join(seen)))

    def test_an_edited_script_restarts_the_game_in_the_same_process(self):
        self.edit('Util.Log("My game: started")', 'Util.Log("My game: started v1")')
        # The scratch folder a killed dev run left behind (its process is gone) is removed.
        gone = subprocess.Popen(["true"])
        gone.wait()
        stale = os.path.join(tempfile.gettempdir(), "lumen-dev-%d" % gone.pid)
        os.makedirs(os.path.join(stale, "server"), exist_ok=True)
        self.start("dev", os.path.join(self.game, "src"), "--headless", "--seconds", "120")
        first = self.wait_for("My game: started v1")
        self.assertEqual([l for l in first if "Load Setting File" in l].__len__(), 1, first)
        self.assertFalse(os.path.exists(stale))

        self.edit('Util.Log("My game: started v1")',
                  'Util.Log("My game: started v2 at frame " .. Engine.Time.frameCount)')
        lines = self.wait_for(r"My game: started v2 at frame \d+")
        restart = [l for l in lines if "lumen dev: Lua/main.lua changed; repacked in" in l]
        self.assertEqual(len(restart), 1, lines)
        at = int(re.search(r"restarting at frame (\d+)", restart[0]).group(1))
        shown = int(re.search(r"v2 at frame (\d+)", lines[-1]).group(1))
        self.assertLess(shown - at, MAX_RESTART_FRAMES, lines)
        # The process (and its window) stayed: the settings file was read once.
        self.assertFalse([l for l in lines if "Load Setting File" in l], lines)
        self.assertIsNone(self.proc.poll())

        # A change that does not pack is shown and changes nothing.
        self.edit('Util.Log("My game: started v2', 'Util.Log(("My game: started v3')
        lines = self.wait_for(r"does not pack")
        self.assertTrue([l for l in lines if "[Error]" in l and "Lua/main.lua" in l], lines)
        self.assertIsNone(self.proc.poll())

        # Ctrl-C ends the run as a closed window does: the game hears its quit.
        self.proc.send_signal(signal.SIGINT)
        self.wait_for("My game: bye", 30)
        self.assertEqual(self.proc.wait(timeout=30), 0)


if __name__ == "__main__":
    unittest.main()

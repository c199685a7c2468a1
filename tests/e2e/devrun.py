"""What the `lumen dev` tests share: a script saved as an editor saves it, and a running `lumen dev`
whose output lines a test waits for."""
import os
import queue
import re
import subprocess
import threading
import time

from lumenrun import LUMEN


def edit(test, path, old, new):
    """Replaces the first `old` in the file at `path` (it must be there) with `new`, in one save."""
    with open(path) as f:
        text = f.read()
    test.assertIn(old, text)
    with open(path + ".new", "w") as f:
        f.write(text.replace(old, new, 1))
    os.rename(path + ".new", path)  # one rename, so the watcher never sees half a file


class DevRun:
    """`lumen dev` with `args`, its output read line by line as it comes; killed when the test ends
    if it still runs. `seconds` bounds each wait_for unless the call gives its own."""

    def __init__(self, test, args, seconds=60):
        self.test, self.seconds = test, seconds
        self.proc = subprocess.Popen([LUMEN, "dev", *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        test.addCleanup(self.kill)
        # A reader thread: lines buffered by a reader are invisible to select().
        self.lines = queue.Queue()
        threading.Thread(target=self.pump, daemon=True).start()

    def pump(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=10)

    def wait_for(self, pattern, seconds=None):
        """The output lines since the last wait, up to and including the first that matches."""
        deadline, seen = time.time() + (seconds or self.seconds), []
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
        self.test.fail("no line matching %r in:\n%s" % (pattern, "\n".join(seen[-60:])))

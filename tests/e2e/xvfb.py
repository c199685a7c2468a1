"""A private X display for window tests and window benchmarks: Xvfb picks a free display number
itself and writes it to a pipe once it accepts clients, so nothing waits a guessed time."""
import os
import subprocess


def start_xvfb(screen="1280x800x24"):
    """Starts Xvfb; answers the process and its display name (":N")."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", screen, "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    with os.fdopen(read, "rb") as f:
        while not number.endswith(b"\n"):
            c = f.read(1)
            if not c:
                break
            number += c
    return xvfb, ":" + number.decode().strip()

#!/usr/bin/env python3
"""What the player costs in a real window (an Xvfb display of its own), with anchors taken in the
same run on the same display:

- processor share of the sample's login screen as it ships (its title floats: a small region
  moves every frame), against the same sample stopped on a still screen (no resource server);
- peak memory (the kernel's high-water mark of resident memory) of an empty game, the one
  `lumen new` writes, against LOVE 11 playing an empty main.lua.

Each figure is taken for both renderers (`--renderer cpu` and `--renderer gpu`, the window's GL
context; under Xvfb Mesa's llvmpipe draws for both the GPU path and LOVE) and for the player's own
pick (`auto`: no --renderer, the GPU only where the machine has a GPU device).

Processor time and memory come from the kernel (/proc, wait4), never from how fast anything ran.
Usage: bench/window_cost.py BUILD_DIR [--seconds S] [--runs N] [--renderer cpu|gpu|auto]...
       (prints one line per figure; all three unless named)"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "e2e"))
from xvfb import start_xvfb  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def run(cmd, display, seconds, sample):
    """Runs `cmd` on the display; answers (processor share between sample[0] and sample[1]
    seconds after the start, peak resident memory in MB)."""
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.monotonic()
    time.sleep(sample[0])
    cpu0, t0 = cpu_seconds(proc.pid), time.monotonic()
    time.sleep(max(0.0, sample[1] - (t0 - start)))
    cpu1, t1 = cpu_seconds(proc.pid), time.monotonic()
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s ended with status %d" % (cmd[0], os.waitstatus_to_exitcode(status)))
    return (cpu1 - cpu0) / (t1 - t0), usage.ru_maxrss / 1024.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--seconds", type=float, default=8)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--renderer", action="append", choices=("cpu", "gpu", "auto"))
    args = ap.parse_args()
    renderers = args.renderer or ["cpu", "gpu", "auto"]
    lumen = os.path.join(args.build, "apps", "lumen", "lumen")
    pack = os.path.join(args.build, "apps", "lumen-pack", "lumen-pack")
    demo = os.path.join(ROOT, "samples", "demo")
    tmp = tempfile.mkdtemp(prefix="lumen-window-bench-")
    xvfb, display = start_xvfb()
    try:
        # The sample as it ships, packed beside its app; and an empty game.
        app = os.path.join(tmp, "app")
        shutil.copytree(os.path.join(demo, "app"), app)
        subprocess.run([pack, os.path.join(demo, "src"), "--out", os.path.join(tmp, "server"), "--app", app],
                       check=True, capture_output=True, timeout=300)
        subprocess.run([lumen, "new", os.path.join(tmp, "empty")], check=True, capture_output=True, timeout=60)
        empty_app = os.path.join(tmp, "empty", "app")
        subprocess.run([pack, os.path.join(tmp, "empty", "src"), "--out", os.path.join(tmp, "empty", "server"),
                        "--app", empty_app], check=True, capture_output=True, timeout=300)
        love_dir = os.path.join(tmp, "love")
        os.makedirs(love_dir)
        with open(os.path.join(love_dir, "main.lua"), "w") as f:
            f.write("local t = 0\nfunction love.update(dt) t = t + dt if t > %g then love.event.quit() end end\n"
                    % args.seconds)
        love = shutil.which("love")
        s = args.seconds
        window = (2.5, s - 1.0)
        login = {r: [] for r in renderers}
        still = {r: [] for r in renderers}
        lumen_mem = {r: [] for r in renderers}
        love_mem = []
        for i in range(args.runs):
            # Interleaved, so that the machine's load falls on each alike.
            for r in renderers:
                data = os.path.join(tmp, "data-%s-%d" % (r, i))
                chosen = [] if r == "auto" else ["--renderer", r]
                login[r].append(run([lumen, "run", app, "--seconds", str(s), "--data", data] + chosen, display, s,
                                    window)[0])
                still[r].append(run([lumen, "run", os.path.join(demo, "app"), "--seconds", str(s), "--data",
                                     data + "-still"] + chosen, display, s, window)[0])
                lumen_mem[r].append(run([lumen, "run", empty_app, "--seconds", "3", "--data", data + "-empty"] + chosen,
                                        display, 3, (1.0, 2.0))[1])
            if love:
                love_mem.append(run([love, love_dir], display, s, (1.0, 2.0))[1])
        med = statistics.median
        for r in renderers:
            print("[%s] login screen in a window: %.1f %% of a core (runs: %s)"
                  % (r, 100 * med(login[r]), ", ".join("%.1f" % (100 * v) for v in login[r])))
            print("[%s] anchor, the still screen:  %.1f %% of a core" % (r, 100 * med(still[r])))
            print("[%s] empty game, peak memory:   %.1f MB (runs: %s)"
                  % (r, med(lumen_mem[r]), ", ".join("%.1f" % v for v in lumen_mem[r])))
            if love_mem:
                print("[%s] anchor, LOVE empty game:   %.1f MB  ratio %.2f"
                      % (r, med(love_mem), med(lumen_mem[r]) / med(love_mem)))
        if not love_mem:
            print("anchor, LOVE empty game:   not measured (no `love` on PATH: scripts/setup installs it)")
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=30)
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()

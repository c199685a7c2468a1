#!/usr/bin/env python3
"""The GPU renderer against LOVE 11 on one scene, in the same run, on the same display and GL (an
Xvfb display of its own; Mesa's llvmpipe on a machine without a graphics card):

- lumen_bench_gpu_scene draws the renderer benchmark's scene (500 images: plain, sprite and
  nine-sliced; 50 rich-text labels in ten sizes) whole every frame in a window that draws through
  its GL context and swaps: draw calls per frame, texture uploads per frame once every texture has
  been seen (goal 0), main-thread processor time per frame (Google Benchmark's CPU column);
- bench/love_scene/main.lua draws the same items at the same places from the layout the Lumen
  program writes: its draw calls per frame (love.graphics.getStats) and main-thread processor time
  per frame (the kernel's count for that thread).

Processor time comes from the kernel, never from how fast anything ran.
Usage: bench/gpu_scene.py BUILD_DIR [--runs N] [--seconds S]   (prints one line per figure)"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "e2e"))
from xvfb import start_xvfb  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=3, help="least time of each Lumen measurement")
    ap.add_argument("--frames", type=int, default=300, help="frames LOVE draws in each measurement")
    args = ap.parse_args()
    bench = os.path.join(args.build, "bench", "lumen_bench_gpu_scene")
    love = shutil.which("love")
    tmp = tempfile.mkdtemp(prefix="lumen-gpu-scene-")
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    try:
        layout = os.path.join(tmp, "layout.txt")
        subprocess.run([bench, "--layout=" + layout], check=True, timeout=120)
        lumen, anchor = [], []
        for _ in range(args.runs):
            # Interleaved, so that the machine's load falls on each alike.
            out = subprocess.run([bench, "--benchmark_format=json", "--benchmark_min_time=%g" % args.seconds],
                                 env=env, check=True, capture_output=True, text=True, timeout=600).stdout
            b = json.loads(out)["benchmarks"][0]
            if b.get("error_occurred"):
                sys.exit("lumen_bench_gpu_scene: " + b.get("error_message", ""))
            lumen.append(b)
            if love:
                line = subprocess.run([love, os.path.join(ROOT, "bench", "love_scene"), layout, FONT, str(args.frames),
                                       "30", str(os.sysconf("SC_CLK_TCK"))], env=env, check=True, capture_output=True,
                                      text=True, timeout=600).stdout.split()
                anchor.append({"cpu": float(line[line.index("cpu_ms_per_frame") + 1]),
                               "calls": float(line[line.index("draw_calls") + 1])})
        med = statistics.median
        assert all(b["time_unit"] == "ms" for b in lumen)
        cpu = [b["cpu_time"] for b in lumen]
        print("Lumen GPU path: %s" % lumen[0].get("label", ""))
        print("draw calls per frame:             %.1f (goal <= 16)" % med(b["draw_calls"] for b in lumen))
        print("texture uploads per steady frame: %.2f (goal 0; the first frame uploads %d)"
              % (med(b["uploads"] for b in lumen), lumen[0]["first_uploads"]))
        print("main-thread CPU per frame:        %.2f ms (runs: %s)" % (med(cpu), ", ".join("%.2f" % v for v in cpu)))
        if anchor:
            cpu_love = [a["cpu"] for a in anchor]
            print("anchor, LOVE 11 draw calls:       %.1f per frame" % med(a["calls"] for a in anchor))
            print("anchor, LOVE 11 main-thread CPU:  %.2f ms per frame (runs: %s)  ratio %.2f (goal <= 1)"
                  % (med(cpu_love), ", ".join("%.2f" % v for v in cpu_love), med(cpu) / med(cpu_love)))
        else:
            print("anchor, LOVE 11: not measured (no `love` on PATH: scripts/setup installs it)")
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=30)
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()

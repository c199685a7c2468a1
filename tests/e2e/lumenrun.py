"""What the player's end-to-end tests share: the built player and packer, a game packed into a
temporary folder, a headless run with an input file, its log and its last screenshot."""
import os
import re
import shutil
import subprocess
import tempfile

import pixeldiff
from pngfile import read_png

LUMEN = os.environ["LUMEN_BIN"]
PACK = os.environ.get("LUMEN_PACK_BIN") or os.path.join(os.path.dirname(os.path.dirname(LUMEN)),
                                                         "lumen-pack", "lumen-pack")
SERVE = os.environ.get("LUMEN_SERVE_BIN") or os.path.join(os.path.dirname(os.path.dirname(LUMEN)),
                                                           "lumen-serve", "lumen-serve")
SOURCE = os.environ["LUMEN_SOURCE_DIR"]
DEMO = os.path.join(SOURCE, "samples", "demo")
PLAYER_APP = os.path.join(DEMO, "app")


def copy_unpacked_app(dest):
    """Copies the sample's player package to `dest` without its packaged files: the packer writes them."""
    shutil.copytree(PLAYER_APP, dest, ignore=lambda d, names: names if os.path.basename(d) == "StreamingAssets" else [])


def scratch_app(app):
    """A throwaway application package for a build whose server folder alone matters: the packer
    writes only into a folder that holds an app.json."""
    os.makedirs(app, exist_ok=True)
    with open(os.path.join(app, "app.json"), "w") as f:
        f.write('{"productName": "Scratch", "scenes": []}\n')
    return app


def pack(test, src, server, app, timeout=120):
    """Packs the source tree `src` into `server` and the package `app`; the packer must succeed."""
    proc = subprocess.run([PACK, src, "--out", server, "--app", app], capture_output=True, text=True, timeout=timeout)
    test.assertEqual(proc.returncode, 0, proc.stderr)
    return proc


# The replay line that holds the later steps until the sample's login screen is up: how many
# frames the first start takes depends on the machine, as the unpacking runs beside the frames.
LOGIN = 'wait log "Crystal Quest: login screen"'

# The sample's main screen keeps its other windows in a menu: its FEATURES button and the
# menu's entries, in points of the 1280 x 720 screen from the top-left corner.
FEATURES = (1005, 44)
FEATURE = {"guide": (890, 242), "lucky": (890, 348), "hall": (890, 454), "store": (890, 560)}


def open_feature(frame, name):
    """Replay lines that open the sample's feature menu at `frame` and choose the entry `name`
    ten frames later."""
    return ["%df click %d %d" % ((frame,) + FEATURES), "%df click %d %d" % ((frame + 10,) + FEATURE[name])]


def pack_demo(test, prefix):
    """A fresh temporary folder holding the sample game packed: its "server" and "app" folders.
    The folder is removed when the test ends."""
    tmp = tempfile.mkdtemp(prefix=prefix)
    test.addCleanup(shutil.rmtree, tmp, ignore_errors=True)
    app = os.path.join(tmp, "app")
    shutil.copytree(PLAYER_APP, app)
    pack(test, os.path.join(DEMO, "src"), os.path.join(tmp, "server"), app)
    return tmp


def pack_demo_once(cls, prefix):
    """pack_demo for a whole test class (call it from setUpClass): the tests of the class share
    the packed "server" and "app" folders and must not change them."""
    tmp = tempfile.mkdtemp(prefix=prefix)
    cls.addClassCleanup(shutil.rmtree, tmp, ignore_errors=True)
    app = os.path.join(tmp, "app")
    shutil.copytree(PLAYER_APP, app)
    proc = subprocess.run([PACK, os.path.join(DEMO, "src"), "--out", os.path.join(tmp, "server"), "--app", app],
                          capture_output=True, text=True, timeout=120)
    if proc.returncode != 0:
        raise RuntimeError("lumen-pack failed: " + proc.stderr)
    return tmp


def play(test, app, data, shot, script, steps, frames=None, seconds=None, timeout=240, message=None):
    """Plays `app` headless for `frames` frames or `seconds` seconds (neither: until the replay's
    end step) with the data folder `data`, `steps` (lines of --input) written to the file
    `script`, and the last frame saved to `shot`. The player must exit cleanly; returns the
    finished process and the screenshot's pixel rows. `message(proc)` gives the failure text for
    an unclean exit (the error output by default)."""
    with open(script, "w") as f:
        f.writelines(s + "\n" for s in steps)
    length = (["--frames", str(frames)] if frames is not None else
              ["--seconds", str(seconds)] if seconds is not None else [])
    # The same last frame is drawn again on the GPU: both renderers must show it alike.
    proc = subprocess.run([LUMEN, "run", app, "--headless"] + length + ["--data", data, "--screenshot", shot] +
                          pixeldiff.gpu_args(shot) + ["--input", script], capture_output=True, text=True, timeout=timeout)
    test.assertEqual(proc.returncode, 0, message(proc) if message else proc.stderr)
    pixeldiff.assert_gpu_alike(test, shot)
    return proc, read_png(shot)[2]


def quiet_lines(test, proc, marks=("[Error]", "[Warning]")):
    """The run's log lines, none of which may hold any of `marks`."""
    lines = proc.stdout.splitlines()
    test.assertFalse([l for l in lines if any(m in l for m in marks)], proc.stdout)
    return lines


def after(lines, texts):
    """The indices at which `texts` occur in this order, or None for those that do not."""
    found, at = [], 0
    for t in texts:
        i = next((k for k in range(at, len(lines)) if t in lines[k]), None)
        found.append(i)
        if i is None:
            break
        at = i + 1
    return found


def mean(rows, box):
    """The mean colour of the pixels in box (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = box
    pixels = [rows[y][x] for y in range(y0, y1) for x in range(x0, x1)]
    return tuple(sum(p[k] for p in pixels) / len(pixels) for k in range(3))


def gold(p):
    """The sample's gold: its title, coins and the treasure's lock."""
    return p[0] > 220 and 180 < p[1] < 235 and p[2] < 130


# A fenced block of a Markdown page: its language, and what a reader does with it ("path=FILE":
# write it there; "replace=FILE": put it in place of FILE's line that equals its first line).
DOC_BLOCK = re.compile(r"^```(\w+)(?: (path|replace)=(\S+))?\n(.*?)^```$", re.M | re.S)


def follow_doc(test, doc, folder, timeout=240):
    """Does what the Markdown page `doc` says, literally and in order, in `folder`, as a reader with
    lumen, lumen-pack and lumen-serve on the PATH would: each sh block runs as one bash script
    (stopping at the first failing command, which fails the test), path= blocks are written and
    replace= blocks spliced in. Returns the sh blocks' finished processes, in order."""
    tools = os.path.join(folder, "bin")
    os.makedirs(tools, exist_ok=True)
    for name, program in (("lumen", LUMEN), ("lumen-pack", PACK), ("lumen-serve", SERVE)):
        if not os.path.exists(os.path.join(tools, name)):
            os.symlink(program, os.path.join(tools, name))
    env = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"])
    with open(doc) as f:
        blocks = DOC_BLOCK.findall(f.read())
    test.assertTrue(blocks, doc + " has no blocks")
    runs = []
    for lang, kind, target, body in blocks:
        if lang == "sh":
            # -x names each command on the error output, so a failure says which one.
            proc = subprocess.run(["bash", "-e", "-x", "-c", body], cwd=folder, env=env, capture_output=True,
                                  text=True, timeout=timeout)
            test.assertEqual(proc.returncode, 0, body + "\n" + proc.stdout + proc.stderr)
            runs.append(proc)
        elif kind == "path":
            path = os.path.join(folder, target)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(body)
        elif kind == "replace":
            path = os.path.join(folder, target)
            with open(path) as f:
                text = f.read()
            first = body.splitlines()[0]
            test.assertIn(first + "\n", text, target)
            with open(path, "w") as f:
                f.write(text.replace(first + "\n", body, 1))
    return runs

"""A developer's first hour: `lumen new` packs and plays, `--strict` and the on-screen error panel,
the one-line errors (no main(), a package never packed), `lumen --help`, the packer's checks
(every problem of a tree in one run) and the template reference that must match the registry."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import pixeldiff
from pngfile import read_png

LUMEN = os.environ["LUMEN_BIN"]
PACK = os.environ.get("LUMEN_PACK_BIN")
SOURCE = os.environ["LUMEN_SOURCE_DIR"]
# A header-only WAV: it claims a data chunk it does not have.
# Two taps on the new game's button once its first screen is up, then ten frames more.
TAPS = 'wait log "My game: started"\n5f click 640 576\n9f click 640 576\n20f end\n'
BAD_WAV = b"RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x44\xac\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00"


def run(*args, timeout=120):
    return subprocess.run([LUMEN, *args], capture_output=True, text=True, timeout=timeout)


@unittest.skipUnless(PACK, "LUMEN_PACK_BIN is not set")
class DevExperience(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-dx-")
        self.game = os.path.join(self.tmp, "game")
        proc = run("new", self.game)
        self.assertEqual(proc.returncode, 0, proc.stderr)

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.game, *parts)

    def write(self, rel, data):
        p = self.path(*rel.split("/"))
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb" if isinstance(data, bytes) else "w") as f:
            f.write(data)

    def pack(self):
        return subprocess.run([PACK, self.path("src"), "--out", self.path("server"), "--app", self.path("app")],
                              capture_output=True, text=True, timeout=120)

    def play(self, *extra, frames=40):
        """frames=None: the run lasts until the input file's end step."""
        shot = os.path.join(self.tmp, "shot.png")
        length = ["--frames", str(frames)] if frames else []
        for old in (shot, pixeldiff.gpu_twin(shot)):
            if os.path.exists(old):
                os.remove(old)
        proc = run("run", self.path("app"), "--headless", *length, "--data", self.path("data"),
                   "--screenshot", shot, *pixeldiff.gpu_args(shot), *extra)
        if os.path.exists(shot):
            pixeldiff.assert_gpu_alike(self, shot)
        return proc, read_png(shot)

    def test_new_game_packs_and_plays_and_its_button_counts(self):
        self.assertEqual(self.pack().returncode, 0)
        with open(os.path.join(self.tmp, "taps.txt"), "w") as f:
            f.write(TAPS)
        proc, (w, h, pixels) = self.play("--strict", "--input", os.path.join(self.tmp, "taps.txt"), frames=None)
        self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)
        self.assertIn("My game: started", proc.stdout)
        # The quit callback runs once the frames end.
        self.assertIn("My game: bye", proc.stdout)
        lines = proc.stdout.splitlines()
        self.assertFalse([l for l in lines if "[Error]" in l or "[Warning]" in l], proc.stdout)
        # One form for every line: the stamp first, also on a message's continuation lines.
        self.assertFalse([l for l in lines if not l[:2].isdigit()], proc.stdout)
        self.assertEqual((w, h), (1280, 720))

    def test_script_error_shows_on_screen_and_strict_fails_the_run(self):
        with open(self.path("src", "Lua", "main.lua")) as f:
            main = f.read()
        self.write("src/Lua/main.lua", main.replace('Hello.Show()', 'Hello.Show()\n    local t = nil\n    print(t.field)'))
        self.assertEqual(self.pack().returncode, 0)
        proc, (w, h, pixels) = self.play()
        self.assertEqual(proc.returncode, 0, proc.stderr)  # without --strict the run goes on
        self.assertIn("attempt to index local 't'", proc.stdout)
        # The panel (dark red) covers the middle of the frame, where the game's counter stood.
        r, g, b = pixels[h // 2][w // 4][:3]
        self.assertTrue(r > g + 20 and r > b + 20, (r, g, b))
        proc, _ = self.play("--strict")
        self.assertEqual(proc.returncode, 3, proc.stderr)
        self.assertIn("--strict: 1 script error", proc.stderr)
        self.assertIn("attempt to index local 't'", proc.stderr)

    def test_missing_main_and_unpacked_package_say_so_in_one_line(self):
        proc, _ = self.play(frames=5)
        never = [l for l in proc.stdout.splitlines() if "never packed" in l]
        self.assertEqual(len(never), 1, proc.stdout)
        self.assertIn("lumen-pack SRC_DIR --out SERVER_DIR --app", never[0])

        with open(self.path("src", "Lua", "main.lua")) as f:
            main = f.read()
        self.write("src/Lua/main.lua", main.replace("function main()", "function Main()"))
        self.assertEqual(self.pack().returncode, 0)
        proc, _ = self.play("--strict")
        self.assertEqual(proc.returncode, 3)
        errors = [l for l in proc.stdout.splitlines() if "[Error]" in l]
        self.assertEqual(len(errors), 1, proc.stdout)
        self.assertIn("defines no global function main()", errors[0])
        self.assertIn("global function Main", errors[0])

    def test_clicks_in_a_scene_without_an_event_system_warn_once(self):
        import json
        scene_path = self.path("app", "Scenes", "Main.json")
        with open(scene_path) as f:
            scene = json.load(f)
        scene["objects"] = [o for o in scene["objects"] if o["name"] != "EventSystem"]
        with open(scene_path, "w") as f:
            json.dump(scene, f)
        self.assertEqual(self.pack().returncode, 0)
        with open(os.path.join(self.tmp, "taps.txt"), "w") as f:
            f.write(TAPS)
        proc, _ = self.play("--input", os.path.join(self.tmp, "taps.txt"), frames=None)
        warnings = [l for l in proc.stdout.splitlines() if "[Warning]" in l]
        self.assertEqual(len(warnings), 1, proc.stdout)
        self.assertIn("without an EventSystem", warnings[0])

    def test_packer_reports_every_problem_of_a_tree_in_one_run(self):
        cases = [
            ("src/Lua/View/Broken.lua", "local x = = 1\n", "Lua/View/Broken.lua:1:"),
            ("src/Assets/ui/hello/Typo.prefab", '{"name": "T", "components": [{"type": "Buton"}]}',
             'Assets/ui/hello/Typo.prefab:1: T: unknown component type "Buton" (did you mean "Button"?)'),
            ("src/Assets/ui/hello/Field.prefab", '{"name": "F", "components": [{"type": "Image", "fields": {"colr": "#fff"}}]}',
             'Assets/ui/hello/Field.prefab:1: F: Image has no field "colr" (did you mean "color"?)'),
            ("src/Assets/ui/hello/beep.wav", BAD_WAV, "Assets/ui/hello/beep.wav: is not a playable WAV sound"),
            ("src/Assets/ui/hello/tune.ogg", b"OggS not really", "Assets/ui/hello/tune.ogg: is not a playable Ogg Vorbis sound"),
            ("src/Assets/ui/hello/pic.png", b"\x89PNG\r\n\x1a\ntruncated", "Assets/ui/hello/pic.png: is not a readable image"),
            ("src/Lua/View/Uses.lua", 'local UI = require "View.Helo"\nlocal x = require("socket.url")\n',
             'Lua/View/Uses.lua:1: require "View.Helo": there is no script Lua/View/Helo.lua and no built-in module '
             'of that name (did you mean "View.Hello"?)'),
        ]
        # Each alone is refused with its message...
        for rel, data, says in cases:
            with self.subTest(rel):
                self.write(rel, data)
                proc = self.pack()
                self.assertEqual(proc.returncode, 1)
                self.assertIn("lumen-pack: error: " + says, proc.stderr)
                self.assertIn("1 problem; nothing was written", proc.stderr)
                os.remove(self.path(*rel.split("/")))
        # ...and all of them, with a tree without main.lua, in one run.
        for rel, data, _ in cases:
            self.write(rel, data)
        os.remove(self.path("src", "Lua", "main.lua"))
        proc = self.pack()
        self.assertEqual(proc.returncode, 1)
        for _, _, says in cases:
            self.assertIn(says, proc.stderr)
        self.assertIn("Lua/main.lua: is missing", proc.stderr)
        self.assertIn("%d problems" % (len(cases) + 1), proc.stderr)
        self.assertFalse(os.path.exists(self.path("server")))

    def test_packer_reports_every_field_problem_of_a_template_with_its_line(self):
        self.write("src/Assets/ui/hello/Wrong.prefab", """{
 "name": "W",
 "components": [
  {"type": "RectTransform", "fields": {"sizeDelta": [10]}},
  {"type": "Text", "fields": {
    "fontSize": "big",
    "color": "blue",
    "alignment": "12"}}
 ],
 "children": [
  {"name": "Bar", "components": [
    {"type": "Slider", "fields": {"fillRect": {"ref": "Bar/Fil"}}}],
   "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]},
  {"name": "Pic", "components": [
    {"type": "Image", "fields": {"sprite": {"asset": "path:ui/hello/nothere.png#Sprite"}}}]}
 ]
}
""")
        proc = self.pack()
        self.assertEqual(proc.returncode, 1)
        for says in [
            'Wrong.prefab:4: W: RectTransform "sizeDelta" takes Vector2: expected [x, y], found [10]',
            'Wrong.prefab:6: W: Text "fontSize" takes int: expected a number, found "big"',
            'Wrong.prefab:7: W: Text "color" takes Color: expected a colour "#RRGGBB" or "#RRGGBBAA", found "blue"',
            'Wrong.prefab:8: W: Text "alignment" takes',
            '(did you mean 12 without the quotes?)',
            'Wrong.prefab:12: W/Bar: Slider "fillRect" takes reference to RectTransform: reference "Bar/Fil" names no '
            'object of the template (did you mean "Bar/Fill"?)',
            'Wrong.prefab:15: W/Pic: Image "sprite" takes reference to Sprite: references '
            '"path:ui/hello/nothere.png#Sprite", but Assets/ui/hello/nothere.png does not exist',
            "6 problems; nothing was written",
        ]:
            self.assertIn(says, proc.stderr)


class CommandLine(unittest.TestCase):
    def test_every_command_has_its_help(self):
        for command in ("run", "dev", "new", "templates", "api", "help"):
            with self.subTest(command):
                shown = run("help", command)
                self.assertEqual(shown.returncode, 0, shown.stderr)
                self.assertIn("usage: lumen " + command, shown.stdout)
                asked = run(command, "--help")
                self.assertEqual((asked.returncode, asked.stdout), (0, shown.stdout), asked.stderr)
        self.assertEqual(run("help", "nonsense").returncode, 2)
        if PACK:
            for args, says in ((["--help"], "usage: lumen-pack SRC_DIR"), (["help"], "usage: lumen-pack SRC_DIR"),
                               (["help", "keygen"], "usage: lumen-pack keygen"), (["keygen", "--help"], "usage: lumen-pack keygen"),
                               (["src", "--out", "x", "-h"], "usage: lumen-pack SRC_DIR")):
                with self.subTest(args):
                    proc = subprocess.run([PACK, *args], capture_output=True, text=True, timeout=60)
                    self.assertEqual(proc.returncode, 0, proc.stderr)
                    self.assertIn(says, proc.stdout)

    def test_help_names_every_command(self):
        proc = run("--help")
        self.assertEqual(proc.returncode, 0)
        for command in ("lumen run", "lumen new", "lumen api", "lumen templates", "--strict"):
            self.assertIn(command, proc.stdout)
        proc = run("nonsense")
        self.assertEqual(proc.returncode, 2)
        self.assertIn("lumen api", proc.stderr)

    def test_the_generated_references_match_what_they_are_made_from(self):
        # The pages in docs/ are what the commands print now: a stale page fails here, and so
        # does a changed page the commands would not print.
        for command, page in (("templates", "templates.md"), ("api", "api.md")):
            with self.subTest(page):
                doc = os.path.join(SOURCE, "docs", page)
                proc = run(command, "--check", doc)
                self.assertEqual(proc.returncode, 0, proc.stderr)
                stale = os.path.join(tempfile.mkdtemp(prefix="lumen-dx-"), page)
                self.addCleanup(shutil.rmtree, os.path.dirname(stale), ignore_errors=True)
                with open(doc) as f, open(stale, "w") as out:
                    out.write(f.read().replace("|---|", "|--|", 1))
                proc = run(command, "--check", stale)
                self.assertEqual(proc.returncode, 1)
                self.assertIn("lumen " + command, proc.stderr)
        text = run("templates").stdout
        self.assertIn("## Button", text)
        self.assertIn("| `color` | Color |", text)
        self.assertIn("| `font` | reference to Font | none |", text)
        # Defaults as a template writes them, and enumeration values by the names scripts use.
        self.assertIn("| `friction` | float | `0.4` |", text)
        self.assertIn("| `renderMode` | RenderMode (int): 0 ScreenSpaceOverlay, 1 ScreenSpaceCamera, 2 WorldSpace | "
                      "`0` (ScreenSpaceOverlay) |", text)
        self.assertNotRegex(text, r"\d\.\d{9}")
        # Every component says what it is and every field what it means: a type or a field added
        # without its descriptor's line would leave a gap in the reference.
        for section in text.split("\n## ")[1:]:
            name, _, body = section.partition("\n")
            first = body.strip().split("\n", 1)[0]
            self.assertFalse(first.startswith("|") or first == "No fields.", name + " has no line of its own")
            self.assertNotRegex(body, re.compile(r"^\|.*\|  \|$", re.M), name + " has a field without a meaning")
        api = run("api").stdout
        self.assertIn("## LM_Game.LMSpriteAnimationAction", api)
        self.assertIn("| `Down` | 3 |", api)

    def test_new_refuses_a_folder_with_work_in_it(self):
        tmp = tempfile.mkdtemp(prefix="lumen-dx-")
        try:
            open(os.path.join(tmp, "mine.txt"), "w").close()
            proc = run("new", tmp)
            self.assertEqual(proc.returncode, 1)
            self.assertIn("not an empty folder", proc.stderr)
        finally:
            shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()

"""Runs lumen-pack on the test game of tests/data/packsrc and checks what it writes."""
import hashlib
import os
import pty
import shutil
import subprocess
import tempfile
import unittest
import urllib.parse
import urllib.request
import zipfile

from pngfile import solid_png

PACK = os.environ.get("LUMEN_PACK_BIN")
SRC = os.path.join(os.environ["LUMEN_SOURCE_DIR"], "tests", "data", "packsrc")


def app_folder(app):
    """An application package for the packer to write into: a folder with its app.json."""
    os.makedirs(app, exist_ok=True)
    if not os.path.exists(os.path.join(app, "app.json")):
        with open(os.path.join(app, "app.json"), "w") as f:
            f.write('{"productName": "Pack Test", "scenes": []}\n')
    return app


def pack(src, out, app, *extra, **kw):
    app_folder(app)
    # The packer's test tree uses a component type of the unit tests (AssetHolder) that the
    # player does not register, so its templates are not checked against the player's types.
    return subprocess.run([PACK, src, "--out", out, "--app", app, "--no-type-check", *extra],
                          capture_output=True, text=True, timeout=120, **kw)


def tree(root):
    """Every file under root: relative path -> bytes."""
    files = {}
    for d, _, names in os.walk(root):
        for n in names:
            p = os.path.join(d, n)
            with open(p, "rb") as f:
                files[os.path.relpath(p, root)] = f.read()
    return files


def read_list(path):
    with open(path) as f:
        text = f.read()
    entries = {}
    for line in text.split("\n"):
        fields = line.split("|")
        if len(fields) >= 3:
            entries[fields[0]] = (fields[1], int(fields[2]))
    return entries


@unittest.skipUnless(PACK, "LUMEN_PACK_BIN is not set")
class Pack(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-pack-e2e-")

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.tmp, *parts)

    def build(self, name, src=SRC, *extra):
        out, app = self.path(name, "server"), self.path(name, "app")
        proc = pack(src, out, app, *extra)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        return out, app

    def copy_src(self):
        src = self.path("src")
        shutil.copytree(SRC, src)
        return src

    def test_two_builds_are_byte_identical(self):
        base = "http://127.0.0.1:8080/game/"
        one = tree(self.build("one", SRC, "--base-url", base)[0])
        two = tree(self.build("two", SRC, "--base-url", base)[0])
        self.assertEqual(sorted(one), sorted(two))
        for name in one:
            self.assertEqual(one[name], two[name], name)
        self.assertEqual(tree(self.path("one", "app")), tree(self.path("two", "app")))
        # Rebuilding over an existing output changes nothing either.
        self.build("one", SRC, "--base-url", base)
        self.assertEqual(tree(self.path("one", "server")), one)

    def test_one_changed_image_changes_only_its_bundles_digests(self):
        out, _ = self.build("before")
        src = self.copy_src()
        with open(os.path.join(src, "Assets", "ui", "theme", "skin.png"), "wb") as f:
            f.write(solid_png(4, 4, (10, 20, 30, 255)))
        with open(os.path.join(src, "Assets", "icons", "items", "shield.png"), "wb") as f:
            f.write(solid_png(8, 8, (1, 1, 1, 255)))
        after, _ = self.build("after", src)
        for listname, changed in (("version.txt", {"ui_theme.ab"}), ("pversion.txt", {"icons_items_shield.ab"})):
            old = read_list(os.path.join(out, "android", listname))
            new = read_list(os.path.join(after, "android", listname))
            self.assertEqual(sorted(old), sorted(new))
            differ = {n for n in old if old[n][0] != new[n][0]}
            self.assertEqual(differ, changed, listname)

    def test_lists_hold_every_file_with_its_md5_and_size(self):
        out, app = self.build("game")
        android = os.path.join(out, "android")
        resources = read_list(os.path.join(android, "version.txt"))
        patches = read_list(os.path.join(android, "pversion.txt"))
        self.assertEqual(set(patches), {"icons_items_shield.ab"})
        bundles = {n for n in os.listdir(android) if n.endswith(".ab")}
        self.assertEqual(bundles, set(resources) | set(patches))
        self.assertFalse(set(resources) & set(patches))
        for name in ("index.ab", "assetconfig.ab", "luaconfig.ab", "patch.ab", "lua32.ab", "lua64_view.ab",
                     "ui_login.ab", "icons_items_sword.ab", "scene_map_forest.ab", "sound.ab"):
            self.assertIn(name, resources)
        for name, (digest, size) in {**resources, **patches}.items():
            p = os.path.join(android, name)
            md5 = subprocess.run(["md5sum", p], capture_output=True, text=True, check=True).stdout.split()[0]
            self.assertEqual(md5, digest, name)
            self.assertEqual(os.path.getsize(p), size, name)
        with open(os.path.join(android, "version.txt")) as f:
            for line in f.read().split("\n")[:-1]:
                name, digest, size = line.split("|")
                self.assertRegex(digest, "^[0-9a-f]{32}$")

        # The package carries every resource and the list, and nothing that stops the unpacking.
        with zipfile.ZipFile(os.path.join(app, "StreamingAssets", "abfile.zip")) as z:
            infos = z.infolist()
            self.assertEqual([i.filename for i in infos], sorted(resources) + ["version.txt"])
            for i in infos:
                self.assertGreater(i.compress_size, 0, i.filename)
                with open(os.path.join(android, i.filename), "rb") as f:
                    self.assertEqual(z.read(i), f.read(), i.filename)

    def test_default_base_is_the_output_folder_so_the_game_plays_without_a_server(self):
        out, app = self.build("game")
        import xml.etree.ElementTree as ET
        setting = ET.parse(os.path.join(app, "StreamingAssets", "Setting.xml")).getroot().find("setting")
        self.assertEqual(setting.get("version"), "1.0.0")
        self.assertEqual(setting.get("appid"), "lumen.packtest")
        server = setting.get("server")
        self.assertTrue(server.startswith("file://") and server.endswith("/"), server)
        # The client's own joins: ConfigURI + version + "/config.txt", then AssetURI + "android/".
        with urllib.request.urlopen(server + "1.0.0/config.txt") as r:
            config = dict(line.split("=", 1) for line in r.read().decode().split("\n") if "=" in line)
        self.assertEqual(config["URL_RESOURCES_SERVER"], server)
        self.assertEqual(config["IS_SHOWMESSAGEBOX"], "0")
        with urllib.request.urlopen(config["URL_RESOURCES_SERVER"] + "android/version.txt") as r:
            self.assertIn("index.ab|", r.read().decode())
        self.assertEqual(urllib.parse.urlparse(server).path.rstrip("/"), os.path.abspath(out))

    def test_bad_sources_stop_with_the_file_named(self):
        src = self.copy_src()
        with open(os.path.join(src, "Assets", "ui", "login", "Broken.prefab"), "w") as f:
            f.write('{"components": [{"type": "X", "fields": {"s": {"asset": "path:ui/none.png"}}}]}')
        proc = pack(src, self.path("s"), self.path("a"))
        self.assertEqual(proc.returncode, 1)
        self.assertIn("Assets/ui/login/Broken.prefab", proc.stderr)
        self.assertFalse(os.path.exists(self.path("s", "android", "version.txt")))
        proc = subprocess.run([PACK, src], capture_output=True, text=True)
        self.assertEqual(proc.returncode, 2)
        self.assertIn("usage:", proc.stderr)
        # A mistyped application folder is refused, and nothing is made there or on the server.
        proc = subprocess.run([PACK, SRC, "--out", self.path("s2"), "--app", self.path("ap"), "--no-type-check"],
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(proc.returncode, 2, proc.stderr)
        self.assertIn("is no application package (it has no app.json)", proc.stderr)
        self.assertFalse(os.path.exists(self.path("ap")))
        self.assertFalse(os.path.exists(self.path("s2")))

    def test_progress_bar_only_on_a_terminal(self):
        proc = pack(SRC, self.path("plain", "s"), self.path("plain", "a"))
        self.assertEqual(proc.stderr, "")
        self.assertIn("lumen-pack: ", proc.stdout)
        master, slave = pty.openpty()
        try:
            proc = subprocess.run([PACK, SRC, "--out", self.path("tty", "s"), "--app", app_folder(self.path("tty", "a")), "--no-type-check"],
                                  stdout=subprocess.PIPE, stderr=slave, timeout=120)
            os.close(slave)
            slave = None
            shown = b""
            while True:
                try:
                    chunk = os.read(master, 65536)
                except OSError:
                    break
                if not chunk:
                    break
                shown += chunk
        finally:
            if slave is not None:
                os.close(slave)
            os.close(master)
        self.assertEqual(proc.returncode, 0)
        self.assertIn(b"100% done", shown)
        self.assertIn(b"ui_login.ab", shown)


if __name__ == "__main__":
    unittest.main()

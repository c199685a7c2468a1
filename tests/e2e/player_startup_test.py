"""Runs the lumen player headless on the sample package and on broken copies of it."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

LUMEN = os.environ["LUMEN_BIN"]
APP = os.path.join(os.environ["LUMEN_SOURCE_DIR"], "samples", "demo", "app")


def run(app, data, *extra):
    proc = subprocess.run([LUMEN, "run", app, "--headless", "--frames", "30", "--data", data, *extra],
                          capture_output=True, text=True, timeout=120)
    return proc.returncode, proc.stdout.splitlines(), proc.stderr


def index_of(lines, text, start=0):
    for i in range(start, len(lines)):
        if text in lines[i]:
            return i
    return -1


class PlayerStartup(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-e2e-")
        self.data = os.path.join(self.tmp, "data")

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def copy_app(self):
        app = os.path.join(self.tmp, "app")
        shutil.copytree(APP, app)
        return app

    def test_sample_starts_in_order(self):
        code, lines, err = run(APP, self.data)
        self.assertEqual(code, 0, err)
        load = index_of(lines, "Load Setting File...")
        self.assertGreaterEqual(load, 0, lines)
        self.assertTrue(lines[load + 1].endswith("StreamingAssets/Setting.xml"), lines)
        read = index_of(lines, "Read Setting File...", load)
        start = index_of(lines, "Start Game...", read)
        self.assertTrue(load < read < start, lines)
        with open(os.path.join(self.data, "analytics.jsonl")) as f:
            init = json.loads(f.readline())
        self.assertEqual(init["event"], "init")
        self.assertEqual(init["appKey"], "9E21C6A0F3B84D57A2E6C19B05D3F8A4")

    def test_missing_settings_stops_start_up(self):
        app = self.copy_app()
        os.remove(os.path.join(app, "StreamingAssets", "Setting.xml"))
        code, lines, err = run(app, self.data)
        self.assertEqual(code, 0, err)
        fail = index_of(lines, "Failed to Load Setting Xml: ")
        self.assertGreaterEqual(fail, 0, lines)
        self.assertTrue(lines[fail].endswith("Setting.xml"), lines)
        self.assertEqual(index_of(lines, "Start Game..."), -1, lines)

    def test_malformed_settings_logs_parser_error(self):
        app = self.copy_app()
        with open(os.path.join(app, "StreamingAssets", "Setting.xml"), "w") as f:
            f.write("<settings><setting version='1'></settings>")
        code, lines, err = run(app, self.data)
        self.assertEqual(code, 0, err)
        self.assertGreaterEqual(index_of(lines, "[Error]"), 0, lines)
        self.assertEqual(index_of(lines, "Start Game..."), -1, lines)

    def test_bad_package_is_a_clear_error(self):
        app = self.copy_app()
        with open(os.path.join(app, "app.json"), "w") as f:
            f.write('{"productName": "x", "scenes": ["../../etc/passwd"]}')
        code, _, err = run(app, self.data)
        self.assertEqual(code, 1)
        self.assertIn("must stay inside the application folder", err)

    def test_usage_errors(self):
        for args in (["run"], ["run", APP, "--frames", "x"], ["fly", APP], ["run", APP, "--frames", "2", "--seconds", "1"]):
            proc = subprocess.run([LUMEN, *args], capture_output=True, text=True, timeout=30)
            self.assertEqual(proc.returncode, 2, args)
            self.assertIn("usage: lumen run", proc.stderr)


if __name__ == "__main__":
    sys.exit(unittest.main())

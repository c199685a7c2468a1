"""lumen-serve serves a folder on loopback and logs one line per request."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

SERVE = os.path.join(os.path.dirname(os.environ["LUMEN_BIN"]), "..", "lumen-serve", "lumen-serve")


class Serve(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lumen-serve-")
        os.makedirs(os.path.join(self.dir, "1.0.0"))
        with open(os.path.join(self.dir, "1.0.0", "config.txt"), "w") as f:
            f.write("URL_RESOURCES_SERVER=x\n")
        self.proc = subprocess.Popen([SERVE, self.dir, "--port", "0"], stdout=subprocess.PIPE, text=True)
        first = self.proc.stdout.readline()
        self.assertIn("Serving", first)
        self.base = first.strip().split(" on ")[1]

    def tearDown(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_serves_files_and_logs_each_request(self):
        with urllib.request.urlopen(self.base + "1.0.0/config.txt?r=1", timeout=10) as r:
            self.assertEqual(r.read(), b"URL_RESOURCES_SERVER=x\n")
        with self.assertRaises(urllib.error.HTTPError) as missing:
            urllib.request.urlopen(self.base + "nothing.txt", timeout=10)
        self.assertEqual(missing.exception.code, 404)
        self.assertIn("GET /1.0.0/config.txt 200", self.proc.stdout.readline())
        self.assertIn("GET /nothing.txt 404", self.proc.stdout.readline())

    def test_refuses_paths_outside_the_folder(self):
        with self.assertRaises(urllib.error.HTTPError):
            urllib.request.urlopen(self.base + "../../etc/passwd", timeout=10)


if __name__ == "__main__":
    sys.exit(unittest.main())

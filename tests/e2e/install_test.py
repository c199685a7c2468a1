"""The programs as a user installs them: `cmake --install` puts lumen, lumen-pack and lumen-serve
on a PATH with the docs and the sample game, and the Debian package CPack makes of them names
packages the archive has, and its programs pack and play the sample from where it installs it."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

LUMEN = os.environ["LUMEN_BIN"]
BUILD = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(LUMEN))))


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=kw.pop("timeout", 300), **kw)


@unittest.skipUnless(shutil.which("cpack") and shutil.which("dpkg-deb"), "cpack and dpkg-deb are needed")
class Install(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-install-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)

    def play_sample(self, root):
        """Packs the installed sample with the installed packer and plays it to its main screen."""
        bin_dir, share = os.path.join(root, "bin"), os.path.join(root, "share", "lumen", "samples", "demo")
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"])
        app = os.path.join(self.tmp, "play", "app")
        shutil.copytree(os.path.join(share, "app"), app)
        packed = run(["lumen-pack", os.path.join(share, "src"), "--out", os.path.join(self.tmp, "play", "server"),
                      "--app", app], env=env)
        self.assertEqual(packed.returncode, 0, packed.stderr)
        played = run(["lumen", "run", app, "--headless", "--seconds", "8", "--data", os.path.join(self.tmp, "play", "data"),
                      "--input", os.path.join(share, "input", "enter-valley.txt")], env=env)
        self.assertEqual(played.returncode, 0, played.stderr)
        self.assertIn("Crystal Quest: main screen", played.stdout)
        shutil.rmtree(os.path.join(self.tmp, "play"))

    def test_cmake_install_puts_the_programs_docs_and_sample_in_place(self):
        prefix = os.path.join(self.tmp, "prefix")
        proc = run(["cmake", "--install", BUILD, "--prefix", prefix])
        self.assertEqual(proc.returncode, 0, proc.stderr)
        for program in ("lumen", "lumen-pack", "lumen-serve"):
            self.assertTrue(os.access(os.path.join(prefix, "bin", program), os.X_OK), program)
        for doc in ("guide.md", "recipes.md", "templates.md", "api.md"):
            self.assertTrue(os.path.isfile(os.path.join(prefix, "share", "doc", "Lumen", doc)), doc)
        self.play_sample(prefix)

    def test_the_debian_package_depends_on_archive_packages_and_plays_the_sample(self):
        out = os.path.join(self.tmp, "pkg")
        proc = run(["cpack", "-G", "DEB", "-B", out], cwd=BUILD)
        self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)
        debs = [f for f in os.listdir(out) if f.endswith(".deb")]
        self.assertEqual(len(debs), 1, os.listdir(out))
        deb = os.path.join(out, debs[0])
        depends = run(["dpkg-deb", "-f", deb, "Depends"]).stdout
        # The libraries loaded on first use are named too, not only those linked.
        for name in ("libsdl2-2.0-0", "libssl3", "libcurl4", "libluajit", "fonts-dejavu-core"):
            self.assertIn(name, depends)
        if shutil.which("apt-cache"):
            for alternative in depends.split(","):
                names = [re.sub(r"\s*\(.*\)", "", a).strip() for a in alternative.split("|")]
                known = [n for n in names if run(["apt-cache", "show", n]).returncode == 0]
                self.assertTrue(known, "no package in the archive for " + alternative)
        root = os.path.join(self.tmp, "root")
        self.assertEqual(run(["dpkg-deb", "-x", deb, root]).returncode, 0)
        listing = run(["dpkg-deb", "-c", deb]).stdout
        for program in ("usr/bin/lumen", "usr/bin/lumen-pack", "usr/bin/lumen-serve"):
            self.assertIn("./" + program + "\n", listing)
        self.play_sample(os.path.join(root, "usr"))


if __name__ == "__main__":
    unittest.main()

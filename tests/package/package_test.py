#!/usr/bin/env python3
"""The Debian package as someone who installs it meets it.

It is built with cpack into a scratch folder and unpacked with dpkg -x into
a scratch root. Its dependencies must have been worked out (the C library
and the curses library at least); the unpacked keldrix must answer
--version; started in tmux from an empty folder it must show the main menu
over the package's own pictures, as keldrix-replay draws it from them, and
leave the folder as it was. The same start is asked of `cmake --install`
into a scratch prefix. Where lintian is installed, it finds no error in the
package.
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

E2E = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e")
sys.path.insert(0, E2E)
from replay_screen import differences, replay  # noqa: E402
from tmux_pane import DONE_MARK, Pane  # noqa: E402

ARGS = None
MAIN_MENU = "AC CIRCUIT SOLUTIONS"
CLOCK_ROW = 21


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="keldrix-package-")
        out = os.path.join(cls.scratch.name, "out")
        subprocess.run([ARGS.cpack, "-G", "DEB", "--config", ARGS.config, "-B", out],
                       check=True, capture_output=True, timeout=120)
        debs = glob.glob(os.path.join(out, "*.deb"))
        assert len(debs) == 1, debs
        cls.deb = debs[0]
        cls.root = os.path.join(cls.scratch.name, "root")
        subprocess.run(["dpkg", "-x", cls.deb, cls.root], check=True, timeout=60)
        cls.program = os.path.join(cls.root, "usr", "bin", "keldrix")
        cls.prefix = os.path.join(cls.scratch.name, "prefix")
        subprocess.run([ARGS.cmake, "--install", ARGS.build, "--prefix", cls.prefix],
                       check=True, capture_output=True, timeout=60)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], check=True,
                              capture_output=True, text=True).stdout.strip()

    def test_named_and_its_dependencies_worked_out(self):
        arch = subprocess.run(["dpkg", "--print-architecture"], check=True,
                              capture_output=True, text=True).stdout.strip()
        self.assertEqual(os.path.basename(self.deb), f"keldrix_{ARGS.version}_{arch}.deb")
        depends = [d.split()[0] for d in self.field("Depends").split(", ")]
        self.assertIn("libc6", depends)
        # Where the curses library and the C++ run-time are linked in, so
        # that the command line loads only the C library, neither is
        # depended on; where they are not, both are.
        linked = {"libncursesw6", "libtinfo6", "libstdc++6"} & set(depends)
        if ARGS.run_times_linked_in:
            self.assertFalse(linked, depends)
        else:
            self.assertIn("libncursesw6", depends)
            self.assertIn("libstdc++6", depends)

    def test_lintian_finds_no_error(self):
        if shutil.which("lintian") is None:
            self.skipTest("lintian is not installed (scripts/test installs it)")
        # lintian leaves caches in its temporary folder: it gets one of the
        # scratch folder's, which goes with it.
        own_temporary = tempfile.mkdtemp(dir=self.scratch.name)
        result = subprocess.run(["lintian", self.deb], capture_output=True, text=True,
                                env=dict(os.environ, TMPDIR=own_temporary), timeout=120)
        errors = [line for line in result.stdout.splitlines() if line.startswith("E:")]
        self.assertEqual(errors, [], result.stdout)

    def test_version(self):
        result = subprocess.run([self.program, "--version"], capture_output=True, text=True,
                                timeout=10, stdin=subprocess.DEVNULL)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(ARGS.version, result.stdout)

    def test_starts_from_an_empty_folder_on_its_own_pictures(self):
        for where, prefix in (("package", os.path.join(self.root, "usr")),
                              ("cmake --install", self.prefix)):
            with self.subTest(where):
                self.starts_on_its_pictures(os.path.join(prefix, "bin", "keldrix"),
                                            os.path.join(prefix, "share", "keldrix"))

    def starts_on_its_pictures(self, program, pictures):
        expected = replay(ARGS.replay, pictures, "")
        with Pane(program, env={"TERM": "xterm-256color"}) as pane:
            found = []

            def matches(_):
                found[:] = differences(pane.cells(), expected, (CLOCK_ROW,), colours=True)
                return not found

            try:
                pane.wait_for(matches, timeout=30.0, what="the main menu")
            except AssertionError as failure:
                self.fail(f"the main menu differs from the installed pictures: {found}\n{failure}")
            pane.keys("3")
            self.assertEqual(pane.status(timeout=10.0), 0)
            pane.wait_for_text(DONE_MARK)
            self.assertEqual(pane.errors(), "")
            self.assertEqual(sorted(os.listdir(pane.dir)), ["after", "before", "status", "stderr"])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for option in ("--cpack", "--cmake", "--config", "--build", "--version", "--replay"):
        parser.add_argument(option, required=True)
    parser.add_argument("--run-times-linked-in", action="store_true")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)

#!/usr/bin/env python3
"""What the README's set-up commands promise, held without installing.

- Someone who is neither root nor allowed to use sudo gets the one apt-get
  line to run as root and the command to run again, and nothing is
  installed (status 1).
- A configure without GoogleTest succeeds, says the tests are skipped, and
  leaves the program to build and none of the GoogleTest suites.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = None
NOBODY = 65534


class InstallPackages(unittest.TestCase):
    def test_without_root_or_sudo_it_prints_the_line_and_stops(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to become a user without sudo rights")
        # The clone may sit where that user cannot enter (a home of mode
        # 700, as /root is): the script runs from a copy in a folder anyone
        # can read, the way it would run from a readable clone.
        with tempfile.TemporaryDirectory() as scratch:
            os.chmod(scratch, 0o755)
            script = os.path.join(scratch, "install-packages")
            shutil.copy(os.path.join(ARGS.source, "scripts", "install-packages"), script)
            os.chmod(script, 0o755)
            listing = os.path.join(scratch, "list.txt")
            with open(listing, "w") as f:
                f.write("# a comment\n\n"
                        "keldrix-no-such-package\n"
                        "keldrix-no-such-package-either when-missing no-such-command\n"
                        "keldrix-skipped when-missing sh\n")
            os.chmod(listing, 0o644)
            result = subprocess.run(
                ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                 script, "--again", "scripts/test", listing], cwd=scratch,
                stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stdout, "")
        lines = [line.strip() for line in result.stderr.splitlines()]
        self.assertEqual(lines[1:], ["apt-get update && apt-get install -y "
                                     "keldrix-no-such-package keldrix-no-such-package-either",
                                     "then run scripts/test again."])
        self.assertIn("missing", lines[0])

    def test_nothing_missing_is_nothing_to_do(self):
        with tempfile.TemporaryDirectory() as scratch:
            listing = os.path.join(scratch, "list.txt")
            with open(listing, "w") as f:
                f.write("dpkg\n")  # installed on every Debian system
            result = subprocess.run([os.path.join(ARGS.source, "scripts", "install-packages"),
                                     listing], stdin=subprocess.DEVNULL, capture_output=True,
                                    text=True, timeout=60)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))


class WithoutGoogleTest(unittest.TestCase):
    def test_configures_the_program_and_says_the_tests_are_skipped(self):
        with tempfile.TemporaryDirectory() as build:
            result = subprocess.run(
                [ARGS.cmake, "-S", ARGS.source, "-B", build, "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"],
                capture_output=True, text=True, timeout=90)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn("GoogleTest not found, the tests built on it are skipped",
                          result.stderr)
            targets = subprocess.run([ARGS.cmake, "--build", build, "--target", "help"],
                                     capture_output=True, text=True, timeout=60).stdout
            self.assertIn("keldrix", targets.split())
            self.assertNotIn("test_platform", targets.split())


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--cmake", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)

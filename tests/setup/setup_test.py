#!/usr/bin/env python3
"""What the README's set-up commands promise, held without installing.

- Someone who is neither root nor allowed to use sudo gets the one apt-get
  line to run as root and the command to run again, and nothing is
  installed (status 1).
- A configure without GoogleTest succeeds, says the tests are skipped, and
  leaves the program to build and none of the GoogleTest suites.
- Installing shows how far apt has got, and apt's own end when it fails.
- scripts/test prints a line per test that did not pass and ctest's own
  closing line; everything else goes to its log, which, like every set-up
  log, keeps the runs before.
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


FAKE_APT = """#!/bin/sh
[ "$1" = update ] && exit 0
echo "0 upgraded, 2 newly installed, 0 to remove and 0 not upgraded."
echo "Need to get 1,234 kB of archives."
echo "Get:1 http://deb.example keldrix-fake-a"
echo "Get:2 http://deb.example keldrix-fake-b"
echo "Unpacking keldrix-fake-a"
echo "E: keldrix-fake-b: the archive is damaged"
exit ${FAKE_APT_STATUS:-0}
"""


class InstallProgress(unittest.TestCase):
    def install(self, status):
        with tempfile.TemporaryDirectory() as scratch:
            os.makedirs(os.path.join(scratch, "bin"))
            apt = os.path.join(scratch, "bin", "apt-get")
            with open(apt, "w") as f:
                f.write(FAKE_APT)
            os.chmod(apt, 0o755)
            listing = os.path.join(scratch, "list.txt")
            with open(listing, "w") as f:
                f.write("keldrix-fake-a\nkeldrix-fake-b\n")
            log = os.path.join(scratch, "packages.log")
            env = dict(os.environ, PATH=f"{scratch}/bin:{os.environ['PATH']}",
                       KELDRIX_PACKAGE_LOG=log, FAKE_APT_STATUS=str(status))
            result = subprocess.run([os.path.join(ARGS.source, "scripts", "install-packages"),
                                     listing], env=env, stdin=subprocess.DEVNULL,
                                    capture_output=True, text=True, timeout=60)
            with open(log) as f:
                return result, f.read()

    def test_progress_then_done_or_apts_own_end(self):
        if os.geteuid() != 0:
            self.skipTest("installs as root only (otherwise it asks sudo)")
        result, log = self.install(0)
        self.assertEqual(result.returncode, 0, result.stderr)
        out = result.stdout.splitlines()
        self.assertIn("keldrix set-up: Need to get 1,234 kB of archives, 2 packages in all", out)
        self.assertTrue(any(line.startswith("keldrix set-up:   unpacked 1, set up 0 of 2 packages (")
                            for line in out), out)
        self.assertEqual(out[-1], "keldrix set-up: installed 2 packages and what they need")
        self.assertIn("Get:2 http://deb.example keldrix-fake-b", log)  # apt's words: the log

        result, _ = self.install(100)
        self.assertEqual(result.returncode, 1)
        self.assertIn("apt-get install failed", result.stderr)
        self.assertIn("E: keldrix-fake-b: the archive is damaged", result.stderr)


# ctest's lines as it prints them: padded names, each kind of outcome.
CTEST_OUTPUT = """Test project /build
      Start   1: Alpha.Passes
  1/5 Test   #1: Alpha.Passes ...............................   Passed    0.01 sec
  2/5 Test   #2: Beta.Fails .................................***Failed    1.23 sec
what the failing test printed
  3/5 Test   #3: e2e_hangs ..................................***Timeout  150.02 sec
  4/5 Test   #4: crashes ....................................***Exception: SegFault  0.05 sec
  5/5 Test   #5: skipped_one ................................***Skipped   0.00 sec

40% tests passed, 3 tests failed out of 5

Total Test time (real) =   0.30 sec

The following tests FAILED:
\t  2 - Beta.Fails (Failed)
Errors while running CTest
"""


class TestSummary(unittest.TestCase):
    def summarise(self, log, text):
        return subprocess.run([os.path.join(ARGS.source, "scripts", "test-summary"), log],
                              input=text, capture_output=True, text=True, timeout=60)

    def test_one_line_per_test_not_passed_and_ctests_closing_line(self):
        with tempfile.TemporaryDirectory() as scratch:
            log = os.path.join(scratch, "test.log")
            result = self.summarise(log, CTEST_OUTPUT)
            self.assertEqual((result.returncode, result.stderr), (0, ""))
            self.assertEqual(result.stdout.splitlines(), [
                "FAILED Beta.Fails (Failed, 1.23 s)",
                "FAILED e2e_hangs (Timeout, 150.02 s)",
                "FAILED crashes (Exception: SegFault, 0.05 s)",
                "40% tests passed, 3 tests failed out of 5",
                f"keldrix tests: what the failing tests printed is in {log}",
            ])
            passing = "  1/1 Test #1: Alpha.Passes ...   Passed    0.01 sec\n\n" \
                      "100% tests passed, 0 tests failed out of 1\n"
            self.assertEqual(self.summarise(log, passing).stdout,
                             "100% tests passed, 0 tests failed out of 1\n")
            # Both runs are in the log, each under its own header.
            with open(log) as f:
                kept = f.read()
            self.assertIn("what the failing test printed", kept)
            self.assertIn("Alpha.Passes ...   Passed", kept)
            self.assertEqual(kept.count("\n=== "), 2)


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

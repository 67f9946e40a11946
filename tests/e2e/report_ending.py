#!/usr/bin/env python3
"""Runs a command and records how it ended, which a shell cannot tell:
`$?` is 130 both for a program ended by SIGINT and for one that called
exit(130).

Usage: report_ending.py FILE COMMAND [ARGUMENT...]

FILE receives the command's exit status, or minus the number of the signal
that ended it (as Python's subprocess reports it). The command keeps the
signal dispositions the reporter was started with; the reporter itself
ignores the ending signals once the command runs, since a terminal sends
Ctrl+C to its whole process group.
"""

import os
import signal
import subprocess
import sys


def main():
    path, command = sys.argv[1], sys.argv[2:]
    child = subprocess.Popen(command)
    for ending in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
        signal.signal(ending, signal.SIG_IGN)
    status = child.wait()
    with open(path + ".part", "w") as f:
        f.write(f"{status}\n")
    os.rename(path + ".part", path)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The temporary folder of the end-to-end checks, and the check that they
leave nothing in it.

The checks run with TMPDIR and TMUX_TMPDIR set to one folder in the build,
so that every pane's working folder and every tmux server's socket lands
there instead of in /tmp or /tmp/tmux-UID. `open` empties it before the
first check; `check` runs after the last and fails, naming them, when
folders, files or sockets are left, after ending any tmux server still
listening there and removing it all, so that one failed run does not
spoil the next.

    scratch_folder.py open|check FOLDER
"""

import os
import shutil
import subprocess
import sys


def leftovers(folder):
    found = []
    for parent, folders, files in os.walk(folder):
        for name in folders + files:
            found.append(os.path.relpath(os.path.join(parent, name), folder))
    return sorted(found)


def end_servers(folder):
    for parent, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(parent, name)
            if os.path.exists(path) and not os.path.isfile(path):  # a socket
                subprocess.run(["tmux", "-S", path, "kill-server"], capture_output=True,
                               timeout=10)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("open", "check"):
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    action, folder = sys.argv[1:]
    if action == "open":
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        return 0
    left = leftovers(folder)
    if left:
        end_servers(folder)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        print(f"the end-to-end checks left {len(left)} entries in {folder}:", file=sys.stderr)
        for name in left:
            print(f"  {name}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

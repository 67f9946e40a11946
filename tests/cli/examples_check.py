"""Every command example in the README and the manual page, run as shown.

An example is a line that starts with "$ keldrix" in one of the README's
indented blocks or between the manual page's .EX and .EE, with its
continuation lines. Each runs through bash, with pipes and redirections as
written, in a scratch folder and with the program under test first on the
PATH, and must exit 0. Where the README shows what the example prints (the
lines after it in its block, up to the next example) and leaves nothing out
("…"), the output must be those lines.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

ROFF_ESCAPES = [("\\-", "-"), ("\\(+-", "±"), ("\\(*W", "Ω"), ("\\(mc", "µ"), ("\\e", "\\")]


def readme_examples(path):
    """(command, shown lines or None) for each README example."""
    examples = []
    lines = open(path, encoding="utf-8").read().split("\n")
    k = 0
    while k < len(lines):
        line = lines[k]
        if not line.startswith("    $ keldrix"):
            k += 1
            continue
        command = line[6:]
        k += 1
        shown = []
        # The block goes on over empty lines while indented lines follow.
        while k < len(lines) and not lines[k].startswith("    $ "):
            if lines[k].startswith("    "):
                shown.append(lines[k][4:])
            elif lines[k] == "" and k + 1 < len(lines) and lines[k + 1].startswith("    "):
                shown.append("")
            else:
                break
            k += 1
        while shown and shown[-1] == "":
            shown.pop()
        complete = shown and not any("…" in s for s in shown)
        examples.append((command, shown if complete else None))
    return examples


def manual_examples(path):
    """The commands of the manual page's examples, escapes resolved."""
    examples = []
    inside = False
    command = None
    for line in open(path, encoding="utf-8").read().split("\n"):
        if line.startswith(".EX"):
            inside = True
            continue
        if line.startswith(".EE"):
            inside = False
            continue
        if not inside:
            continue
        for escape, text in ROFF_ESCAPES:
            line = line.replace(escape, text)
        if command is not None:
            command += " " + line.strip()
        elif line.startswith("$ keldrix"):
            command = line[2:]
        else:
            continue
        if command.endswith("|") or command.endswith("\\"):
            command = command.rstrip("\\").rstrip()
            continue
        examples.append(command)
        command = None
    return examples


def run(command, program, folder):
    bin_folder = os.path.join(folder, "bin")
    os.makedirs(bin_folder, exist_ok=True)
    link = os.path.join(bin_folder, "keldrix")
    if not os.path.exists(link):
        os.symlink(os.path.abspath(program), link)
    environment = dict(os.environ, PATH=bin_folder + os.pathsep + os.environ.get("PATH", ""),
                       COLUMNS="80", NO_COLOR="1", LC_ALL="C.UTF-8")
    return subprocess.run(["bash", "-o", "pipefail", "-c", command], cwd=folder,
                          env=environment, capture_output=True, text=True, timeout=60)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--source", required=True, help="the repository's top folder")
    options = parser.parse_args()
    faults = []
    cases = [(c, s, "README.md") for c, s in
             readme_examples(os.path.join(options.source, "README.md"))]
    cases += [(c, None, "doc/keldrix.1") for c in
              manual_examples(os.path.join(options.source, "doc", "keldrix.1"))]
    if len(cases) < 10:
        faults.append("only %d examples found: has their form changed?" % len(cases))
    with tempfile.TemporaryDirectory() as folder:
        for command, shown, where in cases:
            done = run(command, options.program, folder)
            if done.returncode != 0:
                faults.append("%s: %s\n  exit status %d: %s" %
                              (where, command, done.returncode, done.stderr.strip()))
                continue
            if shown is not None:
                printed = done.stdout.rstrip("\n").split("\n")
                wanted = [line.rstrip() for line in shown]
                if [line.rstrip() for line in printed] != wanted:
                    faults.append("%s: %s\n  shows:\n%s\n  prints:\n%s" % (
                        where, command, "\n".join(wanted), "\n".join(printed)))
    for fault in faults:
        print(fault, file=sys.stderr)
    print("%d examples, %d faults" % (len(cases), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

"""The keldrix binary beside the module, run as a user runs it."""

import json
import os
import re
import subprocess

BINARY = os.environ.get("KELDRIX_BINARY", "keldrix")


def run(*words):
    """keldrix WORDS...: (status, standard output, standard error)."""
    done = subprocess.run([BINARY, *words], capture_output=True, text=True, timeout=120,
                          env={**os.environ, "NO_COLOR": "1", "COLUMNS": "80"})
    return done.returncode, done.stdout, done.stderr


def json_of(*words):
    status, out, err = run(*words, "--json")
    assert status in (0, 1), err
    return json.loads(out)


def refusal(*words):
    """The reason of a refusal, without the line's command and pointer."""
    status, out, err = run(*words)
    assert status == 2 and out == "", (status, out, err)
    line = err.strip()
    match = re.fullmatch(r"keldrix: (\w+): (.*) \(see keldrix \1 --help\)", line)
    assert match, line
    return match.group(2)


def word(value):
    """A value as a user writes it after NAME=: a whole number without a
    point, any other float as the shortest text that reads back to it."""
    if isinstance(value, str):
        return value
    value = float(value)
    if value.is_integer() and abs(value) < 1e15:
        return str(int(value))
    return repr(value)

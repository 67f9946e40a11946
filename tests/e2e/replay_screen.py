"""The screen keldrix-replay computes for a key script, to hold the real
terminal's screen against.

The virtual platform runs the same program as the terminal; after the same
keys, both must show the same cells: the same glyphs and, on a terminal of
16 colours, the colours of each cell's attribute.
"""

import glob
import os
import subprocess
import tempfile

# PC colour number to ANSI colour number.
ANSI_OF_PC = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]


def asset_files(asset_dir):
    return sorted(glob.glob(os.path.join(asset_dir, "*.BIN")) +
                  glob.glob(os.path.join(asset_dir, "*.PSL")))


class Screen:
    def __init__(self, rows, attrs):
        self.rows = rows      # 25 strings of 80 glyphs
        self.attrs = attrs    # 25 lists of 80 attribute bytes


def replay(replay_program, asset_dir, script, mono=False):
    """The final screen after typing `script` (keldrix-replay's syntax)."""
    with tempfile.TemporaryDirectory() as work:
        for name in asset_files(asset_dir):
            with open(name, "rb") as f, open(os.path.join(work, os.path.basename(name)), "wb") as g:
                g.write(f.read())
        options = ["--attrs"] + (["--mono"] if mono else [])
        result = subprocess.run([replay_program, *options], cwd=work, input=script.encode(),
                                capture_output=True, check=True, timeout=60)
    lines = result.stdout.decode().split("\n")
    last = max(i for i, line in enumerate(lines) if line.startswith("-- screen "))
    rows = lines[last + 1:last + 26]
    attrs_at = lines.index("-- attrs", last)
    attrs = [[int(line[k:k + 2], 16) for k in range(0, 160, 2)]
             for line in lines[attrs_at + 1:attrs_at + 26]]
    return Screen(rows, attrs)


def differences(cells, screen, skip_rows=(), colours=True):
    """Where the captured cells differ from `screen` (at most a few)."""
    found = []
    for r in range(25):
        if r in skip_rows:
            continue
        row = cells[r] if r < len(cells) else []
        for c in range(80):
            attr = screen.attrs[r][c]
            fg, bg = attr & 15, (attr >> 4) & 7
            expected = " " if fg == bg else screen.rows[r][c]
            cell = row[c] if c < len(row) else None
            text = cell.text if cell else " "
            if text != expected:
                found.append(f"row {r + 1} column {c + 1}: {text!r} instead of {expected!r}")
            elif colours and cell is not None and cell.bg != ANSI_OF_PC[bg]:
                found.append(f"row {r + 1} column {c + 1}: background {cell.bg} for {attr:02X}")
            elif colours and cell is not None and expected != " " and cell.fg != ANSI_OF_PC[fg]:
                found.append(f"row {r + 1} column {c + 1}: foreground {cell.fg} for {attr:02X}")
            elif colours and cell is not None and expected != " " and cell.blink != bool(attr & 128):
                found.append(f"row {r + 1} column {c + 1}: blinking wrong for {attr:02X}")
            if len(found) >= 5:
                return found
    return found

#!/usr/bin/env python3
"""The SVG charts of a sweep and of a step response, as a browser sees them.

Writes the Bode plot of the voltage across C of a series RLC with
`keldrix sweep ... --db VC --svg FILE`, parses it as XML, and has headless
Chromium draw it to a PNG: the picture must be 800 pixels wide, mostly
white, and show both curves' colours and the markers' colour where the
document puts them (an XML error page or an empty drawing has none of
them). Then the same for the step response of a series RLC
(`keldrix step ... --svg FILE`): its texts (the peak and settling marks, the
final value's line), its two curves and the marks' colour in the picture.

    svg_check.py --program build/keldrix [--chromium chromium] [--keep DIR]
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zlib

SWEEP = ["sweep", "series-rlc", "R=100", "L=10m", "C=1u", "V=1", "--from", "10", "--to", "100k",
         "--db", "VC"]
STEP = ["step", "series-rlc", "R=10", "L=10m", "C=1u", "V=1"]
SVG = "{http://www.w3.org/2000/svg}"


def fail(message):
    print("svg_check: " + message, file=sys.stderr)
    sys.exit(1)


def read_png(path):
    """Width, height and rows of RGB(A) pixels of an 8-bit PNG."""
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        fail(f"unexpected PNG layout: depth {depth}, colour type {colour}, interlace {interlace}")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    return width, height, rows


def near(pixel, colour, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def hex_colour(text):
    return tuple(int(text[k:k + 2], 16) for k in (1, 3, 5))


def draw(args, folder, svg_path, png_path, height):
    """Has headless Chromium draw the SVG document to a PNG."""
    profile = os.path.join(folder, "profile")
    chromium = [args.chromium, "--headless", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--hide-scrollbars", f"--user-data-dir={profile}",
                f"--window-size=800,{height}", f"--screenshot={png_path}",
                "file://" + svg_path]
    if os.geteuid() == 0:
        chromium.insert(1, "--no-sandbox")
    shot = subprocess.run(chromium, capture_output=True, text=True, timeout=120)
    if shot.returncode != 0 or not os.path.exists(png_path):
        fail(f"Chromium exited {shot.returncode}: {shot.stderr[-2000:]}")


def check_step(args, folder):
    """The step response's chart: its marks, its final value and both curves."""
    svg_path = os.path.join(folder, "step.svg")
    run = subprocess.run([args.program, *STEP, "--svg", svg_path], capture_output=True,
                         text=True, timeout=60)
    if run.returncode != 0:
        fail(f"keldrix step exited {run.returncode}: {run.stderr}")
    root = ElementTree.parse(svg_path).getroot()
    texts = {element.text for element in root.iter(SVG + "text")}
    for wanted in ("tp", "ts", "final value 1.000V", "time (s)", "10ms", "2V"):
        if wanted not in texts:
            fail(f"no text {wanted!r} in the step chart")
    lines = list(root.iter(SVG + "polyline"))
    if len(lines) != 2:
        fail(f"{len(lines)} curves in the step chart, not 2")
    png_path = os.path.join(folder, "step.png")
    draw(args, folder, svg_path, png_path, int(float(root.get("height"))))
    _, _, rows = read_png(png_path)
    pixels = [pixel for row in rows for pixel in row]
    marker_colour = hex_colour(next(line.get("stroke") for line in root.iter(SVG + "line")
                                    if line.get("stroke-dasharray") == "4 3"))
    for name, colour, least in (("capacitor voltage", hex_colour(lines[0].get("stroke")), 400),
                                ("current", hex_colour(lines[1].get("stroke")), 400),
                                ("marks", marker_colour, 100)):
        count = sum(1 for p in pixels if near(p, colour))
        if count < least:
            fail(f"the step chart's {name} ({colour}) has {count} pixels, fewer than {least}")
    if args.keep:
        shutil.copy(svg_path, args.keep)
        shutil.copy(png_path, args.keep)
    return len(texts)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--keep", help="leave the SVG and the PNG in this folder")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="keldrix-svg-")
    try:
        svg_path = os.path.join(folder, "low-pass.svg")
        run = subprocess.run([args.program, *SWEEP, "--svg", svg_path], capture_output=True,
                             text=True, timeout=60)
        if run.returncode != 0:
            fail(f"keldrix exited {run.returncode}: {run.stderr}")

        root = ElementTree.parse(svg_path).getroot()
        if root.tag != SVG + "svg" or root.get("width") != "800":
            fail(f"the root is {root.tag} {root.attrib}, not an 800 px wide svg")
        texts = {element.text for element in root.iter(SVG + "text")}
        for wanted in ("f0", "f1", "f2", "-180°", "0dB", "1kHz", "VC/V gain (dB)",
                       "VC/V phase (°)", "frequency (Hz)"):
            if wanted not in texts:
                fail(f"no text {wanted!r} in the SVG")
        lines = list(root.iter(SVG + "polyline"))
        if len(lines) != 2:
            fail(f"{len(lines)} curves, not 2")
        curve_colours = [hex_colour(line.get("stroke")) for line in lines]
        marker_colour = hex_colour(next(line.get("stroke") for line in root.iter(SVG + "line")
                                        if line.get("stroke-dasharray") == "4 3"))

        png_path = os.path.join(folder, "low-pass.png")
        draw(args, folder, svg_path, png_path, int(float(root.get("height"))))
        width, rows_count, rows = read_png(png_path)
        if width != 800:
            fail(f"the picture is {width} px wide")
        pixels = [pixel for row in rows for pixel in row]
        white = sum(1 for p in pixels if p == (255, 255, 255))
        if white < len(pixels) * 0.7:
            fail(f"only {white} of {len(pixels)} pixels are white")
        for name, colour, least in (("gain curve", curve_colours[0], 400),
                                    ("phase curve", curve_colours[1], 200),
                                    ("markers", marker_colour, 100)):
            count = sum(1 for p in pixels if near(p, colour))
            if count < least:
                fail(f"the {name} ({colour}) has {count} pixels, fewer than {least}")
        # The gain curve's colour in the upper half of the chart, the
        # phase curve's in the lower (its own panel).
        half = rows_count // 2
        upper = sum(1 for row in rows[:half] for p in row if near(p, curve_colours[0]))
        lower = sum(1 for row in rows[half:] for p in row if near(p, curve_colours[1]))
        if upper < 300 or lower < 150:
            fail(f"the curves are not in their panels ({upper} above, {lower} below)")
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            shutil.copy(svg_path, args.keep)
            shutil.copy(png_path, args.keep)
        print(f"svg_check: {len(texts)} texts, 2 curves; {width}x{rows_count} PNG from Chromium")
        print(f"svg_check: step chart, {check_step(args, folder)} texts, 2 curves")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The SVG plot of polyroots: parsed as XML, the dots checked against the unit circle and the
axes, and the picture rendered to PNG by rsvg-convert, whose pixels are read back.

Usage: check_plot.py POLYROOTS BATCH_FILE WORK_DIR. Exits 77 (skipped) without rsvg-convert."""
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

SVG = "{http://www.w3.org/2000/svg}"
polyroots, batch_file, work = sys.argv[1:4]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*arguments):
    return subprocess.run([polyroots, *arguments], capture_output=True, text=True)


def plot(name, *arguments):
    path = os.path.join(work, name)
    if os.path.exists(path):
        os.remove(path)
    result = run("--plot", path, *arguments)
    return path, result


def circles(tree, kind):
    return [c for c in tree.iter(SVG + "circle") if c.get("class") == kind]


def centre(circle):
    return float(circle.get("cx")), float(circle.get("cy"))


def read_png(path):
    """Width, height and rows of RGBA (or RGB) pixels of a non-interlaced 8-bit PNG."""
    data = open(path, "rb").read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "the rendering is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    check(depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG layout %s" % (header,))
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


# The fifth roots of unity: five dots on the unit circle, one on the positive real axis.
path, result = plot("unity.svg", "1", "0", "0", "0", "0", "-1")
check(result.returncode == 0, "x^5 - 1 exits with %d: %s" % (result.returncode, result.stderr))
tree = ET.parse(path).getroot()
check(tree.tag == SVG + "svg", "the root element is %s" % tree.tag)
unit = circles(tree, "unit-circle")
roots = circles(tree, "root")
check(len(unit) == 1, "%d unit circles" % len(unit))
check(len(roots) == 5, "%d dots for x^5 - 1" % len(roots))
ox, oy = centre(unit[0])
radius = float(unit[0].get("r"))
for dot in roots:
    x, y = centre(dot)
    check(abs(math.hypot(x - ox, y - oy) - radius) < 0.02, "dot at %s,%s is off the unit circle" % (x, y))
    title = dot.find(SVG + "title")
    check(title is not None and title.text.endswith("*I"), "a dot without its root as a tooltip")
check(any(abs(centre(d)[0] - (ox + radius)) < 0.02 and abs(centre(d)[1] - oy) < 0.02 for d in roots),
      "no dot at the root 1")
axes = [line for line in tree.iter(SVG + "line") if line.get("class") == "axis"]
check(any(line.get("y1") == line.get("y2") and abs(float(line.get("y1")) - oy) < 0.01 for line in axes),
      "no real axis through the origin")
check(any(line.get("x1") == line.get("x2") and abs(float(line.get("x1")) - ox) < 0.01 for line in axes),
      "no imaginary axis through the origin")
ticks = [line for line in tree.iter(SVG + "line") if line.get("class") == "tick"]
check(len(ticks) >= 8, "%d tick marks" % len(ticks))
labels = [t.text for t in tree.iter(SVG + "text") if t.get("class") == "tick-label"]
for wanted in ("0", "1", "-1"):
    check(wanted in labels, "no tick label %s among %s" % (wanted, labels))
texts = [t.text for t in tree.iter(SVG + "text")]
check("Re" in texts and "Im" in texts, "axis titles missing: %s" % texts)

# A batch: one dot per root found on any line; the lines that cannot be read or are refused
# add none.
path, result = plot("batch.svg", "--format", "jsonl", "-f", batch_file)
found = sum(json.loads(line)["count"] for line in result.stdout.splitlines())
batch_dots = circles(ET.parse(path).getroot(), "root")
check(found > 0 and len(batch_dots) == found, "%d dots for %d roots of the batch" % (len(batch_dots), found))

# Refined roots bring their proven discs, centred on their dots; the four slots of the 4-fold
# root of (x - 1)^4 share one disc and one label "×4". Without refinement there are no discs.
path, result = plot("fourfold.svg", "--refine", "1", "-4", "6", "-4", "1")
tree = ET.parse(path).getroot()
discs, dots = circles(tree, "disc"), circles(tree, "root")
labels = [t.text for t in tree.iter(SVG + "text") if t.get("class") == "multiplicity"]
check(result.returncode == 0 and len(dots) == 4, "(x - 1)^4 refined: status %d, %d dots" % (result.returncode, len(dots)))
check(len(discs) == 1 and centre(discs[0]) == centre(dots[0]), "(x - 1)^4 refined: discs %s" % [centre(d) for d in discs])
check(labels == ["\u00d74"], "(x - 1)^4 refined: multiplicity labels %s" % labels)
path, result = plot("two_discs.svg", "--refine", "1", "0", "-2")
tree = ET.parse(path).getroot()
check(sorted(centre(d) for d in circles(tree, "disc")) == sorted(centre(d) for d in circles(tree, "root")),
      "x^2 - 2 refined: one disc about each dot")
check(not [t for t in tree.iter(SVG + "text") if t.get("class") == "multiplicity"], "a label on simple roots")
path, result = plot("unrefined.svg", "1", "0", "-2")
check(not circles(ET.parse(path).getroot(), "disc"), "discs drawn for roots without a proven radius")

# A polynomial that cannot be read gives no plot.
path, result = plot("unread.svg", "1", "x")
check(result.returncode == 1 and not os.path.exists(path), "a plot written for an unread polynomial")

renderer = shutil.which("rsvg-convert")
if renderer is None:
    print("\n".join(failures) or "plot parsed; rsvg-convert (Debian package librsvg2-bin) missing: render skipped")
    sys.exit(1 if failures else 77)

png = os.path.join(work, "unity.png")
rendered = subprocess.run([renderer, "-o", png, os.path.join(work, "unity.svg")], capture_output=True, text=True)
check(rendered.returncode == 0, "rsvg-convert failed: %s" % rendered.stderr)
if rendered.returncode == 0:
    width, height, channels, rows = read_png(png)
    check((width, height) == (600, 600), "rendered size %dx%d" % (width, height))

    def pixel(x, y):
        row = rows[int(round(y))]
        return tuple(row[int(round(x)) * channels:int(round(x)) * channels + 3])

    for dot in roots:
        r, g, b = pixel(*centre(dot))
        check(r > 150 and g < 120 and b < 120, "the dot at %s is not drawn red: %s" % (centre(dot), (r, g, b)))
    check(pixel(ox + radius * 0.27, oy - radius * 0.37) == (255, 255, 255), "the plot's background is not white")
    r, g, b = pixel(ox, oy + radius * 1.3)
    check(r < 100 and g < 100 and b < 100, "the imaginary axis is not drawn: %s" % ((r, g, b),))

print("\n".join(failures) or "plot checked and rendered")
sys.exit(1 if failures else 0)

#!/usr/bin/env python3
"""Checks the automatic tick steps of plotwright on DXF drawings read back by
ezdxf, with matplotlib as an independent judge:

    tick_check.py judge PLOTWRIGHT FOLDER
    tick_check.py random PLOTWRIGHT FOLDER COUNT SEED

judge plots tables over ranges met in real tables with auto=xy pn=y and asks
matplotlib's MaxNLocator(nbins=n, steps=[1, 2, 2.5, 5, 10]), n the number of
intervals plotwright chose, for its step over the same range; it prints one
line per axis ("judge RANGE MINE THEIRS same|neighbour|far") and then
"agree K of N". random plots COUNT random tables, windows, sizes and text
heights, some on logarithmic axes. Both print "overlap FILE A B" for two texts of a drawing whose boxes
overlap by the width model (a character as wide as the text is high), and
"error ..." for a run that failed; the last line is "checked N drawings".
"""
import math
import os
import random
import subprocess
import sys

import ezdxf

# The width of a character as a share of the text height (text_width.hpp).
CHARACTER_WIDTH = 1.0

LADDER = [1.0, 2.0, 2.5, 5.0]


def ladder_index(step):
    power = math.floor(math.log10(step) + 1e-9)
    mantissa = step / 10.0 ** power
    best = min(range(4), key=lambda i: abs(LADDER[i] - mantissa))
    if abs(mantissa - 10.0) < 1e-6:
        return 4 * (power + 1)
    return 4 * power + best


def boxes(path):
    """The boxes of the tick numbers and axis names of the DXF at `path`."""
    doc = ezdxf.readfile(path)
    out = []
    for e in doc.modelspace():
        if e.dxftype() != "TEXT":
            continue
        h = e.dxf.height
        text = e.dxf.text
        width = CHARACTER_WIDTH * h * len(text)
        at = e.dxf.get("align_point", e.dxf.insert) if (e.dxf.halign or e.dxf.valign) else e.dxf.insert
        left = at.x - width * {0: 0.0, 1: 0.5, 2: 1.0}.get(e.dxf.halign, 0.0)
        bottom = at.y - h * {0: 0.0, 1: 0.0, 2: 0.5, 3: 1.0}.get(e.dxf.valign, 0.0)
        out.append((e.dxf.layer, text, left, bottom, left + width, bottom + h))
    return out


def overlaps(path):
    """The pairs of texts that overlap, but for the two axis names."""
    found = []
    b = boxes(path)
    for i in range(len(b)):
        for j in range(i + 1, len(b)):
            p, q = b[i], b[j]
            if p[0] == q[0] == "AXIS_NAMES":
                continue
            eps = 1e-9 * max(1.0, abs(p[4]), abs(q[4]), abs(p[5]), abs(q[5]))
            if p[2] < q[4] - eps and q[2] < p[4] - eps and p[3] < q[5] - eps and q[3] < p[5] - eps:
                found.append((p[1], q[1]))
    return found


def plot(plotwright, folder, name, table, options):
    """Runs plotwright on `table` into FOLDER/NAME.dxf; its note's steps."""
    table_path = os.path.join(folder, name + ".txt")
    dxf = os.path.join(folder, name + ".dxf")
    with open(table_path, "w") as f:
        f.write("".join("%r %r\n" % (x, y) for x, y in table))
    run = subprocess.run([plotwright, "if=" + table_path, "of=" + dxf] + options,
                         capture_output=True, text=True)
    if run.returncode != 0:
        return None, run.stderr
    steps = {}
    for line in run.stderr.splitlines():
        if " note: automatic steps " in line:
            for part in line.split("automatic steps ", 1)[1].split(";")[0].split(", "):
                if part.startswith("dx=") or part.startswith("dy="):
                    steps[part[1]] = float(part[3:])
    return (dxf, steps), run.stderr


def fitted_range(low, high):
    """The range as plotwright takes it before it snaps to a step."""
    if 0 < low < 0.5 * high:
        low = 0.0
    if 0.5 * low < high < 0:
        high = 0.0
    if low == high:
        low, high = low - 1e-4, high + 1e-4
    return low, high


def judge(plotwright, folder):
    from matplotlib.ticker import MaxNLocator

    ranges = [
        (0, 4 * math.pi), (-1, 1), (0.0013, 0.0087), (0, 2000), (273, 373), (-40, -5),
        (1e5, 1.2e5), (0, 1e-9), (-3, 17), (5, 5), (0, 1), (0, 100), (0, 360), (-180, 180),
        (1900, 2020), (0, 24), (0, 60), (0.5, 0.95), (20, 80), (-0.3, 0.3), (0, 1e6),
        (1e6, 5e6), (0, 3.3), (0, 5000), (9.7, 9.9), (101.3, 103.5), (0, 0.02), (-250, 1250),
        (350, 450), (0, 86400), (2.2e-6, 7.8e-6), (-1e-3, 4e-3), (15, 35), (1, 12),
    ]
    agree = total = drawings = 0
    for k, (low, high) in enumerate(ranges):
        n = 41
        table = [(low + (high - low) * i / (n - 1),) * 2 for i in range(n)]
        made, err = plot(plotwright, folder, "judge%d" % k, table, ["auto=xy", "pn=y", "xl=x", "yl=y"])
        if made is None:
            print("error", low, high, err.strip())
            continue
        dxf, steps = made
        drawings += 1
        for a, b in overlaps(dxf):
            print("overlap", low, high, repr(a), repr(b))
        for axis in "xy":
            if axis not in steps:
                print("error", low, high, "no step for", axis)
                continue
            step = steps[axis]
            vmin, vmax = fitted_range(low, high)
            first = math.floor(vmin / step + 1e-9) * step
            last = math.ceil(vmax / step - 1e-9) * step
            intervals = max(1, round((last - first) / step))
            ticks = MaxNLocator(nbins=intervals, steps=[1, 2, 2.5, 5, 10]).tick_values(vmin, vmax)
            theirs = ticks[1] - ticks[0]
            distance = abs(ladder_index(step) - ladder_index(theirs))
            verdict = "same" if distance == 0 else "neighbour" if distance == 1 else "far"
            total += 1
            agree += distance <= 1
            print("judge", axis, low, high, step, theirs, verdict)
    print("agree %d of %d" % (agree, total))
    print("checked %d drawings" % drawings)


def random_runs(plotwright, folder, count, seed):
    rng = random.Random(seed)
    drawings = 0
    for k in range(count):
        points = rng.randint(2, 30)
        table = []
        centre = [rng.choice([0.0, rng.uniform(-1, 1)]) for _ in range(2)]
        spread = [10.0 ** rng.uniform(-7, 7) for _ in range(2)]
        for _ in range(points):
            table.append(tuple(spread[i] * (centre[i] + rng.uniform(-1, 1)) for i in range(2)))
        options = ["auto=xy", "pn=y",
                   "w=%g" % (10.0 ** rng.uniform(1, 3)), "h=%g" % (10.0 ** rng.uniform(1, 3))]
        if rng.random() < 0.6:
            w = float(options[2][2:])
            h = float(options[3][2:])
            options.append("th=%g" % (min(w, h) * 10.0 ** rng.uniform(-2.5, -0.7)))
        if rng.random() < 0.3:
            options += ["xl=" + "x" * rng.randint(1, 8), "yl=" + "y" * rng.randint(1, 8)]
        if rng.random() < 0.2:
            options.append(rng.choice(["log=x", "log=y", "log=xy"]))
        elif rng.random() < 0.2:
            xs = sorted(p[0] for p in table)
            options.append("xmin=%r" % (xs[0] + (xs[-1] - xs[0]) * rng.uniform(-0.2, 0.4)))
        made, err = plot(plotwright, folder, "random%d" % k, table, options)
        if made is None:
            # A window that can not be drawn is refused for given steps too.
            if "error" in err and "Plot window can not be drawn" not in err and \
                    "Wrong range parameters" not in err and "no point with positive" not in err:
                print("error", options, err.strip().splitlines()[0])
            continue
        drawings += 1
        for a, b in overlaps(made[0]):
            print("overlap", " ".join(options), repr(a), repr(b))
        os.remove(made[0])
    print("checked %d drawings" % drawings)


def main():
    mode, plotwright, folder = sys.argv[1:4]
    if mode == "judge":
        judge(plotwright, folder)
    else:
        random_runs(plotwright, folder, int(sys.argv[4]), int(sys.argv[5]))
    return 0


if __name__ == "__main__":
    sys.exit(main())

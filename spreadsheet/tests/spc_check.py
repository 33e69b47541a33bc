#!/usr/bin/python3
"""Independent checks of the X-bar/R chart, with numpy and openpyxl.

  spc_check.py factors <driver>   the factor tables against the distribution of
                                  the range of n normal values, integrated here,
                                  and against the published constant tables
  spc_check.py charts <driver>    the chart's numbers and drawing against the
                                  same cells read from the saved workbooks
"""
import json
import math
import shutil
import subprocess
import sys
import tempfile
from decimal import ROUND_HALF_UP, Decimal

import warnings

import numpy as np
import openpyxl

# The constants as the chart's documentation lists them, n = 2..25.
A2 = "1.880 1.023 0.729 0.577 0.483 0.419 0.373 0.337 0.308 0.285 0.266 0.249 0.235 0.223 0.212 0.203 0.194 0.187 0.180 0.173 0.167 0.162 0.157 0.153"
D4 = "3.267 2.575 2.282 2.115 2.004 1.924 1.864 1.816 1.777 1.744 1.717 1.693 1.672 1.653 1.637 1.622 1.608 1.597 1.585 1.575 1.566 1.557 1.548 1.541"
D3 = "0 0 0 0 0 0.076 0.136 0.184 0.223 0.256 0.283 0.307 0.328 0.347 0.363 0.378 0.391 0.403 0.415 0.425 0.434 0.443 0.451 0.459"

# The published control-chart constants (ISO 7870-2, ASTM MNL 7), n = 2..10.
PUBLISHED = {
    "a2": [1.880, 1.023, 0.729, 0.577, 0.483, 0.419, 0.373, 0.337, 0.308],
    "d3": [0.0, 0.0, 0.0, 0.0, 0.0, 0.076, 0.136, 0.184, 0.223],
    "d4": [3.267, 2.574, 2.282, 2.114, 2.004, 1.924, 1.864, 1.816, 1.777],
}
# Kept on purpose where some printings differ: (table, n) -> value.
KEPT = {("d4", 3): 2.575, ("d4", 5): 2.115}

# The workbooks carry page headers openpyxl does not read; only cells matter here.
warnings.filterwarnings("ignore", module="openpyxl")

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def table(text):
    """Entries 0..25 as the widened 32-bit floats nearest the listed values."""
    return [0.0, 0.0] + [float(np.float32(v)) for v in text.split()]


TABLES = {"a2": table(A2), "d4": table(D4), "d3": table(D3)}


def run_driver(args):
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    return json.loads(out)


# ---- Factors ---------------------------------------------------------------

def range_moments(n, step=0.005, span=9.0):
    """E[R] and sd(R) of the range of n standard normal values, by integrating
    P(R > w) = 1 - n * integral phi(x) (Phi(x + w) - Phi(x))^(n - 1) dx."""
    x = np.arange(-span, span + step / 2, step)
    ext = np.arange(-span, 2 * span + 12 + step / 2, step)
    erf = np.frompyfunc(math.erf, 1, 1)
    phi_ext = 0.5 * (1.0 + erf(ext / math.sqrt(2.0)).astype(float))
    pdf = np.exp(-x * x / 2.0) / math.sqrt(2.0 * math.pi)
    widths = int(round(12.0 / step)) + 1
    w = np.arange(widths) * step
    idx = np.arange(len(x))[:, None] + np.arange(widths)[None, :]
    cdf_x = phi_ext[: len(x)][:, None]
    inner = pdf[:, None] * (phi_ext[idx] - cdf_x) ** (n - 1)
    cdf_r = n * np.trapz(inner, x, axis=0)
    survive = 1.0 - cdf_r
    mean = np.trapz(survive, w)
    second = np.trapz(2.0 * w * survive, w)
    return mean, math.sqrt(second - mean * mean)


def check_factors(driver):
    ours = run_driver([driver, "factors"])
    for name in ("a2", "d4", "d3"):
        got = ours[name]
        if got[0] != 0 or got[1] != 0:
            fail(f"{name}: entries 0 and 1 are {got[0]}, {got[1]}")
        for n in range(2, 26):
            if got[n] != TABLES[name][n]:
                fail(f"{name}[{n}] = {got[n]!r}, listed {TABLES[name][n]!r}")
    # n = 2: E[R] = 2/sqrt(pi), E[R^2] = 2: the integration itself.
    d2, d3 = range_moments(2)
    if abs(d2 - 2 / math.sqrt(math.pi)) > 1e-5 or abs(d3 * d3 + d2 * d2 - 2) > 1e-5:
        fail(f"integration: n = 2 gives d2 {d2}, d3 {d3}")
    worst = 0.0
    for n in range(2, 26):
        d2, d3 = range_moments(n)
        exact = {
            "a2": 3.0 / (d2 * math.sqrt(n)),
            "d3": max(0.0, 1.0 - 3.0 * d3 / d2),
            "d4": 1.0 + 3.0 * d3 / d2,
        }
        for name, value in exact.items():
            diff = abs(ours[name][n] - value)
            worst = max(worst, diff)
            if diff > 0.001:
                fail(f"{name}[{n}] = {ours[name][n]:.6f}, exact {value:.6f}")
        if n <= 10:
            for name, values in PUBLISHED.items():
                expected = KEPT.get((name, n), values[n - 2])
                if ours[name][n] != float(np.float32(expected)):
                    fail(f"{name}[{n}] = {ours[name][n]:.6f}, published {expected}")
    print(f"factors: largest distance from the exact constants {worst:.6f}")


# ---- Charts ----------------------------------------------------------------

def number(value):
    """What the sheet gives for a cell: numbers and logicals, else 0."""
    if isinstance(value, bool):
        return 1.0 if value else 0.0
    if isinstance(value, (int, float)):
        return float(value)
    return 0.0


def shown(value):
    """A value through "###0.00000": exact value, half away from zero."""
    text = str(Decimal(value).quantize(Decimal("0.00001"), rounding=ROUND_HALF_UP))
    return "0.00000" if text == "-0.00000" else text


def close(a, b, rel=1e-12):
    return a == b or abs(a - b) <= rel * max(abs(a), abs(b))


def expected_chart(ws, selection):
    r1, c1, r2, c2 = selection
    messages = 0
    if r2 - r1 > 24 or c2 - c1 > 4:
        messages = 1
        r2 = min(r2, r1 + 24)
        c2 = min(c2, c1 + 4)
    k, n = r2 - r1 + 1, c2 - c1 + 1
    rows = [[number(ws.cell(row=r, column=c).value) for c in range(c1, c2 + 1)]
            for r in range(r1, r2 + 1)]
    means = []
    for row in rows:
        total = 0.0
        for v in row:
            total += v
        means.append(total / n)
    ranges = [max(row) - min(row) for row in rows]
    grand = 0.0
    for m in means:
        grand += m
    grand /= k
    mean_range = 0.0
    for r in ranges:
        mean_range += r
    mean_range /= k
    a2, d4, d3 = (float(np.float32(t[n])) if n >= 2 else 0.0 for t in (TABLES["a2"], TABLES["d4"], TABLES["d3"]))
    return {
        "messages": messages, "k": k, "n": n, "means": means, "ranges": ranges,
        "grandMean": grand, "meanRange": mean_range,
        "xbarUCL": grand + a2 * mean_range, "xbarLCL": grand - a2 * mean_range,
        "rangeUCL": d4 * mean_range, "rangeLCL": d3 * mean_range,
    }


def placer(c, upper, lower, base, values):
    # The farther limit, or a point farther out than both, at the band's edge.
    h = max([upper - c, c - lower] + [abs(v - c) for v in values])
    s = 37.5 / h if h > 0.000001 else h
    return lambda v: base + (v - c) * s


def expected_items(e, title, text_height, paper):
    items = []

    def line(x1, y1, x2, y2, style, width=1):
        items.append(("line", x1, y1, x2, y2, "", style, width))

    def text(x, y, t):
        items.append(("text", x, y, 0, 0, t, None, None))

    def circle(x, y):
        items.append(("circle", x, y, 0.5, 0, "", None, None))

    text(22, 100, title)
    line(100, 50, 0, 50, 3)
    text(0, 50, "cl " + shown(e["grandMean"]))
    line(100, -50, 0, -50, 3)
    text(0, -50, "cl " + shown(e["meanRange"]))
    line(11, 100, 11, -100, 0, 2)
    line(100, 0, 0, 0, 0, 2)
    text(0, 100, "XBAR")
    text(0, 0, "RANGE")
    k = e["k"]
    charts = [
        (e["grandMean"], e["xbarUCL"], e["xbarLCL"], 50, e["means"], 0),
        (e["meanRange"], e["rangeUCL"], e["rangeLCL"], -50, e["ranges"], text_height),
    ]
    for c, upper, lower, base, values, lower_drop in charts:
        y = placer(c, upper, lower, base, values)
        line(100, y(upper), 0, y(upper), 1)
        text(0, y(upper), "Ucl " + shown(upper))
        line(100, y(lower), 0, y(lower), 1)
        text(0, y(lower) - lower_drop, "Lcl " + shown(lower))
        points = [(11 + i * (89 / k), y(v)) for i, v in enumerate(values)]
        previous = points[0]
        for i, (px, py) in enumerate(points):
            label = f" {i + 1} "
            if paper:
                circle(px, py)
                text(px - 2, py - 2, label)
                line(previous[0], previous[1], px, py, 0)
            else:
                line(previous[0], previous[1], px, py, 0)
                circle(px, py)
                text(px, py, label)
            previous = (px, py)
    return items


def compare_items(name, got, expected):
    if len(got) != len(expected):
        fail(f"{name}: {len(got)} items drawn, {len(expected)} expected")
        return
    for i, (g, e) in enumerate(zip(got, expected)):
        op, x1, y1, x2, y2, text, style, width = e
        ok = g["op"] == op and g["text"] == text
        ok = ok and all(abs(g[k] - v) <= 1e-9 for k, v in (("x1", x1), ("y1", y1), ("x2", x2), ("y2", y2)))
        if style is not None:
            ok = ok and g["style"] == style and g["width"] == width
        if not ok:
            fail(f"{name}: item {i} is {g}, expected {e}")
            return


def check_charts(driver):
    folder = tempfile.mkdtemp(prefix="spc-check-")
    try:
        cases = run_driver([driver, "charts", folder])
        for case in cases:
            name = case["name"]
            ws = openpyxl.load_workbook(case["file"]).worksheets[0]
            e = expected_chart(ws, case["selection"])
            if case["noChart"]:
                fail(f"{name}: no chart")
                continue
            for key in ("messages", "k", "n"):
                if case[key] != e[key]:
                    fail(f"{name}: {key} {case[key]}, expected {e[key]}")
            for key in ("means", "ranges"):
                if len(case[key]) != len(e[key]) or not all(
                        close(a, b) for a, b in zip(case[key], e[key])):
                    fail(f"{name}: {key} {case[key]}, expected {e[key]}")
            for key in ("grandMean", "meanRange", "xbarUCL", "xbarLCL", "rangeUCL", "rangeLCL"):
                if not close(case[key], e[key]):
                    fail(f"{name}: {key} {case[key]!r}, expected {e[key]!r}")
            # The drawing from the expected numbers.
            for medium, paper in (("window", False), ("paper", True)):
                compare_items(f"{name} ({medium})", case[medium],
                              expected_items(e, name, case["textHeight"], paper))
            print(f"{name}: k {e['k']}, n {e['n']}, limits {shown(e['xbarLCL'])} .. "
                  f"{shown(e['xbarUCL'])}, R {shown(e['rangeLCL'])} .. {shown(e['rangeUCL'])}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("factors", "charts"):
        print(__doc__)
        return 2
    if sys.argv[1] == "factors":
        check_factors(sys.argv[2])
    else:
        check_charts(sys.argv[2])
    if failures:
        print(f"{len(failures)} failures")
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

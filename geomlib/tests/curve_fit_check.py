#!/usr/bin/python3
"""Independent check of the library's curve tools and spline cutting.

- SplineSample (through the test driver) against
  scipy.interpolate.CubicSpline(t, v, bc_type='not-a-knot') at the same
  parameters and sample positions, for random chains of 2 to 50 points:
  within 1e-4;
- CutSpline through the built libQbxlib32.so (ctypes) against scipy plus the
  tool offset computed in numpy, record by record within 1e-4; its refusals
  leave NCCODE.DAT as it was;
- BezierPoints (driver) against ezdxf.math.Bezier(points).approximate(m - 1)
  for 3 to 50 control points: within 1e-4;
- ArcFit (driver): the records rebuilt as a polyline (arcs densified) lie
  within the tolerance + 1e-5 of the input chain (Hausdorff distance with
  shapely, both ways); every arc's centre and radius agree with the circle
  through its first, middle and last point; the records end at the chain's
  last point; ARCFIT.TMP holds the same records as 48-byte little-endian
  records. Circles, ellipses, S-curves, straight runs and spline samples.

Usage: curve_fit_check.py CURVE_FIT_RUN LIBQBXLIB32
Debian's python3 with python3-scipy, python3-ezdxf and python3-shapely; fails
(never skips) without them.
"""

import ctypes
import math
import os
import random
import struct
import subprocess
import sys
import tempfile

try:
    import numpy as np
    from scipy.interpolate import CubicSpline
    from ezdxf.math import Bezier
    from shapely.geometry import LineString
except ImportError as error:  # a missing module is a failure, not a skip
    print("a module of the check is missing (Debian packages python3-scipy, python3-ezdxf, "
          "python3-shapely; run scripts/setup): %s" % error, file=sys.stderr)
    sys.exit(1)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from toolpath_shapes_check import arc_points, f32, read_moves  # noqa: E402

NUMERIC = 1e-4
failures = []
counts = {}


def fail(name, text):
    failures.append("%s: %s" % (name, text))


def counted(kind):
    counts[kind] = counts.get(kind, 0) + 1


# --- the driver ---------------------------------------------------------------

class Driver:
    def __init__(self, path):
        self.path = path

    def run(self, routine, head, pairs):
        numbers = list(head) + [len(pairs)] + [v for p in pairs for v in p]
        text = " ".join(repr(float(v)) for v in numbers)
        done = subprocess.run([self.path, routine], input=text, capture_output=True, text=True,
                              check=True)
        return done.stdout.split("\n")[:-1]

    def bezier(self, control, m):
        return [tuple(float(v) for v in line.split()) for line in self.run("bezier", [m], control)]

    def spline(self, t, v, tolerance):
        lines = self.run("spline", [tolerance], list(zip(t, v)))
        if lines == ["failed"]:
            return None
        return [float(x) for x in lines[1:]]

    def arcfit(self, chain, tolerance):
        lines = self.run("arcfit", [tolerance], chain)
        written = lines[-1] == "written 1"
        records = []
        for line in lines[:-1]:
            kind, *rest = line.split()
            records.append((int(kind),) + tuple(float(v) for v in rest))
        return records, written


# --- spline sampling ------------------------------------------------------------

def sample_positions(t, tolerance):
    """The sample positions by the sampling rule, from the first parameter."""
    span = t[-1] - t[0]
    if not (math.isfinite(tolerance) and tolerance > 0):
        return [t[0] + k * span / 249 for k in range(249)] + [t[-1]]
    step = tolerance if span > tolerance else 0.01
    intervals = round(span / step)
    if intervals < 1:
        return [t[0]]
    if intervals + 1 > 250:
        return [t[0] + k * span / 249 for k in range(249)] + [t[-1]]
    return [t[0] + k * span / intervals for k in range(intervals)] + [t[-1]]


def reference_spline(t, v, positions):
    if len(t) == 2:  # scipy's not-a-knot needs three points; two give the line
        slope = (v[1] - v[0]) / (t[1] - t[0])
        return [v[0] + slope * (p - t[0]) for p in positions]
    return list(CubicSpline(np.array(t), np.array(v), bc_type="not-a-knot")(np.array(positions)))


def chord_parameters(points):
    t = [0.0]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        t.append(f32(t[-1] + math.hypot(x1 - x0, y1 - y0)))
    return t


def random_chain(rng, n, spread=2.0):
    x, y, heading = rng.uniform(-5, 5), rng.uniform(-5, 5), rng.uniform(0, 2 * math.pi)
    points = [(f32(x), f32(y))]
    while len(points) < n:
        heading += rng.uniform(-1.2, 1.2)
        step = rng.uniform(0.2, spread)
        x, y = x + step * math.cos(heading), y + step * math.sin(heading)
        points.append((f32(x), f32(y)))
    return points


def check_spline(driver, name, t, v, tolerance):
    counted("spline")
    got = driver.spline(t, v, tolerance)
    if got is None:
        fail(name, "the spline failed")
        return
    positions = sample_positions(t, tolerance)
    if len(got) != len(positions):
        fail(name, "%d samples, expected %d" % (len(got), len(positions)))
        return
    want = reference_spline(t, v, positions)
    worst = max(abs(a - b) for a, b in zip(got, want))
    if worst > NUMERIC:
        fail(name, "differs from scipy by %.3g" % worst)


def spline_checks(driver, rng):
    for k in range(120):
        n = 2 + k % 49
        chain = random_chain(rng, n)
        t = chord_parameters(chain)
        tolerance = rng.choice([0.001, 0.01, 0.05, 0.2, 1.0])
        check_spline(driver, "spline x %d (n %d, tol %g)" % (k, n, tolerance), t,
                     [p[0] for p in chain], tolerance)
        check_spline(driver, "spline y %d (n %d, tol %g)" % (k, n, tolerance), t,
                     [p[1] for p in chain], tolerance)
    # Uneven parameters, short ranges, the 250-sample branch of a bad tolerance.
    check_spline(driver, "spline uneven", [0, 0.1, 3, 3.2, 7], [1, -2, 0.5, 4, 3], 0.01)
    check_spline(driver, "spline short", [0, 0.004, 0.007], [0, 1, 0], 0.001)
    check_spline(driver, "spline tolerance 0", [0, 1, 2, 3], [0, 1, 0, 2], 0.0)
    check_spline(driver, "spline tolerance -1", [0, 1, 2, 3], [0, 1, 0, 2], -1.0)
    for name, t in (("repeated parameter", [0, 1, 1, 2]), ("falling parameter", [0, 2, 1, 3])):
        counted("spline")
        if driver.spline(t, [0, 1, 2, 3], 0.01) is not None:
            fail("spline " + name, "not refused")


# --- spline cutting ---------------------------------------------------------------

class Library:
    def __init__(self, path):
        self.lib = ctypes.CDLL(path)
        f = ctypes.c_float
        self.lib.CutSpline.argtypes = [f, f, f, f, ctypes.c_int16, ctypes.c_int16,
                                       ctypes.c_char_p]
        self.lib.CutSpline.restype = ctypes.c_int16

    def cut(self, tolerance, z, feed, tool, side, points, count=None):
        text = "".join("%r,%r," % p for p in points).encode()
        return self.lib.CutSpline(tolerance, z, feed, tool, side,
                                  len(points) if count is None else count, text)


def expected_cut(points, tolerance, tool, side):
    t = chord_parameters(points)
    positions = sample_positions(t, f32(tolerance))
    xs = np.array(reference_spline(t, [p[0] for p in points], positions))
    ys = np.array(reference_spline(t, [p[1] for p in points], positions))
    if side == 0 or abs(f32(tool)) < 5e-05:
        return xs, ys
    q = np.arctan2(np.diff(ys), np.diff(xs))
    q = np.append(q, q[-1]) if len(q) else np.array([0.0])
    q += math.pi / 2 if side == 1 else -math.pi / 2
    r = f32(tool) / 2
    return xs + r * np.cos(q), ys + r * np.sin(q)


def check_cut(lib, name, points, tolerance, z, feed, tool, side):
    counted("cut")
    status = lib.cut(tolerance, z, feed, tool, side, points)
    if status != 0:
        fail(name, "status %d" % status)
        return
    moves = read_moves("NCCODE.DAT")
    xs, ys = expected_cut(points, tolerance, tool, side)
    if len(moves) != len(xs):
        fail(name, "%d records, expected %d" % (len(moves), len(xs)))
        return
    for k, move in enumerate(moves):
        if move.code != 1 or abs(move.end[2] - f32(z)) > 1e-6 or abs(move.feed - f32(feed)) > 1e-6:
            fail(name, "record %d is code %d at z %g feed %g" % (k + 1, move.code, move.end[2],
                                                                  move.feed))
            return
        off = max(abs(move.end[0] - xs[k]), abs(move.end[1] - ys[k]))
        if off > NUMERIC:
            fail(name, "record %d is off by %.3g" % (k + 1, off))
            return


def cut_checks(lib, rng):
    check_cut(lib, "cut dialog sample", [(0, 0), (2, 4.5), (6, 5.75), (7, 2)], 0.05, -0.5, 5,
              0.5, 0)
    check_cut(lib, "cut dialog sample, left", [(0, 0), (2, 4.5), (6, 5.75), (7, 2)], 0.05, -0.5,
              5, 0.5, 1)
    check_cut(lib, "cut dialog sample, right", [(0, 0), (2, 4.5), (6, 5.75), (7, 2)], 0.05, -0.5,
              5, 0.5, 2)
    check_cut(lib, "cut arch at 0.01", [(0, 0), (1, 1), (2, 0)], 0.01, -0.2, 10, 0.25, -1)
    check_cut(lib, "cut two points", [(0, 0), (3, 1)], 0.1, -0.2, 10, 0.5, 1)
    for k in range(60):
        n = rng.randint(2, 50)
        points = random_chain(rng, n)
        check_cut(lib, "cut random %d (n %d)" % (k, n), points,
                  rng.choice([0.001, 0.01, 0.05, 0.3]), f32(rng.uniform(-2, 0)),
                  f32(rng.uniform(1, 50)), f32(rng.choice([0, 0.25, 0.5, 1])),
                  rng.choice([0, 1, 2, 7]))
    # Refusals leave the file of the last run.
    before = open("NCCODE.DAT", "rb").read()
    refusals = [
        ("51 points", 1, lambda: lib.cut(0.01, -1, 5, 0.5, 0, [(i, i % 3) for i in range(51)])),
        ("repeated point", 2, lambda: lib.cut(0.01, -1, 5, 0.5, 0, [(0, 0), (1, 0), (1, 0)])),
        ("one point", 3, lambda: lib.cut(0.01, -1, 5, 0.5, 0, [(1, 1)])),
        ("tolerance 0", 3, lambda: lib.cut(0, -1, 5, 0.5, 0, [(0, 0), (1, 1), (2, 0)])),
        ("depth nan", 3, lambda: lib.cut(0.01, float("nan"), 5, 0.5, 0, [(0, 0), (1, 1)])),
        ("no text", 3, lambda: lib.lib.CutSpline(0.01, -1, 5, 0.5, 0, 0, None)),
        ("no text, 3 points", 2, lambda: lib.lib.CutSpline(0.01, -1, 5, 0.5, 0, 3, None)),
    ]
    for name, want, run in refusals:
        counted("cut")
        status = run()
        if status != want:
            fail("cut " + name, "status %d, expected %d" % (status, want))
        if open("NCCODE.DAT", "rb").read() != before:
            fail("cut " + name, "NCCODE.DAT changed")


# --- Bezier points -------------------------------------------------------------------

def bezier_checks(driver, rng):
    cases = [([(0, 0), (1, 2), (3, 2), (4, 0)], 250), ([(0, 0), (1, 2), (3, 2), (4, 0)], 5)]
    for k in range(60):
        n = 3 + k % 48
        control = [(f32(rng.uniform(-10, 10)), f32(rng.uniform(-10, 10))) for _ in range(n)]
        cases.append((control, rng.randint(2, 250)))
    for n in (34, 35, 36, 49, 50):
        control = [(f32(rng.uniform(-10, 10)), f32(rng.uniform(-10, 10))) for _ in range(n)]
        cases.append((control, 250))
    for control, m in cases:
        counted("bezier")
        name = "bezier n %d m %d" % (len(control), m)
        got = driver.bezier(control, m)
        want = [(v.x, v.y) for v in Bezier(control).approximate(m - 1)]
        if len(got) != len(want):
            fail(name, "%d points, expected %d" % (len(got), len(want)))
            continue
        worst = max(max(abs(a[0] - b[0]), abs(a[1] - b[1])) for a, b in zip(got, want))
        if worst > NUMERIC:
            fail(name, "differs from ezdxf by %.3g" % worst)
        if tuple(map(f32, got[0])) != control[0] or tuple(map(f32, got[-1])) != control[-1]:
            fail(name, "does not start and end on the end control points exactly")


# --- arc fitting ------------------------------------------------------------------------

def circle_through(a, b, c):
    bx, by, cx, cy = b[0] - a[0], b[1] - a[1], c[0] - a[0], c[1] - a[1]
    d = 2 * (bx * cy - by * cx)
    b2, c2 = bx * bx + by * by, cx * cx + cy * cy
    centre = (a[0] + (cy * b2 - by * c2) / d, a[1] + (bx * c2 - cx * b2) / d)
    return centre, math.hypot(c[0] - centre[0], c[1] - centre[1])


def densified(points, pieces=10):
    out = [points[0]]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        for i in range(1, pieces + 1):
            out.append((x0 + (x1 - x0) * i / pieces, y0 + (y1 - y0) * i / pieces))
    return out


def index_of(chain, point, start):
    for i in range(start, len(chain)):
        if chain[i][0] == point[0] and chain[i][1] == point[1]:
            return i
    return None


def check_arcfit(driver, name, chain, tolerance):
    counted("arcfit")
    chain = [(f32(x), f32(y)) for x, y in chain]
    records, written = driver.arcfit(chain, tolerance)
    if not written:
        fail(name, "ARCFIT.TMP not written")
        return
    data = open("ARCFIT.TMP", "rb").read()
    if len(data) != 48 * len(records):
        fail(name, "ARCFIT.TMP holds %d bytes for %d records" % (len(data), len(records)))
        return
    for k, r in enumerate(records):
        kind, reserved, *values = struct.unpack_from("<ii5d", data, 48 * k)
        if reserved != 0 or (kind,) + tuple(values) != r:
            fail(name, "record %d of ARCFIT.TMP differs from the one returned" % (k + 1))
            return
    if not records:
        fail(name, "no records")
        return
    last = records[-1]
    if abs(last[1] - chain[-1][0]) >= 5e-05 or abs(last[2] - chain[-1][1]) >= 5e-05:
        fail(name, "the records end at (%g, %g), not at the last point" % last[1:3])
    rebuilt = [chain[0]]
    at, start_index = chain[0], 0
    for k, (kind, x, y, radius, cx, cy) in enumerate(records):
        end_index = index_of(chain, (x, y), start_index)
        if end_index is None:
            fail(name, "record %d ends at (%g, %g), no later point of the chain" % (k + 1, x, y))
            return
        if kind in (5, 6):
            mid = chain[(start_index + end_index) // 2]
            centre, r = circle_through(chain[start_index], mid, chain[end_index])
            if max(abs(centre[0] - cx), abs(centre[1] - cy), abs(r - radius)) > 1e-6:
                fail(name, "record %d: centre (%g, %g) r %g, the three points give (%g, %g) r %g"
                     % (k + 1, cx, cy, radius, centre[0], centre[1], r))
            rebuilt.extend(arc_points(at, (x, y), (cx, cy), kind == 5)[1:])
        elif kind == 4:
            if radius != 0 or cx != 0 or cy != 0:
                fail(name, "line record %d carries a centre" % (k + 1))
            rebuilt.append((x, y))
        else:
            fail(name, "record %d has kind %d" % (k + 1, kind))
            return
        at, start_index = (x, y), end_index
    if len(rebuilt) < 2:
        rebuilt.append(rebuilt[0])
    a = LineString(densified(rebuilt))
    b = LineString(densified(chain))
    distance = a.hausdorff_distance(b)
    if distance > tolerance + 1e-5:
        fail(name, "Hausdorff distance %.3g beyond the tolerance %g" % (distance, tolerance))
    return records


def ellipse(cx, cy, a, b, start, sweep, n, turn=0.0):
    pts = []
    for i in range(n):
        u = start + sweep * i / (n - 1)
        x, y = a * math.cos(u), b * math.sin(u)
        pts.append((cx + x * math.cos(turn) - y * math.sin(turn),
                    cy + x * math.sin(turn) + y * math.cos(turn)))
    return pts


def arcfit_checks(driver, rng):
    quarter = ellipse(0, 0, 2, 2, 0, math.pi / 2, 60)
    records = check_arcfit(driver, "arcfit quarter circle", quarter, 0.001)
    if records:
        if records[0][0] != 4 or records[0][1:3] != tuple(map(f32, quarter[0])):
            fail("arcfit quarter circle", "does not open with a line record for its first point")
        if any(r[0] != 6 or abs(r[3] - 2) > 1e-3 or abs(r[4]) > 1e-3 or abs(r[5]) > 1e-3
               for r in records[1:]) or len(records) < 2:
            fail("arcfit quarter circle", "not counter-clockwise arcs of radius 2 about (0, 0)")
    far = ellipse(150, 0, 2, 2, 0, math.pi / 2, 60)
    records = check_arcfit(driver, "arcfit quarter circle at (150, 0)", far, 0.001)
    if records and any(r[0] != 4 for r in records):
        fail("arcfit quarter circle at (150, 0)", "not lines only")
    records = check_arcfit(driver, "arcfit straight run", [(i, 0) for i in range(5)], 0.001)
    if records and [r[:3] for r in records] != [(4, 2, 0), (4, 4, 0)]:
        fail("arcfit straight run", "records %r" % (records,))
    for k in range(12):
        r = rng.uniform(0.5, 20)
        n = rng.randint(20, 250)
        sweep = rng.choice([1, -1]) * rng.uniform(0.3, 2 * math.pi)
        check_arcfit(driver, "arcfit circle %d" % k,
                     ellipse(rng.uniform(-20, 20), rng.uniform(-20, 20), r, r,
                             rng.uniform(0, 2 * math.pi), sweep, n), rng.choice([0.001, 0.01]))
    check_arcfit(driver, "arcfit full circle", ellipse(1, 2, 3, 3, 0, 2 * math.pi, 200), 0.001)
    for k in range(12):
        a, b = rng.uniform(1, 10), rng.uniform(0.3, 5)
        check_arcfit(driver, "arcfit ellipse %d" % k,
                     ellipse(rng.uniform(-10, 10), rng.uniform(-10, 10), a, b,
                             rng.uniform(0, 2 * math.pi), rng.choice([1, -1]) * 2 * math.pi,
                             rng.randint(40, 250), rng.uniform(0, math.pi)),
                     rng.choice([0.001, 0.01, 0.05]))
    for k in range(8):
        amp, n = rng.uniform(0.2, 3), rng.randint(30, 250)
        s = [(8 * i / (n - 1), amp * math.sin(2 * math.pi * i / (n - 1))) for i in range(n)]
        check_arcfit(driver, "arcfit S-curve %d" % k, s, rng.choice([0.001, 0.01]))
    for k in range(6):
        angle, n = rng.uniform(0, 2 * math.pi), rng.randint(2, 250)
        run = [(3 + 0.05 * i * math.cos(angle), -1 + 0.05 * i * math.sin(angle)) for i in range(n)]
        check_arcfit(driver, "arcfit straight run %d" % k, run, 0.001)
    check_arcfit(driver, "arcfit vertical run", [(1, 0.1 * i) for i in range(30)], 0.001)
    check_arcfit(driver, "arcfit corner", [(i * 0.1, 0) for i in range(20)] +
                 [(1.9, 0.1 * i) for i in range(1, 20)], 0.001)
    # What the importer feeds it: sampled splines.
    for k in range(10):
        chain = random_chain(rng, rng.randint(3, 12))
        t = chord_parameters(chain)
        positions = sample_positions(t, 0.001)
        xs = reference_spline(t, [p[0] for p in chain], positions)
        ys = reference_spline(t, [p[1] for p in chain], positions)
        check_arcfit(driver, "arcfit spline samples %d" % k, list(zip(xs, ys)),
                     rng.choice([0.001, 0.01]))


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    driver = Driver(os.path.abspath(sys.argv[1]))
    lib = Library(os.path.abspath(sys.argv[2]))
    rng = random.Random(2018)
    with tempfile.TemporaryDirectory(prefix="qbx-curves-") as folder:
        os.chdir(folder)
        spline_checks(driver, rng)
        bezier_checks(driver, rng)
        arcfit_checks(driver, rng)
        cut_checks(lib, rng)
        os.chdir("/")
    print("checked: " + ", ".join("%s %d" % item for item in sorted(counts.items())))
    for line in failures[:60]:
        print("FAIL " + line, file=sys.stderr)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

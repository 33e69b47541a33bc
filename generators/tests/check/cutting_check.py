#!/usr/bin/python3
"""End-to-end check of the cutting paths: gen-run drives the spline, pocket,
circular pocket and facing dialogs over the real library, and the NCCODE.DAT
they leave is measured against geometry worked out here with shapely and
scipy, not from the program. Every case is also posted for the default mill
and run through rs274 with the generator invariants (no error, no rapid
ending below the surface inside the stock, the end at the clearance).

    cutting_check.py GEN_RUN NCPOST_RUN
"""

import math
import os
import random
import re
import subprocess
import sys
import tempfile

import numpy as np
from scipy.interpolate import CubicSpline
from shapely.geometry import LineString, Point, Polygon, box
from shapely.ops import unary_union

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "..", "ncpost", "tests", "rs274"))
import rs274_check as rc  # noqa: E402

TOL = 1e-4
START_Z = 2.0
LARGEST = re.compile(r"the largest that clears them is (\S+)")


def read_records(path):
    """(code, x, y, z, feed, cx, cy) of each record of the library's form."""
    out = []
    with open(path, "rb") as f:
        for line in f.read().decode("ascii").split("\r\n"):
            v = line.split()
            if not v or v[0] == "-999.0":
                continue
            code = int(v[0])
            nums = [float(s) for s in v[1:]]
            cx, cy = (nums[4], nums[5]) if code in (2, 3) else (None, None)
            out.append((code, nums[0], nums[1], nums[2], nums[3], cx, cy))
    return out


def move_points(start, rec, per_turn=1440):
    """The points along one record's move from start (arcs sampled)."""
    code, x, y = rec[0], rec[1], rec[2]
    if code not in (2, 3):
        return [start, (x, y)]
    cx, cy = rec[5], rec[6]
    a0 = math.atan2(start[1] - cy, start[0] - cx)
    a1 = math.atan2(y - cy, x - cx)
    r = math.hypot(start[0] - cx, start[1] - cy)
    sweep = a1 - a0
    if code == 3:
        sweep %= 2 * math.pi
        if sweep < 1e-9:
            sweep = 2 * math.pi
    else:
        sweep = -((-sweep) % (2 * math.pi))
        if sweep > -1e-9:
            sweep = -2 * math.pi
    n = max(2, int(abs(sweep) / (2 * math.pi) * per_turn))
    return [(cx + r * math.cos(a0 + sweep * i / n), cy + r * math.sin(a0 + sweep * i / n))
            for i in range(n + 1)]


def depth_moves(records, depth):
    """Lists of points of each move that runs at the depth."""
    moves, at = [], None
    for rec in records:
        pts = move_points(at, rec) if at is not None else [(rec[1], rec[2])]
        if at is not None and abs(rec[3] - depth) <= TOL and rec[0] != 0:
            moves.append((rec, pts))
        at = (rec[1], rec[2])
    return moves


def swept(moves, radius):
    return unary_union([LineString(p).buffer(radius, 64) if len(p) > 1 and p[0] != p[-1]
                        or len(p) > 2 else Point(p[0]).buffer(radius, 64) for _, p in moves])


def ends_at_clearance(records, clearance):
    problems = []
    if abs(records[0][3] - clearance) > TOL or records[0][0] != 0:
        problems.append("the path does not start with a rapid at the clearance")
    if abs(records[-1][3] - clearance) > TOL:
        problems.append("the path does not end at the clearance")
    return problems


def pocket_case(poly_pts, tool, actions, step=None, stock=0.0):
    """A pocket cut at step (0.6 of the tool unless given; a random polygon
    whose sharpest ring corner needs less is cut at the largest stepover the
    refusal names, see main)."""
    poly = Polygon(poly_pts)
    boss = "Bclean" in actions

    def check(records):
        problems = ends_at_clearance(records, 0.1)
        moves = depth_moves(records, -0.5)
        if not moves:
            return problems + ["no cutting moves"]
        # A pocket keeps the whole tool inside; the boss clean-up runs the
        # tool centre along the outline itself first, so its centre stays
        # inside.
        cut = swept(moves, 0 if boss else tool / 2) if not boss else \
            unary_union([LineString(p) for _, p in moves if len(p) > 1])
        outside = cut.difference(poly.buffer(TOL, 64))
        if (outside.length if boss else outside.area) > 1e-9:
            problems.append("the tool leaves the polygon (%.3g)" % (outside.length if boss else outside.area))
        if not boss:
            problems += pocket_left(poly, moves, tool / 2, stock)
        return problems
    pts = ",".join("%g,%g" % p for p in poly_pts)
    return (["Pocket", "Npts=%d" % len(poly_pts), "Points=" + pts, "Tdia=%g" % tool,
             "Stepover=%g" % (tool * 0.6 if step is None else step), "Stock=%g" % stock] + actions,
            check, poly.bounds)


def pocket_left(poly, moves, radius, stock):
    """No material left that the tool could reach: every point of the polygon
    within stock of nothing but where a disc of the tool radius fits inside the
    polygon less the stock is cut."""
    reachable = poly.buffer(-(radius + stock), 64, join_style=2).buffer(radius, 64)
    left = reachable.difference(swept(moves, radius))
    # Slivers of the arcs' polygon approximation are far thinner than this.
    posts = [g for g in getattr(left, "geoms", [left]) if g.area > 1e-7 and
             g.buffer(-1e-4).area > 0]
    if posts:
        worst = max(posts, key=lambda g: g.area)
        return ["%d island(s) of material left standing, the largest %.3g at %.4f, %.4f"
                % (len(posts), worst.area, worst.centroid.x, worst.centroid.y)]
    return []


def random_convex(rng, n):
    angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(n))
    a, b = rng.uniform(2, 5), rng.uniform(2, 5)
    cx, cy = rng.uniform(-3, 3), rng.uniform(-3, 3)
    return [(round(cx + a * math.cos(t), 4), round(cy + b * math.sin(t), 4)) for t in angles]


def bore_case(radius, tool, actions, stock=0.0, cx=0.0, cy=0.0):
    ring = radius - tool / 2

    def check(records):
        problems = ends_at_clearance(records, 0.1)
        moves = depth_moves(records, -0.5)
        worst = max(math.hypot(x - cx, y - cy) for _, pts in moves for x, y in pts)
        if worst > ring + TOL:
            problems.append("a move at depth reaches %.6f from the centre, beyond %.6f" % (worst, ring))
        if stock == 0 and "Brough" not in actions:
            finish = [rec for rec, pts in moves if rec[0] in (2, 3)
                      and abs(math.hypot(rec[1] - cx, rec[2] - cy) - ring) <= TOL]
            if not finish:
                problems.append("no finishing ring at radius %.6f" % ring)
        # Finishing alone cuts only the ring at the wall.
        disc = Point(cx, cy).buffer(radius - stock - 1e-3, 256)
        left = disc.difference(swept(moves, tool / 2)).area
        if "Bfinish" not in actions and left > 1e-6:
            problems.append("the passes leave %.3g of the disc uncut" % left)
        return problems
    args = ["CPocket", "Radius=%g" % radius, "Tdia=%g" % tool, "Stock=%g" % stock,
            "CenterX=%g" % cx, "CenterY=%g" % cy] + actions
    return (args, check, (cx - radius, cy - radius, cx + radius, cy + radius))


def face_case(width, height, tool, step, bx=0.0, by=0.0, feed=10.0, sclear=None):
    blank = box(bx, by, bx + width, by + height)

    def check(records):
        problems = []
        if abs(records[-1][3] - 0.1) > TOL:
            problems.append("the program does not end at the clearance")
        # From the first rapid to the end of the plunge the tool's disc stays
        # off the blank: it comes down beside the face, not over it.
        plunge = next((i for i, rec in enumerate(records) if abs(rec[3] + 0.5) <= TOL), None)
        for rec in records[:1 if plunge is None else plunge + 1]:
            if Point(rec[1], rec[2]).buffer(tool / 2 - 1e-6, 64).intersects(blank):
                problems.append("the tool comes down over the blank at X%g Y%g Z%g"
                                % (rec[1], rec[2], rec[3]))
                break
        moves = depth_moves(records, -0.5)
        left = blank.difference(swept(moves, tool / 2)).area
        if left > 1e-6:
            problems.append("the passes leave %.3g of the blank uncut" % left)
        at = None
        for rec in records:
            if at is not None:
                pts = move_points(at, rec)
                disc = LineString(pts).buffer(tool / 2, 64) if pts[0] != pts[-1] or len(pts) > 2 \
                    else Point(pts[0]).buffer(tool / 2, 64)
                if abs(rec[3] + 0.5) <= TOL and disc.intersection(blank).area > 1e-9 \
                        and (rec[0] == 0 or abs(rec[4] - feed) > TOL):
                    problems.append("a move touching the blank runs at feed %g: %s" % (rec[4], rec))
            at = (rec[1], rec[2])
        return problems
    args = ["Millfacing", "Bwidth=%g" % width, "Bheight=%g" % height, "edtd=%g" % tool,
            "Stepover=%g" % step, "BaseX=%g" % bx, "Basey=%g" % by]
    if sclear is not None:
        args.append("Sclear=%g" % sclear)
    return (args, check, blank.bounds)


def spline_samples(points, tol):
    """The library's sampling: chord-length parameters, not-a-knot ends."""
    p = np.array(points, dtype=float)
    t = np.concatenate([[0.0], np.cumsum(np.hypot(*np.diff(p, axis=0).T))])
    T = t[-1]
    h = tol if T > tol else 0.01
    n = max(1, math.floor(T / h + 0.5))
    count = n + 1
    if count > 250:
        count = 250
    s = np.linspace(0.0, T, count)
    return CubicSpline(t, p[:, 0], bc_type="not-a-knot")(s), \
        CubicSpline(t, p[:, 1], bc_type="not-a-knot")(s), s, t, p


def spline_case(points, side, tool=0.5, tol=0.05):
    def check(records):
        problems = ends_at_clearance(records, 0.1)
        cut = [rec for rec in records if abs(rec[3] + 0.5) <= TOL]
        xs, ys, s, t, p = spline_samples(points, tol)
        if len(cut) != len(xs):
            return problems + ["%d records at depth, %d samples expected" % (len(cut), len(xs))]
        if side == 0:
            worst = max(math.hypot(r[1] - x, r[2] - y) for r, x, y in zip(cut, xs, ys))
            if worst > TOL:
                problems.append("a record lies %.3g from the spline" % worst)
        else:
            dense = np.linspace(0.0, t[-1], 20000)
            curve = LineString(list(zip(CubicSpline(t, p[:, 0], bc_type="not-a-knot")(dense),
                                        CubicSpline(t, p[:, 1], bc_type="not-a-knot")(dense))))
            worst = max(abs(curve.distance(Point(r[1], r[2])) - tool / 2) for r in cut)
            if worst > 2e-3:
                problems.append("an offset record lies %.3g off D/2 from the curve" % worst)
            # No tool-centre point nearer the curve than the tool radius less
            # the cutting tolerance (at most the samples' chord error, as
            # above): the tool never cuts into the curve where it bends
            # towards it.
            nearest = min(curve.distance(Point(r[1], r[2])) for r in cut)
            if nearest < tool / 2 - min(tol, 2e-3):
                problems.append("the tool cuts %.4f into the curve" % (tool / 2 - nearest))
            # The side: left of travel for 1, right for 2.
            for r, x0, y0, x1, y1 in zip(cut, xs, ys, xs[1:], ys[1:]):
                cross = (x1 - x0) * (r[2] - y0) - (y1 - y0) * (r[1] - x0)
                if (cross > 0) != (side == 1):
                    problems.append("an offset record is on the wrong side: %s" % (r,))
                    break
        if abs(records[0][1] - cut[0][1]) > TOL or abs(records[0][2] - cut[0][2]) > TOL:
            problems.append("the first rapid is not above the start of the cut")
        if abs(records[-1][1] - cut[-1][1]) > TOL or abs(records[-1][2] - cut[-1][2]) > TOL:
            problems.append("the last rapid is not straight up from the end of the cut")
        return problems
    pts = ",".join("%g,%g" % q for q in points)
    actions = ["Npts=%d" % len(points), "Points=" + pts, "TDia=%g" % tool, "Cuttol=%g" % tol]
    actions += {0: [], 1: ["BcutLeft"], 2: ["BcutRight"]}[side]
    return (["CutSplinefrm"] + actions, check, None)


SAMPLE = [(0, 0), (0, 4.5), (6, 5.75), (4, 0)]
SPLINE = [(0, 0), (2, 4.5), (6, 5.75), (7, 2)]
WAVE = [(0, 0), (0.5, 0.5), (1, 0), (1.5, -0.5), (2, 0)]
RECTANGLE = [(0, 0), (4, 0), (4, 3), (0, 3)]
TRIANGLE = [(0, 0), (4, 0), (1, 3)]
# A bar with chamfered corners: the chamfers vanish between the rings and
# leave corners of 90 degrees.
CHAMFERED = [(0.2, 0), (9.8, 0), (10, 0.2), (10, 2.8), (9.8, 3), (0.2, 3), (0, 2.8), (0, 0.2)]


def tightest_bend(points, side):
    """The smallest radius of curvature of scipy's spline on the tool's side
    and the typed point nearest it (1 for the first); None when the curve
    never bends towards that side."""
    _, _, _, t, p = spline_samples(points, 1.0)
    sx = CubicSpline(t, p[:, 0], bc_type="not-a-knot")
    sy = CubicSpline(t, p[:, 1], bc_type="not-a-knot")
    s = np.linspace(0.0, t[-1], 200001)
    x1, y1, x2, y2 = sx(s, 1), sy(s, 1), sx(s, 2), sy(s, 2)
    k = (x1 * y2 - y1 * x2) / np.hypot(x1, y1) ** 3 * (1 if side == 1 else -1)
    i = int(np.argmax(k))
    if k[i] <= 0:
        return None
    return 1 / k[i], int(np.argmin(abs(t - s[i]))) + 1


def bend_message(points, side):
    radius, near = tightest_bend(points, side)
    return "The tool is too large for the curve near point %d: smallest radius %.4f" % (
        near, math.floor(radius * 10000) / 10000)


def cases():
    rng = random.Random(2018)
    out = []
    for direction in ([], ["BSpiin"]):
        for procedure in ([], ["Bclean"]):
            out.append(pocket_case(SAMPLE, 0.5, direction + procedure))
    for n in (3, 5, 8, 12):
        out.append(pocket_case(random_convex(rng, n), 0.375, [], step=0.375 * 0.75))
    # At the largest stepover each refusal below names: nothing left standing.
    out.append(pocket_case(RECTANGLE, 0.5, [], step=0.4267))
    out.append(pocket_case(TRIANGLE, 0.5, [], step=0.3456))
    out.append(pocket_case(CHAMFERED, 0.5, [], step=0.4267))
    out.append(pocket_case(RECTANGLE, 0.5, ["BSpiin"], step=0.3, stock=0.05))
    out.append(bore_case(1.5, 0.5, []))
    out.append(bore_case(1.5, 0.5, ["Bspiral", "BCCW"]))
    out.append(bore_case(2.0, 0.625, ["Bmulti", "Zstep=0.2"], cx=1, cy=-2))
    out.append(bore_case(1.0, 0.5, ["Brough"], stock=0.05))
    out.append(bore_case(1.2, 0.375, ["Bfinish"]))
    out.append(face_case(6, 4, 1.5, 0.5))
    out.append(face_case(3.3, 2.1, 0.75, 0.6, bx=-1, by=2))
    out.append(face_case(1, 0.5, 1.0, 1.0))
    # Side clearances below the tool radius: 0, the default 0.1, just under D/2.
    for tool, step in ((1.5, 0.5), (0.5, 0.3), (3.0, 2.0)):
        for sclear in (0.0, 0.1, tool / 2 - 0.001):
            out.append(face_case(6, 4, tool, step, bx=1, by=-1, sclear=sclear))
    for side in (0, 1, 2):
        out.append(spline_case(SPLINE, side))
    out.append(spline_case([(0, 0), (2, 1), (4, 1.5), (6, 1), (8, 0)], 1, tol=0.01))
    out.append(spline_case([(0, 0), (2, 1), (4, 1.5), (6, 1), (8, 0)], 2, tol=0.2))
    # The largest tools the refusals below name for the wave: inside its
    # tightest bend of 0.2118, the centres written along the chords keep
    # within the tolerance of the radius.
    for side, tool in ((1, 0.4153), (2, 0.4166)):
        out.append(spline_case(WAVE, side, tool=tool, tol=0.001))
    return out


# Refused at OK or by the library: exit 1, the message, the earlier file kept.
REFUSED = [
    (["Pocket", "Npts=5", "Points=0,0,4,0,2,1,4,4,0,4"], "Points do not form a Regular Polygon", False),
    (["CPocket", "Radius=0.25"], "Tool Diameter Too Large for Circle Diameter", True),
    (["Millfacing", "Stepover=0"],
     "Step Over must be greater than 0 and not larger than the Tool Diameter", True),
    (["CutSplinefrm", "Npts=3", "Points=0,0,1,1,1,1"], "Bad Point Specified", True),
    (["CutSplinefrm", "Npts=60", "Points=" + ",".join("%d,%d" % (i, i % 2) for i in range(60))],
     "Greater than 50 Point Specified", True),
    (["CutSplinefrm", "Npts=4", "Points=0,0,2,4.5,6,5.75,7,2", "Zclear=-1"],
     "-Z- Clearance Plane must be above the -Z- Cutting Depth", True),
    (["CutSplinefrm", "Npts=4", "Points=0,0,2,4.5,6,5.75"], "Point 4 has no -X- value", True),
    (["Pocket", "Npts=4", "Points=0,0,0,4.5,6,5.75,4"], "Point 4 has no -Y- value", True),
    (["Millfacing", "Sclear=-1"], "Side Clearance must not be below 0", True),
    (["Millfacing", "edtd=0"], "Tool Diameter must be greater than 0", True),
    (["Millfacing", "Lfeed=0"], "Loop Feed must be greater than 0", True),
    (["CPocket", "Stock=-0.1"], "Stock Allowance must not be below 0", True),
    (["CPocket", "Radius=0"], "Circle Radius must be greater than 0", True),
    # Rapids into the stock below the top of the hole, and a finish that
    # would cut a slot past a ring left standing.
    (["CPocket", "Bmulti", "ZTop=0", "Zclear=-0.2", "Zdepth=-0.6", "Zstep=0.2"],
     "-Z- Clearance Plane must be above the Top of Hole in -Z-", True),
    (["CPocket", "Bmulti", "ZTop=0", "Zclear=0"],
     "-Z- Clearance Plane must be above the Top of Hole in -Z-", True),
    (["CPocket", "Stock=0.6"],
     "Stock Allowance must be less than half the Tool Diameter when roughing and finishing", True),
    (["CPocket", "Stock=0.25"],
     "Stock Allowance must be less than half the Tool Diameter when roughing and finishing", True),
    (["Pocket", "Npts=4", "Points=0,0,0,4.5,6,5.75,4,0", "Feed=0"],
     "Feedrate must be greater than 0", True),
    (["CutSplinefrm", "Npts=4", "Points=0,0,2,4.5,6,5.75,7,2", "BcutLeft", "TDia=-0.5"],
     "Tool Diameter must be greater than 0", True),
    # A tool radius beyond the curve's tightest bend on its side, and rings
    # too far apart for the tool to clear their corners.
    (["CutSplinefrm", "Npts=5", "Points=0,0,0.5,0.5,1,0,1.5,-0.5,2,0", "BcutLeft", "TDia=0.5",
      "Cuttol=0.001"], bend_message(WAVE, 1), True),
    (["CutSplinefrm", "Npts=5", "Points=0,0,0.5,0.5,1,0,1.5,-0.5,2,0", "BcutRight", "TDia=0.5",
      "Cuttol=0.001"], bend_message(WAVE, 2), True),
    (["CutSplinefrm", "Npts=4", "Points=0,0,2,4.5,6,5.75,7,2", "BcutRight", "TDia=3.1"],
     bend_message(SPLINE, 2), True),
    # Inside the tightest bend, but the centres offset along the chords come
    # more than the tolerance inside the radius (0.0012 at 0.42).
    (["CutSplinefrm", "Npts=5", "Points=0,0,0.5,0.5,1,0,1.5,-0.5,2,0", "BcutLeft", "TDia=0.42",
      "Cuttol=0.001"],
     "The tool is too large for the curve near point 4: the Tool Diameter must be at most 0.4153",
     True),
    (["CutSplinefrm", "Npts=5", "Points=0,0,0.5,0.5,1,0,1.5,-0.5,2,0", "BcutRight",
      "TDia=0.4236", "Cuttol=0.001"],
     "The tool is too large for the curve near point 2: the Tool Diameter must be at most 0.4166",
     True),
    (["Pocket", "Npts=4", "Points=0,0,4,0,4,3,0,3", "Tdia=0.5", "Stepover=0.5"],
     "Step Over leaves material in the pocket's corners: the largest that clears them is 0.4267",
     True),
    (["Pocket", "Npts=3", "Points=0,0,4,0,1,3"],
     "Step Over leaves material in the pocket's corners: the largest that clears them is 0.3456",
     True),
    (["Pocket", "Npts=8", "Points=" + ",".join("%g,%g" % q for q in CHAMFERED), "Stepover=0.45"],
     "Step Over leaves material in the pocket's corners: the largest that clears them is 0.4267",
     True),
    # Refused by the library: the earlier file stays too.
    (["Pocket", "Npts=5", "Points=0,0,4,0,2,1,4,4,0,4", "Feed=5"],
     "Points do not form a Regular Polygon", True),
    (["Pocket", "Npts=4", "Points=0,0,0,4.5,6,5.75,4,0", "Tdia=9", "Stepover=1"],
     "Tool Diameter Too Large for Pocket", True),
]


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    gen_run, ncpost_run = argv[1], argv[2]
    failures = 0
    with tempfile.TemporaryDirectory(prefix="cutting-check-") as work:
        path = os.path.join(work, "NCCODE.DAT")
        for args, check, stock in cases():
            name = " ".join(args)
            if os.path.exists(path):
                os.remove(path)
            done = subprocess.run([gen_run] + args, cwd=work, capture_output=True, timeout=120)
            named = LARGEST.search(done.stderr.decode("latin-1"))
            if done.returncode != 0 and args[0] == "Pocket" and named:
                # A random polygon with a corner too sharp for the stepover:
                # cut at the largest one the refusal names, which the check
                # then shows to clear the pocket.
                args = [a for a in args if not a.startswith("Stepover=")]
                args.append("Stepover=" + named.group(1))
                name = " ".join(args)
                done = subprocess.run([gen_run] + args, cwd=work, capture_output=True, timeout=120)
            if done.returncode != 0:
                print("FAIL %s: gen-run exit %d: %s" % (name, done.returncode,
                                                         done.stderr.decode("latin-1").strip()))
                failures += 1
                continue
            records = read_records(path)
            problems = check(records)
            run = rc.post_and_run(ncpost_run, path, {}, start_z=START_Z)
            problems += rc.generator_invariants(run, [], 0.1, -0.5, stock=stock)
            print("%s %s: %d records" % ("FAIL" if problems else "ok  ", name, len(records)))
            for p in problems[:5]:
                print("     " + p)
            failures += bool(problems)
        for args, message, untouched_expected in REFUSED:
            with open(path, "wb") as old:
                old.write(b"old\r\n")
            done = subprocess.run([gen_run] + args, cwd=work, capture_output=True, timeout=120)
            stderr = done.stderr.decode("latin-1")
            with open(path, "rb") as now:
                untouched = now.read() == b"old\r\n"
            ok = done.returncode == 1 and message in stderr and \
                (untouched or not untouched_expected)
            print("%s refused %s: %r" % ("ok  " if ok else "FAIL", " ".join(args),
                                         stderr.strip().splitlines()[:1]))
            failures += not ok
    failures += broken_fixtures()
    print("%d failure(s)" % failures)
    return 1 if failures else 0


def broken_fixtures():
    """Hand-made faulty paths: each check must name the fault."""
    def rec(code, x, y, z, feed=5.0):
        return (code, x, y, z, feed, None, None)
    xs, ys, _, _, _ = spline_samples(SPLINE, 0.05)
    # The wave offset left by 0.25 along the true normals: inside the bend of
    # 0.212 the offset loops and comes nearer the curve than 0.25.
    wx, wy, s, t, p = spline_samples(WAVE, 0.001)
    dx = CubicSpline(t, p[:, 0], bc_type="not-a-knot")(s, 1)
    dy = CubicSpline(t, p[:, 1], bc_type="not-a-knot")(s, 1)
    norm = np.hypot(dx, dy)
    ox, oy = wx - 0.25 * dy / norm, wy + 0.25 * dx / norm
    shifted = [rec(1, x, y + (0.01 if i == 7 else 0), -0.5) for i, (x, y) in enumerate(zip(xs, ys))]
    fixtures = [
        ("a pocket move through the wall", pocket_case(SAMPLE, 0.5, [])[1],
         [rec(0, 1, 1, 0.1), rec(1, 1, 1, -0.5), rec(1, 5.9, 1, -0.5), rec(0, 5.9, 1, 0.1)]),
        ("a bore pass beyond the wall", bore_case(1.5, 0.5, [])[1],
         [rec(0, 0, 0, 0.1), rec(1, 1.3, 0, -0.5), rec(0, 1.3, 0, 0.1)]),
        ("a facing that misses the top half", face_case(6, 4, 1.5, 0.5)[1],
         [rec(0, -1, 0, 0.1), rec(1, -1, 0, -0.5, 10), rec(1, 7, 0, -0.5, 10), rec(0, 7, 0, 0.1)]),
        ("a facing that comes down over the corner", face_case(6, 1, 1.5, 0.5)[1],
         [rec(0, 6.1, -0.25, 0.1), rec(1, 6.1, -0.25, -0.5, 10), rec(1, -0.1, -0.25, -0.5, 10),
          rec(1, -0.1, 0.25, -0.5, 10), rec(1, 6.1, 0.25, -0.5, 10),
          rec(1, 6.1, 0.75, -0.5, 10), rec(1, -0.1, 0.75, -0.5, 10), rec(0, -0.1, 0.75, 0.1)]),
        ("a spline record off the curve", spline_case(SPLINE, 0)[1],
         [rec(0, xs[0], ys[0], 0.1)] + shifted + [rec(0, xs[-1], ys[-1], 0.1)]),
        ("rings too far apart for the tool to clear their corners",
         pocket_case(RECTANGLE, 0.5, [], step=0.5)[1],
         [rec(0, 0.25, 0.25, 0.1)] + [rec(1, x, y, -0.5) for b in (0.25, 0.75, 1.25)
                                      for x, y in ((b, b), (4 - b, b), (4 - b, 3 - b), (b, 3 - b),
                                                   (b, b))]
         + [rec(1, 2, 1.5, -0.5), rec(0, 2, 1.5, 0.1)]),
        ("an offset spline that loops inside the bend", spline_case(WAVE, 1, tool=0.5, tol=0.001)[1],
         [rec(0, ox[0], oy[0], 0.1)] + [rec(1, x, y, -0.5) for x, y in zip(ox, oy)]
         + [rec(0, ox[-1], oy[-1], 0.1)]),
    ]
    failures = 0
    for name, check, records in fixtures:
        problems = check(records)
        print("%s broken fixture, %s: %s" % ("ok  " if problems else "FAIL", name,
                                              "; ".join(problems) or "not caught"))
        failures += not problems
    return failures


if __name__ == "__main__":
    sys.exit(main(sys.argv))

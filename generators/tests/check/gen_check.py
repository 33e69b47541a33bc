#!/usr/bin/python3
"""End-to-end check of the hole patterns: gen-run writes NCCODE.DAT for a
case, ncpost-run posts it for the default mill, rs274 runs the program, and
the generator invariants of rs274_check hold for every case. The expected
hole positions are worked out here from the patterns' own definitions, not
from the program. Bolt circles are also measured against the published chord
D sin(180/n). Last, the invariants are shown to fail on broken programs.

    gen_check.py GEN_RUN NCPOST_RUN
    gen_check.py --properties [--seed N] [--platform QPA] [--part K/N] GEN_RUN NCPOST_RUN

--properties runs every gen-run form against the field domains of
field_domains.py (written from the help pages): (a) random values inside the
domains, from a printed seed, and each form's defaults posted for the
machine of its kind in the starter library a first start writes, must give
a path that posts, runs in rs274
without error, never rapids below the top of the stock inside the part
(where the form knows that top; else below 0 where the clearance is above
0), takes no more than a side cut in a finish pass after roughing, cuts at
least once and ends at or above the clearance; (b) each field at
the edges of its domain, at 0, at its default negated, at 1e30 and 1e39, as
"abc" and empty, the others at their defaults, must either be refused
(status 1, a message, NCCODE.DAT byte for byte as it was) or give such a
path; a value outside its domain must be refused. Every failure prints its
gen-run line. Last, broken programs show that each invariant fails.

--part K/N runs the K-th of N parts of the cases (K from 1), the cases drawn
as for the whole check, so N parts side by side cover what one run covers;
the broken programs are run by the first part.
"""

import concurrent.futures
import math
import os
import random
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "..", "ncpost", "tests", "rs274"))
import rs274_check as rc  # noqa: E402
import check_posts as cp  # noqa: E402
import rs274_batch  # noqa: E402

START_Z = 2.0
D2R = 0.0174532925


def grid(xs=0.0, ys=0.0, cols=8, rows=8, dc=0.5, dr=1.0, ang=0.0):
    a = ang * D2R
    out = []
    for r in range(max(rows, 1) if cols > 0 else 0):
        order = range(cols) if r % 2 == 0 else range(cols - 1, -1, -1)
        for c in order:
            # The running X steps by |dc|: the second row comes back over the same columns.
            x, y = xs + c * dc, ys + r * dr
            out.append(turn(x, y, xs, ys, a))
    return out


def turn(x, y, cx, cy, a):
    return ((x - cx) * math.cos(a) - (y - cy) * math.sin(a) + cx,
            (y - cy) * math.cos(a) + (x - cx) * math.sin(a) + cy)


def bolt(n=8, dia=2.0, first=0.0, xc=0.0, yc=0.0, step=None, cw=False):
    step = 360.0 / n if step is None else step
    sign = -1 if cw else 1
    return [(xc + dia / 2 * math.cos(sign * (first + i * step) * D2R),
             yc + dia / 2 * math.sin(sign * (first + i * step) * D2R)) for i in range(n)]


def linear(n=8, xs=0.0, ys=0.0, ang=0.0, dist=0.5):
    a = ang * D2R
    return [(xs + math.cos(a) * i * dist, ys + math.sin(a) * i * dist) for i in range(max(n, 1))]


def rect(xs=0.0, ys=0.0, xe=5.0, ye=4.0, nx=8, ny=8, ang=0.0):
    dx, dy = (xe - xs) / (nx - 1), (ye - ys) / (ny - 1)
    pts = [(xs + i * dx, ys) for i in range(nx)]
    pts += [(xe, ys + j * dy) for j in range(1, ny)]
    pts += [(xs + i * dx, ye) for i in range(nx - 2, -1, -1)]
    pts += [(xs, ys + j * dy) for j in range(ny - 2, 0, -1)]
    return [turn(x, y, xs, ys, ang * D2R) for x, y in pts]


G83 = ["Bpeck", "Zpeck=0.2"]
DEEP = ["Zdepth=-1.25", "Zclear=0.2"]

# (form, actions, expected holes, clearance, depth)
CASES = [
    ("DrillGrid", [], grid(), 0.1, -0.5),
    ("DrillGrid", ["Distbetcol=-0.5", "Distbetrow=-1.0", "NholesX=3", "NholesY=3"],
     grid(cols=3, rows=3, dc=-0.5, dr=-1.0), 0.1, -0.5),
    ("DrillGrid", ["Pang=30", "NholesX=4", "NholesY=3", "xstart=1", "Ystart=2"] + G83,
     grid(xs=1, ys=2, cols=4, rows=3, ang=30), 0.1, -0.5),
    ("DrillGrid", ["NholesX=5", "NholesY=1"] + DEEP, grid(cols=5, rows=1), 0.2, -1.25),
    # Metric mode: the drilling parameters show their metric defaults (the
    # pattern keeps its own numbers).
    ("DrillGrid", ["--metric"], grid(), 2.0, -10.0),
    ("DrillBC", [], bolt(), 0.1, -0.5),
    ("DrillBC", ["Nholes=7", "BC_Dia=3", "xcent=1", "Ycent=-1"] + G83,
     bolt(7, 3.0, xc=1, yc=-1), 0.1, -0.5),
    ("DrillBC", ["Barc", "Nholes=3", "Angbet=45", "sang=30", "Bcw"],
     bolt(3, 2.0, first=30, step=45, cw=True), 0.1, -0.5),
    ("DrillBC", ["Nholes=6", "sang=15"] + DEEP, bolt(6, 2.0, first=15), 0.2, -1.25),
    ("Drilllin", [], linear(), 0.1, -0.5),
    ("Drilllin", ["xend=-2", "Yend=-2", "Nholes=5"], linear(5, ang=225, dist=math.hypot(2, 2) / 4),
     0.1, -0.5),
    ("Drilllin", ["Bdistang", "Pang=60", "Distbet=0.75", "Nholes=4"] + G83,
     linear(4, ang=60, dist=0.75), 0.1, -0.5),
    ("Drilllin", ["Nholes=1", "xstart=2"] + DEEP, linear(1, xs=2), 0.2, -1.25),
    ("DrillRect", [], rect(), 0.1, -0.5),
    ("DrillRect", ["xend=-3", "Yend=-2", "NholesX=4", "NholesY=3"],
     rect(xe=-3, ye=-2, nx=4, ny=3), 0.1, -0.5),
    ("DrillRect", ["Pang=45", "NholesX=2", "NholesY=5"] + G83, rect(nx=2, ny=5, ang=45), 0.1, -0.5),
    ("Drillran", ["Points=1,2,-3,0.5,1,2"], [(1, 2), (-3, 0.5), (1, 2)], 0.1, -0.5),
    ("Drillran", ["Npts=2", "Points=0.25,-1,4,0"] + G83 + DEEP, [(0.25, -1), (4, 0)], 0.2, -1.25),
]

# Refused input: status 1, the dialog's own message, nothing written; bad usage: 2.
REFUSED = [
    ("DrillBC", ["Nholes=7.5"], 1, "Number of Holes must be a whole number between -32768 and 32767"),
    ("DrillGrid", ["NholesX=32767", "NholesY=32767"], 1,
     "The tool path would need more than 2000000 records"),
    ("DrillRect", ["NholesY=1.9"], 1, "You Must have at Least 2 Holes In each Direction"),
    ("Drilllin", ["Bpeck", "Zpeck=0"], 1, "Deep Drill Peck Depth must be greater than 0"),
    ("DrillGrid", ["Zdepth=0.5"], 1, "-Z- Depth to Drill must be below the -R- Clearance Plane"),
    ("Drillran", ["Npts=0"], 1, "Number of Points must be between 1 and 100"),
    # A feed every control refuses, no hole at all, holes stacked on one spot.
    ("DrillGrid", ["Feed=0"], 1, "Feedrate must be greater than 0"),
    ("DrillBC", ["Nholes=0"], 1, "Number of Holes must be at least 1"),
    ("DrillBC", ["BC_Dia=0"], 1, "Bolt Circle Diameter must be greater than 0"),
    ("Drilllin", ["Nholes=0"], 1, "Number of Holes must be at least 1"),
    ("Drilllin", ["xend=0"], 1, "The End Point must not be the Start Point with more than one hole"),
    ("Drilllin", ["Bdistang", "Distbet=0"], 1,
     "Distance Between Holes must not be 0 with more than one hole"),
    ("DrillGrid", ["Distbetcol=0"], 1, "Distance Between Columns must not be 0 with more than one hole"),
    ("DrillGrid", ["NholesY=0"], 1, "Number of Rows must be at least 1"),
    ("DrillRect", ["xend=0", "Yend=0"], 1, "The Opposite Corner in -X- must not be the Start Point"),
    ("DrillRect", ["xend=0", "Yend=4", "NholesX=3", "NholesY=3"], 1,
     "The Opposite Corner in -X- must not be the Start Point"),
    ("DrillRect", ["Yend=0"], 1, "The Opposite Corner in -Y- must not be the Start Point"),
    # An empty cell would be a hole at 0, 0.
    ("Drillran", ["Points=1,2"], 1, "Point 2 has no -X- value"),
    ("Drillran", ["Npts=2", "Points=0.25,-1,4"], 1, "Point 2 has no -Y- value"),
    ("DrillGrid", ["NoSuchControl=1"], 2, "no control named NoSuchControl"),
    ("NoSuchForm", [], 2, "no form named NoSuchForm"),
]

# Hand-made broken programs: the invariants must catch each.
BROKEN = [
    ("a G83 with Q 0", "G83 X1 Y2 Z-0.5 R0.1 Q0 F5\nG80\nG0 Z1\n", [(1, 2)]),
    ("a rapid to depth", "G0 X1 Y2\nG0 Z-0.5\nG81 X1 Y2 Z-0.5 R0.1 F5\nG80\nG0 Z1\n", [(1, 2)]),
    ("a hole left out", "G81 X1 Y2 Z-0.5 R0.1 F5\nG80\nG0 Z1\n", [(1, 2), (3, 4)]),
    ("an end below the clearance", "G81 X1 Y2 Z-0.5 R0.1 F5\nG80\nG1 Z-0.1 F5\n", [(1, 2)]),
]


def main(argv):
    if len(argv) > 1 and argv[1] == "--properties":
        return properties(argv[2:])
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    gen_run, ncpost_run = argv[1], argv[2]
    failures = 0
    with tempfile.TemporaryDirectory(prefix="gen-check-") as work:
        for form, actions, holes, clearance, depth in CASES:
            name = "%s %s" % (form, " ".join(actions) or "(defaults)")
            path = os.path.join(work, "NCCODE.DAT")
            if os.path.exists(path):
                os.remove(path)
            done = subprocess.run([gen_run, form] + actions, cwd=work, capture_output=True,
                                  timeout=120)
            if done.returncode != 0:
                print("FAIL %s: gen-run exit %d: %s" % (name, done.returncode,
                                                         done.stderr.decode("latin-1").strip()))
                failures += 1
                continue
            run = rc.post_and_run(ncpost_run, path, {}, start_z=START_Z)
            problems = rc.generator_invariants(run, holes, clearance, depth)
            if form == "DrillBC" and "Barc" not in actions and not problems:
                problems += chord_problems(run, holes, clearance)
            status = "FAIL" if problems else "ok  "
            print("%s %s: %d holes" % (status, name, len(holes)))
            for p in problems:
                print("     " + p)
            failures += bool(problems)
        # The published chord: 8 holes on a 2 inch circle are 0.765367 apart.
        failures += published_chord(gen_run, ncpost_run, work)
        failures += refused_cases(gen_run, work)
    for name, body, holes in BROKEN:
        moves, error = rc.run_rs274(rc.wrap_program(body, "mill", START_Z))
        problems = rc.generator_invariants(rc.Run(body, body, moves, error), holes, 0.1, -0.5)
        print("%s broken fixture, %s: %s" % ("ok  " if problems else "FAIL", name,
                                              "; ".join(problems) or "not caught"))
        failures += not problems
    print("%d failure(s)" % failures)
    return 1 if failures else 0


def refused_cases(gen_run, work):
    failures = 0
    path = os.path.join(work, "NCCODE.DAT")
    for form, actions, status, message in REFUSED:
        with open(path, "wb") as old:
            old.write(b"old\r\n")
        done = subprocess.run([gen_run, form] + actions, cwd=work, capture_output=True, timeout=120)
        stderr = done.stderr.decode("latin-1")
        with open(path, "rb") as now:
            untouched = now.read() == b"old\r\n"
        ok = done.returncode == status and message in stderr and untouched
        print("%s refused %s %s: status %d, %r" % ("ok  " if ok else "FAIL", form, " ".join(actions),
                                                done.returncode, stderr.strip().splitlines()[:1]))
        failures += not ok
    return failures


def hole_positions(run, count, clearance, tol=0.0001):
    """The X Y of the traverses to the R plane that start each hole."""
    out = []
    for move in run.moves:
        if move.kind == "traverse" and abs(move.end[2] - clearance) <= tol:
            xy = (move.end[0], move.end[1])
            if not out or math.dist(out[-1], xy) > tol:
                out.append(xy)
    return out[:count]


def chord_problems(run, holes, clearance):
    n = len(holes)
    radius = math.dist(holes[0], (sum(x for x, _ in holes) / n, sum(y for _, y in holes) / n))
    chord = 2 * radius * math.sin(math.pi / n)
    got = hole_positions(run, n, clearance)
    return ["holes %d and %d are %.6f apart, not the chord %.6f" % (i + 1, i + 2,
            math.dist(got[i], got[i + 1]), chord)
            for i in range(len(got) - 1) if abs(math.dist(got[i], got[i + 1]) - chord) > 0.0002]


def published_chord(gen_run, ncpost_run, work):
    subprocess.run([gen_run, "DrillBC", "Nholes=8", "BC_Dia=2"], cwd=work, check=True,
                   capture_output=True, timeout=120)
    run = rc.post_and_run(ncpost_run, os.path.join(work, "NCCODE.DAT"), {}, start_z=START_Z)
    got = hole_positions(run, 8, 0.1)
    ring = got + got[:1]
    worst = max(abs(math.dist(ring[i], ring[i + 1]) - 0.765367) for i in range(8))
    ok = len(got) == 8 and worst <= 0.0002
    print("%s bolt circle of 8 on 2.0: hole-to-hole distances within %.6f of 0.765367"
          % ("ok  " if ok else "FAIL", worst))
    return 0 if ok else 1


# ---- properties over the field domains -------------------------------------------

OLD = b"old\r\n"
EXTREMES = ["0", "1e30", "1e39", "abc", ""]
# Broken programs for the invariants the property check adds: (what, program,
# surface, need_cut); generator_invariants must name each.
BROKEN_PROPERTIES = [
    ("no feed move at all", "G0 X1 Y1 Z0.1\nG0 X2 Y1\n", 0.0, True),
    ("a feed of 0", "G0 X1 Y1 Z0.1\nG1 Z-0.5 F0\nG0 Z0.1\n", 0.0, True),
    ("a rapid below a stock top at Z -1", "G0 X1 Y1 Z0.1\nG0 Z-1.2\nG1 Z-1.5 F5\nG0 Z0.1\n",
     -1.0, True),
]
# A pocket roughed to 0.65 and finished at 1.25 with a tool of 0.5: a ring
# stands between them and the finish cuts a slot; finish_problems must name it.
BROKEN_FINISH = ("a finish pass 0.6 beyond the roughing",
                 "G0 X0 Y0 Z0.1\nG1 Z-0.5 F5\nG1 X0.65\nG2 X0.65 Y0 I-0.65 J0\nG0 Z0.1\n"
                 "G1 X1.25 Z-0.5\nG2 X1.25 Y0 I-1.25 J0\nG0 Z0.1\n",
                 {"side_cut": lambda v: (0.0, 0.0, 0.25)})


def text_of(value):
    return value if isinstance(value, str) else "%.9g" % value


def form_values(table, changes=None):
    values = {name: default for name, (default, _) in table["fields"].items()}
    values.update(table.get("fixed", {}))
    values.update(changes or {})
    return values


def judge(table, values):
    clearance = table.get("clearance", lambda v: v.get("Zclear", 0.1))(values)
    surface = table.get("surface", lambda v: 0.0)(values)
    stock = table.get("stock", lambda v: None)(values)
    return clearance, surface, stock


def setup(table, values):
    """The point list of a form that has one: as many points as the count asks for."""
    if "points" not in table:
        return []
    count = max(0, min(round(values["Npts"]), len(table["points"]) // 2))
    return ["Npts=%d" % count, "Points=" + ",".join("%g" % c for c in table["points"][:2 * count])]


# gen-run in the property check: the minimal platform draws nothing and loads
# no fonts, which is a third of each run; the dialogs, their messages and the
# files are the same as offscreen (--platform offscreen runs the check there).
GEN_RUN_ENV = dict(os.environ, QT_QPA_PLATFORM="minimal")


def run_form(gen_run, form, table, actions, values):
    """Runs gen-run in a folder of its own holding an old NCCODE.DAT: the gen-run
    line, status, stderr, whether the file was kept and the path (its moves)."""
    form = table.get("form", form)
    args = table.get("actions", []) + setup(table, values) + actions
    line = "gen-run %s %s" % (form, " ".join(args))
    with tempfile.TemporaryDirectory(prefix="gen-prop-") as work:
        path = os.path.join(work, "NCCODE.DAT")
        with open(path, "wb") as old:
            old.write(OLD)
        done = subprocess.run([gen_run, form] + args, cwd=work, capture_output=True, timeout=120,
                              env=GEN_RUN_ENV)
        with open(path, "rb") as now:
            written = now.read()
        kept = written == OLD
    return line, done.returncode, done.stderr.decode("latin-1").strip(), kept, written


class Pending:
    """A path posted and waiting for rs274: its program, and how its moves are
    judged once rs274 ran it (problems is set then)."""

    def __init__(self, gcode, program, judge):
        self.gcode, self.program, self.judge = gcode, program, judge
        self.problems = None


# Paths already posted: many edge values write the same file as another value
# (or as the defaults), and the same file judged the same way is run once.
_POSTED = {}
_POSTED_LOCK = threading.Lock()


def path_problems(ncpost_run, table, written, values, lower_surface):
    """The problems of a written path: "not posted", or one Pending that
    run_pending judges later."""
    clearance, surface, stock = judge(table, values)
    # A top the form does not know is only taken where the clearance is above it.
    if lower_surface and "surface" not in table:
        surface = min(surface, clearance)
    side_cut = table["side_cut"](values) if "side_cut" in table else None
    machine = table.get("machine", {})
    key = (written, repr(sorted(machine.items())), clearance, surface, stock, side_cut)
    with _POSTED_LOCK:
        if key in _POSTED:
            return _POSTED[key]
    with tempfile.TemporaryDirectory(prefix="gen-prop-post-") as work:
        path, library = os.path.join(work, "NCCODE.DAT"), os.path.join(work, "WPOSTS.INI")
        with open(path, "wb") as out:
            out.write(written)
        rc.write_library(library, machine)
        try:
            gcode = rc.post(ncpost_run, library, path)
        except rc.PostError as error:
            return ["not posted: %s" % error]

    def judged(run):
        return judge_run(run, table, values, clearance, surface, stock)

    program = rc.wrap_program(gcode, rc.default_wrap(machine))
    if len(program) > rs274_batch.BATCH_CHARACTERS:
        # A large program runs alone anyway: at once, while other cases wait
        # on their programs, instead of after them all.
        moves, error = rs274_batch.run_to_file(program)
        problems = judged(rc.Run(gcode, program, moves, error))
    else:
        problems = [Pending(gcode, program, judged)]
    with _POSTED_LOCK:
        _POSTED[key] = problems
    return problems


def judge_run(run, table, values, clearance, surface, stock):
    """The invariants of a path the property check made."""
    return (rc.generator_invariants(run, [], clearance, 0.0, surface=surface, stock=stock,
                                    need_cut=True)
            + finish_problems(run.moves, table, values, clearance)
            + shape_problems(run.moves, table, values))


def cut_paths(moves, depth, tol=0.0001):
    """The X Y chains of the feed moves at the depth (rs274's own moves)."""
    chains, at, current = [], None, []
    for move in moves:
        here = move.end[:2]
        if move.kind == "feed" and abs(move.end[2] - depth) <= tol:
            current = current or ([at] if at is not None else [])
            current.append(here)
        elif current:
            chains.append(current)
            current = []
        at = here
    if current:
        chains.append(current)
    return chains


def shape_problems(moves, table, values, tol=2e-3):
    """The offset spline never comes nearer the curve than the tool radius (so
    the tool never cuts into it where it bends towards the tool); the polygon
    pocket leaves no material that the tool could reach standing."""
    shape = table.get("shape")
    if shape is None:
        return []
    from shapely.geometry import LineString, Point, Polygon
    from shapely.ops import unary_union
    count = max(0, min(round(values["Npts"]), len(table["points"]) // 2))
    pts = list(zip(table["points"][0:2 * count:2], table["points"][1:2 * count:2]))
    chains = cut_paths(moves, values["Zdepth"])
    if not chains:
        return []
    if shape == "spline":
        import numpy as np
        from scipy.interpolate import CubicSpline
        p = np.array(pts, dtype=float)
        t = np.concatenate([[0.0], np.cumsum(np.hypot(*np.diff(p, axis=0).T))])
        s = np.linspace(0.0, t[-1], 20000)
        curve = LineString(list(zip(CubicSpline(t, p[:, 0], bc_type="not-a-knot")(s),
                                    CubicSpline(t, p[:, 1], bc_type="not-a-knot")(s))))
        radius = values["TDia"] / 2
        nearest = min(curve.distance(Point(q)) for chain in chains for q in chain)
        # The path is offset from samples one cutting tolerance apart: near a
        # bend as tight as the tool, their chords' normals lean in by up to
        # that tolerance.
        if nearest < radius - max(tol, values["Cuttol"]):
            return ["the tool centre comes %.4f from the curve, inside the tool radius %g"
                    % (nearest, radius)]
        return []
    radius = values["Tdia"] / 2
    poly = Polygon(pts)
    reachable = poly.buffer(-(radius + values["Stock"]), 64, join_style=2).buffer(radius, 64)
    cut = unary_union([LineString(c).buffer(radius, 64) if len(c) > 1 else
                       Point(c[0]).buffer(radius, 64) for c in chains])
    left = reachable.difference(cut)
    # The posted program rounds to 4 decimals: slivers thinner than that pass.
    posts = [g for g in getattr(left, "geoms", [left]) if g.buffer(-2 * tol).area > 0]
    if posts:
        worst = max(posts, key=lambda g: g.area)
        return ["%d island(s) of material left in the pocket, the largest %.3g at %.4f, %.4f"
                % (len(posts), worst.area, worst.centroid.x, worst.centroid.y)]
    return []


def run_pending(results, workers):
    """Runs the programs of the Pending problems through rs274, then puts each
    one's problems in its place."""
    pending = list({id(p): p for _, problems in results for p in problems
                    if isinstance(p, Pending)}.values())
    runs = rs274_batch.run_programs([p.program for p in pending], workers)
    for p, (moves, error) in zip(pending, runs):
        p.problems = p.judge(rc.Run(p.gcode, p.program, moves, error))
    return [(line, [q for p in problems
                    for q in (p.problems if isinstance(p, Pending) else [p])])
            for line, problems in results]


def finish_problems(moves, table, values, clearance, tol=0.0001):
    """A finish pass after roughing takes no more than a side cut: at each depth
    the finish reaches at most side_cut beyond what the roughing reached (so no
    ring of material stands between them and the finish is no slot). The
    passes are the runs of cuts between rapids up to the clearance; the finish
    is the last, the roughing all before it. Reach: the arc's centre's
    distance from the pocket's centre plus the arc's radius."""
    if "side_cut" not in table:
        return []
    cx, cy, side_cut = table["side_cut"](values)
    passes, current = [], []
    for move in moves:
        if move.kind == "traverse" and move.end[2] >= clearance - tol:
            if current:
                passes.append(current)
            current = []
        elif move.kind == "arc":
            current.append(move)
    if current:
        passes.append(current)
    if len(passes) < 2:
        return []  # nothing roughed first: what the finish meets is not known

    def reaches(arcs):
        out = {}
        for arc in arcs:
            reach = (math.dist(arc.centre[:2], (cx, cy)) + math.dist(arc.end[:2], arc.centre[:2]))
            key = round(arc.end[2] / tol)
            out[key] = max(reach, out.get(key, reach))
        return out

    roughed = reaches(a for p in passes[:-1] for a in p)
    problems = []
    for key, reach in sorted(reaches(passes[-1]).items()):
        if key in roughed and reach - roughed[key] > side_cut + tol:
            problems.append("the finish pass at Z %g cuts %.4f beyond the roughing, more than a "
                            "side cut of %g" % (key * tol, reach - roughed[key], side_cut))
    return problems


def random_values(rng, table):
    """Values inside every domain, near the defaults; None when none were found."""
    values = form_values(table)
    ranges = table.get("random", {})

    def sound(trial):
        # Inside every domain, and the clearance above the top of the stock.
        clearance, surface, _ = judge(table, trial)
        return clearance > surface and all(d.holds(trial[n], trial)
                                           for n, (_, d) in table["fields"].items())

    for _ in range(3):
        for name, (default, domain) in table["fields"].items():
            for _ in range(40):
                if domain.text.startswith("whole number"):
                    low, high = (float(x) for x in domain.text.split()[2:5:2])
                    candidate = float(rng.randint(int(low), int(min(high, low + 11))))
                elif name in ranges:
                    candidate = rng.uniform(*ranges[name])
                else:
                    candidate = rng.choice([default * rng.uniform(0.3, 3.0), rng.uniform(-5, 5),
                                            default + rng.uniform(-1, 1)])
                trial = dict(values, **{name: float("%.4f" % candidate)})
                if sound(trial):
                    values = trial
                    break
    return values


def random_case(gen_run, ncpost_run, form, table, values):
    actions = ["%s=%s" % (n, text_of(values[n])) for n in table["fields"] if n != "Npts"]
    line, status, stderr, _, written = run_form(gen_run, form, table, actions, values)
    if status != 0:
        return line, ["exit %d for values inside their domains: %s" % (status, stderr)]
    return line, path_problems(ncpost_run, table, written, values, False)


def edge_case(gen_run, ncpost_run, form, table, name, value):
    text = text_of(value)
    domain = table["fields"][name][1]
    try:
        number = float(text)
    except ValueError:
        number = None
    values = form_values(table, {name: number} if number is not None else None)
    inside = number is not None and domain.holds(number, values)
    # The point list follows the typed count; a count typed badly keeps the default list.
    listed = values if inside or name != "Npts" else form_values(table)
    line, status, stderr, kept, written = run_form(gen_run, form, table, ["%s=%s" % (name, text)],
                                                   listed)
    if status == 1:
        problems = [] if kept else ["refused, but NCCODE.DAT was changed"]
        if text and not stderr:
            problems.append("refused without a message")
        return line, problems
    if status != 0:
        return line, ["exit %d: %s" % (status, stderr)]
    if not inside:
        # What the accepted value made of the path, where it shows.
        return line, (["%s=%s is outside its domain (%s) and was not refused"
                       % (name, text, domain.text)]
                      + path_problems(ncpost_run, table, written, values, True))
    return line, path_problems(ncpost_run, table, written, values, True)


def starter_case(gen_run, ncpost_run, form, table, library, machines):
    """The form's default program posted for the starter library's machine of
    its kind (the lathe for a lathe section, else the mill), run by rs274."""
    values = form_values(table)
    line, status, stderr, _, written = run_form(gen_run, form, table, [], values)
    line += " (starter library)"
    if status != 0:
        return line, ["exit %d for the defaults: %s" % (status, stderr)]
    kind = int(table.get("machine", {}).get("MTYPE", 1))
    name = next((n for n, m in machines.items() if m.get("MTYPE") == kind), None)
    if name is None:
        return line, ["the starter library holds no machine of type %d" % kind]
    clearance, surface, stock = judge(table, values)
    with tempfile.TemporaryDirectory(prefix="gen-prop-starter-") as work:
        path = os.path.join(work, "NCCODE.DAT")
        with open(path, "wb") as out:
            out.write(written)
        try:
            run = cp.post_starter(ncpost_run, library, name, machines[name], path)
        except rc.PostError as error:
            return line, ["not posted for %s: %s" % (name, error)]
    return line, ["%s: %s" % (name, p) for p in
                  rc.generator_invariants(run, [], clearance, 0.0, surface=surface, stock=stock,
                                          need_cut=True)
                  + finish_problems(run.moves, table, values, clearance)]


def property_jobs(rng, gen_run, ncpost_run, library, machines):
    """Every case of the property check, as (function, arguments)."""
    from field_domains import FORMS
    jobs = []
    for form, table in FORMS.items():
        jobs.append((starter_case, (gen_run, ncpost_run, form, table, library, machines)))
        for _ in range(4):
            values = random_values(rng, table)
            jobs.append((random_case, (gen_run, ncpost_run, form, table, values)))
        defaults = form_values(table)
        for name, (default, domain) in table["fields"].items():
            edges = domain.edges(defaults) + [-default] + EXTREMES
            seen = set()
            for value in edges:
                key = text_of(value)
                if key not in seen:
                    seen.add(key)
                    jobs.append((edge_case, (gen_run, ncpost_run, form, table, name, value)))
    return jobs


def is_long_case(job):
    """An edge case at a count in the thousands writes that many holes."""
    run, args = job
    if run is not edge_case:
        return False
    try:
        return abs(float(args[-1])) >= 1000
    except (TypeError, ValueError):
        return False


def jobs_of_part(jobs, seed, part, parts):
    """The K-th of N parts: the long cases are dealt out one a part first,
    from the second part on (the first also runs the broken fixtures), and
    the others follow them in a shuffled order, so that no part waits on two
    long cases while another is done. Each part starts its long cases first,
    so they run beside the short ones instead of after them."""
    order = list(range(len(jobs)))
    random.Random(seed).shuffle(order)
    long_ones = [i for i in order if is_long_case(jobs[i])]
    short_ones = [i for i in order if not is_long_case(jobs[i])]
    dealt = long_ones + short_ones
    return [jobs[i] for n, i in enumerate(dealt) if (n + 1) % parts == part - 1]


def properties(args):
    seed = 2018
    part, parts = 1, 1
    while len(args) >= 2 and args[0] in ("--seed", "--platform", "--part"):
        if args[0] == "--seed":
            seed = int(args[1])
        elif args[0] == "--part":
            part, parts = (int(n) for n in args[1].split("/"))
        else:
            GEN_RUN_ENV["QT_QPA_PLATFORM"] = args[1]
        args = args[2:]
    if not 1 <= part <= parts:
        sys.stderr.write(__doc__)
        return 2
    if len(args) != 2:
        sys.stderr.write(__doc__)
        return 2
    gen_run, ncpost_run = args
    rng = random.Random(seed)
    print("property check, seed %d, part %d of %d" % (seed, part, parts))
    # The machines a first start writes post every form's default program.
    starter_folder = tempfile.TemporaryDirectory(prefix="gen-prop-library-")
    with open(os.path.join(starter_folder.name, "NCCODE.DAT"), "wb") as seed_path:
        seed_path.write(OLD)
    library, machines = cp.starter_library(ncpost_run, starter_folder.name,
                                           os.path.join(starter_folder.name, "NCCODE.DAT"))
    jobs = property_jobs(rng, gen_run, ncpost_run, library, machines)
    jobs = jobs_of_part(jobs, seed, part, parts)
    failures = 0
    # Each case waits on its programs: one worker per core keeps the cores busy.
    workers = os.cpu_count() or 4
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        results = list(pool.map(lambda job: job[0](*job[1]), jobs))
    for line, problems in run_pending(results, workers):
        if problems:
            failures += 1
            print("FAIL %s" % line)
            for p in problems[:3]:
                print("     " + p)
    print("%d cases" % len(jobs))
    if part != 1:
        print("%d failure(s)" % failures)
        return 1 if failures else 0
    for what, body, surface, need_cut in BROKEN_PROPERTIES:
        moves, error = rc.run_rs274(rc.wrap_program(body, "mill"))
        problems = rc.generator_invariants(rc.Run(body, body, moves, error), [], 0.1, -0.5,
                                           surface=surface, need_cut=need_cut)
        print("%s broken fixture, %s: %s" % ("ok  " if problems else "FAIL", what,
                                              "; ".join(problems) or "not caught"))
        failures += not problems
    # Programs run together in rs274: an error stays with the program that made it.
    good = rc.wrap_program("G0 X1 Y1 Z0.1\nG1 Z-0.5 F5\nG0 Z0.1\n", "mill")
    broken = rc.wrap_program(BROKEN[0][1], "mill")
    runs = rs274_batch.run_programs([good, broken, good], 2)
    alone = rc.run_rs274(good)[0]
    ok = ([bool(error) for _, error in runs] == [False, True, False]
          and all([m.end for m in moves] == [m.end for m in alone] for moves, _ in runs[::2]))
    print("%s broken fixture, %s among programs run together: %s"
          % ("ok  " if ok else "FAIL", BROKEN[0][0], runs[1][1] or "not caught"))
    failures += not ok
    what, body, table = BROKEN_FINISH
    moves, _ = rc.run_rs274(rc.wrap_program(body, "mill"))
    problems = finish_problems(moves, table, {}, 0.1)
    print("%s broken fixture, %s: %s" % ("ok  " if problems else "FAIL", what,
                                          "; ".join(problems) or "not caught"))
    failures += not problems
    print("%d failure(s)" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

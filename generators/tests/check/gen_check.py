#!/usr/bin/python3
"""End-to-end check of the hole patterns: gen-run writes NCCODE.DAT for a
case, ncpost-run posts it for the default mill, rs274 runs the program, and
the generator invariants of rs274_check hold for every case. The expected
hole positions are worked out here from the patterns' own definitions, not
from the program. Bolt circles are also measured against the published chord
D sin(180/n). Last, the invariants are shown to fail on broken programs.

    gen_check.py GEN_RUN NCPOST_RUN
"""

import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "..", "ncpost", "tests", "rs274"))
import rs274_check as rc  # noqa: E402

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
    ("Drillran", ["Npts=2", "Points=0.25,-1,4"] + G83 + DEEP, [(0.25, -1), (4, 0)], 0.2, -1.25),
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


if __name__ == "__main__":
    sys.exit(main(sys.argv))

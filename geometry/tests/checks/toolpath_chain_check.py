#!/usr/bin/python3
"""Independent check of the geometry window's tool paths.

A table of contours, in inch and again scaled by 25.4 in metric, is turned
into tool paths by geom-script: Cut All (lift Yes and No) and Tangent to Two
passes around each contour outside and inside, with stock 0 and 0.01. Each
path is generated into NCCODE.DAT, posted by ncpost-run for mill machines
(arcs as R, as I/J and as chords; absolute and incremental) and run by rs274
through ncpost/tests/rs274/rs274_check.py. Then:

  - every program runs without an rs274 error;
  - no traverse that moves in X or Y has Z below 0 (the stock top) at either
    end;
  - the feed moves at the cutting depth, sampled every 0.005 and every half
    degree, lie on the contour's shapely offset (buffer(d + stock, mitre
    joins), exteriors as LineStrings), and every vertex of the offset lies on
    the path: the whole contour is cut and nothing else.

An OD lathe profile with "OD" compensation is posted for a lathe and run in
the XZ plane; with the nose radius added back in both axes the path is the
profile. The same profile saved before any compensation was chosen and
opened again is cut on size: the path is the profile itself. The drilling of selected points and arc centres is posted and run:
rs274 executes the cycles, which must drill every hole at its X and Y to the
depth from the R plane. A new drawing's rectangle cut by Cut All is run twice
in a row: it starts and ends at the clearance plane and no rapid runs below it.

The mill cases run side by side, each in a folder of its own, on half the
cores.

    toolpath_chain_check.py GEOM_SCRIPT NCPOST_RUN

chain_programs_dump.py writes the same mill programs for the post's npm
check. Debian's python3 with python3-shapely;
fails (never skips) when a tool is missing.
"""

import concurrent.futures
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ncpost", "tests", "rs274"))
import rs274_check as rc  # noqa: E402

try:
    from shapely.geometry import LineString, Point, Polygon
    from shapely.ops import unary_union
except ImportError as error:
    print("shapely is not installed (Debian package python3-shapely; run scripts/setup): %s"
          % error)
    sys.exit(1)

MILLS = [
    ("R abs", {}),
    ("R inc", {"ABSINC": 2}),
    ("IJ abs", {"ARCTYPE": 1}),
    ("IJ inc", {"ARCTYPE": 1, "ABSINC": 2}),
    ("chords abs", {"ARCTYPE": 6}),
    ("chords inc", {"ARCTYPE": 6, "ABSINC": 2}),
]
LATHE = {"MTYPE": 2, "LXFORMAT": 0, "ARCTYPE": 1, "FDIGITS": 4}  # the default 0.005 ipr feed
ARC_TOLERANCE = 0.001   # chords, inch
TOOL = 0.5              # tool diameter, inch
STEP = 0.005
STEP_ANGLE = math.radians(0.5)


def L(a, b):
    return ("L", a, b)


def A(centre, r, start, end):
    """An arc counter-clockwise from start to end (degrees)."""
    return ("A", centre, r, start, end)


def rounded_rectangle(w, h, r):
    return [L((r, 0), (w - r, 0)), A((w - r, r), r, 270, 360),
            L((w, r), (w, h - r)), A((w - r, h - r), r, 0, 90),
            L((w - r, h), (r, h)), A((r, h - r), r, 90, 180),
            L((0, h - r), (0, r)), A((r, r), r, 180, 270)]


def polyline(points):
    return [L(points[i], points[(i + 1) % len(points)]) for i in range(len(points))]


# Each contour: a list of rings, each a list of elements in counter-clockwise
# order, end to end.
CONTOURS = {
    "rectangle": [polyline([(0, 0), (4, 0), (4, 2), (0, 2)])],
    "l_shape": [polyline([(0, 0), (3, 0), (3, 1), (1, 1), (1, 3), (0, 3)])],
    "triangle30": [polyline([(0, 0), (4, 0), (4, 4 * math.tan(math.radians(30)))])],
    "fillets": [rounded_rectangle(4, 2, 0.5)],
    "slot": [[L((0, 0), (3, 0)), A((3, 0.5), 0.5, 270, 90), L((3, 1), (0, 1)),
              A((0, 0.5), 0.5, 90, 270)]],
    "two_circles": [[A((0, 0), 1, 0, 360)], [A((3, 0), 1, 0, 360)]],
}


def scale_element(e, k):
    if e[0] == "L":
        return ("L", (e[1][0] * k, e[1][1] * k), (e[2][0] * k, e[2][1] * k))
    return ("A", (e[1][0] * k, e[1][1] * k), e[2] * k, e[3], e[4])


def element_points(e, fine=True):
    """Points along an element, start to end."""
    if e[0] == "L":
        return [e[1], e[2]]
    (cx, cy), r, a1, a2 = e[1], e[2], math.radians(e[3]), math.radians(e[4])
    if a2 <= a1:
        a2 += 2 * math.pi
    n = max(2, int(math.ceil((a2 - a1) / math.radians(0.25))))
    return [(cx + r * math.cos(a1 + (a2 - a1) * i / n), cy + r * math.sin(a1 + (a2 - a1) * i / n))
            for i in range(n + 1)]


def ring_polygon(ring):
    points = []
    for e in ring:
        points.extend(element_points(e)[:-1])
    return Polygon(points)


def offset_rings(rings, distance):
    """The exteriors of the contour's shapely offset, as LineStrings."""
    shape = unary_union([ring_polygon(r) for r in rings])
    if distance != 0:
        shape = shape.buffer(distance, join_style=2, mitre_limit=1000)
    polygons = getattr(shape, "geoms", [shape])
    return [LineString(list(p.exterior.coords)) for p in polygons]


def entity_rows(rings):
    rows = []
    for ring in rings:
        for e in ring:
            if e[0] == "L":
                rows.append(" 2 11 0 0 %r %r 0 %r %r 0 0" % (e[1][0], e[1][1], e[2][0], e[2][1]))
            else:
                rows.append(" 3 11 0 0 %r %r %r 0 0 %r %r" % (e[1][0], e[1][1], e[2], e[3], e[4]))
    return "\r\n".join(rows) + "\r\n"


def pick_point(e):
    if e[0] == "L":
        return ((e[1][0] + e[2][0]) / 2, (e[1][1] + e[2][1]) / 2)
    (cx, cy), r, a1, a2 = e[1], e[2], e[3], e[4]
    if a2 <= a1:
        a2 += 360
    m = math.radians((a1 + a2) / 2)
    return (cx + r * math.cos(m), cy + r * math.sin(m))


def unit(v):
    n = math.hypot(v[0], v[1])
    return (v[0] / n, v[1] / n)


def end_direction(e, at_start):
    """The direction of travel at an element's start or end."""
    if e[0] == "L":
        return unit((e[2][0] - e[1][0], e[2][1] - e[1][1]))
    a = math.radians(e[3] if at_start else e[4])
    return (-math.sin(a), math.cos(a))


def junction_point(e):
    return element_points(e)[-1]


def tool_location(prev, nxt, d, outside):
    """A point near the junction of prev and nxt on the chosen side."""
    v = junction_point(prev)
    t1, t2 = end_direction(prev, False), end_direction(nxt, True)
    n1, n2 = (t1[1], -t1[0]), (t2[1], -t2[0])  # outward normals of a CCW ring
    b = (n1[0] + n2[0], n1[1] + n2[1])
    if math.hypot(*b) < 1e-9:
        b = n1
    b = unit(b)
    s = 0.5 * d if outside else -0.5 * d
    return (v[0] + b[0] * s, v[1] + b[1] * s)


def fmt(v):
    return repr(float(v))


def tangent_script(ring, d_tool, stock, outside, k):
    """geom-script lines that cut around one ring by Tangent to Two."""
    d = d_tool / 2 + stock
    out = ["dialog ok TTD=%s TStock=%s Brapid" % (fmt(d_tool), fmt(stock)),
           "run mnutsettings", "dialog ok", "run mnuzaxis"]
    n = len(ring)

    def junction(i, mode):
        prev, nxt = ring[i % n], ring[(i + 1) % n]
        p1, p2 = pick_point(prev), pick_point(nxt)
        tl = tool_location(prev, nxt, d, outside)
        lines = ["click %s %s" % (fmt(p1[0]), fmt(p1[1])), "click %s %s" % (fmt(p2[0]), fmt(p2[1])),
                 "click %s %s" % (fmt(tl[0]), fmt(tl[1]))]
        if prev[0] == "A":
            lines.insert(0, "dialog ok %s" % mode)
        return lines

    # To above the corner before the first element, down, around, up.
    out += junction(n - 1, "Brapid") + ["esc", "run mnutanto2"]
    out += ["dialog ok BspindleDown", "dialog ok", "run mnuzaxis",
            "dialog ok Blinear", "run mnutsettings"]
    for i in range(n):
        out += junction(i, "Bccw")
    out += ["esc", "run mnutanto2", "dialog ok Bspindleup", "dialog ok", "run mnuzaxis"]
    return out


def run_script(geom_script, folder, lines):
    text = "\n".join(lines) + "\n"
    done = subprocess.run([geom_script], input=text.encode(), capture_output=True, cwd=folder,
                          timeout=120)
    out = done.stdout.decode("latin-1")
    if done.returncode != 0:
        raise RuntimeError("geom-script failed: %s" % done.stderr.decode("latin-1"))
    return out


def cases():
    """(name, metric, rings, script lines, offset distance, links allowed)."""
    for metric in (False, True):
        k = 25.4 if metric else 1.0
        unit_name = "mm" if metric else "in"
        for name, rings0 in CONTOURS.items():
            rings = [[scale_element(e, k) for e in r] for r in rings0]
            head = ["mode mill %s" % ("metric" if metric else "inch"), "append contour.ent"]
            start = junction_point(rings[0][-1])
            for lift in (True, False):
                yield ("%s_%s_cutall_%s" % (name, unit_name, "lift" if lift else "nolift"), metric,
                       rings, head + ["answer %s" % ("yes" if lift else "no"),
                                      "click %s %s" % (fmt(start[0]), fmt(start[1])),
                                      "run cutall"], 0.0, not lift)
            if name == "two_circles":
                continue  # one circle alone gives Tangent to Two no second entity
            for outside in (True, False):
                for stock in (0.0, 0.01):
                    lines = head[:]
                    for ring in rings:
                        lines += tangent_script(ring, TOOL * k, stock * k, outside, k)
                    d = (TOOL / 2 + stock) * k
                    yield ("%s_%s_tan2_%s_stock%g" % (name, unit_name, "out" if outside else "in",
                                                    stock), metric, rings, lines,
                           d if outside else -d, False)


def generate(geom_script, folder, rings, lines):
    with open(os.path.join(folder, "contour.ent"), "w", newline="") as f:
        f.write(entity_rows(rings))
    out = run_script(geom_script, folder, ["folder " + folder] + lines + ["run mnutpost"])
    messages = [l for l in out.splitlines() if l.startswith("MESSAGE:") and "Lift The Tool" not in l]
    if "POST WINDOW" not in out:
        raise RuntimeError("no NCCODE.DAT was generated: %s" % messages)
    return messages


def path_moves(moves):
    """(kind, start, move) with the start of each move (rs274 starts at 0)."""
    at = (0.0, 0.0, 0.0)
    for m in moves:
        yield m, at
        at = m.end


def sample_move(m, start, step, step_angle):
    if m.kind != "arc":
        n = max(1, int(math.ceil(math.dist(start[:2], m.end[:2]) / step)))
        return [(start[0] + (m.end[0] - start[0]) * i / n, start[1] + (m.end[1] - start[1]) * i / n)
                for i in range(n + 1)]
    cx, cy = m.centre[0], m.centre[1]
    r = math.hypot(start[0] - cx, start[1] - cy)
    a1 = math.atan2(start[1] - cy, start[0] - cx)
    a2 = math.atan2(m.end[1] - cy, m.end[0] - cx)
    sweep = (a2 - a1) * m.turn % (2 * math.pi)
    if sweep < 1e-9:
        sweep = 2 * math.pi
    n = max(1, int(math.ceil(max(sweep / step_angle, sweep * r / step))))
    return [(cx + r * math.cos(a1 + m.turn * sweep * i / n), cy + r * math.sin(a1 + m.turn * sweep * i / n))
            for i in range(n + 1)]


def check_run(run, depth, targets, tol, links, scale):
    problems = []
    if run.error:
        return ["rs274: %s" % run.error]
    on_path = []
    for m, start in path_moves(run.moves):
        moved = math.dist(start[:2], m.end[:2]) > 1e-6
        if m.kind == "traverse" and moved and (start[2] < -1e-6 or m.end[2] < -1e-6):
            problems.append("a rapid below the stock top: %s" % m.line)
        if m.kind == "traverse" or abs(start[2] - depth) > tol or abs(m.end[2] - depth) > tol:
            continue
        pts = sample_move(m, start, STEP * scale, STEP_ANGLE)
        far = [p for p in pts if min(t.distance(Point(p)) for t in targets) > tol]
        if far:
            ends_on = all(min(t.distance(Point(p)) for t in targets) <= tol for p in (pts[0], pts[-1]))
            if not (links and m.kind == "feed" and ends_on):
                problems.append("%d samples off the offset, e.g. (%.5f, %.5f): %s"
                                % (len(far), far[0][0], far[0][1], m.line))
        on_path.extend(pts)
    if len(on_path) < 2:
        return problems + ["no feed moves at the depth"]
    path = LineString(on_path)
    for t in targets:
        missed = [c for c in t.coords if path.distance(Point(c)) > tol]
        if missed:
            problems.append("%d offset vertices not cut, e.g. (%.5f, %.5f)"
                            % (len(missed), missed[0][0], missed[0][1]))
    return problems


def post_and_run(ncpost_run, toolpath, machine, metric, tolerance=None):
    with tempfile.TemporaryDirectory(prefix="chain-post-") as work:
        library = os.path.join(work, "WPOSTS.INI")
        rc.write_library(library, machine)
        gcode = rc.post(ncpost_run, library, toolpath, tolerance)
    program = rc.wrap_program(gcode, rc.default_wrap(machine))
    if metric:
        program = program.replace("G20", "G21", 1)
    moves, error = rc.run_rs274(program)
    return rc.Run(gcode, program, moves, error)


def mill_case(geom_script, ncpost_run, case):
    """Generates one case in a folder of its own and checks it on every mill;
    returns (programs posted, failures)."""
    name, metric, rings, lines, distance, links = case
    k = 25.4 if metric else 1.0
    failures = []
    count = 0
    with tempfile.TemporaryDirectory(prefix="chain-case-") as work:
        messages = generate(geom_script, work, rings, lines)
        if messages:
            return 0, ["%s: messages %s" % (name, messages)]
        targets = offset_rings(rings, distance)
        depth = -10.0 if metric else -0.5
        toolpath = os.path.join(work, "NCCODE.DAT")
        for machine_name, machine in MILLS:
            chords = machine.get("ARCTYPE") == 6
            tol = ((ARC_TOLERANCE if chords else 0.0) + 0.0004) * k
            try:
                run = post_and_run(ncpost_run, toolpath, machine, metric,
                                   ARC_TOLERANCE * k if chords else None)
            except rc.PostError as error:
                failures.append("%s / %s: %s" % (name, machine_name, error))
                continue
            count += 1
            for p in check_run(run, depth, targets, tol, links, k):
                failures.append("%s / %s: %s" % (name, machine_name, p))
    return count, failures


def workers():
    """Processes for the cases: half the cores (the rest for the other tests
    ctest runs beside this one), at least one."""
    return max(1, min(8, (os.cpu_count() or 2) // 2))


def mill_checks(geom_script, ncpost_run, failures):
    """Every case on every mill, the cases side by side in processes of their
    own; the failures in the order of the cases."""
    count = 0
    with concurrent.futures.ProcessPoolExecutor(max_workers=workers()) as pool:
        futures = [pool.submit(mill_case, geom_script, ncpost_run, case) for case in cases()]
        for future in futures:
            posted, problems = future.result()
            count += posted
            failures.extend(problems)
    return count


LATHE_PROFILE = [L((0, 0), (0, 0.4)), L((0, 0.4), (-0.1, 0.5)), L((-0.1, 0.5), (-1.0, 0.5)),
                 A((-1.0, 0.6), 0.1, 180, 270), L((-1.1, 0.6), (-1.1, 0.9))]


def lathe_cut(geom_script, ncpost_run, work, failures, name, steps, shift):
    """Cuts the lathe profile after steps, posts it and checks in rs274's XZ
    plane that, with shift (the nose radius of the compensation, 0 for none)
    added back in both axes, the path is the profile."""
    # Drawing X is the lathe Z, drawing Y the lathe X (a radius).
    # The fillet runs from the diameter (at 270 degrees) up to the shoulder.
    profile = LATHE_PROFILE
    with open(os.path.join(work, "contour.ent"), "w", newline="") as f:
        f.write(entity_rows([profile]))
    for script in steps[:-1]:
        run_script(geom_script, work, script)
    out = run_script(geom_script, work, steps[-1] + ["answer no", "click 0 0", "run cutall", "run mnutpost"])
    if "POST WINDOW" not in out:
        failures.append("%s: no NCCODE.DAT: %s" % (name, out))
        return 0
    run = post_and_run(ncpost_run, os.path.join(work, "NCCODE.DAT"), LATHE, False)
    if run.error:
        failures.append("%s: rs274: %s" % (name, run.error))
        return 1
    target = LineString([p for e in profile for p in element_points(e)])
    on_path = []
    for m, start in path_moves(run.moves):
        if m.kind == "traverse":
            continue
        # rs274 in XZ: end (x, y, z); the drawing point is (z, x), the shift added back.
        s = (start[2] + shift, start[0] + shift)
        if m.kind == "arc":
            centre = (m.centre[2] + shift, m.centre[0] + shift)
            mm = rc.Move("arc", (m.end[2] + shift, m.end[0] + shift, 0), (centre[0], centre[1], 0),
                         m.turn, "XY", m.line)
        else:
            mm = rc.Move("feed", (m.end[2] + shift, m.end[0] + shift, 0), None, 0, "XY", m.line)
        pts = sample_move(mm, s, STEP, STEP_ANGLE)
        if (math.dist(pts[0], (shift, shift)) < 1e-9 and mm.kind == "feed"
                and target.distance(Point(pts[0])) > 0.0004):
            pts = pts[-1:]  # the move from the machine's start, off the profile, is no cut
        far = [p for p in pts if target.distance(Point(p)) > 0.0004]
        if far:
            failures.append("%s: %d samples off the profile, e.g. (%.5f, %.5f): %s"
                            % (name, len(far), far[0][0], far[0][1], m.line))
        on_path.extend(pts)
    path = LineString(on_path)
    missed = [c for c in target.coords if path.distance(Point(c)) > 0.0004]
    if missed:
        failures.append("%s: %d profile points not cut, e.g. %s" % (name, len(missed), missed[0]))
    return 1


def lathe_check(geom_script, ncpost_run, work, failures):
    radius = 0.03125
    start = ["folder " + work, "mode lathe inch"]
    # "OD" chosen in the settings: the path runs a nose radius off the profile.
    count = lathe_cut(geom_script, ncpost_run, work, failures, "lathe OD", [
        start + ["append contour.ent", "dialog ok TTD=%r Tfeed=5 Bod" % radius, "run mnutsettings"]],
        radius)
    # No compensation chosen, the drawing saved and opened again: on size.
    count += lathe_cut(geom_script, ncpost_run, work, failures, "lathe reopened", [
        start + ["append contour.ent", "save part.qbg"],
        start + ["open part.qbg"]], 0.0)
    return count


def drill_check(geom_script, ncpost_run, work, failures):
    rows = (" 1 11 0 0 1.5 0.5 0 0 0 0 0\r\n 3 11 0 0 3 1 0.25 0 0 0 360\r\n"
            " 2 11 0 0 0 0 0 1 1 0 0\r\n 1 11 0 0 -2 2.5 0 0 0 0 0\r\n")
    with open(os.path.join(work, "contour.ent"), "w", newline="") as f:
        f.write(rows)
    count = 0
    for cycle in ("Bstd", "Bpeck"):
        out = run_script(geom_script, work, [
            "folder " + work, "mode mill inch", "append contour.ent",
            "dialog ok Bo3", "dialog ok Zdepth=-0.75 Zclear=0.1 Zpeck=0.2 Feed=4 %s" % cycle,
            "run drillselected"])
        if "POST WINDOW" not in out:
            failures.append("drill: no NCCODE.DAT: %s" % out)
            continue
        for machine_name, machine in MILLS[:2]:
            run = post_and_run(ncpost_run, os.path.join(work, "NCCODE.DAT"), machine, False)
            count += 1
            holes = [(1.5, 0.5), (3.0, 1.0), (-2.0, 2.5)]
            for p in rc.generator_invariants(run, holes, 0.1, -0.75):
                failures.append("drill %s / %s: %s" % (cycle, machine_name, p))
    return count


def restart_check(geom_script, ncpost_run, work, failures):
    """A new drawing's rectangle through Cut All, posted and run twice in a
    row, the second run from where the first left the tool: the program
    starts and ends at the clearance plane, and no traverse that moves in X
    or Y runs below it."""
    clearance = 0.1
    with open(os.path.join(work, "contour.ent"), "w", newline="") as f:
        f.write(entity_rows([polyline([(1, 1), (4, 1), (4, 3), (1, 3)])]))
    count = 0
    for lift in ("yes", "no"):
        out = run_script(geom_script, work, [
            "folder " + work, "mode mill inch", "append contour.ent",
            "answer " + lift, "click 1 1", "run cutall", "run mnutpost"])
        if "POST WINDOW" not in out:
            failures.append("restart (lift %s): no NCCODE.DAT: %s" % (lift, out))
            continue
        # Absolute programs only: an incremental one starts wherever it is run.
        for machine_name, machine in [m for m in MILLS if "ABSINC" not in m[1]]:
            with tempfile.TemporaryDirectory(prefix="chain-post-") as post_work:
                library = os.path.join(post_work, "WPOSTS.INI")
                rc.write_library(library, machine)
                gcode = rc.post(ncpost_run, library, os.path.join(work, "NCCODE.DAT"))
            program = rc.wrap_program(gcode + "\n" + gcode, "mill")
            moves, error = rc.run_rs274(program)
            count += 1
            where = "restart (lift %s) / %s" % (lift, machine_name)
            if error:
                failures.append("%s: rs274: %s" % (where, error))
                continue
            if not moves or abs(moves[0].end[2] - clearance) > 1e-6:
                failures.append("%s: the program does not start at the clearance" % where)
            if abs(moves[-1].end[2] - clearance) > 1e-6:
                failures.append("%s: the program ends at Z%g, not at the clearance"
                                % (where, moves[-1].end[2]))
            for m, start in path_moves(moves):
                moved = math.dist(start[:2], m.end[:2]) > 1e-6
                if m.kind == "traverse" and moved and min(start[2], m.end[2]) < clearance - 1e-6:
                    failures.append("%s: a rapid below the clearance: %s" % (where, m.line))
    return count


def dump(folder):
    geom_script = os.environ.get("GEOM_SCRIPT")
    if not geom_script:
        print("toolpath_chain_check: GEOM_SCRIPT is not set", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory(prefix="chain-dump-") as work:
        for name, metric, rings, lines, distance, links in cases():
            generate(geom_script, work, rings, lines)
            with open(os.path.join(work, "NCCODE.DAT"), "rb") as src:
                data = src.read()
            with open(os.path.join(folder, name + ".dat"), "wb") as dst:
                dst.write(data)
            print(name)
    return 0


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 1
    geom_script, ncpost_run = argv[1], argv[2]
    failures = []
    try:
        posts = mill_checks(geom_script, ncpost_run, failures)
        with tempfile.TemporaryDirectory(prefix="chain-check-") as work:
            posts += lathe_check(geom_script, ncpost_run, work, failures)
            posts += drill_check(geom_script, ncpost_run, work, failures)
            posts += restart_check(geom_script, ncpost_run, work, failures)
    except rc.ToolMissing as error:
        print("toolpath chain check: %s" % error)
        return 1
    print("toolpath chain check: %d programs posted and run by rs274" % posts)
    if failures:
        print("\n".join(failures))
        print("toolpath chain check: %d problem(s)" % len(failures))
        return 1
    print("toolpath chain check: every path runs, stays above the stock in rapids and cuts its offset")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

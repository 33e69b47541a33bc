#!/usr/bin/python3
"""Independent check of the post with the rs274 interpreter.

Every mill fixture is posted for mills (absolute and incremental; arcs as R,
as I J and as chords) and the lathe fixtures for lathes with each X factor
(arcs as R and as I K, absolute and incremental); rs274 runs each post. The
moves it makes must meet the records:
  - no error;
  - every rapid and feed ends on its record within the output's rounding;
  - each hole is a rapid to (x, y, R plane), then a feed to (x, y, bottom),
    the peck and retract moves staying over the hole;
  - an arc ends on its record, about the record's centre, turning its way;
    on a lathe with a negative X factor the mirror image, turning the other
    way; chords end on the arc.
The machines of the starter library, which ncpost-run --starter writes into
a fresh folder as the program does at its first start, are checked the same
way: its mill with every mill fixture, its lathe with the lathe fixtures; its
DXF output must read in ezdxf and its listing post without a message.
A few programs written here by hand show that the check sees the faults it
is for (an arc turning the wrong way, a cycle the control refuses).
Last, one quarter arc of radius 10 is posted as chords for tolerances from
0.01 down: every chord strays from the arc by no more than the tolerance
(plus the output's rounding), the chord count never falls as the tolerance
falls, and a tolerance of 0, a negative one and one whose chords would pass
the 2,000,000-record budget are refused with nothing posted.

    check_posts.py NCPOST_RUN NCPOST_FIXTURES
Fails, never skips, when rs274 is missing.
"""

import math
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rs274_check as rc  # noqa: E402

ROUND = 0.00005           # the posts' last place (4 decimals)
PRINTED = 0.00005         # rs274 prints 4 decimals
POS_TOL = ROUND + PRINTED + 2e-6
CENTRE_TOL_IJ = 2 * math.sqrt(2) * (ROUND + PRINTED) + 2e-6
ARC_TOLERANCE = 0.001

MILLS = [
    ("mill R abs", {}),
    ("mill R inc", {"ABSINC": 2}),
    ("mill IJ abs", {"ARCTYPE": 1}),
    ("mill IJ inc", {"ARCTYPE": 1, "ABSINC": 2}),
    ("mill chords abs", {"ARCTYPE": 6}),
    ("mill chords inc", {"ARCTYPE": 6, "ABSINC": 2}),
]
LATHES = [
    ("lathe f%s %s %s" % (factor, arc, mode),
     {"MTYPE": 2, "LXFORMAT": lx, "ARCTYPE": 5 if arc == "R" else 1, "ABSINC": 1 if mode == "abs" else 2})
    for lx, factor in ((0, 2), (1, 1), (2, -1), (3, -2))
    for arc in ("R", "IK")
    for mode in ("abs", "inc")
]
# Lathe drill cycles run along Z, which rs274 drills along Y in the lathe's
# plane: those posts are left to the golden tables.
LATHE_FIXTURES_CHECKED = ("lathe", "lathe-arcs")


def read_ini(path):
    """The sections of an INI file: {section: {key: value}}, values trimmed."""
    sections, current = {}, None
    with open(path, encoding="latin-1") as f:
        for line in f.read().splitlines():
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], {})
            elif current is not None and "=" in line:
                key, value = line.split("=", 1)
                current[key.strip()] = value.strip()
    return sections


def starter_library(ncpost_run, folder, toolpath):
    """Writes the starter library into the fresh folder the way a first start
    does; returns its path and {name: machine section with numbers as int}."""
    library = os.path.join(folder, "WPOSTS.INI")
    subprocess.run([ncpost_run, "--starter", library, "", toolpath], capture_output=True,
                   timeout=120)
    if not os.path.exists(library):
        raise rc.PostError(1, "ncpost-run --starter wrote no library in a fresh folder", "")
    sections = read_ini(library)
    listed = sections.get("Machine Names", {})
    machines = {}
    for i in range(1, int(listed.get("Number", "0")) + 1):
        name = listed["Machine%d" % i]
        machines[name] = {k: int(v) if re.fullmatch(r"-?\d+", v) else v
                          for k, v in sections.get(name, {}).items()}
    return library, machines


def post_starter(ncpost_run, library, name, machine, toolpath):
    """Posts toolpath for a machine of the starter library and runs it."""
    gcode = rc.post(ncpost_run, library, toolpath, ARC_TOLERANCE, machine_name=name)
    program = rc.wrap_program(gcode, rc.default_wrap(machine))
    moves, error = rc.run_rs274(program)
    return rc.Run(gcode, program, moves, error)


def check_starter_outputs(ncpost_run, library, machines, toolpaths, failures):
    """The starter DXF output reads in ezdxf, with entities drawn; the
    listing posts without a message."""
    for name, machine in machines.items():
        if machine.get("MTYPE") not in (3, 4):
            continue
        drawn = 0
        for path in toolpaths:
            what = "starter %s / %s" % (name, os.path.basename(path))
            done = subprocess.run([ncpost_run, library, name, path], capture_output=True,
                                  timeout=120)
            if done.returncode != 0 or done.stderr:
                failures.append("%s: exit %d, %s" % (what, done.returncode,
                                                     done.stderr.decode("latin-1").strip()))
            elif machine["MTYPE"] == 3:
                count, problem = read_with_ezdxf(done.stdout)
                drawn += count
                if problem:
                    failures.append("%s: %s" % (what, problem))
        if machine["MTYPE"] == 3 and drawn == 0:
            failures.append("starter %s: ezdxf reads no entity in any post" % name)


def read_with_ezdxf(dxf_bytes):
    """(entities in the model space, None) or (0, what ezdxf said)."""
    checker = ("import ezdxf, sys\n"
               "print(len(ezdxf.readfile(sys.argv[1]).modelspace()))\n")
    with tempfile.NamedTemporaryFile(suffix=".dxf", delete=False) as out:
        out.write(dxf_bytes)
    try:
        done = subprocess.run(["/usr/bin/python3", "-c", checker, out.name], capture_output=True,
                              text=True, timeout=120)
    finally:
        os.unlink(out.name)
    if done.returncode != 0:
        return 0, "ezdxf cannot read it: %s" % (done.stderr.strip().splitlines() or [""])[-1]
    return int(done.stdout.strip()), None


def read_records(text):
    """The records of a tool-path file, by the file's reading rule."""
    tokens = [t for t in re.split(r"[\s,]+", text) if t]
    records, i = [], 0
    carried = {"r": 0.0, "q": 0.0, "cx": 0.0, "cy": 0.0}

    def take():
        nonlocal i
        if i >= len(tokens):
            raise ValueError("fixture ends inside a record")
        value = float(tokens[i])
        i += 1
        return value

    while i < len(tokens):
        code = int(take())
        if code == -999:
            break
        rec = {"code": code, "x": take(), "y": take(), "z": take(), "f": take(), **carried}
        if 80 < code < 90:
            rec["r"], rec["q"] = take(), take()
        if code in (2, 3):
            rec["cx"], rec["cy"] = take(), take()
        carried = {k: rec[k] for k in ("r", "q", "cx", "cy")}
        records.append(rec)
    return records


def near(a, b, tol=POS_TOL):
    return all(abs(p - q) <= tol for p, q in zip(a, b))


def dist(a, b):
    return math.sqrt(sum((p - q) ** 2 for p, q in zip(a, b)))


def r_centre_tolerance(radius, start, end):
    """How far a centre from R may move with rounded ends and radius."""
    e = math.sqrt(2) * (ROUND + PRINTED)
    c = max(dist(start, end), 1e-9)
    h = max(math.sqrt(max(radius * radius - c * c / 4, 0)), 1e-9)
    return e + 2 * e * h / c + (radius * (ROUND + PRINTED) + c * e / 2) / h + 2e-6


class Frame:
    """Where a record's point lies in the machine's (x, y, z), and its turn."""

    def __init__(self, machine):
        self.lathe = int(machine.get("MTYPE", 1)) == 2
        lx = int(machine.get("LXFORMAT", 3))
        self.sign = -1 if (self.lathe and lx in (2, 3)) else 1

    def point(self, x, y, z):
        if self.lathe:  # record X is the lathe's Z, record Y its X (radius)
            return (y * self.sign, 0.0, x)
        return (x, y, z)

    def turn(self, code):
        return (1 if code == 3 else -1) * self.sign


def compare(records, moves, machine, chords, arc_words):
    """The disagreements between the records and rs274's moves."""
    frame = Frame(machine)
    faults = []
    m = 0
    position = None
    prev = None  # the previous record's point
    for index, rec in enumerate(records, 1):
        code = rec["code"]
        where = "record %d (code %d)" % (index, code)
        if code < 0 or code == 80:
            continue
        target = frame.point(rec["x"], rec["y"], rec["z"])
        if 80 < code < 90:
            m, position = check_hole(rec, target, moves, m, position, where, faults)
            prev = target
            continue
        arc = code in (2, 3)
        consumed = 0
        while True:
            move = moves[m] if m < len(moves) else None
            ends_here = move is not None and near(move.end, target)
            if ends_here and (not arc or chords or move.kind == "arc"):
                m += 1
                consumed += 1
                want = "traverse" if code == 0 else ("arc" if arc and not chords else "feed")
                if move.kind != want:
                    faults.append("%s: a %s, the record wants a %s" % (where, move.kind, want))
                if arc and not chords:
                    check_arc(rec, move, position, frame, arc_words, where, faults)
                if arc and chords:
                    check_chord(rec, move, frame, where, faults)
                position = move.end
                break
            if not arc and position is not None and near(position, target) and consumed == 0:
                break  # no block: the record does not move
            if move is None:
                faults.append("%s: no move reaches %s; the tool is at %s" % (where, target, position))
                break
            if arc and chords and move.kind == "feed":
                check_chord(rec, move, frame, where, faults)
            elif not (position is not None and dist(move.end, position) < 0.001):
                faults.append("%s: unexpected %s to %s before %s" % (where, move.kind, move.end, target))
                m += 1
                position = move.end
                break
            m += 1
            consumed += 1
            position = move.end
        prev = target
    if m < len(moves):
        faults.append("%d move(s) after the last record, the first %s" % (len(moves) - m, moves[m].line))
    return faults


def check_arc(rec, move, start, frame, arc_words, where, faults):
    centre = frame.point(rec["cx"], rec["cy"], move.end[2] if not frame.lathe else 0.0)
    if frame.lathe:
        centre = (rec["cy"] * frame.sign, 0.0, rec["cx"])
    radius = dist(move.end, centre)
    if arc_words == "R" and start is not None and not near(start, move.end, 1e-3):
        tol = r_centre_tolerance(radius, start, move.end)
    else:
        tol = CENTRE_TOL_IJ
    if dist(move.centre, centre) > tol:
        faults.append("%s: arc centre %s, the record's %s" % (where, move.centre, centre))
    if move.turn != frame.turn(rec["code"]):
        faults.append("%s: the arc turns %s, it should turn %s" % (
            where, "ccw" if move.turn > 0 else "cw", "ccw" if frame.turn(rec["code"]) > 0 else "cw"))


def check_chord(rec, move, frame, where, faults):
    centre = frame.point(rec["cx"], rec["cy"], 0.0) if not frame.lathe else (rec["cy"] * frame.sign, 0.0, rec["cx"])
    end = frame.point(rec["x"], rec["y"], rec["z"])
    plane = (0, 1) if not frame.lathe else (0, 2)
    r_end = math.hypot(end[plane[0]] - centre[plane[0]], end[plane[1]] - centre[plane[1]])
    r_move = math.hypot(move.end[plane[0]] - centre[plane[0]], move.end[plane[1]] - centre[plane[1]])
    if abs(r_end - r_move) > 2 * POS_TOL:
        faults.append("%s: a chord ends %.6f from the centre, the arc's radius is %.6f" % (where, r_move, r_end))


def check_hole(rec, target, moves, m, position, where, faults):
    """A hole: rapids up to (x, y, R), a feed to (x, y, bottom), pecks and
    retracts over the hole."""
    x, y, bottom = target
    plane = (x, y, rec["r"])
    start = m
    while m < len(moves) and not (moves[m].kind == "traverse" and near(moves[m].end, plane)):
        if moves[m].kind != "traverse":
            faults.append("%s: a %s to %s before the R plane" % (where, moves[m].kind, moves[m].end))
            return m + 1, moves[m].end
        m += 1
    if m >= len(moves):
        if position is not None and near(position, target):
            return start, position  # the same hole again: no block
        faults.append("%s: no rapid reaches the R plane %s" % (where, plane))
        return m, position
    m += 1
    reached = False
    while m < len(moves) and near(moves[m].end[:2], (x, y)) and moves[m].kind != "arc":
        z = moves[m].end[2]
        if z < bottom - POS_TOL:
            faults.append("%s: the tool goes below the hole bottom to %s" % (where, moves[m].end))
        if moves[m].kind == "feed" and near(moves[m].end, target):
            reached = True
        position = moves[m].end
        m += 1
    if not reached:
        faults.append("%s: no feed reaches the hole bottom %s" % (where, target))
    return m, position


def self_test(failures):
    """Programs with known faults: the check must see each."""
    lathe = {"MTYPE": 2}
    rec = [{"code": 0, "x": 0.5, "y": 1.0, "z": 0, "f": 0},
           {"code": 1, "x": -2.0, "y": 1.0, "z": 0, "f": 3},
           {"code": 2, "x": -3.0, "y": 2.0, "z": 0, "f": 3, "cx": -2.0, "cy": 2.0}]
    wrong = "N10G90\nN20G00X-2.0Z0.5\nN30G01Z-2.0F3.0\nN40G02X-4.0Z-3.0R1.0\n"
    moves, error = rc.run_rs274(rc.wrap_program(wrong, "lathe-diameter"))
    if error or not compare(rec, moves, lathe, False, "R"):
        failures.append("self test: an arc turning the wrong way on the default lathe went unseen")
    refused = {
        "G01X1.0Y1.0Z-0.5F6.0\nG81X2.0Y2.0R0.1F6.0\n": "Z value unspecified in xy plane canned cycle",
        "G00X1.0Y1.0Z1.0\nG83X2.0Z-0.5R0.1Q0.0F6.0\n": "Negative or zero q value used",
        "G00X1.0Y1.0Z1.0\nG81X2.0Z0.5R0.1F6.0\n": "R less than z in cycle in xy plane",
    }
    for program, message in refused.items():
        _, error = rc.run_rs274(rc.wrap_program(program, "mill"))
        if not error or message not in error:
            failures.append("self test: rs274 said %r, expected %r" % (error, message))


QUARTER = "0 10 0 0 0\r\n3 0 10 -0.5 5 0 0\r\n-999.0\r\n"
CHORDS = {"ARCTYPE": 6, "DIGR": 6, "SEQOUT": 0}
SWEEP = [0.05, 0.01, 0.005, 0.001, 0.0005, 0.0001, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9]
REFUSED_TOLERANCES = [(0.0, "greater than 0"), (-0.01, "greater than 0"),
                      (1e-15, "a post may write")]


def chord_points(gcode):
    """The X Y of the feed blocks, in order."""
    points = []
    x = y = None
    for line in gcode.replace("\r", "").split("\n"):
        mx, my = re.search(r"X(-?[\d.]+)", line), re.search(r"Y(-?[\d.]+)", line)
        x = float(mx.group(1)) if mx else x
        y = float(my.group(1)) if my else y
        if (mx or my) and "G00" not in line:
            points.append((x, y))
    return points


def worst_sagitta(points, radius=10.0):
    """How far the chords' midpoints stray inside the arc."""
    return max(radius - math.hypot((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
               for a, b in zip(points, points[1:]))


def tolerance_sweep(ncpost_run, failures):
    """A smaller tolerance is never coarser, stays within itself and ends at the budget."""
    with tempfile.TemporaryDirectory(prefix="ncpost-tolerance-") as work:
        path = os.path.join(work, "NCCODE.DAT")
        library = os.path.join(work, "WPOSTS.INI")
        with open(path, "w", encoding="latin-1", newline="") as out:
            out.write(QUARTER)
        rc.write_library(library, CHORDS)
        last = 0
        for tol in SWEEP:
            points = chord_points(rc.post(ncpost_run, library, path, tol))
            chords = len(points) - 1
            stray = worst_sagitta(points)
            if stray > tol + 2e-6:
                failures.append("tolerance %g: a chord strays %.7f from the arc" % (tol, stray))
            if chords < last:
                failures.append("tolerance %g: %d chords, fewer than %d for a larger one"
                                % (tol, chords, last))
            last = chords
        print("rs274 check: %d chords on a quarter of radius 10 at tolerance %g" % (last, SWEEP[-1]))
        for tol, message in REFUSED_TOLERANCES:
            try:
                rc.post(ncpost_run, library, path, tol)
                failures.append("tolerance %g: posted, not refused" % tol)
            except rc.PostError as error:
                if error.status != 1 or message not in error.stderr or error.gcode:
                    failures.append("tolerance %g: exit %d, %r, %d bytes posted"
                                    % (tol, error.status, error.stderr.strip(), len(error.gcode)))


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: check_posts.py NCPOST_RUN NCPOST_FIXTURES\n")
        return 1
    ncpost_run, dump = argv[1], argv[2]
    failures = []
    posts = moves_read = 0
    try:
        self_test(failures)
        tolerance_sweep(ncpost_run, failures)
        with tempfile.TemporaryDirectory(prefix="ncpost-rs274-") as work:
            mill_dir = os.path.join(work, "mill")
            lathe_dir = os.path.join(work, "lathe")
            os.mkdir(mill_dir)
            os.mkdir(lathe_dir)
            mill_names = subprocess.run([dump, mill_dir], check=True, capture_output=True,
                                        text=True).stdout.split()
            lathe_names = subprocess.run([dump, "--lathe", lathe_dir], check=True, capture_output=True,
                                         text=True).stdout.split()
            mill_paths = [os.path.join(mill_dir, n + ".dat") for n in mill_names]
            fresh = os.path.join(work, "fresh settings")
            os.mkdir(fresh)
            library, starter = starter_library(ncpost_run, fresh, mill_paths[0])
            starter_mills = [("starter " + n, m, n) for n, m in starter.items() if m.get("MTYPE") == 1]
            starter_lathes = [("starter " + n, m, n) for n, m in starter.items() if m.get("MTYPE") == 2]
            if not starter_mills or not starter_lathes:
                failures.append("the starter library holds no mill or no lathe: %s" % sorted(starter))
            check_starter_outputs(ncpost_run, library, starter, mill_paths, failures)
            mills = [(label, m, None) for label, m in MILLS] + starter_mills
            lathes = [(label, m, None) for label, m in LATHES] + starter_lathes
            jobs = [(path, n, mills) for path, n in zip(mill_paths, mill_names)]
            jobs += [(os.path.join(lathe_dir, n + ".dat"), n, lathes)
                     for n in lathe_names if n in LATHE_FIXTURES_CHECKED]
            for path, name, machines in jobs:
                with open(path, encoding="latin-1") as f:
                    records = read_records(f.read())
                for label, machine, starter_name in machines:
                    what = "%s / %s" % (name, label)
                    try:
                        if starter_name is None:
                            run = rc.post_and_run(ncpost_run, path, machine, tolerance=ARC_TOLERANCE)
                        else:
                            run = post_starter(ncpost_run, library, starter_name, machine, path)
                    except rc.PostError as error:
                        failures.append("%s: %s" % (what, error))
                        continue
                    posts += 1
                    moves_read += len(run.moves)
                    if run.error:
                        failures.append("%s: rs274: %s" % (what, run.error))
                    else:
                        arc_type = int(machine.get("ARCTYPE", 5))
                        faults = compare(records, run.moves, machine, arc_type == 6,
                                         "R" if arc_type == 5 else "IJ")
                        failures += ["%s: %s" % (what, f) for f in faults]
                        if not faults:
                            continue
                    failures.append("  posted:\n    " + run.gcode.replace("\r\n", "\n    "))
    except rc.ToolMissing as error:
        sys.stderr.write("rs274 check: %s\n" % error)
        return 1
    print("rs274 check: %d posts, %d moves read by rs274" % (posts, moves_read))
    if failures:
        print("\n".join(failures))
        print("rs274 check: %d disagreement(s)" % len([f for f in failures if not f.startswith("  ")]))
        return 1
    print("rs274 check: the interpreter agrees with every record")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/python3
"""Independent checks of lathe peck drilling, the ellipse and thread milling.

gen-run writes NCCODE.DAT for each case; the records are checked against the
geometry worked out here from the definitions (numpy), and the file is
posted with ncpost-run and run through rs274, whose canonical moves are
checked again within the posted four decimals.

    motion_check.py GEN_RUN NCPOST_RUN
"""

import math
import os
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "..", "ncpost", "tests", "rs274"))
import rs274_check as rc  # noqa: E402

D2R = 0.0174532925
POSTED = 0.00006  # four posted decimals and the 32-bit values behind them


def records(path):
    out = []
    with open(path, "rb") as f:
        for line in f.read().decode("ascii").split("\r\n"):
            fields = line.split()
            if not fields or fields[0] == "-999.0":
                break
            out.append((int(fields[0]),) + tuple(float(v) for v in fields[1:5]))
    return out


def generate(gen_run, work, form, actions):
    path = os.path.join(work, "NCCODE.DAT")
    if os.path.exists(path):
        os.remove(path)
    done = subprocess.run([gen_run, form] + actions, cwd=work, capture_output=True, timeout=300)
    if done.returncode != 0:
        raise RuntimeError("gen-run exit %d: %s" % (done.returncode,
                                                    done.stderr.decode("latin-1").strip()))
    return path


# ---- lathe peck drilling --------------------------------------------------------

LATHE = {"MTYPE": 2, "FDIGITS": 4}


def lathe_case(gen_run, ncpost_run, work, actions, d=1.0, a=118.0, zs=0.0, ze=-2.0, c=0.1):
    path = generate(gen_run, work, "DrillLathe", actions)
    zend = ze - (d / 2) / math.tan(a / 2 * D2R)
    zret = zs + abs(c)
    problems = []
    recs = records(path)
    feeds = [r[1] for r in recs if r[0] == 1]
    if any(z < zend - 1e-6 for z in feeds):
        problems.append("a feed passes the end %.6f" % zend)
    if abs(feeds[-1] - zend) > 1e-6:
        problems.append("the last feed ends at %.6f, not %.6f" % (feeds[-1], zend))
    if abs(recs[-1][1] - zret) > 1e-6 or recs[-1][0] != 0:
        problems.append("the program does not end with a rapid to %.6f" % zret)
    run = rc.post_and_run(ncpost_run, path, LATHE)
    if run.error:
        problems.append("rs274: " + run.error)
    else:
        if any(abs(m.end[0]) > 1e-9 for m in run.moves):
            problems.append("X leaves 0")
        posted = [m.end[2] for m in run.moves if m.kind == "feed"]
        if any(z < zend - POSTED for z in posted) or abs(posted[-1] - zend) > POSTED:
            problems.append("posted feeds do not end at %.4f" % zend)
        if abs(run.moves[-1].end[2] - zret) > POSTED:
            problems.append("posted program ends at Z %.4f" % run.moves[-1].end[2])
    return problems


# ---- ellipse ----------------------------------------------------------------------

def ellipse_case(gen_run, ncpost_run, work, actions, cx=0.0, cy=0.0, major=3.0, minor=1.5,
                 tilt=0.0, td=0.5, inside=False, full=True, depth=-0.5, clear=0.1):
    path = generate(gen_run, work, "EllipseForm", actions)
    recs = records(path)
    contour = np.array([(r[1], r[2]) for r in recs if r[0] == 1])
    problems = []
    a, b, t = major / 2, minor / 2, tilt * D2R
    theta = np.linspace(0, 2 * math.pi, 100000, endpoint=False)
    ex, ey = a * np.cos(theta), b * np.sin(theta)
    px = cx + ex * math.cos(t) - ey * math.sin(t)
    py = cy + ey * math.cos(t) + ex * math.sin(t)
    r = td / 2
    for i, (x, y) in enumerate(contour):
        dist = np.min(np.hypot(px - x, py - y))
        if abs(dist - r) > 1e-5:
            problems.append("point %d lies %.7f from the ellipse, not %.4f" % (i + 1, dist, r))
            break
        # The side: the point turned back into the ellipse's own axes.
        u = (x - cx) * math.cos(t) + (y - cy) * math.sin(t)
        v = (y - cy) * math.cos(t) - (x - cx) * math.sin(t)
        outside = (u / a) ** 2 + (v / b) ** 2 > 1
        if outside == inside:
            problems.append("point %d lies on the wrong side" % (i + 1))
            break
    if full and np.hypot(*(contour[0] - contour[-1])) > 1e-5:
        problems.append("the full ellipse does not close")
    if recs[0][0] != 0 or abs(recs[0][3] - clear) > 1e-6 or recs[-1][0] != 0 \
            or abs(recs[-1][3] - clear) > 1e-6:
        problems.append("the path does not start and end at the clearance plane")
    run = rc.post_and_run(ncpost_run, path, {})
    problems += rc.generator_invariants(run, [], clear, depth)
    if not run.error:
        fed = [m.end for m in run.moves if m.kind == "feed"]
        if len(fed) != len(contour) or any(
                math.hypot(f[0] - x, f[1] - y) > 2 * POSTED for f, (x, y) in zip(fed, contour)):
            problems.append("the posted feeds differ from the records")
    return problems


# ---- thread milling -------------------------------------------------------------------

def thread_case(gen_run, ncpost_run, work, actions, tdia=0.5, dia=1.0, pitch=0.0625, zfirst=0.0,
                step=1.0, turns=5, internal=True, right_hand=True):
    path = generate(gen_run, work, "tmillform", actions)
    recs = records(path)
    problems = thread_record_problems(recs, tdia, dia, pitch, zfirst, step, turns, internal,
                                      right_hand)
    if problems:
        return problems
    n = math.floor(6.283185307 / (float(np.float32(step)) * D2R))
    entry = 3 if internal else 2
    helix = np.array([r[1:4] for r in recs[entry:entry + n * turns]])
    radius = dia / 2 - tdia / 2 if internal else dia / 2 + tdia / 2
    run = rc.post_and_run(ncpost_run, path, {})
    if run.error:
        problems.append("rs274: " + run.error)
    else:
        fed = np.array([m.end for m in run.moves if m.kind == "feed"][entry - 1:entry - 1 + n * turns])
        if len(fed) != n * turns:
            problems.append("rs274 made %d helix feeds" % len(fed))
        elif np.max(np.abs(np.hypot(fed[:, 0], fed[:, 1]) - radius)) > 2 * POSTED:
            problems.append("a posted helix point lies off the path radius")
        elif np.max(np.abs(fed - helix)) > POSTED:
            problems.append("the posted helix differs from the records")
    return problems


def thread_record_problems(recs, tdia, dia, pitch, zfirst, step, turns, internal, right_hand):
    n = math.floor(6.283185307 / (float(np.float32(step)) * D2R))
    entry = 3 if internal else 2
    helix = np.array([r[1:4] for r in recs[entry:entry + n * turns]])
    radius = dia / 2 - tdia / 2 if internal else dia / 2 + tdia / 2
    dz = pitch / n
    problems = []
    if len(recs) != entry + n * turns + 2:
        problems.append("%d records, not %d" % (len(recs), entry + n * turns + 2))
        return problems
    rad = np.hypot(helix[:, 0], helix[:, 1])
    if np.max(np.abs(rad - radius)) > 1e-6:
        problems.append("a helix point lies %.7f off the path radius" % np.max(np.abs(rad - radius)))
    angle = np.unwrap(np.arctan2(helix[:, 1], helix[:, 0]))
    dtheta, dzed = angle[-1] - angle[0], helix[-1, 2] - helix[0, 2]
    per_turn = abs(dzed) / (abs(dtheta) / (2 * math.pi))
    if abs(per_turn - pitch) > 1e-5:
        problems.append("%.7f of descent per turn, not the pitch %.4f" % (per_turn, pitch))
    if abs(helix[0, 2] - (zfirst - dz)) > 1e-6:
        problems.append("the helix starts at Z %.6f, not one step below first Z" % helix[0, 2])
    # No plunge at the thread radius: a Z change of more than one step moves in X Y too.
    moves = [r[1:4] for r in recs]
    for p, q in zip(moves, moves[1:]):
        in_thread = p[2] <= zfirst + 1e-9 and q[2] <= zfirst + 1e-9
        at_radius = in_thread and abs(math.hypot(p[0], p[1]) - radius) < 1e-4 and \
            abs(math.hypot(q[0], q[1]) - radius) < 1e-4
        if at_radius and abs(q[2] - p[2]) > dz + 1e-6 and math.hypot(q[0] - p[0], q[1] - p[1]) < 1e-6:
            problems.append("a plunge of %.6f at the thread radius" % abs(q[2] - p[2]))
            break
    exit_feed = recs[entry + n * turns]
    if exit_feed[0] != 1 or abs(exit_feed[3] - helix[-1, 2]) > 1e-6:
        problems.append("the exit is not at the last helix Z")
    hand_right = dtheta / dzed > 0
    if hand_right != right_hand:
        problems.append("a %s-hand thread" % ("right" if hand_right else "left"))
    return problems


def plunging_path(pitch=0.0625, n=360, turns=5, r=0.25):
    """The old form: the helix one pitch below first Z at full depth, a climb to leave."""
    recs = [(0, 0.0, 0.0, 0.1, 5.0), (1, 0.0, 0.0, 0.0, 5.0), (1, r, 0.0, 0.0, 5.0)]
    angle = 2 * math.pi
    for i in range(1, turns + 1):
        for j in range(1, n + 1):
            recs.append((1, r * math.cos(angle), r * math.sin(angle), -pitch * i - j * pitch / n, 5.0))
            angle -= 2 * math.pi / n
    recs += [(1, 0.0, 0.0, -pitch * turns, 5.0), (0, 0.0, 0.0, 0.1, 5.0)]
    return recs


def refused(gen_run, work, form, actions, message):
    path = os.path.join(work, "NCCODE.DAT")
    with open(path, "wb") as old:
        old.write(b"old\r\n")
    done = subprocess.run([gen_run, form] + actions, cwd=work, capture_output=True, timeout=120)
    with open(path, "rb") as now:
        untouched = now.read() == b"old\r\n"
    ok = done.returncode == 1 and message in done.stderr.decode("latin-1") and untouched
    return [] if ok else ["not refused with %r" % message]


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    gen_run, ncpost_run = argv[1], argv[2]
    cases = [
        ("lathe defaults", lambda g, p, w: lathe_case(g, p, w, [])),
        ("lathe chip break", lambda g, p, w: lathe_case(g, p, w, ["Bchip"])),
        ("lathe short hole", lambda g, p, w: lathe_case(g, p, w, ["EZ=-0.3"], ze=-0.3)),
        ("lathe start 1, 90 degree tip", lambda g, p, w: lathe_case(
            g, p, w, ["sz=1", "TPA=90", "Drilld=0.5", "PeckR=20"], d=0.5, a=90, zs=1.0)),
        ("ellipse defaults", lambda g, p, w: ellipse_case(g, p, w, [])),
        ("ellipse inside ccw", lambda g, p, w: ellipse_case(g, p, w, ["Binside", "Bccw"], inside=True)),
        ("ellipse tilted, off centre", lambda g, p, w: ellipse_case(
            g, p, w, ["TiltAng=30", "CenterX=2", "CenterY=-1", "Anginc=7.5", "Bccw"],
            cx=2, cy=-1, tilt=30)),
        ("ellipse arc", lambda g, p, w: ellipse_case(
            g, p, w, ["StartAng=20", "EndAng=200", "Anginc=7", "MajorAxis=2", "MinorAxis=3"],
            major=2, minor=3, full=False)),
        ("thread internal", lambda g, p, w: thread_case(g, p, w, [])),
        ("thread internal ccw box", lambda g, p, w: thread_case(g, p, w, ["Cbcw"], right_hand=False)),
        ("thread external", lambda g, p, w: thread_case(
            g, p, w, ["Cbinternal"], internal=False, right_hand=False)),
        ("thread 7 degrees", lambda g, p, w: thread_case(g, p, w, ["Astep=7"], step=7.0)),
        ("thread first Z -0.5", lambda g, p, w: thread_case(
            g, p, w, ["Zfirst=-0.5", "Pitch=0.1", "nthrds=3"], zfirst=-0.5, pitch=0.1, turns=3)),
        ("refused lathe", lambda g, p, w: refused(g, w, "DrillLathe", ["ZC=0"], "clearance")),
        ("refused ellipse", lambda g, p, w: refused(g, w, "EllipseForm", ["Binside", "TD=0.75"],
                                                    "too large")),
        ("refused not finite", lambda g, p, w: refused(g, w, "EllipseForm",
                                                       ["CenterX=3e38", "MajorAxis=3e38"],
                                                       "A value of the tool path is out of range")),
        ("refused thread", lambda g, p, w: refused(g, w, "tmillform", ["Astep=0.001"],
                                                   "more than 32767")),
        # Slips that gouge, post a feed a control refuses or write no contour.
        ("refused ellipse tool -0.5", lambda g, p, w: refused(
            g, w, "EllipseForm", ["TD=-0.5"], "Tool Diameter must be greater than 0")),
        ("refused ellipse feed 0", lambda g, p, w: refused(
            g, w, "EllipseForm", ["Feed=0"], "Feed must be greater than 0")),
        ("refused ellipse 270 to 90", lambda g, p, w: refused(
            g, w, "EllipseForm", ["StartAng=270", "EndAng=90"], "End Angle must be above")),
        ("refused thread tool -0.5", lambda g, p, w: refused(
            g, w, "tmillform", ["Tdia=-0.5"], "Tool Diameter must be greater than 0")),
        ("refused external thread tool -0.5", lambda g, p, w: refused(
            g, w, "tmillform", ["Cbinternal", "Tdia=-0.5"], "Tool Diameter must be greater than 0")),
        ("refused thread pitch 0", lambda g, p, w: refused(
            g, w, "tmillform", ["Pitch=0"], "Thread Pitch must be greater than 0")),
        ("refused lathe end above start", lambda g, p, w: refused(
            g, w, "DrillLathe", ["EZ=2"], "Ending -Z- Position must be below")),
        ("refused lathe feed 0", lambda g, p, w: refused(
            g, w, "DrillLathe", ["dfeed=0"], "Feedrate must be greater than 0")),
    ]
    failures = 0
    with tempfile.TemporaryDirectory(prefix="motion-check-") as work:
        for name, case in cases:
            try:
                problems = case(gen_run, ncpost_run, work)
            except (RuntimeError, rc.PostError) as e:
                problems = [str(e)]
            print("%s %s" % ("FAIL" if problems else "ok  ", name))
            for p in problems:
                print("     " + p)
            failures += bool(problems)
    # The checks themselves must catch the old path: a plunge at the radius.
    caught = thread_record_problems(plunging_path(), 0.5, 1.0, 0.0625, 0.0, 1.0, 5, True, True)
    print("%s broken fixture, a plunge of one pitch: %s" % ("ok  " if caught else "FAIL",
                                                            "; ".join(caught) or "not caught"))
    failures += not caught
    print("%d failure(s)" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

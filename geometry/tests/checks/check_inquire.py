"""Independent check of Length, Angle and Distance.

Python computes each answer with exact formulas from the stored (32-bit)
values of a table of point, line and circle pairs, reads the number back
from the message that geom-script shows and compares them after the
pattern's rounding (four decimals for Length and Angle, six for Distance).
List All, read back through the results window, lists every entity by kind
with its stored numbers.

usage: check_inquire.py GEOM_SCRIPT WORK_FOLDER
"""
import math
import os
import struct
import sys

from geomscript import TWO_PI, messages, qbg_row, run, write_qbg


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def pt(x, y):
    return ("point", f32(x), f32(y))


def ln(x1, y1, x2, y2):
    return ("line", f32(x1), f32(y1), f32(x2), f32(y2))


def cr(x, y, r):
    return ("circle", f32(x), f32(y), f32(r))


def row(e):
    if e[0] == "point":
        return qbg_row(1, e[1], e[2])
    if e[0] == "line":
        return qbg_row(2, e[1], e[2], 0.0, e[3], e[4])
    return qbg_row(3, e[1], e[2], e[3], a1_deg=0.0, a2_deg=360.0)


def pick_point(e):
    if e[0] == "point":
        return (e[1], e[2])
    if e[0] == "line":
        return ((e[1] + e[3]) / 2, (e[2] + e[4]) / 2)
    return (e[1] + e[3], e[2])


def dist_point_line(p, l):
    (px, py), (x1, y1, x2, y2) = p, l[1:]
    return abs((x2 - x1) * (y1 - py) - (x1 - px) * (y2 - y1)) / math.hypot(x2 - x1, y2 - y1)


def exact_distance(a, b):
    kinds = (a[0], b[0])
    if kinds == ("point", "point"):
        return math.dist(a[1:], b[1:])
    if kinds == ("line", "line"):
        ca = (a[3] - a[1]) * (b[4] - b[2]) - (a[4] - a[2]) * (b[3] - b[1])
        if abs(ca) > 1e-9:
            return 0.0  # endless lines that are not parallel meet
        return dist_point_line(b[1:3], a)
    if kinds == ("circle", "circle"):
        return math.dist(a[1:3], b[1:3]) - a[3] - b[3]
    if "line" in kinds and "circle" in kinds:
        l, c = (a, b) if a[0] == "line" else (b, a)
        return dist_point_line(c[1:3], l) - c[3]
    if "line" in kinds:
        p, l = (a, b) if a[0] == "point" else (b, a)
        return dist_point_line(p[1:3], l)
    p, c = (a, b) if a[0] == "point" else (b, a)
    return math.dist(p[1:3], c[1:3]) - c[3]


PAIRS = [
    (pt(0.5, 1.25), pt(3.75, -2.125)),
    (pt(-7.3, 2.2), pt(1.1, 9.9)),
    (ln(0, 0, 5, 1), ln(0, 3, 5, 4)),
    (ln(-1, -1, 4, 4), ln(2, -3, 7, 2)),
    (ln(0, 0, 5, 0), ln(1, 2, 3, 7)),
    (cr(0, 0, 1), cr(5, 2, 1.5)),
    (cr(1.5, -2.5, 0.75), cr(-3.25, 4.5, 2.125)),
    (ln(-4, 0, 4, 1), cr(0.5, 4, 1.25)),
    (cr(7, -3, 0.5), ln(-4, 0, 4, 1)),
    (pt(2, 6), ln(-3, -1, 5, 2)),
    (ln(-3, -1, 5, 2), pt(1.7, -4.3)),
    (pt(6, 0.5), cr(0, 0, 2.5)),
    (cr(0, 0, 2.5), pt(0.3, 0.4)),
]

LINES = [ln(0, 0, 3, 4), ln(1.25, -2, -6.5, 3.75), ln(0, 0, -1, -1), ln(2, 1, -7, 1), ln(1, 1, 1, -5)]
ARCS = [(f32(2.0), math.radians(270), math.radians(90)), (f32(1.5), 0.3, 2.9),
        (f32(0.75), 0.0, TWO_PI)]


def close(shown, exact, decimals):
    """The shown value is the exact one rounded to the pattern's decimals,
    allowing for the 32-bit arithmetic of the window."""
    return abs(float(shown) - round(exact, decimals)) <= 10 ** -decimals + 2e-6 * max(1, abs(exact))


def check(geom_script, folder, entities, command, clicks, prefix, expected, decimals, name):
    path = os.path.join(folder, "inquire.QBG")
    write_qbg(path, [row(e) for e in entities])
    lines = ["open " + path] + ["click %r %r" % p for p in clicks] + ["esc", "esc", "run " + command]
    shown = messages(run(geom_script, lines))
    if len(shown) != 1 or not shown[0].startswith(prefix):
        print("%s: messages %r" % (name, shown))
        return 1
    if not close(shown[0][len(prefix):], expected, decimals):
        print("%s: shown %s, exact %.9f" % (name, shown[0], expected))
        return 1
    return 0


def check_list_all(geom_script, folder):
    """List All through the results window: points, lines, circles, in that
    order, each number as stored with six decimals."""
    entities = [c for pair in PAIRS for c in pair]
    path = os.path.join(folder, "list.QBG")
    write_qbg(path, [row(e) for e in entities])
    listed = run(geom_script, ["open " + path, "run mnuilistall", "results"])
    expected = []
    for kind, word in (("point", "Point  "), ("line", "Line   "), ("circle", "Circle ")):
        for e in entities:
            if e[0] != kind:
                continue
            text = word + "X = %.6f Y = %.6f" % (e[1], e[2])
            if kind == "line":
                text += " XE= %.6f YE= %.6f" % (e[3], e[4])
            elif kind == "circle":
                text += " R = %.6f SA=0.000000 EA=360.000000" % e[3]
            expected.append(text.replace("-0.000000", "0.000000"))
    if listed != expected:
        print("list all:\n%s\nexpected:\n%s" % ("\n".join(listed), "\n".join(expected)))
        return 1
    return 0


def main():
    geom_script, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    failures = 0
    for a, b in PAIRS:
        failures += check(geom_script, folder, [a, b], "mnudist", [pick_point(a), pick_point(b)],
                          "Distance Between = ", exact_distance(a, b), 6, "distance %r %r" % (a, b))
    for l in LINES:
        length = math.dist(l[1:3], l[3:5])
        failures += check(geom_script, folder, [l], "InqLen", [pick_point(l)], "Length = ", length, 4,
                          "length %r" % (l,))
        angle = math.degrees(math.atan2(l[4] - l[2], l[3] - l[1])) % 180.0
        if abs(angle - 180) < 1e-9:
            angle = 0.0
        failures += check(geom_script, folder, [l], "mnuiangle", [pick_point(l)], "Angle = ", angle, 4,
                          "angle %r" % (l,))
    for r, a1, a2 in ARCS:
        path = os.path.join(folder, "arc.QBG")
        write_qbg(path, [qbg_row(3, 0.0, 0.0, r, 0.0, 0.0, math.degrees(a1), math.degrees(a2))])
        sweep = (a2 - a1) % TWO_PI or TWO_PI
        mid = a1 + sweep / 2
        lines = ["open " + path, "click %r %r" % (r * math.cos(mid), r * math.sin(mid)), "esc",
                 "run InqLen"]
        shown = messages(run(geom_script, lines))
        if len(shown) != 1 or not close(shown[0][len("Length = "):], sweep * r, 4):
            print("arc length r %g %g..%g: %r, exact %.6f" % (r, a1, a2, shown, sweep * r))
            failures += 1
    failures += check_list_all(geom_script, folder)
    if failures:
        sys.exit("%d inquire differences" % failures)
    print("inquire: %d answers and the listing agree" % (len(PAIRS) + 2 * len(LINES) + len(ARCS)))


if __name__ == "__main__":
    main()

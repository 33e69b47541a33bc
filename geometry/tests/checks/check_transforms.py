"""Independent check of Move, Rotate, Mirror and Scale Entities.

A mixed drawing goes through each transform in geom-script (all entities),
in mill inch and in lathe metric mode (the lathe's pairs typed X first);
the result is compared with shapely.affinity applied to the original
entities: lines and points by their coordinates, arcs as 200-point
LineStrings along their counter-clockwise sweep by Hausdorff distance.

usage: check_transforms.py GEOM_SCRIPT WORK_FOLDER
"""
import math
import os
import sys

from shapely import affinity
from shapely.geometry import LineString, Point

from geomscript import arc_points, qbg_row, run, table, write_qbg

TOLERANCE = 1e-5

DRAWING = [
    qbg_row(2, 1.0, 2.0, 0.0, 4.0, 3.5),
    qbg_row(2, -2.5, -1.0, 0.0, -0.5, 3.0),
    qbg_row(1, 0.75, -1.25),
    qbg_row(1, -3.0, 2.0),
    qbg_row(4, 1.5, 1.0, 0.25, text="TXT"),
    qbg_row(3, 0.5, 0.5, 1.5, a1_deg=0.0, a2_deg=360.0),   # full circle
    qbg_row(3, -1.0, 1.0, 2.0, a1_deg=300.0, a2_deg=60.0),  # crosses angle 0
    qbg_row(3, 2.0, -2.0, 0.75, a1_deg=30.0, a2_deg=200.0),
    qbg_row(3, -2.0, -2.0, 1.25, a1_deg=135.0, a2_deg=359.0),
]


def reflection(x1, y1, x2, y2):
    """The affine_transform matrix of the reflection across a line."""
    t = math.atan2(y2 - y1, x2 - x1)
    c, s = math.cos(2 * t), math.sin(2 * t)
    # p' = R (p - q) + q, R = [[c, s], [s, -c]]
    return [c, s, s, -c, x1 - (c * x1 + s * y1), y1 - (s * x1 - c * y1)]


def shape(rec):
    if rec.kind == 2:
        return LineString([(rec.x1, rec.y1), (rec.x2, rec.y2)])
    if rec.kind == 3:
        return LineString(arc_points(rec.x1, rec.y1, rec.r, rec.a1, rec.a2))
    return Point(rec.x1, rec.y1)


def compare(name, original, result, transform):
    failures = 0
    if sorted(original) != sorted(result):
        print("%s: slots differ: %s vs %s" % (name, sorted(original), sorted(result)))
        return 1
    for slot, rec in original.items():
        got = result[slot]
        expected = transform(shape(rec))
        if got.kind != rec.kind:
            print("%s: slot %d changed kind" % (name, slot))
            failures += 1
            continue
        if rec.kind == 3:
            if abs(got.r - abs(rec.r * (transform(LineString([(0, 0), (1, 0)])).length))) > TOLERANCE:
                print("%s: slot %d radius %r" % (name, slot, got.r))
                failures += 1
            for a in (got.a1, got.a2):
                if not 0 <= a <= 6.2831855:
                    print("%s: slot %d angle %r out of 0..2pi" % (name, slot, a))
                    failures += 1
            if abs(rec.a2 - rec.a1 - 2 * math.pi) < 1e-5:
                # A full circle: its centre moves, its angles stay 0..2pi.
                centre = transform(Point(rec.x1, rec.y1))
                distance = math.dist(centre.coords[0], (got.x1, got.y1))
                if (got.a1, got.a2) != (rec.a1, rec.a2):
                    print("%s: full circle %d angles changed" % (name, slot))
                    failures += 1
            else:
                distance = expected.hausdorff_distance(shape(got))
        elif rec.kind == 2:
            want = list(expected.coords)
            have = [(got.x1, got.y1), (got.x2, got.y2)]
            distance = max(math.dist(w, h) for w, h in zip(want, have))
        else:
            distance = math.dist(expected.coords[0], (got.x1, got.y1))
            if rec.kind == 4 and got.r != rec.r:
                print("%s: text height changed" % name)
                failures += 1
        if distance > TOLERANCE:
            print("%s: slot %d off by %g: %r, expected from %r" % (name, slot, distance, got, rec))
            failures += 1
    return failures


def main():
    geom_script, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "mixed.QBG")
    write_qbg(path, DRAWING)
    original = table(run(geom_script, ["open " + path, "dump"]))
    if len(original) != len(DRAWING):
        sys.exit("the drawing did not load: %r" % original)

    rad = 37.5 * 0.0174532925
    cases = [
        ("move", "dialog ok Text1=1.25 Text2=-0.75 Babs", "run mnumove",
         lambda g: affinity.translate(g, 1.25, -0.75)),
        ("rotate", "dialog ok Text1=37.5 Text2=0.5 Text3=-1 Babs", "run MnuRotate",
         lambda g: affinity.rotate(g, rad, origin=(0.5, -1), use_radians=True)),
        ("rotate back through 0", "dialog ok Text1=-250 Text2=0 Text3=0 Babs", "run MnuRotate",
         lambda g: affinity.rotate(g, -250 * 0.0174532925, origin=(0, 0), use_radians=True)),
        ("scale", "dialog ok Text1=1.5 Babs", "run mnuscale",
         lambda g: affinity.scale(g, 1.5, 1.5, origin=(0, 0))),
        ("scale negative", "dialog ok Text1=-0.5 Babs", "run mnuscale",
         lambda g: affinity.scale(g, -0.5, -0.5, origin=(0, 0))),
        # The mirror line is picked (the first line), then typed anew.
        ("mirror", "click 2.5 2.75\ndialog ok Text1=-1 Text2=0.5 Text3=2 Text4=2 Babs",
         "run mnumirror", lambda g: affinity.affine_transform(g, reflection(-1, 0.5, 2, 2))),
        ("mirror right to left", "click 2.5 2.75\ndialog ok Text1=3 Text2=-1 Text3=0 Text4=1 Babs",
         "run mnumirror", lambda g: affinity.affine_transform(g, reflection(3, -1, 0, 1))),
    ]
    # On the lathe the dialog asks each pair vertical (X) first, then
    # horizontal (Z); the drawing must come out the same.
    lathe_cases = [
        ("lathe move", "dialog ok Text1=-0.75 Text2=1.25 Babs", "run mnumove",
         lambda g: affinity.translate(g, 1.25, -0.75)),
        ("lathe rotate", "dialog ok Text1=37.5 Text2=-1 Text3=0.5 Babs", "run MnuRotate",
         lambda g: affinity.rotate(g, rad, origin=(0.5, -1), use_radians=True)),
        ("lathe mirror", "click 2.5 2.75\ndialog ok Text1=0.5 Text2=-1 Text3=2 Text4=2 Babs",
         "run mnumirror", lambda g: affinity.affine_transform(g, reflection(-1, 0.5, 2, 2))),
    ]
    failures = 0
    for mode, group in (("mill inch", cases), ("lathe metric", lathe_cases)):
        for name, answers, command, transform in group:
            lines = ["mode " + mode, "open " + path] + answers.split("\n") + [command, "dump"]
            result = table(run(geom_script, lines))
            failures += compare(name, original, result, transform)
    if failures:
        sys.exit("%d transform differences" % failures)
    print("transforms: %d cases agree with shapely.affinity" % (len(cases) + len(lathe_cases)))


if __name__ == "__main__":
    main()

"""Independent check of Trim Entities.

Each case is a drawing, the edge picks and one section pick, answered Yes.
Lines: the expected pieces come from shapely.ops.split of the element by the
edges, the piece nearest the pick removed. Arcs: from the circle-line
intersection angles, cross-checked on a 0.01 degree polyline split by
shapely. The pieces left in the table are compared with the expected ones as
point sets (Hausdorff distance) and by total length. An edge that misses
leaves the table as it was.

usage: check_trims.py GEOM_SCRIPT WORK_FOLDER
"""
import math
import os
import sys

from shapely.geometry import LineString, MultiLineString, Point
from shapely.ops import linemerge, split, unary_union

from geomscript import TWO_PI, arc_points, messages, qbg_row, run, table, write_qbg

TOLERANCE = 1e-4


def line_geom(x1, y1, x2, y2):
    return LineString([(x1, y1), (x2, y2)])


def arc_geom(cx, cy, r, a1, a2, n=2000):
    return LineString(arc_points(cx, cy, r, a1, a2, n))


def record_geom(rec):
    if rec.kind == 2:
        return line_geom(rec.x1, rec.y1, rec.x2, rec.y2)
    return arc_geom(rec.x1, rec.y1, rec.r, rec.a1, rec.a2)


def remaining_after_split(element, cutter, pick):
    pieces = list(split(element, cutter).geoms)
    nearest = min(pieces, key=lambda g: g.distance(Point(pick)))
    rest = [g for g in pieces if g is not nearest]
    return linemerge(rest) if rest else None


def circle_line_angles(cx, cy, r, x1, y1, x2, y2):
    """The angles at which the endless line meets the circle."""
    dx, dy = x2 - x1, y2 - y1
    fx, fy = x1 - cx, y1 - cy
    a = dx * dx + dy * dy
    b = 2 * (fx * dx + fy * dy)
    c = fx * fx + fy * fy - r * r
    disc = b * b - 4 * a * c
    if disc < 0:
        return []
    out = []
    for t in ((-b - math.sqrt(disc)) / (2 * a), (-b + math.sqrt(disc)) / (2 * a)):
        if 0 <= t <= 1:  # on the edge segment
            out.append(math.atan2(fy + t * dy, fx + t * dx) % TWO_PI)
    return out


def arc_remaining(cx, cy, r, a1, a2, edges, pick):
    """The arc left when the sweep piece holding the pick is removed, as
    angle intervals; cross-checked with a fine polyline split by shapely."""
    full = abs((a2 - a1) % TWO_PI) < 1e-6
    start = a1
    sweep = TWO_PI if full else (a2 - a1) % TWO_PI
    cuts = sorted({(ang - start) % TWO_PI for e in edges for ang in circle_line_angles(cx, cy, r, *e)
                   if (ang - start) % TWO_PI < sweep})
    pick_at = (math.atan2(pick[1] - cy, pick[0] - cx) - start) % TWO_PI
    if full:
        bounds = cuts + [cuts[0] + TWO_PI]
        if pick_at < cuts[0]:
            pick_at += TWO_PI
        for lo, hi in zip(bounds, bounds[1:]):
            if lo <= pick_at <= hi:
                rest = [(hi, lo + TWO_PI)]
    else:
        bounds = [0.0] + cuts + [sweep]
        rest = [(lo, hi) for lo, hi in zip(bounds, bounds[1:]) if not lo <= pick_at <= hi]
    # The cross-check: the 0.01 degree polyline split by the edges.
    fine = arc_geom(cx, cy, r, a1, a1 + sweep, int(math.degrees(sweep) / 0.01) + 1)
    cutter = MultiLineString([[(e[0], e[1]), (e[2], e[3])] for e in edges])
    pieces = len(split(fine, cutter).geoms)
    expected_pieces = len(cuts) + (0 if full else 1)
    if pieces != expected_pieces:
        sys.exit("arc cross-check: %d polyline pieces, %d from the angles" % (pieces, expected_pieces))
    geoms = [arc_geom(cx, cy, r, start + lo, start + hi) for lo, hi in rest if hi - lo > 1e-9]
    return linemerge(geoms) if len(geoms) > 1 else geoms[0]


def qbg(rec):
    kind, x1, y1, r, x2, y2, a1, a2 = rec
    return qbg_row(kind, x1, y1, r, x2, y2, math.degrees(a1), math.degrees(a2))


def edge_pick(e):
    """A point on an edge away from the element: three quarters along a line,
    mid-sweep on an arc."""
    if e[0] == 2:
        return (e[1] + 0.75 * (e[4] - e[1]), e[2] + 0.75 * (e[5] - e[2]))
    mid = e[6] + ((e[7] - e[6]) % TWO_PI) / 2 + 0.2
    return (e[1] + e[3] * math.cos(mid), e[2] + e[3] * math.sin(mid))


# element, edges, section pick
CASES = [
    ("line by one line", (2, -4.0, 0.0, 0.0, 4.0, 0.0, 0, 0), [(2, 1.0, -2.0, 0.0, 1.5, 2.0, 0, 0)],
     (3.0, 0.0)),
    ("line between two lines, middle", (2, -4.0, 1.0, 0.0, 4.0, -1.0, 0, 0),
     [(2, -2.0, -3.0, 0.0, -2.0, 3.0, 0, 0), (2, 2.0, -3.0, 0.0, 2.5, 3.0, 0, 0)],
     (0.0, 0.0)),
    ("line between two lines, end", (2, -4.0, 1.0, 0.0, 4.0, -1.0, 0, 0),
     [(2, -2.0, -3.0, 0.0, -2.0, 3.0, 0, 0), (2, 2.0, -3.0, 0.0, 2.5, 3.0, 0, 0)],
     (3.5, -0.875)),
    ("arc by a line", (3, 0.0, 0.0, 2.0, 0.0, 0.0, math.radians(10), math.radians(170)),
     [(2, -3.0, 1.0, 0.0, 3.0, 1.5, 0, 0)],
     (2 * math.cos(math.radians(20)), 2 * math.sin(math.radians(20)))),
    ("full circle by two lines", (3, 1.0, 1.0, 2.0, 0.0, 0.0, 0.0, TWO_PI),
     [(2, 1.0, 1.0, 0.0, 4.0, 1.0, 0, 0), (2, 1.0, 1.0, 0.0, 1.0, 4.0, 0, 0)],
     (1 + 2 * math.cos(0.7), 1 + 2 * math.sin(0.7))),
    ("line by an arc edge", (2, -3.0, 0.0, 0.0, 3.0, 0.0, 0, 0),
     [(3, 0.0, 0.0, 1.0, 0.0, 0.0, math.radians(-45) % TWO_PI, math.radians(45))],
     (2.0, 0.0)),
]


def expected_for(element, edges, pick):
    if element[0] == 2:
        geom = line_geom(element[1], element[2], element[4], element[5])
        cutters = []
        for e in edges:
            if e[0] == 2:
                cutters.append(line_geom(e[1], e[2], e[4], e[5]))
            else:
                cutters.append(arc_geom(e[1], e[2], e[3], e[6], e[7], 9001))
        return remaining_after_split(geom, unary_union(cutters), pick)
    _, cx, cy, r, _, _, a1, a2 = element
    return arc_remaining(cx, cy, r, a1, a2, [(e[1], e[2], e[4], e[5]) for e in edges], pick)


def main():
    geom_script, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    failures = 0
    for name, element, edges, pick in CASES:
        edge_picks = [edge_pick(e) for e in edges]
        path = os.path.join(folder, "trim.QBG")
        write_qbg(path, [qbg(element)] + [qbg(e) for e in edges])
        lines = ["open " + path]
        lines += ["click %r %r" % p for p in edge_picks]
        if len(edges) == 1:
            lines.append("esc")
        lines += ["click %r %r" % pick, "answer yes", "esc", "run mnutrim", "dump"]
        out = run(geom_script, lines)
        result = table(out)
        if messages(out) != ["Trimmed OK ?"]:
            print("%s: messages %r" % (name, messages(out)))
            failures += 1
            continue
        pieces = [rec for slot, rec in result.items() if slot == 1 or slot > len(edges) + 1]
        got = unary_union([record_geom(p) for p in pieces])
        want = expected_for(element, edges, pick)
        distance = got.hausdorff_distance(want)
        if distance > TOLERANCE or abs(got.length - want.length) > TOLERANCE * 10:
            print("%s: off by %g (length %g, expected %g): %r" % (name, distance, got.length,
                                                                  want.length, pieces))
            failures += 1
    # An edge that misses: status 0, nothing asked, nothing changed.
    path = os.path.join(folder, "miss.QBG")
    write_qbg(path, [qbg((2, 0.0, 0.0, 0.0, 4.0, 0.0, 0, 0)), qbg((2, 6.0, 1.0, 0.0, 6.0, 3.0, 0, 0))])
    before = table(run(geom_script, ["open " + path, "dump"]))
    out = run(geom_script, ["open " + path, "click 6 2", "esc", "click 1 0", "esc", "run mnutrim",
                            "dump"])
    after = table(out)
    if messages(out) or repr(before) != repr(after):
        print("missing edge: %r, %r" % (messages(out), after))
        failures += 1
    if failures:
        sys.exit("%d trim differences" % failures)
    print("trims: %d cases agree with shapely" % (len(CASES) + 1))


if __name__ == "__main__":
    main()

"""Writes offset_cases.csv: the expected results of offsetting lines and
circles toward a side point, computed by shapely.

Lines run in all eight octant directions; side points lie left of, right of
and on each line; distances are negative, zero and positive. The expected
line is LineString.parallel_offset by |distance| on the side of the side
point (the line itself when the point is on it or the distance is 0).
Circles take side points inside, on and outside; the expected circle is the
boundary of Point.buffer about the centre, its radius grown by the distance
for an outside point and shrunk by it otherwise.

usage: make_offset_cases.py > offset_cases.csv
       make_offset_cases.py --compare offset_cases.csv
"""
import math
import sys

from shapely.geometry import LineString, Point

DIRECTIONS = [(2.0, 0.5), (0.5, 2.0), (-0.5, 2.0), (-2.0, 0.5),
              (-2.0, -0.5), (-0.5, -2.0), (0.5, -2.0), (2.0, -0.5)]
DISTANCES = [-0.75, 0.0, 1.25]


def line_cases(out):
    start = (1.0, -0.5)
    for dx, dy in DIRECTIONS:
        x1, y1 = start
        x2, y2 = x1 + dx, y1 + dy
        line = LineString([(x1, y1), (x2, y2)])
        mid = (x1 + dx / 2, y1 + dy / 2)
        # The left normal of the direction.
        nx, ny = -dy, dx
        sides = {"left": (mid[0] + nx, mid[1] + ny), "right": (mid[0] - nx, mid[1] - ny),
                 "on": (x1 + dx * 0.25, y1 + dy * 0.25)}
        for side, (px, py) in sides.items():
            for d in DISTANCES:
                if side == "on" or d == 0:
                    expected = line
                else:
                    expected = line.parallel_offset(abs(d), side)
                (ex1, ey1), (ex2, ey2) = list(expected.coords)
                out.append(("line", x1, y1, x2, y2, 0.0, d, px, py, ex1, ey1, ex2, ey2, 0.0))


def circle_cases(out):
    cx, cy, r = 0.5, -1.0, 2.0
    centre = Point(cx, cy)
    for where, (px, py) in {"inside": (1.0, -0.5), "on": (cx, cy + r),
                            "outside": (4.0, 1.0)}.items():
        for d in DISTANCES:
            grow = centre.distance(Point(px, py)) > r
            offset = centre.buffer(r + d if grow else r - d, resolution=64)
            er = sum(math.dist((cx, cy), c) for c in offset.exterior.coords) / len(offset.exterior.coords)
            out.append(("circle", cx, cy, 0.0, 0.0, r, d, px, py, cx, cy, 0.0, 0.0, er))


def rows_text():
    rows = []
    line_cases(rows)
    circle_cases(rows)
    text = "kind,x1,y1,x2,y2,r,distance,px,py,ex1,ey1,ex2,ey2,er\n"
    for row in rows:
        text += row[0] + "," + ",".join(repr(float(v)) for v in row[1:]) + "\n"
    return text


def same_numbers(a, b):
    la, lb = a.splitlines(), b.splitlines()
    if len(la) != len(lb):
        return False
    for ra, rb in zip(la[1:], lb[1:]):
        fa, fb = ra.split(","), rb.split(",")
        if fa[0] != fb[0] or any(abs(float(x) - float(y)) > 1e-9 for x, y in zip(fa[1:], fb[1:])):
            return False
    return True


def main():
    text = rows_text()
    if len(sys.argv) == 3 and sys.argv[1] == "--compare":
        with open(sys.argv[2]) as f:
            if not same_numbers(f.read(), text):
                sys.exit("%s differs from what shapely gives now" % sys.argv[2])
        print("offset cases agree with shapely")
        return
    sys.stdout.write(text)


if __name__ == "__main__":
    main()

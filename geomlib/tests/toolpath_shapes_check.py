#!/usr/bin/python3
"""Independent check of the library's facing, circular pocket and polygon
pocket paths with shapely.

Calls DoMillFace, BoreHole and Do_Pocket of the built libQbxlib32.so through
ctypes in a temporary folder, reads NCCODE.DAT back by the reading rule of the
tool-path file, densifies arcs (at most 0.1 degree per chord; code 2
clockwise) and checks where the tool goes:

- facing: the face minus the swept area is below 1e-6; no link at the link
  feed overlaps the face;
- pockets: every point at cutting depth lies inside the boundary by D/2 +
  stock (finishing rings D/2, the clean-up outline 0) within 1e-4, and the
  target (the boundary inset by D/2 + stock, grown by D/2) minus the swept area
  is below 1e-4 of the target; small islands at corners, which any offset
  pocket leaves when the stepover exceeds D sin(a/2), are reported, not failed;
- all: every rapid is at the clearance height and no arc has a radius below
  5e-05;
- one facing, one bore and one pocket posted for the default mill run through
  rs274 without an interpreter error.

Usage: toolpath_shapes_check.py LIBQBXLIB32 NCPOST_RUN RS274_CHECK_FOLDER
Debian's python3 with python3-shapely; fails (never skips) without them.
"""

import ctypes
import math
import os
import random
import sys
import tempfile

try:
    from shapely.geometry import LineString, Point, Polygon, box
    from shapely.ops import unary_union
except ImportError as error:  # a missing module is a failure, not a skip
    print("shapely is not installed (Debian package python3-shapely; run scripts/setup): %s"
          % error, file=sys.stderr)
    sys.exit(1)

CHORD_DEGREES = 0.1
SHORTEST_ARC = 5e-05
QUAD_SEGS = 32
PIECE_POINTS = 50

failures = []
notes = []


def fail(name, text):
    failures.append("%s: %s" % (name, text))


# --- the library -----------------------------------------------------------

class Library:
    def __init__(self, path):
        self.lib = ctypes.CDLL(path)
        f, i16 = ctypes.c_float, ctypes.c_int16
        self.lib.DoMillFace.argtypes = [f] * 11 + [ctypes.c_char_p]
        self.lib.DoMillFace.restype = ctypes.c_int32
        self.lib.BoreHole.argtypes = [f] * 12 + [i16] * 4
        self.lib.BoreHole.restype = ctypes.c_int32
        self.lib.Do_Pocket.argtypes = [i16, i16] + [f] * 6 + [i16, ctypes.c_char_p]
        self.lib.Do_Pocket.restype = ctypes.c_int32

    def face(self, width, height, base_x, base_y, stepover, z_clear, z_depth, side_clear,
             feed, link_feed, tool):
        return self.lib.DoMillFace(width, height, base_x, base_y, stepover, z_clear, z_depth,
                                   side_clear, feed, link_feed, tool, None)

    def bore(self, cx, cy, radius, z_clear, z_depth, stepover, stock, z_top, pilot, z_step,
             feed, tool, spiral, multi, clockwise, mode):
        return self.lib.BoreHole(cx, cy, radius, z_clear, z_depth, stepover, stock, z_top,
                                 pilot, z_step, feed, tool, spiral, multi, clockwise, mode)

    def pocket(self, direction, procedure, tool, stepover, stock, z_depth, z_clear, feed,
               points):
        text = "".join("%r,%r," % (x, y) for x, y in points).encode()
        return self.lib.Do_Pocket(direction, procedure, tool, stepover, stock, z_depth,
                                  z_clear, feed, len(points), text)


def f32(v):
    return ctypes.c_float(v).value


# --- reading NCCODE.DAT ------------------------------------------------------

class Move:
    """One record: its code, start and end (x, y, z), feed and, for arcs,
    the densified points from start to end and the radius."""

    def __init__(self, code, start, end, feed, points, radius=None):
        self.code, self.start, self.end, self.feed = code, start, end, feed
        self.points, self.radius = points, radius


def read_moves(path):
    with open(path, "rb") as f:
        text = f.read().decode("latin-1")
    tokens = text.replace(",", " ").split()
    pos = 0
    moves = []
    at = None
    ended = False
    while pos < len(tokens):
        code = int(float(tokens[pos]))
        pos += 1
        if code == -999:
            ended = True
            break
        x, y, z, feed = (float(t) for t in tokens[pos:pos + 4])
        pos += 4
        if 80 < code < 90:
            pos += 2
        end = (x, y, z)
        start = at if at is not None else end
        if code in (2, 3):
            cx, cy = float(tokens[pos]), float(tokens[pos + 1])
            pos += 2
            radius = math.hypot(start[0] - cx, start[1] - cy)
            points = arc_points(start, end, (cx, cy), code == 2)
            moves.append(Move(code, start, end, feed, points, radius))
        else:
            moves.append(Move(code, start, end, feed, [start[:2], end[:2]]))
        at = end
    if not ended:
        raise ValueError("no end line")
    return moves


def arc_points(start, end, centre, clockwise):
    cx, cy = centre
    r0 = math.hypot(start[0] - cx, start[1] - cy)
    r1 = math.hypot(end[0] - cx, end[1] - cy)
    a0 = math.atan2(start[1] - cy, start[0] - cx)
    a1 = math.atan2(end[1] - cy, end[0] - cx)
    sweep = (a0 - a1) if clockwise else (a1 - a0)
    sweep %= 2 * math.pi
    if math.hypot(end[0] - start[0], end[1] - start[1]) < 1e-7:
        sweep = 2 * math.pi  # the end meets the start: a full circle
    n = max(1, int(math.ceil(math.degrees(sweep) / CHORD_DEGREES)))
    sign = -1 if clockwise else 1
    pts = []
    for i in range(n + 1):
        t = i / n
        a = a0 + sign * sweep * t
        r = r0 + (r1 - r0) * t
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    pts[-1] = end[:2]
    return pts


# --- shapes --------------------------------------------------------------------

def swept(moves, tool, keep):
    """The area the tool sweeps along the moves chosen by keep, buffered in
    short pieces (a long line buffered at once can lose its centre)."""
    pieces = []
    for m in moves:
        if not keep(m):
            continue
        pts = m.points
        if len(pts) == 2 and pts[0] == pts[1]:
            pieces.append(Point(pts[0]).buffer(tool / 2, resolution=QUAD_SEGS))
            continue
        for i in range(0, len(pts) - 1, PIECE_POINTS):
            chunk = pts[i:i + PIECE_POINTS + 1]
            pieces.append(LineString(chunk).buffer(tool / 2, resolution=QUAD_SEGS))
    return unary_union(pieces)


def convex_inset(points, distance):
    """The convex polygon points moved inward by distance: each edge offset
    and the polygon clipped by it (exact, no buffer)."""
    area = sum(points[i][0] * points[(i + 1) % len(points)][1]
               - points[(i + 1) % len(points)][0] * points[i][1] for i in range(len(points)))
    sense = 1 if area > 0 else -1
    poly = list(points)
    n = len(points)
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        length = math.hypot(bx - ax, by - ay)
        if length == 0:
            continue
        # inward normal
        nx, ny = (-(by - ay) / length, (bx - ax) / length)
        if sense < 0:
            nx, ny = -nx, -ny
        level = nx * ax + ny * ay + distance
        poly = clip(poly, nx, ny, level)
        if not poly:
            return None
    return Polygon(poly) if len(poly) >= 3 else None


def clip(poly, nx, ny, level):
    out = []
    for i in range(len(poly)):
        p, q = poly[i], poly[(i + 1) % len(poly)]
        dp = nx * p[0] + ny * p[1] - level
        dq = nx * q[0] + ny * q[1] - level
        if dp >= 0:
            out.append(p)
        if (dp >= 0) != (dq >= 0):
            t = dp / (dp - dq)
            out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
    return out


def inside_by(points, x, y):
    """Distance by which (x, y) lies inside every edge of a convex polygon."""
    n = len(points)
    area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1]
               for i in range(n))
    least = float("inf")
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        length = math.hypot(bx - ax, by - ay)
        if length == 0:
            continue
        cross = ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / length
        least = min(least, cross if area > 0 else -cross)
    return least


def common_checks(name, moves, z_clear):
    for i, m in enumerate(moves):
        if m.code == 0 and abs(m.end[2] - f32(z_clear)) > 1e-6:
            fail(name, "rapid %d at Z %g, not at the clearance %g" % (i + 1, m.end[2], z_clear))
        if m.code in (2, 3) and m.radius < SHORTEST_ARC:
            fail(name, "arc %d of radius %g" % (i + 1, m.radius))


def island_corners(moves, tool, stepover):
    """Corners of the path's rings where an offset pocket leaves islands:
    those of interior angle a with stepover > D sin(a/2), each with the
    distance from it within which its islands lie; and the path's end (inside
    the last ring). A ring is a run of points that returns to its first."""
    pts = []
    for m in moves:
        if m.code != 1:
            continue
        if not pts or math.hypot(m.end[0] - pts[-1][0], m.end[1] - pts[-1][1]) > 1e-9:
            pts.append(m.end[:2])
    rings = []
    seen = {}
    for i, (x, y) in enumerate(pts):
        key = (round(x, 5), round(y, 5))
        if key in seen and i - seen[key] >= 3:
            rings.append(pts[seen[key]:i])
            seen = {}
        seen[key] = i
    corners = []
    for ring in rings:
        n = len(ring)
        for i in range(n):
            p, q, r = ring[i - 1], ring[i], ring[(i + 1) % n]
            ax, ay = q[0] - p[0], q[1] - p[1]
            bx, by = r[0] - q[0], r[1] - q[1]
            turn = abs(math.atan2(ax * by - ay * bx, ax * bx + ay * by))
            half = max((math.pi - turn) / 2, 1e-9)
            if stepover > tool * math.sin(half):
                corners.append((q, stepover / math.sin(half) + tool))
    if pts:
        corners.append((pts[-1], stepover + tool))
    return corners


def islands(name, missing, target, moves, tool, stepover, corners=True):
    """Missing area: islands near a corner that leaves them are reported;
    what else is missing must stay below 1e-4 of the target."""
    if missing.is_empty:
        return
    corners = island_corners(moves, tool, stepover) if corners else []
    parts = [p for p in getattr(missing, "geoms", [missing]) if p.area > 1e-9]
    bad = []
    tolerated = []
    for part in parts:
        # The whole island lies within reach of one such corner.
        ring = list(part.exterior.coords)
        if any(all(math.hypot(px - x, py - y) <= reach for px, py in ring)
               for (x, y), reach in corners):
            tolerated.append(part)
        else:
            bad.append(part)
    if tolerated and sum(p.area for p in tolerated) > 1e-4 * target.area:
        notes.append("%s: %d corner island(s), %.3g of the target" %
                     (name, len(tolerated), sum(p.area for p in tolerated) / target.area))
    if sum(p.area for p in bad) > 1e-4 * target.area:
        worst = max(bad, key=lambda p: p.area)
        fail(name, "%d uncut region(s), largest %.4g at (%.4g, %.4g), %.3g of the target" %
             (len(bad), worst.area, worst.centroid.x, worst.centroid.y,
              sum(p.area for p in bad) / target.area))


# --- the three generators --------------------------------------------------

def check_face(lib, name, width, height, base_x, base_y, stepover, side_clear, tool,
               feed=10.0, link_feed=50.0):
    z_clear, z_depth = 1.0, -0.1
    status = lib.face(width, height, base_x, base_y, stepover, z_clear, z_depth, side_clear,
                      feed, link_feed, tool)
    if status != 0:
        fail(name, "status %d" % status)
        return
    moves = read_moves("NCCODE.DAT")
    common_checks(name, moves, z_clear)
    face = box(f32(base_x), f32(base_y), f32(base_x) + f32(width), f32(base_y) + f32(height))
    cutting = [m for m in moves if m.code != 0 and abs(m.end[2] - f32(z_depth)) < 1e-6]
    if stepover <= tool:
        left = face.difference(swept(cutting, tool, lambda m: True))
        if left.area >= 1e-6:
            c = left.centroid
            fail(name, "unfaced area %.4g around (%.4g, %.4g)" % (left.area, c.x, c.y))
    for i, m in enumerate(moves):
        if m.code in (2, 3) and abs(m.feed - f32(link_feed)) < 1e-6 and feed != link_feed:
            reach = LineString(m.points).buffer(tool / 2, resolution=QUAD_SEGS)
            if reach.intersection(face).area > 1e-9:
                fail(name, "link %d at the link feed reaches over the face" % (i + 1))


def check_bore(lib, name, radius, tool, stepover, stock=0.0, pilot=0.0, spiral=0, multi=0,
               clockwise=-1, mode=0, z_top=0.0, z_step=0.25, z_depth=-0.5, centre=(0.0, 0.0)):
    z_clear = 1.0
    cx, cy = centre
    status = lib.bore(cx, cy, radius, z_clear, z_depth, stepover, stock, z_top, pilot, z_step,
                      10.0, tool, spiral, multi, clockwise, mode)
    if status != 0:
        fail(name, "status %d" % status)
        return
    moves = read_moves("NCCODE.DAT")
    common_checks(name, moves, z_clear)
    wall = radius - tool / 2
    roughing = mode in (0, 2)
    # The roughing part ends with the first rapid after the start.
    split = next((i for i, m in enumerate(moves) if i > 0 and m.code == 0), len(moves))
    for i, m in enumerate(moves):
        limit = wall - stock if (roughing and i < split) else wall
        for x, y in m.points:
            if math.hypot(x - cx, y - cy) > limit + 1e-4:
                fail(name, "move %d reaches %.6g from the centre, beyond %.6g"
                     % (i + 1, math.hypot(x - cx, y - cy), limit))
                break
    if mode in (0, 2):
        target = Point(cx, cy).buffer(radius - (stock if mode == 0 else 0), resolution=256)
    else:  # finishing alone cuts the band along the wall
        target = Point(cx, cy).buffer(radius, resolution=256).difference(
            Point(cx, cy).buffer(max(radius - tool, 0), resolution=256))
    if pilot > 0:  # the pilot hole's radius (roughing starts at half of it)
        target = target.difference(Point(cx, cy).buffer(pilot, resolution=256))
    cutting = swept(moves, tool, lambda m: m.code != 0 and m.end[2] < z_clear - 1e-6
                    and m.start[2] < z_clear - 1e-6)
    # A circle has no corners: nothing may be left.
    islands(name, target.difference(cutting), target, moves, tool, stepover, corners=False)


def check_pocket(lib, name, points, tool, stepover, stock=0.0, direction=1, procedure=1):
    z_clear, z_depth = 1.0, -0.2
    status = lib.pocket(direction, procedure, tool, stepover, stock, z_depth, z_clear, 5.0,
                        points)
    pts = [(f32(x), f32(y)) for x, y in points]
    margin = tool / 2 + stock
    inset = convex_inset(pts, margin)
    if inset is None or inset.area < 1e-9:
        if status != 2:
            fail(name, "status %d for a tool that leaves no inside, not 2" % status)
        return
    if status != 0:
        fail(name, "status %d" % status)
        return
    moves = read_moves("NCCODE.DAT")
    common_checks(name, moves, z_clear)
    n = len(points)
    outline = set()
    if procedure != 1:
        # The outline's points: records 2 .. n + 2, or the last n + 1 cuts.
        outline = set(range(1, n + 2)) if direction == 1 else \
            set(range(len(moves) - n - 2, len(moves) - 1))
    for i, m in enumerate(moves):
        if m.code == 0:
            continue  # above a cutting point, at the clearance height
        x, y = m.end[:2]
        need = 0 if i in outline else margin
        if inside_by(pts, x, y) < need - 1e-4:
            fail(name, "record %d at (%.6g, %.6g) lies %.6g inside, needs %.6g"
                 % (i + 1, x, y, inside_by(pts, x, y), need))
    target = inset.buffer(tool / 2, resolution=QUAD_SEGS)
    cutting = swept(moves, tool, lambda m: m.code == 1 and abs(m.end[2] - f32(z_depth)) < 1e-6)
    islands(name, target.difference(cutting), target, moves, tool, stepover)


def random_polygon(rng):
    n = rng.randint(3, 12)
    while True:
        angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(n))
        gaps = [(angles[(i + 1) % n] - angles[i]) % (2 * math.pi) for i in range(n)]
        if max(gaps) < math.pi * 0.95:  # the centre inside: a proper polygon
            break
    rx, ry = rng.uniform(1, 5), rng.uniform(1, 5)
    turn = rng.uniform(0, math.pi)
    ox, oy = rng.uniform(-20, 20), rng.uniform(-20, 20)
    pts = []
    for a in angles:
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((round(ox + x * math.cos(turn) - y * math.sin(turn), 4),
                    round(oy + x * math.sin(turn) + y * math.cos(turn), 4)))
    if rng.random() < 0.5:
        pts.reverse()
    start = rng.randrange(n)
    return pts[start:] + pts[:start]


def rs274_checks(lib, ncpost_run, rs274_folder):
    sys.path.insert(0, rs274_folder)
    import rs274_check as rc
    runs = [
        ("facing", lambda: lib.face(4, 1, 0, 0, 0.75, 1, -0.1, 0.1, 10, 50, 1.5)),
        ("bore", lambda: lib.bore(0, 0, 1.5, 1, -0.5, 0.375, 0, 0, 0, 0.25, 10, 0.5, -1, 0, -1, 2)),
        ("pocket", lambda: lib.pocket(1, 1, 0.5, 0.375, 0, -0.2, 1, 5,
                                      [(0, 0), (0, 2), (10, 2), (10, 0)])),
    ]
    for name, run in runs:
        status = run()
        if status != 0:
            fail("rs274 " + name, "status %d" % status)
            continue
        result = rc.post_and_run(ncpost_run, os.path.abspath("NCCODE.DAT"), {})
        if result.error is not None:
            fail("rs274 " + name, result.error)
        elif not result.moves:
            fail("rs274 " + name, "no moves")


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    lib = Library(os.path.abspath(sys.argv[1]))
    ncpost_run = os.path.abspath(sys.argv[2])
    rs274_folder = os.path.abspath(sys.argv[3])
    with tempfile.TemporaryDirectory(prefix="qbx-shapes-") as folder:
        os.chdir(folder)
        # Facing: the edge cases and the mended ones, then random faces.
        check_face(lib, "face 4 x 1, s 0.5", 4, 1, 0, 0, 0.5, 0.1, 1)
        check_face(lib, "face 4 x 0.7, s 0.5", 4, 0.7, 0, 0, 0.5, 0.6, 1)
        check_face(lib, "face above the first pass", 4, 1, 0, 0, 1, 0.5, 1)
        check_face(lib, "face 4 x 0.9, s 0.75 (last strip)", 4, 0.9, 0, 0, 0.75, 0.5, 1)
        check_face(lib, "face dialog defaults", 5, 3, 0, 0, 0.75, 0.1, 1.5)
        rng = random.Random(2018)
        for k in range(20):
            d = rng.uniform(0.1, 1)
            check_face(lib, "random face %d" % k, rng.uniform(0.5, 6), rng.uniform(0.2, 4),
                       rng.uniform(-5, 5), rng.uniform(-5, 5), rng.uniform(0.2, 1) * d,
                       rng.choice([0.05, d / 2, d]), d)

        # Bores: the edge cases and the mended ones.
        check_bore(lib, "bore rings", 1.5, 0.5, 0.375)
        check_bore(lib, "bore spiral", 1.5, 0.5, 0.375, spiral=-1)
        check_bore(lib, "bore spiral counter-clockwise", 1.5, 0.5, 0.375, spiral=-1, clockwise=0)
        check_bore(lib, "bore stepped", 1.5, 0.5, 0.375, multi=-1, z_top=0, z_step=0.4,
                   z_depth=-1, mode=2, stock=0.05)
        check_bore(lib, "bore first depth raised", 1.5, 0.5, 0.375, multi=-1, z_step=1)
        check_bore(lib, "bore finish only", 1.5, 0.5, 0.375, mode=7)
        check_bore(lib, "bore pilot beyond the wall", 1.0, 0.5, 0.375, pilot=3)
        check_bore(lib, "bore pilot", 2.0, 0.5, 0.4, pilot=1.0, spiral=-1, stock=0.02, mode=2,
                   centre=(3.0, -2.0))
        for k in range(10):
            d = rng.uniform(0.1, 1)
            check_bore(lib, "random bore %d" % k, rng.uniform(d * 0.6, 4), d,
                       rng.uniform(0.3, 0.7) * d, stock=rng.choice([0, 0.01, 0.05]),
                       spiral=rng.choice([0, -1]), clockwise=rng.choice([0, -1]),
                       mode=rng.choice([0, 1, 2]), centre=(rng.uniform(-9, 9), rng.uniform(-9, 9)))

        # Polygon pockets: the square rows, the mended ones, random polygons.
        square = [(0, 0), (0, 2), (2, 2), (2, 0)]
        check_pocket(lib, "square clockwise", square, 0.5, 0.25)
        check_pocket(lib, "square counter-clockwise", list(reversed(square)), 0.5, 0.25)
        check_pocket(lib, "square from the centre", square, 0.5, 0.25, direction=2)
        check_pocket(lib, "square clean-up", square, 0.5, 0.25, procedure=2)
        check_pocket(lib, "square clean-up from the centre", square, 0.5, 0.25, direction=2,
                     procedure=2)
        check_pocket(lib, "20 x 20, s 0.01", [(0, 0), (0, 20), (20, 20), (20, 0)], 0.5, 0.01)
        check_pocket(lib, "pentagon, vanishing closing edge",
                     [(5.8, 0), (0, 0), (0, 4), (6, 4), (6, 0.2)], 0.5, 0.375)
        check_pocket(lib, "pentagon from (0, 0)",
                     [(0, 0), (0, 4), (6, 4), (6, 0.2), (5.8, 0)], 0.5, 0.375)
        check_pocket(lib, "thin triangle", [(0, 0), (5, 1), (10, 0)], 0.8, 0.3)
        check_pocket(lib, "rectangle 10 x 2", [(0, 0), (0, 2), (10, 2), (10, 0)], 0.5, 0.375)
        check_pocket(lib, "straight corner", [(0, 0), (0, 1), (0, 2), (2, 2), (2, 0)], 0.5, 0.25,
                     stock=0.1)
        for k in range(200):
            d = rng.uniform(0.1, 1)
            s = rng.uniform(0.3, 0.7) * d
            check_pocket(lib, "random polygon %d" % k, random_polygon(rng), d, s,
                         stock=rng.choice([0, 0, 0.02]), direction=rng.choice([1, 2]),
                         procedure=rng.choice([1, 1, 2]))

        rs274_checks(lib, ncpost_run, rs274_folder)
        os.chdir("/")

    for line in notes:
        print("note: " + line)
    for line in failures:
        print("FAIL " + line, file=sys.stderr)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Independent check of the drawing import: DXFTOQBG of the built library
(through ctypes) against what Debian's python3-ezdxf reads from the same
files, for every committed fixture and for drawings generated at random.

Usage: dxf_import_check.py <libQbxlib32.so> <fixture folder>

Rows are compared as multisets: within 1e-5 on coordinates and 1e-4 degrees
on angles (modulo 360); colours and layer numbers by the import's mapping
recomputed here. Spline-fit chains are compared with scipy's not-a-knot
CubicSpline through the control points, Bezier chains with ezdxf's Bezier;
arc-fit rows must stay within the tolerance of the straight rows of the same
drawing; arcs of unequally scaled inserts within 3 % of the larger semi-axis
of ezdxf's ellipse. Fails (never skips) when a module is missing."""
import ctypes
import math
import os
import random
import sys
import tempfile

import ezdxf
import numpy as np
from ezdxf.math import OCS, Bezier, Vec3
from scipy.interpolate import CubicSpline
from scipy.spatial import cKDTree

COORD = 1e-5
ANGLE = 1e-4
TOLERANCE = 0.005
COLOUR_MAP = [1, 12, 14, 10, 11, 9, 13, 1, 8, 4, 6, 2, 3, 1, 5, 7]
SKIPPED = {"ELLIPSE", "SPLINE", "MTEXT", "HATCH", "TEXT", "SOLID", "TRACE", "ATTRIB",
           "ATTDEF", "LEADER", "VIEWPORT"}


def map_colour(n):
    n = abs(int(n))
    return COLOUR_MAP[n] if n < 16 else 1


class Expectation:
    """What the import should write for one drawing."""

    def __init__(self, doc):
        self.doc = doc
        self.names = []
        self.colours = {}
        for layer in doc.layers:
            name = layer.dxf.name
            if not name or len(self.names) >= 255:
                continue
            self.names.append(name)
            if layer.dxf.hasattr("color"):
                self.colours[len(self.names)] = int(round(abs(layer.dxf.color))) % 256
        self.colour = 1
        self.rows = []     # (kind, colour, layer, values)
        self.chains = []   # (mode, points, colour, layer)
        self.ellipses = []  # (ellipse entity, colour, layer)
        self.curve_mode = "spline"

    def layer_number(self, name):
        try:
            v = float(name.replace(" ", "").replace("\t", ""))
            if math.isfinite(v) and v <= 255:
                return int(math.trunc(v)) & 0xFF
        except ValueError:
            pass
        for i, n in enumerate(self.names):
            if n == name:
                return (i + 1) & 0xFF
        return (len(self.names) + 1) & 0xFF

    def apply_colour(self, e, depth):
        layer = self.layer_number(e.dxf.layer)
        table = self.colours.get(layer, 15)
        if not e.dxf.hasattr("color"):
            if depth == 0:
                self.colour = map_colour(table)
        else:
            c = int(e.dxf.color)
            if c == 256:
                self.colour = map_colour(table)
            elif c <= 16:
                self.colour = map_colour(c)
        return layer

    def row(self, kind, layer, *values):
        self.rows.append((kind, self.colour, layer, values))

    def line(self, layer, a, b):
        if (abs(a.x - b.x) < 5e-5 and abs(a.y - b.y) < 5e-5 and abs(a.z - b.z) < 5e-5):
            return
        self.row(2, layer, a.x, a.y, b.x, b.y)

    def arc(self, layer, e, circle):
        ext = Vec3(e.dxf.extrusion)
        if not (abs(ext.x) < 0.001 and abs(ext.y) < 0.001 and abs(ext.z) >= 5e-5):
            return
        if e.dxf.radius <= 0:
            return
        c = OCS(ext).to_wcs(e.dxf.center)
        if circle:
            s, t = 0.0, 360.0
        else:
            s, t = e.dxf.start_angle, e.dxf.end_angle
            if abs(t - s) < 5e-5 * 180 / math.pi:
                t = s + 360
        full = abs((t - s) % 360) < 1e-6 or circle or abs(t - s - 360) < 1e-9
        if ext.z < 0 and not full:
            s, t = 180 - t, 180 - s
        self.row(3, layer, c.x, c.y, e.dxf.radius, ("full" if full else s), t)

    def walk(self, entities, depth):
        for e in entities:
            kind = e.dxftype()
            if kind == "ELLIPSE" and depth > 0:
                # An arc or circle of an unequally scaled insert.
                layer = self.apply_colour(e, depth)
                pts = [(p.x, p.y) for p in e.flattening(0.0005)]
                self.ellipses.append({"points": pts, "major": Vec3(e.dxf.major_axis).magnitude,
                                      "colour": self.colour, "layer": layer})
                continue
            if kind in SKIPPED:
                continue
            layer = self.apply_colour(e, depth) if kind != "LWPOLYLINE" else None
            if kind == "POINT":
                p = Vec3(e.dxf.location)
                self.row(1, layer, p.x, p.y)
            elif kind == "LINE":
                self.line(layer, Vec3(e.dxf.start), Vec3(e.dxf.end))
            elif kind in ("ARC", "CIRCLE"):
                self.arc(layer, e, kind == "CIRCLE")
            elif kind == "3DFACE":
                c = [Vec3(e.dxf.get(f"vtx{i}")) for i in range(4)]
                edges = [(0, 1), (1, 2)]
                edges += [(2, 3), (3, 0)] if not c[2].isclose(c[3], abs_tol=5e-5) else [(2, 0)]
                for i, j in edges:
                    self.row(2, layer, c[i].x, c[i].y, c[j].x, c[j].y)
            elif kind == "LWPOLYLINE":
                layer = self.apply_colour(e, depth)
                self.polyline_parts(e, layer)
            elif kind == "POLYLINE":
                if e.dxf.flags & 64:
                    # A polyface mesh: the chain of its vertices, face records left out.
                    pts = [Vec3(v.dxf.location) for v in e.vertices if v.dxf.flags & 64]
                    for a, b in zip(pts, pts[1:]):
                        self.line(layer, a, b)
                elif e.dxf.flags & 4:
                    self.spline_fit(e, layer)
                else:
                    self.polyline_parts(e, layer)
            elif kind in ("INSERT", "DIMENSION"):
                if depth + 1 > 5:
                    continue
                try:
                    parts = list(e.virtual_entities())
                except Exception:  # an unknown block
                    continue
                self.walk(parts, depth + 1)
            elif kind == "ELLIPSE":
                pass

    def polyline_parts(self, e, layer):
        for part in e.virtual_entities():
            if part.dxftype() == "LINE":
                self.line(layer, Vec3(part.dxf.start), Vec3(part.dxf.end))
            elif part.dxftype() == "ARC":
                self.arc(layer, part, False)

    def spline_fit(self, e, layer):
        mode = "bezier" if e.dxf.smooth_type == 8 else "spline"
        self.curve_mode = mode
        pts = []
        for v in e.vertices:
            if not v.dxf.flags & 16:
                continue
            p = Vec3(v.dxf.location)
            if pts and abs(p.x - pts[-1].x) < 5e-5 and abs(p.y - pts[-1].y) < 5e-5:
                continue
            pts.append(p)
        if not pts:
            return
        chains, chain, count = [], [], 0
        for i, p in enumerate(pts):
            count += 1
            if count == 49:
                chains.append(chain)
                chain = [pts[i - 1]]
                count = 1
            chain.append(p)
        if e.is_closed and not (abs(pts[-1].x - pts[0].x) < 5e-5 and abs(pts[-1].y - pts[0].y) < 5e-5):
            chain.append(pts[0])
        chains.append(chain)
        for ch in chains:
            self.chains.append((mode, [(p.x, p.y) for p in ch], self.colour, layer))


def sample_plan(total, tol):
    step = tol if total > tol else 0.01
    if not (tol > 0 and math.isfinite(tol)):
        return 250, total / 249
    n = round(total / step)
    if n + 1 > 250:
        return 250, total / 249
    if n == 0:
        return 1, 0.0
    return n + 1, total / n


def chain_samples(mode, pts, tol):
    if mode == "bezier":
        if not 3 <= len(pts) <= 50:
            return []
        return [(p.x, p.y) for p in Bezier([Vec3(x, y) for x, y in pts]).approximate(249)]
    t = [0.0]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if abs(x1 - x0) < 5e-5 and abs(y1 - y0) < 5e-5:
            return []
        t.append(t[-1] + math.hypot(x1 - x0, y1 - y0))
    if len(pts) < 2:
        return []
    count, step = sample_plan(t[-1], tol)
    ts = [i * step for i in range(count)]
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    if len(pts) == 2:
        fx = np.interp(ts, t, xs); fy = np.interp(ts, t, ys)
    elif len(pts) == 3:
        fx = np.polyval(np.polyfit(t, xs, 2), ts); fy = np.polyval(np.polyfit(t, ys, 2), ts)
    else:
        fx = CubicSpline(t, xs, bc_type="not-a-knot")(ts)
        fy = CubicSpline(t, ys, bc_type="not-a-knot")(ts)
    return list(zip(fx, fy))


def near(a, b):
    # The rows hold 32-bit floats: beyond 25 their own precision widens the bound.
    return abs(a - b) <= COORD + 4e-7 * abs(b)


def angle_close(a, b):
    d = (a - b) % 360
    return min(d, 360 - d) <= ANGLE


def row_matches(want, got):
    kind, colour, layer, values = want
    if got[0] != kind or got[1] != colour or got[2] != layer:
        return False
    v = got[3]
    if kind == 1:
        return near(v[0], values[0]) and near(v[1], values[1])
    if kind == 2:
        return all(near(v[i], w) for i, w in zip((0, 1, 3, 4), values))
    cx, cy, r, s, t = values
    if not (near(v[0], cx) and near(v[1], cy) and near(v[2], r)):
        return False
    if s == "full":
        return abs((v[6] - v[5]) - 360) <= ANGLE
    return angle_close(v[5], s) and angle_close(v[6], t)


def parse_rows(path):
    rows = []
    with open(path, newline="") as f:
        lines = f.read().split("\r\n")
    assert lines[-1] == "" and lines[-2] == "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0", lines[-3:]
    for line in lines[:-2]:
        f = line.split(" ")
        assert len(f) == 11, line
        rows.append((int(f[0]), int(f[1]), int(f[2]), [float(x) for x in f[4:]]))
    return rows


class RowIndex:
    """The rows of one output, found by kind, colour, layer and first point."""

    def __init__(self, rows):
        self.rows = rows
        self.used = [False] * len(rows)
        self.cells = {}
        for i, g in enumerate(rows):
            self.cells.setdefault(self.key(g[0], g[1], g[2], g[3][0], g[3][1]), []).append(i)

    @staticmethod
    def key(kind, colour, layer, x, y):
        return (kind, colour, layer, math.floor(x * 100), math.floor(y * 100))

    def take(self, want):
        kind, colour, layer, values = want
        x, y = values[0], values[1]
        k = self.key(kind, colour, layer, x, y)
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for i in self.cells.get((k[0], k[1], k[2], k[3] + dx, k[4] + dy), ()):
                    if not self.used[i] and row_matches(want, self.rows[i]):
                        self.used[i] = True
                        return True
        return False

    def left(self):
        return [g for i, g in enumerate(self.rows) if not self.used[i]]


class Segments:
    """Short segments, for the distance of points to the nearest of them."""

    def __init__(self, segs):
        self.segs = np.asarray(segs, dtype=float).reshape(-1, 2, 2)
        self.tree = cKDTree(self.segs.mean(axis=1)) if len(self.segs) else None

    def distances(self, points):
        p = np.asarray(points, dtype=float)
        if self.tree is None:
            return np.full(len(p), np.inf)
        k = min(16, len(self.segs))
        _, idx = self.tree.query(p, k=k)
        idx = np.asarray(idx).reshape(len(p), k)
        a = self.segs[idx, 0, :]
        d = self.segs[idx, 1, :] - a
        L = (d * d).sum(axis=2)
        L[L == 0] = 1e-300
        u = np.clip(((p[:, None, :] - a) * d).sum(axis=2) / L, 0, 1)
        q = a + u[..., None] * d
        return np.sqrt(((p[:, None, :] - q) ** 2).sum(axis=2)).min(axis=1)


def row_points(g, n=8):
    v = g[3]
    if g[0] == 2:
        return [(v[0] + (v[3] - v[0]) * k / n, v[1] + (v[4] - v[1]) * k / n) for k in range(n + 1)]
    if g[0] == 3:
        s, t = math.radians(v[5]), math.radians(v[6])
        if t < s:
            t += 2 * math.pi
        return [(v[0] + v[2] * math.cos(s + (t - s) * k / n), v[1] + v[2] * math.sin(s + (t - s) * k / n))
                for k in range(n + 1)]
    return [(v[0], v[1])]


def check(lib, path, problems):
    doc = ezdxf.readfile(path)
    exp = Expectation(doc)
    exp.walk(doc.modelspace(), 0)
    straight = None
    for arc_fit in (0, 1):
        out = path + f".{arc_fit}.qbg"
        status = lib.DXFTOQBG(path.encode(), out.encode(), b"*", TOLERANCE, arc_fit)
        if status not in (0, 3):
            problems.append(f"{path}: status {status}")
            return
        index = RowIndex(parse_rows(out))
        for want in exp.rows:
            if not index.take(want):
                problems.append(f"{path} (arc fit {arc_fit}): missing {want}")
        left = index.left()
        if arc_fit == 0:
            # Spline-fit chains: the not-a-knot spline or the Bezier curve.
            curves = RowIndex(left)
            for mode, pts, colour, layer in exp.chains:
                samples = chain_samples(mode, pts, TOLERANCE)
                for a, b in zip(samples, samples[1:]):
                    if not curves.take((2, colour, layer, (a[0], a[1], b[0], b[1]))):
                        problems.append(f"{path}: curve row missing {(colour, layer, a, b)}")
            rest = curves.left()
            straight = Segments([((g[3][0], g[3][1]), (g[3][3], g[3][4])) for g in left])
        else:
            # Fitted rows within the tolerance of the straight rows.
            rest = []
            for g in left:
                if straight.distances(row_points(g)).max() <= TOLERANCE + 1e-4:
                    continue
                rest.append(g)
        # What is left must be the chord chains of unequally scaled arcs.
        for g in rest:
            if not ellipse_near(exp, g):
                problems.append(f"{path} (arc fit {arc_fit}): row not in the drawing {g}")


def ellipse_near(exp, g):
    for ell in exp.ellipses:
        if (ell["colour"], ell["layer"]) != (g[1], g[2]):
            continue
        if "segs" not in ell:
            pts = ell["points"]
            ell["segs"] = Segments([(a, b) for a, b in zip(pts, pts[1:])])
        if ell["segs"].distances(row_points(g, 2)).max() <= 0.03 * ell["major"]:
            return True
    return False


def random_drawing(path, rng, version):
    doc = ezdxf.new(version)
    layers = ["0", "7"] + [f"L{i}" for i in range(6)]
    for name in layers[2:]:
        doc.layers.add(name, color=rng.randint(1, 255))
    colours = [None, 0, 256, 40] + list(range(1, 17))

    def attribs():
        a = {"layer": rng.choice(layers + ["NOT_IN_TABLE"])}
        c = rng.choice(colours)
        if c is not None:
            a["color"] = c
        return a

    def coord():
        return round(rng.uniform(-20, 20), 3)

    def fill(space, n, with_lw):
        for _ in range(n):
            k = rng.choice(["line", "arc", "circle", "point", "lw"] if with_lw else
                           ["line", "arc", "circle", "point"])
            if k == "line":
                space.add_line((coord(), coord()), (coord(), coord()), dxfattribs=attribs())
            elif k == "arc":
                a = attribs()
                if rng.random() < 0.3:
                    a["extrusion"] = (0, 0, -1)
                space.add_arc((coord(), coord()), rng.uniform(0.5, 10), rng.uniform(0, 360),
                              rng.uniform(0, 360), dxfattribs=a)
            elif k == "circle":
                space.add_circle((coord(), coord()), rng.uniform(0.5, 10), dxfattribs=attribs())
            elif k == "point":
                space.add_point((coord(), coord()), dxfattribs=attribs())
            else:
                pts = [(coord(), coord(), round(rng.uniform(-2, 2), 3) if rng.random() < 0.6 else 0)
                       for _ in range(rng.randint(2, 6))]
                space.add_lwpolyline(pts, format="xyb", close=rng.random() < 0.5, dxfattribs=attribs())

    msp = doc.modelspace()
    fill(msp, 30, version != "R12")
    inner = doc.blocks.new("INNER", base_point=(coord(), coord()))
    fill(inner, 5, False)
    outer = doc.blocks.new("OUTER", base_point=(coord(), coord()))
    fill(outer, 4, False)

    def scales(uniform=False):
        if uniform or rng.random() < 0.5:
            s = rng.choice([-1, 1]) * rng.uniform(0.5, 3)
            return s, s
        # Ratios up to 4: the chord chain of a flat, wide arc must still stay
        # within 3 % of the larger semi-axis from the ellipse.
        sx = rng.uniform(0.5, 3)
        sy = sx * rng.uniform(1 / 4, 4)
        return sx * rng.choice([-1, 1]), sy * rng.choice([-1, 1])

    for _ in range(2):
        sx, sy = scales()
        outer.add_blockref("INNER", (coord(), coord()),
                           dxfattribs={"xscale": sx, "yscale": sy, "rotation": rng.uniform(0, 360)})
    # An unequally scaled insert of a block holding a rotated insert is a
    # shear, which no insert can hold: the outer inserts scale equally.
    for name in ("OUTER", "INNER", "OUTER"):
        sx, sy = scales(uniform=name == "OUTER")
        a = attribs()
        a.update({"xscale": sx, "yscale": sy, "rotation": rng.uniform(0, 360)})
        msp.add_blockref(name, (coord(), coord()), dxfattribs=a)
    doc.saveas(path)


def refusal(lib):
    text = ctypes.create_string_buffer(256)
    line = lib.DXFREFUSAL(text, len(text))
    return line, text.value.decode("latin-1")


def check_refusals(lib, work, problems):
    """Files that are no DXF, or hold a value that is no number: status 5,
    the line and text through DXFREFUSAL, the old output byte for byte; a
    good file clears the refusal."""
    out = os.path.join(work, "refused.qbg")
    with open(out, "wb") as f:
        f.write(b"old")
    line_dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1.5\n20\n2.5\n11\n{}\n21\n2.5\n0\nENDSEC\n0\nEOF\n"
    cases = [
        (b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 1, '"\\x89PNG" where a group code was due'),
        (line_dxf.format("4e39").encode(), 14, '"4e39" is not a number a drawing can hold'),
        (line_dxf.format("4,5").encode(), 14, '"4,5" is not a number a drawing can hold'),
        (line_dxf.format("4").encode()[:-8], 18, "the file ends before its EOF"),
    ]
    for data, line, text in cases:
        path = os.path.join(work, "refused.dxf")
        with open(path, "wb") as f:
            f.write(data)
        status = lib.DXFTOQBG(path.encode(), out.encode(), b"*", TOLERANCE, 0)
        got = refusal(lib)
        if status != 5 or got != (line, text):
            problems.append(f"refused {data[:20]!r}: status {status}, refusal {got}, want {(line, text)}")
        with open(out, "rb") as f:
            if f.read() != b"old":
                problems.append(f"refused {data[:20]!r}: the old output changed")
    path = os.path.join(work, "good.dxf")
    with open(path, "w") as f:
        f.write(line_dxf.format("4"))
    if lib.DXFTOQBG(path.encode(), out.encode(), b"*", TOLERANCE, 0) != 0 or refusal(lib) != (0, ""):
        problems.append(f"a good file after a refused one: refusal {refusal(lib)}")


def main():
    lib = ctypes.CDLL(sys.argv[1])
    lib.DXFTOQBG.restype = ctypes.c_int16
    lib.DXFTOQBG.argtypes = [ctypes.c_char_p] * 3 + [ctypes.c_float, ctypes.c_int32]
    lib.DXFREFUSAL.restype = ctypes.c_int32
    lib.DXFREFUSAL.argtypes = [ctypes.c_char_p, ctypes.c_int32]
    fixtures = sys.argv[2]
    problems = []
    with tempfile.TemporaryDirectory() as work:
        os.chdir(work)  # ARCFIT.TMP goes here
        check_refusals(lib, work, problems)
        names = sorted(f for f in os.listdir(fixtures) if f.endswith(".dxf") and not f.startswith("hand_"))
        for name in names:
            copy = os.path.join(work, name)
            with open(os.path.join(fixtures, name), "rb") as src, open(copy, "wb") as dst:
                dst.write(src.read())
            check(lib, copy, problems)
        rng = random.Random(20180)
        for i in range(40):
            path = os.path.join(work, f"random{i}.dxf")
            random_drawing(path, rng, "R12" if i % 4 == 0 else "R2000")
            check(lib, path, problems)
        print(f"checked {len(names)} fixtures and 40 random drawings")
    for p in problems[:40]:
        print(p)
    if problems:
        print(f"{len(problems)} problems")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

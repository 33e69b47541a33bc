#!/usr/bin/python3
"""Independent check of File > Import DXF with ezdxf (Debian's python3-ezdxf).

    check_dxf_import_ezdxf.py GEOM_SCRIPT

ezdxf writes small DXF drawings: lines, arcs across 0 degrees, circles,
points, a closed LWPOLYLINE with bulges, a rotated block insert, and two
drawings holding splines and ellipses besides lines, arcs and circles.
geom-script imports each one (the settings dialog answered OK) and saves the
drawing; only the drawings with splines or ellipses, or with a multiple
insert, show a message, the one that names what was left out with its count;
the saved entities must match ezdxf's own reading of the DXF, the insert
and the polyline taken apart with virtual_entities and ezdxf.path: points,
centres and radii within 1e-5, arcs by their end points, the polyline
within the cutting tolerance. Bulged polylines in a block inserted with
unequal, equal and mirrored scales are compared with ezdxf's exploded curves
(ellipse arcs under unequal scales) by shapely's Hausdorff distance.
"""
import math
import os
import subprocess
import sys
import tempfile

from program_folder import make_program_folder

try:
    import ezdxf
    from ezdxf import path as ezpath
    from shapely.geometry import MultiLineString
except ImportError as error:  # never skip: the check must run
    sys.exit(f"DXF import check: cannot import ezdxf or shapely ({error}); run scripts/setup")

TOL = 1e-5
CUT_TOL = 0.005
problems = []


def read_saved(path):
    """Entity rows of a saved geometry file: kind, x1, y1, r, x2, y2, a1, a2 (radians)."""
    rows = []
    with open(path) as f:
        for line in f:
            v = line.split()
            if not v:
                continue
            kind = int(v[0])
            if kind == 100:
                continue
            if kind == -999:
                break
            x1, y1, r, x2, y2, a1, a2 = (float(t) for t in v[4:11])
            rows.append((kind, x1, y1, r, x2, y2, math.radians(a1), math.radians(a2)))
    return rows


def xy(v):
    return (float(v[0]), float(v[1]))


def close(p, q, tol=TOL):
    return math.dist(p, q) <= tol * max(1.0, abs(p[0]), abs(p[1]))


def arc_ends(row):
    _, x, y, r, _, _, a1, a2 = row
    return (x + r * math.cos(a1), y + r * math.sin(a1)), (x + r * math.cos(a2), y + r * math.sin(a2))


def is_full(row):
    s, e = arc_ends(row)
    return math.dist(s, e) < 0.00005


def expected_of(entity):
    """Plain entities of one DXF entity (blocks and polylines taken apart)."""
    kind = entity.dxftype()
    if kind == "INSERT":
        out = []
        for e in entity.virtual_entities():
            # A polyline of a block comes out whole under a similarity: its
            # segments are the lines and arcs to find.
            parts = e.virtual_entities() if e.dxftype() in ("LWPOLYLINE", "POLYLINE") else [e]
            for part in parts:
                out += expected_of(part)
        return out
    return [entity]


def match(entity, rows, used):
    kind = entity.dxftype()
    for i, row in enumerate(rows):
        if i in used:
            continue
        if kind == "POINT" and row[0] == 1 and close(row[1:3], xy(entity.dxf.location)):
            return i
        if kind == "LINE" and row[0] == 2:
            a, b = xy(entity.dxf.start), xy(entity.dxf.end)
            p, q = row[1:3], row[4:6]
            if (close(p, a) and close(q, b)) or (close(p, b) and close(q, a)):
                return i
        if kind in ("CIRCLE", "ARC") and row[0] == 3:
            # The centre in the drawing (an arc seen from below is in its own OCS).
            centre = xy(entity.ocs().to_wcs(entity.dxf.center))
            if not close(row[1:3], centre) or abs(row[3] - entity.dxf.radius) > TOL:
                continue
            if kind == "CIRCLE" and is_full(row):
                return i
            if kind == "ARC":
                s, e = arc_ends(row)
                start, end = xy(entity.start_point), xy(entity.end_point)
                if entity.dxf.extrusion[2] < 0:
                    start, end = end, start  # counter-clockwise seen from below
                if close(s, start) and close(e, end):
                    return i
    return None


def distance_to_rows(point, rows):
    best = math.inf
    for row in rows:
        if row[0] == 2:
            (x1, y1), (x2, y2) = row[1:3], row[4:6]
            dx, dy = x2 - x1, y2 - y1
            t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((point[0] - x1) * dx + (point[1] - y1) * dy) / (dx * dx + dy * dy)))
            best = min(best, math.dist(point, (x1 + t * dx, y1 + t * dy)))
        elif row[0] == 3:
            _, cx, cy, r, _, _, a1, a2 = row
            ang = math.atan2(point[1] - cy, point[0] - cx) % (2 * math.pi)
            sweep = (a2 - a1) % (2 * math.pi) or 2 * math.pi
            if is_full(row) or (ang - a1) % (2 * math.pi) <= sweep + 1e-9:
                best = min(best, abs(math.dist(point, (cx, cy)) - r))
            s, e = arc_ends(row)
            best = min(best, math.dist(point, s), math.dist(point, e))
    return best


def fixtures():
    def doc():
        d = ezdxf.new("R2000")
        return d, d.modelspace()

    out = {}
    d, m = doc()
    m.add_line((0, 0), (3, 4))
    m.add_line((-1.25, 2.5), (7.125, -3.0625))
    m.add_line((10, 10), (10, -10))
    out["lines"] = d
    d, m = doc()
    m.add_arc((1, 2), 3, 300, 30)
    m.add_arc((-4, 0), 0.5, 350, 10)
    m.add_arc((5, 5), 2.25, 90, 180)
    out["arcs"] = d
    d, m = doc()
    m.add_circle((0, 0), 1)
    m.add_circle((12.5, -3.75), 4.125)
    out["circles"] = d
    d, m = doc()
    m.add_point((1, 1))
    m.add_point((-2.5, 3.75))
    m.add_point((100, -200))
    out["points"] = d
    d, m = doc()
    m.add_lwpolyline([(0, 0, 0), (4, 0, 0.5), (4, 3, 0), (1, 3, -0.4), (0, 1.5, 0)],
                     format="xyb", close=True)
    out["polyline"] = d
    d, m = doc()
    block = d.blocks.new(name="PART")
    block.add_line((0, 0), (2, 0))
    block.add_circle((1, 1), 0.5)
    block.add_arc((0, 0), 1.5, 0, 90)
    m.add_blockref("PART", (10, 5), dxfattribs={"rotation": 30})
    out["insert"] = d
    # A bracket outline with two splines the import cannot take: 13 lines,
    # 2 circles, 2 arcs imported, one message for the splines.
    d, m = doc()
    outline = [(0, 0), (6, 0), (6, 1), (4.5, 1), (4.5, 3), (6, 3), (6, 4), (3.5, 4), (3.5, 2.5),
               (2.5, 2.5), (2.5, 4), (0, 4), (0, 2), (0, 0)]
    for a, b in zip(outline, outline[1:]):
        m.add_line(a, b)
    m.add_circle((1, 1), 0.25)
    m.add_circle((1, 3), 0.25)
    m.add_arc((5.25, 2), 0.5, 90, 270)
    m.add_arc((3, 2.5), 0.5, 180, 360)
    m.add_spline([(6, 0), (7, 1), (7, 3), (6, 4)])
    m.add_spline_control_frame([(0, 2), (-1, 2.5), (-1, 3.5), (0, 4)])
    out["bracket_splines"] = (d, ["2 SPLINE entities were not imported"])
    d, m = doc()
    m.add_line((0, 0), (10, 0))
    m.add_spline([(0, 0), (2, 3), (5, 1), (10, 0)])
    for i in range(5):
        m.add_ellipse((i * 3.0, 5), major_axis=(1, 0), ratio=0.5)
    m.add_spline([(0, 0), (1, -2), (10, 0)])
    out["ellipses_and_splines"] = (d, ["2 SPLINE and 5 ELLIPSE entities were not imported"])
    # Bulged polylines (light-weight and R12) in a block inserted with unequal,
    # equal and mirrored scales: each must follow ezdxf's own exploded curve.
    for name, scale in (("unequal", (1, 3)), ("equal", (2, 2)), ("mirrored", (-1, 1)),
                        ("unequal_rotated", (2, 0.5))):
        d, m = doc()
        block = d.blocks.new(name="BULGES")
        block.add_lwpolyline([(0, 0, 0.5), (2, 0, 0), (2, 1, -1), (0, 1, 0)], format="xyb")
        poly = block.add_polyline2d([(0, 2), (2, 2), (3, 3)])
        poly.vertices[0].dxf.bulge = 1.0
        poly.vertices[1].dxf.bulge = -0.3
        rotation = 30 if name.endswith("rotated") else 0
        m.add_blockref("BULGES", (5, -1), dxfattribs={"xscale": scale[0], "yscale": scale[1],
                                                      "rotation": rotation})
        out["curve_" + name] = d
    # A block inserted as a grid of 3 rows and 4 columns: the first copy is
    # imported, the other 11 named in the message.
    d, m = doc()
    block = d.blocks.new(name="HOLE")
    block.add_circle((0, 0), 0.25)
    block.add_point((0, 0))
    m.add_blockref("HOLE", (1, 1)).grid(size=(3, 4), spacing=(2, 1.5))
    m.add_line((0, 0), (10, 0))
    out["grid_insert"] = (d, ["11 copies of a multiple INSERT were not imported"])
    return out


def sampled_rows(rows):
    """The imported lines and arcs as one shapely MultiLineString."""
    lines = []
    for row in rows:
        if row[0] == 2:
            lines.append([row[1:3], row[4:6]])
        elif row[0] == 3:
            _, cx, cy, r, _, _, a1, a2 = row
            sweep = (a2 - a1) % (2 * math.pi) or 2 * math.pi
            n = max(8, int(sweep / math.radians(0.25)))
            lines.append([(cx + r * math.cos(a1 + sweep * i / n), cy + r * math.sin(a1 + sweep * i / n))
                          for i in range(n + 1)])
    return MultiLineString(lines)


def check_curves(name, entities, rows):
    """The import against ezdxf's exploded curves (ellipse arcs under unequal
    scales): shapely's Hausdorff distance within the cutting tolerance."""
    true = MultiLineString([[xy(v) for v in ezpath.make_path(e).flattening(0.0001)]
                            for e in entities])
    far = true.hausdorff_distance(sampled_rows(rows))
    if far > CUT_TOL:
        problems.append(f"{name}: the import lies up to {far:.5f} from ezdxf's curve "
                        f"(tolerance {CUT_TOL})")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    geom_script = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        program = make_program_folder(folder, geom_script)
        env = dict(os.environ, QBX_PROGRAM_DIR=program, QBX_WINDOWS_DIR=folder)
        for name, made in fixtures().items():
            # A drawing with what the import leaves out comes with its message.
            doc, messages = made if isinstance(made, tuple) else (made, [])
            dxf = os.path.join(folder, name + ".dxf")
            doc.saveas(dxf)
            before = open(dxf, "rb").read()
            saved = os.path.join(folder, name + ".QBG")
            script = f"file {dxf}\ndialog ok\nrun inpdxf\nsave {saved}\n"
            run = subprocess.run([geom_script], input=script, capture_output=True, text=True,
                                 cwd=folder, env=env)
            shown = [line[len("MESSAGE: "):] for line in run.stdout.splitlines()
                     if line.startswith("MESSAGE: ")]
            if run.returncode != 0 or shown != messages:
                problems.append(f"{name}: geom-script failed or said {shown}, not {messages}: "
                                f"{run.stdout}{run.stderr}")
                continue
            if open(dxf, "rb").read() != before:
                problems.append(f"{name}: the DXF file was changed")
            rows = read_saved(saved)
            exploded = [e for x in ezdxf.readfile(dxf).modelspace() for e in expected_of(x)]
            if name.startswith("curve_") and any(e.dxftype() == "ELLIPSE" for e in exploded):
                check_curves(name, exploded, rows)
                continue
            # Equal and mirrored scales leave arcs and lines: matched exactly below.
            entities = [e for e in exploded if e.dxftype() not in ("SPLINE", "ELLIPSE")]
            if name == "polyline":
                poly = entities[0]
                p = ezpath.make_path(poly)
                points = [xy(v) for v in p.flattening(0.001)]
                far = max(distance_to_rows(pt, rows) for pt in points)
                if far > CUT_TOL + TOL:
                    problems.append(f"polyline: a point of the outline lies {far} from the import")
                for row in rows:
                    ends = [row[1:3], row[4:6]] if row[0] == 2 else list(arc_ends(row))
                    for end in ends:
                        d = min(math.dist(end, q) for q in points)
                        if d > CUT_TOL + 0.001:
                            problems.append(f"polyline: imported end {end} lies {d} off the outline")
                if not rows:
                    problems.append("polyline: nothing imported")
                continue
            used = set()
            for e in entities:
                i = match(e, rows, used)
                if i is None:
                    problems.append(f"{name}: no imported entity for {e.dxftype()} {e.dxf.all_existing_dxf_attribs()}")
                else:
                    used.add(i)
            if len(rows) != len(entities):
                problems.append(f"{name}: {len(rows)} entities imported, {len(entities)} in the DXF")
    if problems:
        print("\n".join(problems))
        sys.exit(1)
    print("DXF import check passed")


if __name__ == "__main__":
    main()

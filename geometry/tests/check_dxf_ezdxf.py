#!/usr/bin/python3
"""Independent check of the DXF export with ezdxf (Debian's python3-ezdxf).

    check_dxf_ezdxf.py GEOM_SCRIPT FIXTURE_FOLDER

Every fixture drawing FIXTURE_FOLDER/dxf/*.QBG is opened and exported with
geom-script; ezdxf must read the file, its audit must find no error, and the
entities must match the drawing's dump in slot order: type, layer, colour,
centre, ends, radius, Z 0, and for arcs the angles and the start and end
points. Texts and tool motions must not appear.
"""
import math
import os
import shlex
import subprocess
import sys
import tempfile

try:
    import ezdxf
except ImportError as error:  # never skip: the check must run
    sys.exit(f"ezdxf check: cannot import ezdxf ({error}); run scripts/setup")

RAD_TO_DEG = 57.29577951


def near(a, b, scale=1.0):
    return abs(a - b) <= 1e-6 * max(1.0, abs(b), scale)


def parse_dump(text):
    rows = []
    for line in text.splitlines():
        if not line.startswith("E "):
            continue
        fields = line.split(" ", 13)
        slot, kind, color, layer, mark = (int(v) for v in fields[1:6])
        x1, y1, r, x2, y2, a1, a2 = (float(v) for v in fields[6:13])
        rows.append(dict(slot=slot, kind=kind, color=color, x1=x1, y1=y1, r=r, x2=x2,
                         y2=y2, a1=a1, a2=a2))
    return rows


def full_circle(row):
    dx = row["r"] * math.cos(row["a2"]) - row["r"] * math.cos(row["a1"])
    dy = row["r"] * math.sin(row["a2"]) - row["r"] * math.sin(row["a1"])
    return abs(dx) < 0.00005 and abs(dy) < 0.00005


def check(geom_script, fixture, folder):
    out_dxf = os.path.join(folder, "OUT.DXF")
    script = f"open {fixture}\ndump\ndxf {out_dxf}\n"
    run = subprocess.run([geom_script], input=script, capture_output=True, text=True,
                         cwd=folder)
    if run.returncode != 0 or "MESSAGE:" in run.stdout:
        return [f"geom-script failed: {run.stdout}{run.stderr}"], 0
    rows = [r for r in parse_dump(run.stdout) if r["kind"] in (1, 2, 3)]
    problems = []
    doc = ezdxf.readfile(out_dxf)
    auditor = doc.audit()
    if auditor.has_errors:
        problems.append(f"audit errors: {[str(e.message) for e in auditor.errors]}")
    entities = list(doc.modelspace())
    if len(entities) != len(rows):
        problems.append(f"{len(entities)} entities for {len(rows)} records")
    for entity, row in zip(entities, rows):
        where = f"slot {row['slot']}"
        want = {1: "POINT", 2: "LINE"}.get(row["kind"]) or (
            "CIRCLE" if full_circle(row) else "ARC")
        kind = entity.dxftype()
        if kind != want:
            problems.append(f"{where}: {kind}, expected {want}")
            continue
        if entity.dxf.layer != "QB":
            problems.append(f"{where}: layer {entity.dxf.layer}")
        if entity.dxf.color != row["color"]:
            problems.append(f"{where}: colour {entity.dxf.color}, expected {row['color']}")
        if kind == "POINT":
            points = [(entity.dxf.location, row["x1"], row["y1"])]
        elif kind == "LINE":
            points = [(entity.dxf.start, row["x1"], row["y1"]),
                      (entity.dxf.end, row["x2"], row["y2"])]
        else:
            points = [(entity.dxf.center, row["x1"], row["y1"])]
            if not near(entity.dxf.radius, row["r"]):
                problems.append(f"{where}: radius {entity.dxf.radius}, expected {row['r']}")
        for point, x, y in points:
            if not (near(point.x, x) and near(point.y, y) and point.z == 0):
                problems.append(f"{where}: point {point}, expected ({x}, {y}, 0)")
        if kind == "ARC":
            for got, rad in ((entity.dxf.start_angle, row["a1"]), (entity.dxf.end_angle, row["a2"])):
                if abs(got - rad * RAD_TO_DEG) > 1e-4:
                    problems.append(f"{where}: angle {got}, expected {rad * RAD_TO_DEG}")
            r, cx, cy = row["r"], row["x1"], row["y1"]
            for got, rad in ((entity.start_point, row["a1"]), (entity.end_point, row["a2"])):
                x, y = cx + r * math.cos(rad), cy + r * math.sin(rad)
                if abs(got.x - x) > 1e-5 * max(1, r) or abs(got.y - y) > 1e-5 * max(1, r):
                    problems.append(f"{where}: arc point {got}, expected ({x}, {y})")
    return problems, len(entities)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check_dxf_ezdxf.py GEOM_SCRIPT FIXTURE_FOLDER")
    geom_script = os.path.abspath(sys.argv[1])
    fixtures = os.path.abspath(os.path.join(sys.argv[2], "dxf"))
    names = sorted(n for n in os.listdir(fixtures) if n.upper().endswith(".QBG"))
    if not names:
        sys.exit(f"ezdxf check: no fixtures in {fixtures}")
    failed = False
    for name in names:
        with tempfile.TemporaryDirectory(prefix="qbx-dxf-check-") as folder:
            problems, count = check(geom_script, os.path.join(fixtures, name), folder)
        print(f"{name}: {count} entities, {'ok' if not problems else 'FAILED'}")
        for p in problems:
            print(f"  {p}")
        failed = failed or bool(problems)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()

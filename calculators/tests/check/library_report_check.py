#!/usr/bin/python3
"""Independent check of the triangle, thread, gear and polygon reports:
the numbers calc-run prints, compared with textbook formulas and published
tables (not with the program's code).

usage: library_report_check.py CALC_RUN
"""
import math
import os
import re
import subprocess
import sys
import tempfile

CALC_RUN = sys.argv[1]
failures = []
# A settings folder of our own: no settings file, so the default six digits.
ENV = dict(os.environ, QBX_WINDOWS_DIR=tempfile.mkdtemp(prefix="libreport-check-"),
           QT_QPA_PLATFORM="offscreen")


def run(*args, status=0):
    done = subprocess.run([CALC_RUN, *args], capture_output=True, timeout=60, env=ENV)
    if done.returncode != status:
        raise RuntimeError(f"calc-run {' '.join(args)}: status {done.returncode}: "
                           f"{done.stderr.decode('latin-1')}")
    return done.stdout.decode("latin-1"), done.stderr.decode("latin-1")


def dotted(text):
    """label -> number of the report's 'Label ...... value' lines."""
    values = {}
    for line in text.split("\r\n"):
        m = re.match(r"^(.*?)\s*\.{3,}\s*(-?\d+(?:\.\d+)?)$", line)
        if m:
            values.setdefault(m.group(1).strip(), float(m.group(2)))
    return values


def equals(text):
    """label -> number of every 'Label = value' pair (several on one line)."""
    return {label.strip(): float(value)
            for label, value in re.findall(r"([A-Za-z][A-Za-z ]*?)\s*=\s*(-?\d+(?:\.\d+)?)", text)}


def near(what, shown, expected, tolerance):
    if abs(shown - expected) > tolerance:
        failures.append(f"{what}: shown {shown!r}, expected {expected:.9g} (+-{tolerance:g})")


# Six decimals are printed and the library works in single precision.
def tol(value, extra=0.0):
    return 1.5e-6 + 2e-7 * abs(value) + extra


# ---- Triangles: laws of cosines and sines, Heron's formula.
def solved(a, b, c):
    A = math.degrees(math.acos((b * b + c * c - a * a) / (2 * b * c)))
    B = math.degrees(math.acos((a * a + c * c - b * b) / (2 * a * c)))
    s = (a + b + c) / 2
    area = math.sqrt(s * (s - a) * (s - b) * (s - c))
    return {"Side  A": a, "Side  B": b, "Side  C": c, "Angle a": A, "Angle b": B,
            "Angle c": 180 - A - B, "Perimeter": a + b + c, "Area": area,
            "Inscribed Circle": 2 * area / s, "Circumscribed Circle": a / math.sin(math.radians(A))}


published_345 = {"Angle a": 36.86990, "Angle b": 53.13010, "Angle c": 90.0, "Area": 6.0,
                 "Inscribed Circle": 2.0, "Circumscribed Circle": 5.0, "Perimeter": 12.0}
shown = equals(run("TriangleForm", "Side_A=3", "Side_B=4", "Side_C=5")[0])
for label, value in published_345.items():
    near(f"3-4-5 {label}", shown[label], value, 0.5e-5 + 1e-6)

# Sides 7, 8, 9; then the same triangle from two sides and the angle between,
# and from one side and two angles.
t = solved(7, 8, 9)
for args in (("Side_A=7", "Side_B=8", "Side_C=9"),
             ("Side_B=8", "Side_C=9", f"Angle_A={t['Angle a']:.6f}"),
             ("Side_A=7", f"Angle_B={t['Angle b']:.6f}", f"Angle_C={t['Angle c']:.6f}")):
    shown = equals(run("TriangleForm", *args)[0])
    for label, value in t.items():
        near(f"triangle {' '.join(args)} {label}", shown[label], value, tol(value, 2e-5))

# Two sides and the angle opposite the shorter fit two triangles: the report
# gives the obtuse one and names the other.
a, b, A = 6.0, 10.0, 30.0
B_acute = math.degrees(math.asin(b * math.sin(math.radians(A)) / a))
for B in (180 - B_acute, B_acute):
    C = 180 - A - B
    c = a * math.sin(math.radians(C)) / math.sin(math.radians(A))
    if B > 90:
        obtuse = (B, C, c)
    else:
        acute = (B, C, c)
text = run("TriangleForm", "Side_A=6", "Side_B=10", "Angle_A=30")[0]
shown = equals(text.split("Two triangles fit")[0])
for label, value in (("Angle b", obtuse[0]), ("Angle c", obtuse[1]), ("Side  C", obtuse[2])):
    near(f"6-10-30 obtuse {label}", shown[label], value, tol(value, 2e-5))
other = re.search(r"Two triangles fit: the other has Angle b = (\S+) Deg, Angle c = (\S+) Deg, "
                  r"Side C = (\S+)\r\n", text)
if other is None:
    failures.append("6-10-30: the report does not name the other triangle:\n" + text)
else:
    for what, value, expected in zip(("Angle b", "Angle c", "Side C"), other.groups(), acute):
        near(f"6-10-30 acute {what}", float(value), expected, tol(expected, 2e-5))
# One triangle only: the angle opposite the longer side, or a right one.
for args in (("Side_A=10", "Side_B=6", "Angle_A=30"), ("Side_A=5", "Side_B=10", "Angle_A=30")):
    if "Two triangles" in run("TriangleForm", *args)[0]:
        failures.append(f"{' '.join(args)}: a second triangle named where there is none")

# ---- Screw threads: basic pitch diameter E = D - 0.649519 p (ASME B1.1 and
# ISO 724), best wire 0.57735 p, three wires over best wires E + 0.86603 p.
for name, tpi, major, published_e in (("1/4-20", 20, 0.25, 0.2175), ("1/2-13", 13, 0.5, 0.4500),
                                      ("1-8", 8, 1.0, 0.9188)):
    report = dotted(run("ThreadForm", f"TPI={tpi}", f"majorDia={major}", "CalcWire")[0])
    pitch = 1 / tpi
    near(f"{name} pitch diameter", report["Pitch Diameter"], published_e, 0.00005 + 1e-6)
    near(f"{name} best wire", report["Wire size"], 0.57735 * pitch, tol(pitch, 1e-6))
    near(f"{name} over wires", report["Measurement over wires"],
         report["Pitch Diameter"] + 0.86603 * pitch, tol(major, 2e-6))
report = dotted(run("ThreadForm", "Ttype=Metric", "Pitch=1.5/25.4", "majorDia=10/25.4")[0])
near("M10 x 1.5 pitch diameter (mm)", report["Pitch Diameter"] * 25.4, 9.026, 0.0005 + 1e-4)

# Tapered pipe threads per inch by size (ASME B1.20.1).
pipe_tpi = {"1/16": 27, "1/8": 27, "1/4": 18, "3/8": 18, "1/2": 14, "3/4": 14, "1.0": 11.5,
            "1-1/4": 11.5, "1-1/2": 11.5, "2.0": 11.5}
for size in ("1/16", "1/8", "1/4", "3/8", "1/2", "3/4", "1.0", "1-1/4", "1-1/2", "2.0", "2-1/2",
             "3.0", "3-1/2", "4.0", "5.0", "6.0", "8.0", "10.0", "12.0", "14 OD", "16 OD",
             "18 OD", "20 OD", "24 OD"):
    report = dotted(run("ThreadForm", "Ttype=American Standard Pipe Thread", f"Class={size}",
                        "TLE=1")[0])
    near(f"pipe {size} threads per inch", report["Threads Per Inch"], pipe_tpi.get(size, 8), 1e-6)

# Hand-tight engagement L1 of tapered pipe threads (ASME B1.20.1).
for size, l1 in (("1/2", 0.320), ("1.0", 0.400), ("3-1/2", 0.821), ("4.0", 0.844)):
    report = dotted(run("ThreadForm", "Ttype=American Standard Pipe Thread", f"Class={size}",
                        "TLE=1")[0])
    near(f"pipe {size} hand-tight engagement", report["Handtight Engagement"], l1, 0.0005)

# ---- Full-depth spur gears.
for args, P, N, phi in ((("Diameteral", "Dpitch=10", "Nteeth=30", "pressang=20"), 10, 30, 20),
                        (("Diameteral", "Dpitch=8", "Nteeth=24", "pressang=14.5"), 8, 24, 14.5),
                        ((), math.pi / 0.5, 16, 14.5)):
    g = dotted(run("GearForm", *args)[0])
    d = N / P
    for label, value in (("Addendum", 1 / P), ("Dedendum", 1.25 / P), ("Whole Depth", 2.25 / P),
                         ("Thickness of tooth", 1.5708 / P), ("Pitch Diameter", d),
                         ("Outside Diameter", (N + 2) / P), ("Root Diameter", d - 2.5 / P),
                         ("Base Circle", d * math.cos(math.radians(phi)))):
        near(f"gear P {P:g} N {N} {label}", g[label], value, tol(value, 1e-5))

# Stub teeth (20 degrees): addendum 0.8/P, dedendum 1/P, root = pitch diameter - 2 dedenda.
g = dotted(run("GearForm", "Stub", "Diameteral", "Dpitch=10", "Nteeth=20", "pressang=20")[0])
for label, value in (("Addendum", 0.08), ("Dedendum", 0.1), ("Pitch Diameter", 2.0),
                     ("Root Diameter", 1.8)):
    near(f"stub gear P 10 N 20 {label}", g[label], value, tol(value))

# ---- Hexagon, octagon and square from bar stock D: side D sin(180/n), area
# n/8 D^2 sin(360/n), the same figures as the polygon of n sides.
for shape, n in (("Bhex", 6), ("Boctagon", 8), ("Bsquare", 4)):
    for stock in (2.0, 3.25):
        p = dotted(run("Polyform", shape, f"StockDia={stock}")[0])
        side = stock * math.sin(math.pi / n)
        for label, value in (("Length of side", side), ("Perimeter", n * side),
                             ("Area", n / 8 * stock * stock * math.sin(2 * math.pi / n))):
            near(f"{shape} from stock {stock} {label}", p[label], value, tol(value))

# ---- Regular polygons: across corners from the published factors.
factors = {"Bhex": 1.1547, "Bsquare": 1.4142, "Boctagon": 1.0824}
for shape, factor in factors.items():
    for flats in (1.0, 2.5):
        p = dotted(run("Polyform", shape, "Bflats", f"Flats={flats}")[0])
        near(f"{shape} across flats {flats}", p["Bar stock diameter"], factor * flats,
             0.00005 * flats + 1e-6)
    p = dotted(run("Polyform", shape, "StockDia=2")[0])
    near(f"{shape} from stock 2", p["Distance across the flats"], 2 / factor,
         0.00005 * 2 + 1e-6)

# ---- A refused entry: no report, the warning on stderr, status 1.
out, err = run("GearForm", "Nteeth=0", status=1)
if out or "Number of Teeth Must be Greater Than One" not in err:
    failures.append(f"gear with 0 teeth: stdout {out!r}, stderr {err!r}")

# ---- The listing digits of the settings, as the program sets them at start.
settings = tempfile.mkdtemp(prefix="libreport-digits-")
with open(os.path.join(settings, "QBX2018.INI"), "wb") as f:
    f.write(b"[DEFAULTS]\r\nGEOMLISTDIG=3\r\n")
done = subprocess.run([CALC_RUN, "Polyform", "Bsquare", "Bflats", "Flats=1"], capture_output=True,
                      timeout=60, env=dict(ENV, QBX_WINDOWS_DIR=settings))
if not re.search(rb"\r\nBar stock diameter \.+ +1\.414\r\n", done.stdout):
    failures.append(f"three listing digits: {done.stdout!r}")

for f in failures:
    print(f)
print(f"{len(failures)} failure(s)")
sys.exit(1 if failures else 0)

#!/usr/bin/python3
"""Independent check of the calculators: expected values from textbook
formulas and published tables (not from the program's code), compared with
what calc-run prints, within one unit of the last printed digit.

usage: calc_check.py CALC_RUN
"""
import math
import subprocess
import sys

CALC_RUN = sys.argv[1]
failures = []


def run(*args):
    done = subprocess.run([CALC_RUN, *args], capture_output=True, timeout=60)
    if done.returncode != 0:
        raise RuntimeError(f"calc-run {' '.join(args)}: status {done.returncode}: "
                           f"{done.stderr.decode('latin-1')}")
    return done.stdout.decode("latin-1")


def report_values(text):
    """label -> value text of a report (lines 'label = value' or 'label: value')."""
    values = {}
    for line in text.split("\r\n"):
        for sep in (" = ", ": "):
            if sep in line:
                label, value = line.split(sep, 1)
                values[label.strip()] = value.strip()
                break
    return values


def fields(text):
    return dict(line.split("=", 1) for line in text.splitlines() if "=" in line)


def last_digit(text):
    return 10.0 ** -(len(text.split(".")[1]) if "." in text and text.split(".")[1] else 0)


def near(what, shown, expected, extra=0.0):
    value = float(shown)
    tolerance = last_digit(shown) + extra
    if abs(value - expected) > tolerance:
        failures.append(f"{what}: shown {shown}, expected {expected:.9g} (+-{tolerance:g})")


# Sine bar: published gauge-block heights for a 5-inch bar.
for angle, published in ((10, 0.86824), (30, 2.50000), (45, 3.53553)):
    shown = report_values(run("Sinebar", "DimC=5", f"DimA={angle}"))['Block Height (Dimension "H")']
    near(f"sine bar 5 in at {angle} deg", shown, published, extra=0.5e-5)

# Degrees, minutes and seconds to the nearest second.
for angle in (30.5, 12.3456, 10.99999, 0.0166667, 179.99987, 45.125):
    total = round(angle * 3600)
    d, rest = divmod(total, 3600)
    m, s = divmod(rest, 60)
    got = report_values(run("AngleForm", f"Angle={angle}"))
    if (got["Degrees"], got["Minutes"], got["Seconds"]) != (str(d), str(m), str(s)):
        failures.append(f"dms of {angle}: {got['Degrees']} {got['Minutes']} {got['Seconds']}, "
                        f"expected {d} {m} {s}")

# Typed numbers come back as typed: 28 TPI is a pitch of 1/28, not the inverse
# of its rounded text; a typed diametral pitch is the known pitch; the degrees,
# minutes and seconds written from a decimal angle do not overwrite it.
def dotted_value(text, label):
    line = next((l for l in text.split("\r\n") if l.startswith(label)), "")
    return line.rsplit(" ", 1)[-1] if line else None


for args, label, want in (
        (("ThreadForm", "TPI=28", "majorDia=0.25"), "Threads Per Inch", "28.000000"),
        (("ThreadForm", "TPI=28", "majorDia=0.25"), "Pitch .", "0.035714"),
        (("GearForm", "Dpitch=10", "Nteeth=20", "pressang=20"), "Diametral Pitch", "10.000000"),
        (("GearForm", "Dpitch=10", "Nteeth=20", "pressang=20"), "Pitch Diameter", "2.000000"),
        (("GearForm", "Dpitch=10", "Nteeth=20", "pressang=20"), "Outside Diameter", "2.200000")):
    shown = dotted_value(run(*args), label)
    if shown != want:
        failures.append(f"{' '.join(args)}: {label} shown {shown}, typed {want}")
shown = report_values(run("AngleForm", "Angle=12.3456"))["Angle in Decimal"]
if shown != "12.3456":
    failures.append(f"AngleForm Angle=12.3456: Angle in Decimal shown {shown}")

# Speed and feed: rpm = 12 SFM / (pi D), metric 1000 Vc / (pi D); feed = rpm z fz;
# radial chip thinning factor 1 / sqrt(1 - (1 - 2 ae / D)^2).
cases = [
    (False, 1.0, 4, 0.004, 100.0, 0.25),
    (False, 0.5, 2, 0.002, 350.0, 0.1),
    (True, 10.0, 4, 0.05, 100.0, 2.0),
    (True, 16.0, 3, 0.08, 180.0, 8.0),
    (False, 0.5, 4, 0.004, 350.0, 0.25),   # at D/2 the chip is not thinned
    (False, 0.5, 4, 0.004, 350.0, 0.4),
    (False, 0.5, 4, 0.004, 350.0, 0.0),
]
for metric, d, z, fz, vc, ae in cases:
    args = ["SFCALCFORM"] + (["--metric"] if metric else [])
    args += [f"ToolDia={d}", f"Nteeth={z}", f"ChipLoad={fz}", f"Text1={ae}", f"fpm={vc}"]
    got = report_values(run(*args))
    rpm = (1000.0 if metric else 12.0) * vc / (math.pi * d)
    feed = rpm * z * fz
    near(f"rpm {args}", got["RPM"], rpm, extra=0.5)
    near(f"feed {args}", got["IPM"], feed, extra=1e-6 * feed)
    if 0 < ae < d / 2:
        factor = 1.0 / math.sqrt(1.0 - (1.0 - 2.0 * ae / d) ** 2)
        near(f"thinned chip load {args}", got["Adjusted Chip Load"], fz * factor, extra=1e-6)
        near(f"thinned feed {args}", got["Adjusted IPM"], feed * factor, extra=1e-5 * feed)
    elif ae >= d / 2:
        near(f"no thinning {args}", got["Adjusted Chip Load"], fz, extra=1e-6)
        near(f"no thinning feed {args}", got["Adjusted IPM"], feed, extra=1e-5 * feed)
    else:
        near(f"no radial depth {args}", got["Adjusted Chip Load"], 0.0)
        near(f"no radial depth feed {args}", got["Adjusted IPM"], 0.0)

# Unit conversions from their definitions (float arithmetic: 7 significant digits).
unit_cases = [
    (0, "Text1", 1.0, 25.4),
    (0, "Text2", 25.4, 1.0),
    (1, "Text1", 20.0, 0.05),
    (2, "Text1", 0.75, 3.579821),
    (3, "Text1", 180.0, math.pi),
    (4, "Text1", 2.5, 300.0),
    (5, "Text1", 212.0, 100.0),
    (5, "Text2", 37.0, 98.6),
    (6, "Text1", 1.0, 745.7 / 1000.0),
    (6, "Text2", 1.0, 1000.0 / 745.69987158227022),
    (7, "Text1", 1.0, 0.45359237),
    (7, "Text2", 1.0, 1.0 / 0.45359237),
]
entries = ["Inch/Metric", "Threads per Inch/Pitch", "Taper Per Foot/Angle",
           "Angle Degrees/Radians", "NC Tape Feet/Characters", "Fahrenheit/Celsius",
           "Horsepower/Kilowatt", "Pounds/Kilograms"]
for index, box, value, expected in unit_cases:
    other = "Text2" if box == "Text1" else "Text1"
    got = fields(run("CalcsForm", "--fields", f"Ctype={entries[index]}", f"{box}={value}"))
    near(f"{entries[index]} {box}={value}", got[other], expected,
         extra=abs(expected) * 2e-6)

# The expression calculator against Python's math.
expressions = {
    "2+3*4": 14.0,
    "1/3": 1.0 / 3.0,
    "sqrt(2)*10": math.sqrt(2) * 10,
    "2^10": 1024.0,
    "sin(30*dr)": math.sin(math.radians(30)),
    "(1+2)*(3+4)/7": 3.0,
    "-2.5*4": -10.0,
    "ln(10)": math.log(10),
}
for expression, expected in expressions.items():
    got = fields(run("CalcForm", "--fields", f"Text1={expression}", "Command3D1"))
    near(f"calculator {expression}", got["Text2"], expected, extra=abs(expected) * 2e-7)


# ---------------------------------------------------------------------------
# Second set: circles, drilling, tapers and the shop-floor measurements.

# Circumcentre of three points.
for pts in (((-1, 0), (0, 1), (1, 0)), ((0, 0), (3, 3), (6, 0)), ((1, 2), (4, -1), (-2, 5.5))):
    (ax, ay), (bx, by), (cx, cy) = pts
    d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
    ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
    uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
    r = math.hypot(ax - ux, ay - uy)
    got = report_values(run("Arc3points", f"p1x={ax}", f"P1Y={ay}", f"P2X={bx}", f"P2Y={by}",
                            f"P3X={cx}", f"P3Y={cy}"))
    near(f"circle {pts} x", got["Circle Center -X-"], ux, extra=1e-5 * (1 + abs(ux)))
    near(f"circle {pts} y", got["Circle Center -Y-"], uy, extra=1e-5 * (1 + abs(uy)))
    near(f"circle {pts} r", got["Circle Radius"], r, extra=1e-5 * r)

# Circular segment: c = 2 sqrt(h (2R - h)), R = (c^2 + 4h^2) / (8h).
for radius, height in ((5.0, 2.0), (1.0, 1.0), (10.0, 0.5), (3.0, 4.5)):
    chord = 2 * math.sqrt(height * (2 * radius - height))
    got = report_values(run("chordcalc", "Combo1=R & H", f"EdR={radius}", f"EdH={height}", "SSCommand3"))
    near(f"chord of R {radius} H {height}", got["Chord Length 'C'"], chord, extra=1e-5 * chord)
    got = report_values(run("chordcalc", "Combo1=H & C", f"EdH={height}", f"EdC={chord}", "SSCommand3"))
    near(f"radius of H {height} C {chord}", got["Radius 'R'"], (chord ** 2 + 4 * height ** 2) / (8 * height),
         extra=1e-5 * radius)

# OK reports what the boxes give: R 5 and C 8 calculated, R corrected to 6,
# then OK with no second Calculate, reports H, A and L of R 6.
got = report_values(run("chordcalc", "Combo1=R & C", "EdR=5", "EdC=8", "SSCommand3", "EdR=6"))
half_angle = math.asin(4 / 6)
near("chord R 6 C 8 after R 5: radius", got["Radius 'R'"], 6.0)
near("chord R 6 C 8 after R 5: height", got["Chord Length 'H'"], 6 - math.sqrt(36 - 16), extra=1e-5)
near("chord R 6 C 8 after R 5: angle", got["Angle 'A'"], math.degrees(2 * half_angle), extra=1e-4)
near("chord R 6 C 8 after R 5: arc", got["Arc Length 'L'"], 6 * 2 * half_angle, extra=1e-5)

# Cusp height of a ball of radius R at stepover S, the shop formula S^2 / 8R
# (the exact R - sqrt(R^2 - S^2/4) less its higher terms), reported by OK
# without Calculate.
for radius, step in ((0.25, 0.05), (0.5, 0.1), (6.0, 1.5)):
    got = report_values(run("cuspcalc", f"EdR={radius}", f"EdS={step}"))
    near(f"cusp of R {radius} S {step} at OK", got["Cusp Height"], step * step / (8 * radius),
         extra=1e-6 * radius)

# Position tolerance 2 sqrt(dx^2 + dy^2).
for dx, dy in ((0.003, 0.004), (0.0003, 0.0004), (-0.012, 0.005), (0.0, 0.0)):
    got = report_values(run("Truposform", f"Xdiff={dx}", f"Ydiff={dy}"))
    near(f"true position {dx},{dy}", got["True Position Tolerance"], 2 * math.hypot(dx, dy), extra=1e-7)

# Turning finish: Rt = f^2 / (8r); Ra ~ f^2 / (32r); 1 um = 39.370079 uin.
for metric, f, r in ((False, 0.005, 0.0321), (False, 0.008, 0.0156), (True, 0.1, 0.8), (True, 0.25, 0.4)):
    args = ["Turnfinish"] + (["--metric"] if metric else []) + [f"Ipr={f}", f"Tlr={r}"]
    got = report_values(run(*args))
    ra = f * f / (32 * r)
    micro = ra * 1000 * 39.370079 if metric else ra * 1e6
    near(f"finish {args}", got["Finish in Microinches"], micro, extra=2e-6 * micro)
    near(f"cusp {args}", got["Cusp Height"], f * f / (8 * r), extra=1e-6)

# Drill point length (D/2) cot(T/2); the published 0.3 D for 118 degrees.
for d, tip, depth in ((0.5, 118, 1.0), (0.25, 135, -0.75), (1.0, 118, 0.0), (10.0, 140, -20.0)):
    point = (d / 2) / math.tan(math.radians(tip) / 2)
    want = point if depth == 0 else depth + math.copysign(point, depth)
    got = report_values(run("DrillDepthForm", f"DrillDia={d}", f"TipAngle={tip}", f"Depth={depth}"))
    near(f"drill depth {d} {tip} {depth}", got["Calculated Depth"], want, extra=1e-6)
near("118 degree point of a 1.0 drill", report_values(run("DrillDepthForm", "DrillDia=1",
     "TipAngle=118", "Depth=0"))["Calculated Depth"], 0.3, extra=0.0005)

# Combined drills and countersinks, plain type, 60 degrees (body, pilot, pilot length).
published = {-1: (0.125, 0.025, 0.030), 0: (0.125, 1 / 32, 0.038), 1: (0.125, 3 / 64, 3 / 64),
             2: (0.1875, 5 / 64, 5 / 64), 3: (0.25, 7 / 64, 7 / 64), 4: (0.3125, 0.125, 0.125),
             5: (0.4375, 0.1875, 0.1875), 6: (0.5, 7 / 32, 7 / 32), 7: (0.625, 0.25, 0.25),
             8: (0.75, 5 / 16, 5 / 16)}
for number, hole in ((6, 0.5), (7, 0.5), (8, 0.5), (5, 0.3), (4, 0.125), (2, 0.13), (-1, 0.1)):
    body, pilot, length = published[number]
    want = -length - (hole - pilot) / 2 / math.tan(math.radians(30))
    name = "Drill #00 --" if number == -1 else f"Drill  # {number} --"
    text = run("CDrillDepthForm", f"DrillDia={hole}",
               f"CBcdrill={name} Body = {body:g} Tip = {pilot:.6f}".rstrip("0"), "Command1")
    shown = report_values(text)["Calculated Depth"] if "Calculated Depth" in report_values(text) else None
    if shown is None:
        failures.append(f"center drill {number} for {hole}: no depth in {text!r}")
    else:
        near(f"center drill {number} for {hole}", shown, want, extra=2e-6)

# A hole below the #00 drill's 0.025 tip is refused by the real range.
said = subprocess.run([CALC_RUN, "CDrillDepthForm", "DrillDia=0.02", "Command1"],
                      capture_output=True, timeout=60).stderr.decode("latin-1")
if "Hole Size Must be from 0.025 (#00) to 0.75" not in said:
    failures.append(f"center drill for 0.02: said {said!r}, not the range 0.025 (#00) to 0.75")

# Taper per foot 12 (D2 - D1) / L; the 0.600 in/ft and 3/4 in/ft pipe tapers.
for d1, d2, length in ((0.5, 0.75, 12.0), (1.0, 1.6, 12.0), (1.0, 1.75, 12.0), (1.5, 2.5, 4.0)):
    got = report_values(run("Taperform", f"dia1={d1}", f"dia2={d2}", f"Olen={length}"))
    per_foot = 12 * (d2 - d1) / length
    near(f"taper per foot {d1} {d2} {length}", got["Taper Per Foot"], per_foot, extra=1e-6)
    near(f"included angle {d1} {d2} {length}", got["Inc Angle"],
         math.degrees(2 * math.atan((d2 - d1) / 2 / length)), extra=1e-6)
for per_foot, published_angle in ((0.600, 2.864192), (0.75, 3.579821)):
    got = report_values(run("Taperform", "dia1=1", f"dia2={1 + per_foot}", "Olen=12"))
    near(f"{per_foot} in/ft taper", got["Inc Angle"], published_angle, extra=1e-6)

# Dovetail over pins: x = a + P (1 + cot(alpha/2)), y = b - P (1 + cot(alpha/2)), c = h cot(alpha).
for male, w, h, angle, pin in ((True, 1.5, 1.0, 60, 0.625), (False, 3.0, 0.5, 45, 0.375),
                               (True, 2.0, 0.75, 55, 0.25), (False, 2.5, 0.6, 50, 0.3)):
    k = 1 + 1 / math.tan(math.radians(angle) / 2)
    want = w + pin * k if male else w - pin * k
    args = ["Dovetailform"] + ([] if male else ["Option2"]) + [f"dia1={w}", f"dia2={h}", f"Olen={angle}", f"Incangle={pin}"]
    got = report_values(run(*args))
    near(f"dovetail {args}", got["Dimension -X-" if male else "Dimension -Y-"], want, extra=2e-6)
    near(f"dovetail run {args}", got["Dimension -C-"], h / math.tan(math.radians(angle)), extra=2e-6)

# Open belt 2C + 1.57 (D + d) + (D - d)^2 / 4C.
for d1, d2, c in ((1, 2, 12), (3, 3, 10), (2, 6, 10), (4.5, 1.25, 7.5)):
    got = report_values(run("Beltcalc", f"Dia1={d1}", f"Dia2={d2}", f"Cdist={c}"))
    near(f"belt {d1} {d2} {c}", got["Belt Length"], 2 * c + 1.57 * (d1 + d2) + (d2 - d1) ** 2 / (4 * c), extra=2e-6)

# Countersink ball check D = 2r / cos(a) + 2 (r - H) tan(a), a half the included angle.
for angle, ball, height in ((60, 1.0, 0.25), (90, 1.0, 0.5), (82, 0.5, 0.1), (100, 0.375, 0.05)):
    a = math.radians(angle) / 2
    r = ball / 2
    want = 2 * r / math.cos(a) + 2 * (r - height) * math.tan(a)
    got = report_values(run("countersink_geometry", f"Ang={angle}", f"Balldia={ball}", f"Meight={height}"))
    near(f"countersink {angle} {ball} {height}", got["Countersink Diameter"], want, extra=2e-6)

# The 81-piece inch set: 0.1001-0.1009, 0.101-0.149, 0.050-0.950, 1-4.
gage_set = ({round(0.1 + k / 10000, 4) for k in range(1, 10)} | {round(k / 1000, 3) for k in range(101, 150)}
            | {round(k * 0.05, 2) for k in range(1, 20)} | {1.0, 2.0, 3.0, 4.0})
assert len(gage_set) == 81
for height in (3.6742, 4.9999, 2.05, 0.2, 1.3005, 0.5, 3.1416, 1.0001, 2.7564):
    text = run("Gageblockform", f"dia1={height}")
    blocks = [float(v) for k, v in report_values(text).items() if k.startswith("Block ")]
    remainder = float(report_values(text)["Remainder"])
    if any(round(b, 4) not in gage_set for b in blocks) or len(set(blocks)) != len(blocks):
        failures.append(f"gage stack {height}: {blocks} not distinct blocks of the set")
    if abs(sum(blocks) + remainder - height) > 0.00005 or abs(remainder) > 0.00005:
        failures.append(f"gage stack {height}: {blocks} + {remainder}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("calculators agree with the independent values")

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

# Speed and feed: rpm = 12 SFM / (pi D), metric 1000 Vc / (pi D); feed = rpm z fz;
# radial chip thinning factor 1 / sqrt(1 - (1 - 2 ae / D)^2).
cases = [
    (False, 1.0, 4, 0.004, 100.0, 0.25),
    (False, 0.5, 2, 0.002, 350.0, 0.1),
    (True, 10.0, 4, 0.05, 100.0, 2.0),
    (True, 16.0, 3, 0.08, 180.0, 8.0),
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
    else:
        near(f"no thinning {args}", got["Adjusted Chip Load"], 0.0)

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

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("calculators agree with the independent values")

#!/usr/bin/python3
"""Independent check of the workbook the spreadsheet program saves after the
toolbar actions, the format painter, the colours from the pickers, AutoSum
and a sort: openpyxl reads it; Python recomputes the painter's tiling and the
sort order; LibreOffice (through scripts/soffice-convert) recalculates the
sums.

    check_program_openpyxl.py SHEET_PROGRAM_DRIVER SOFFICE_CONVERT WORKDIR
"""
import csv
import json
import subprocess
import sys
import tempfile
from pathlib import Path

import openpyxl
from openpyxl.styles.colors import COLOR_INDEX

driver, convert = sys.argv[1], sys.argv[2]
work = Path(tempfile.mkdtemp(dir=sys.argv[3] if len(sys.argv) > 3 else None))
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


run = subprocess.run([driver, "workbook", str(work)], capture_output=True, text=True)
if run.returncode != 0:
    print(run.stdout, run.stderr)
    sys.exit("the driver failed")
expect = json.loads((work / "expect.json").read_text())
wb = openpyxl.load_workbook(work / "toolbar.xlsx")
ws = wb.active
palette = [int(v) for v in expect["palette"]]


def rgb_of_entry(entry):
    bgr = palette[entry - 1]
    return "%02X%02X%02X" % (bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF)


def rgb_of(color):
    """The colour's RGB, through the workbook's own indexed palette."""
    if color is None:
        return None
    if color.type == "indexed":
        colors = wb._colors or COLOR_INDEX
        return colors[color.indexed][-6:].upper()
    if color.type == "rgb":
        return color.rgb[-6:].upper()
    return None


# AutoSum: formulas and values.
check(ws["A5"].value == "=SUM(A1:A4)", f"A5 holds {ws['A5'].value!r}")
for col in "CDE":
    check(ws[f"{col}6"].value == f"=SUM({col}2:{col}5)", f"{col}6 holds {ws[col + '6'].value!r}")

# Faces, alignment, number formats, size, font.
check(ws["G1"].font.b is True, "G1 is not bold")
check(ws["G2"].font.i is True, "G2 is not italic")
check(ws["G3"].font.u == "single", "G3 is not underlined")
for row, h in zip(range(1, 5), ["left", "center", "right", "centerContinuous"]):
    check(ws.cell(row, 8).alignment.horizontal == h, f"H{row} is aligned {ws.cell(row, 8).alignment.horizontal}")
for row, f in zip(range(1, 6), ["$#,##0.00_);($#,##0.00)", "0%", "#,##0.00", "# ?/?", "#,##0.000"]):
    check(ws.cell(row, 9).number_format == f, f"I{row} has the format {ws.cell(row, 9).number_format!r}")
check(ws["J1"].font.sz == 14, f"J1 has size {ws['J1'].font.sz}")
check(ws["J2"].font.name == expect["fontName"], f"J2 has the font {ws['J2'].font.name!r}")


# The painter: every target cell looks as its tile of the source.
def look(cell):
    return (cell.fill.patternType, rgb_of(cell.fill.fgColor) if cell.fill.patternType else None, cell.number_format,
            bool(cell.font.b), cell.font.sz, cell.font.name, cell.alignment.horizontal, cell.border.bottom.style)


sr1, sc1, sr2, sc2 = expect["painterSource"]
tr1, tc1, tr2, tc2 = expect["painterTarget"]
for r in range(tr1, tr2 + 1):
    for c in range(tc1, tc2 + 1):
        source = ws.cell(sr1 + (r - tr1) % (sr2 - sr1 + 1), sc1 + (c - tc1) % (sc2 - sc1 + 1))
        check(look(ws.cell(r, c)) == look(source), f"painted {ws.cell(r, c).coordinate} {look(ws.cell(r, c))} "
                                                  f"differs from {source.coordinate} {look(source)}")

# Colours from the pickers.
for r, c in expect["fill"]["cells"]:
    cell = ws.cell(r, c)
    check(cell.fill.patternType == "solid", f"{cell.coordinate} fill {cell.fill.patternType}")
    check(rgb_of(cell.fill.fgColor) == rgb_of_entry(expect["fill"]["entry"]), f"{cell.coordinate} fill colour")
for r, c in expect["text"]["cells"]:
    cell = ws.cell(r, c)
    check(rgb_of(cell.font.color) == rgb_of_entry(expect["text"]["entry"]), f"{cell.coordinate} text colour")
for r, c in expect["hatch"]["cells"]:
    cell = ws.cell(r, c)
    check(cell.fill.patternType not in (None, "solid"), f"{cell.coordinate} lost its hatch: {cell.fill.patternType}")
    check(rgb_of(cell.fill.fgColor) == rgb_of_entry(expect["hatch"]["entry"]), f"{cell.coordinate} hatch colour")

# Borders from the picker.
s2 = ws["S2"].border
check([s2.left.style, s2.right.style, s2.top.style, s2.bottom.style] == ["thin"] * 4, "S2 is not boxed thin")
check(ws["S4"].border.bottom.style == "double", "S4 has no double bottom")
check(ws["S6"].border.left.style == "medium" and ws["S6"].border.top.style == "medium", "S6 outline")
check(ws["T7"].border.right.style == "medium" and ws["T7"].border.bottom.style == "medium", "T7 outline")
check(ws["S6"].border.right.style is None and ws["T7"].border.left.style is None, "the outline reaches inside")

# The sort.
keys = expect["sortKeys"]
want = sorted(expect["sortRows"], key=lambda row: tuple(row[abs(k) - 1] * (1 if k > 0 else -1) for k in keys))
got = [[ws.cell(r, c).value for c in range(1, 4)] for r in range(10, 20)]
check(got == want, f"sorted {got} instead of {want}")

# LibreOffice recalculates the sums.
subprocess.run([convert, "--to", "csv", "--outdir", str(work / "lo"), str(work / "toolbar.xlsx")], check=True,
               capture_output=True)
rows = list(csv.reader(open(work / "lo" / "toolbar.csv", newline="")))
values = openpyxl.load_workbook(work / "toolbar.xlsx", data_only=True).active
for ref, col, first, last in [("A5", 0, 1, 4), ("C6", 2, 2, 5), ("D6", 3, 2, 5), ("E6", 4, 2, 5)]:
    row = int(ref[1:]) - 1
    python_sum = sum(float(rows[r - 1][col]) for r in range(first, last + 1))
    lo = float(rows[row][col])
    ours = values[ref].value
    check(abs(lo - python_sum) < 1e-9 and abs(ours - lo) < 1e-9, f"{ref}: LibreOffice {lo}, ours {ours}, Python {python_sum}")

for f in failures:
    print("FAIL:", f)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)

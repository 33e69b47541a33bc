#!/usr/bin/python3
"""Workbooks made by other programs (openpyxl, LibreOffice) through our
reader and writer (sheet_files_tool convert), checked with openpyxl and
LibreOffice (through scripts/soffice-convert, which recalculates on load):

1. names local to a sheet: each sheet's formula takes its own name first,
   here and in LibreOffice after our re-save, which keeps the scope; a
   numeric name keeps its digits;
2. an array formula keeps its kind, block and cached value in our re-save,
   and LibreOffice computes its true value from it;
3. the text functions on "Ø32 H7", "M8×1.25", "±0.02" give LibreOffice's
   values, and our dump is valid UTF-8;
4. what our Save does not keep (conditional formats, comments, validations,
   panes, tables, charts of another kind) is counted kind by kind when the
   workbook is read; hyperlinks, a hidden sheet and a sheet's password come
   back as they were.

    check_other_programs.py SHEET_FILES_TOOL SOFFICE_CONVERT WORKDIR
"""
import json
import math
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

import openpyxl
from openpyxl.chart import BarChart, Reference, ScatterChart, Series
from openpyxl.comments import Comment
from openpyxl.formatting.rule import CellIsRule
from openpyxl.styles import PatternFill
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.datavalidation import DataValidation
from openpyxl.worksheet.table import Table

tool, convert = sys.argv[1], sys.argv[2]
work = Path(tempfile.mkdtemp(dir=sys.argv[3] if len(sys.argv) > 3 else None))
failures = []


def dump(path):
    out = subprocess.run([tool, "dump", str(path)], capture_output=True)
    if out.returncode:
        sys.exit(f"our reader refused {path}: {out.stderr.decode(errors='replace')}")
    try:
        return json.loads(out.stdout.decode("utf-8"))
    except UnicodeDecodeError as e:
        sys.exit(f"our dump of {path} is not UTF-8: {e}")


def ours_convert(src, dst):
    dst.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run([tool, "convert", str(src), str(dst), "1"], check=True)


def lo_resave(outdir, *files):
    """LibreOffice's own re-save of the files as xlsx, recalculated on load."""
    subprocess.run(["bash", convert, "--to", "xlsx:Calc MS Excel 2007 XML", "--outdir", str(outdir), *map(str, files)],
                   check=True)
    return [outdir / Path(f).name for f in files]


def close(a, b):
    return isinstance(a, (int, float)) and isinstance(b, (int, float)) and math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-9)


# --- 1: local names -----------------------------------------------------------
nw = openpyxl.Workbook()
lathe1 = nw.active
lathe1.title = "Lathe1"
lathe2 = nw.create_sheet("Lathe2")
lathe1["B1"], lathe2["B1"] = 20, 50
lathe1["B2"] = lathe2["B2"] = "=Dia*PI()"
lathe1["B3"] = "=IQ_DAILY/1000"
nw.defined_names.append(DefinedName("Dia", attr_text="Lathe1!$B$1"))
nw.defined_names.append(DefinedName("Dia", localSheetId=1, attr_text="Lathe2!$B$1"))
nw.defined_names.append(DefinedName("IQ_DAILY", attr_text="500000"))
names_in = work / "in" / "names.xlsx"
names_in.parent.mkdir()
nw.save(names_in)
WANT_NAMES = {("Lathe1", "B2"): 20 * math.pi, ("Lathe2", "B2"): 50 * math.pi, ("Lathe1", "B3"): 500}
d = dump(names_in)
for (sheet, ref), want in WANT_NAMES.items():
    got = next(s for s in d["sheets"] if s["name"] == sheet)["cells"][ref]["value"]
    if not close(got, want):
        failures.append(f"we compute {sheet}!{ref} as {got}, not {want}")
names_ours = work / "ours" / "names.xlsx"
ours_convert(names_in, names_ours)
back = openpyxl.load_workbook(names_ours)
scoped = {(n.name, n.localSheetId): n.attr_text for n in back.defined_names.definedName}
for key, want in {("Dia", None): "Lathe1!$B$1", ("Dia", 1): "Lathe2!$B$1", ("IQ_DAILY", None): "500000"}.items():
    if scoped.get(key) != want:
        failures.append(f"our re-save names {key} as {scoped.get(key)!r}, not {want!r}: {scoped}")

# --- 2: an array formula ------------------------------------------------------------
aw = openpyxl.Workbook()
arr = aw.active
for r, (a, b) in enumerate([(1.5, 3.5), (2.5, 5), (4, 8)], start=1):
    arr.cell(row=r, column=1, value=a)
    arr.cell(row=r, column=2, value=b)
arr["C1"] = "=SUM(A1:A3*B1:B3)"
arr.formula_attributes["C1"] = {"t": "array", "ref": "C1"}
arr["D1"] = "=C1*2"
array_in = work / "in" / "array.xlsx"
aw.save(array_in)

# --- 3: text functions ------------------------------------------------------------------
TEXTS = ["Ø32 H7", "M8×1.25", "±0.02"]
FUNCS = ["=LEN(A{r})", "=LEFT(A{r},1)", "=MID(A{r},2,2)", "=RIGHT(A{r},3)", "=UPPER(A{r})", "=LOWER(A{r})",
         "=LEN(UPPER(A{r}))"]
tw = openpyxl.Workbook()
ts = tw.active
for r, t in enumerate(TEXTS, start=1):
    ts.cell(row=r, column=1, value=t.lower() if r == 1 else t)
    for c, f in enumerate(FUNCS, start=2):
        ts.cell(row=r, column=c, value=f.format(r=r))
text_in = work / "in" / "text.xlsx"
tw.save(text_in)

# One start of LibreOffice: the array fixture gets its cached value, the text
# fixture LibreOffice's values.
lo_first = work / "lo-first"
array_cached, text_lo = lo_resave(lo_first, array_in, text_in)
array_ours = work / "ours" / "array.xlsx"
ours_convert(array_cached, array_ours)
with zipfile.ZipFile(array_ours) as z:
    sheet_xml = z.read("xl/worksheets/sheet1.xml").decode()
cell = re.search(r'<c r="C1"[^>]*>(.*?)</c>', sheet_xml)
if not cell or 't="array"' not in cell.group(1) or 'ref="C1"' not in cell.group(1) or "<v>49.75</v>" not in cell.group(1):
    failures.append(f"our re-save writes the array formula as {cell.group(0) if cell else None}")
lo_values = openpyxl.load_workbook(text_lo, data_only=True).active
d = dump(text_in)["sheets"][0]["cells"]
for r in range(1, len(TEXTS) + 1):
    for c in range(2, len(FUNCS) + 2):
        ref = f"{openpyxl.utils.get_column_letter(c)}{r}"
        got, want = d[ref]["value"], lo_values[ref].value
        if not (got == want or close(got, want)):
            failures.append(f"{ts[ref].value}: we give {got!r}, LibreOffice {want!r}")

# --- 4: what Save does not keep -------------------------------------------------------
pw = openpyxl.Workbook()
ps = pw.active
ps.title = "Parts"
for r in range(1, 6):
    ps.cell(row=r, column=1, value=r)
    ps.cell(row=r, column=2, value=r * r)
ps["A1"].hyperlink = "http://example.com/a"
ps["A2"].hyperlink = "http://example.com/b"
ps.conditional_formatting.add("A1:A5", CellIsRule(operator="greaterThan", formula=["3"], fill=PatternFill("solid", fgColor="FFFF0000")))
ps["B1"].comment = Comment("check the bore", "QA")
dv = DataValidation(type="list", formula1='"H7,g6"', allow_blank=True)
ps.add_data_validation(dv)
dv.add("C1:C5")
ps.protection.sheet = True
ps.protection.password = "lathe"
ps.freeze_panes = "B2"
ps.add_table(Table(displayName="Bores", ref="E1:F3"))
for r, row in enumerate([("Bore", "Size"), ("A", 1), ("B", 2)], start=1):
    ps.cell(row=r, column=5, value=row[0])
    ps.cell(row=r, column=6, value=row[1])
bar = BarChart()
bar.add_data(Reference(ps, min_col=2, min_row=1, max_row=5))
ps.add_chart(bar, "H2")
scatter = ScatterChart()
scatter.series.append(Series(Reference(ps, min_col=2, min_row=1, max_row=5), Reference(ps, min_col=1, min_row=1, max_row=5)))
ps.add_chart(scatter, "H20")
hidden = pw.create_sheet("Hidden")
hidden.sheet_state = "hidden"
parts_in = work / "in" / "parts.xlsx"
pw.save(parts_in)
WANT_DROPPED = {"conditional formats": 1, "comments": 1, "data validations": 1,
                "frozen or split panes": 1, "tables": 1, "charts of another kind": 2}
got = dump(parts_in)["dropped_at_save"]
if got != WANT_DROPPED:
    failures.append(f"our reader counts what Save drops as {got}, not {WANT_DROPPED}")
parts_ours = work / "ours" / "parts.xlsx"
ours_convert(parts_in, parts_ours)
kept = openpyxl.load_workbook(parts_ours)
if kept["Hidden"].sheet_state != "hidden":
    failures.append(f"our re-save shows the hidden sheet: {kept['Hidden'].sheet_state}")
links = {c: kept["Parts"][c].hyperlink.target if kept["Parts"][c].hyperlink else None for c in ("A1", "A2")}
if links != {"A1": "http://example.com/a", "A2": "http://example.com/b"}:
    failures.append(f"our re-save keeps the hyperlinks as {links}")
if not kept["Parts"].protection.sheet or kept["Parts"].protection.password != ps.protection.password:
    failures.append(f"our re-save drops the sheet's password: {kept['Parts'].protection.password!r}")

# One start of LibreOffice computes our re-saves.
lo_ours = work / "lo-ours"
names_lo, array_lo = lo_resave(lo_ours, names_ours, array_ours)
names_values = openpyxl.load_workbook(names_lo, data_only=True)
for (sheet, ref), want in WANT_NAMES.items():
    got = names_values[sheet][ref].value
    if not close(got, want):
        failures.append(f"LibreOffice computes our re-saved {sheet}!{ref} as {got}, not {want}")
array_values = openpyxl.load_workbook(array_lo, data_only=True).active
for ref, want in {"C1": 49.75, "D1": 99.5}.items():
    if not close(array_values[ref].value, want):
        failures.append(f"LibreOffice computes our re-saved array formula's {ref} as {array_values[ref].value}, not {want}")

if failures:
    print("\n".join(failures))
    print(f"files kept in {work}")
    sys.exit(1)
shutil.rmtree(work, ignore_errors=True)
print("openpyxl and LibreOffice agree: local names, array formula, text functions, parts Save drops")

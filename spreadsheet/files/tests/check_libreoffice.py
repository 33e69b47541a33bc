#!/usr/bin/python3
"""Independent check of our workbook files with LibreOffice (through
scripts/soffice-convert, whose profile recalculates every file on load):

1. our saved workbook, converted to CSV by LibreOffice, holds our values;
2. our workbook re-saved by LibreOffice's own writer is read by us with the
   same values, formulas and number formats;
3. an openpyxl-written workbook of formulas only (no cached values):
   LibreOffice's values equal ours after our reader loads the same file;
4. formulas with functions we lack, without cached values (openpyxl) and
   with them (LibreOffice's re-save): we show their text and #NAME?, also in a
   SUM over them; our re-save keeps the text, and LibreOffice computes the
   true values from it;
5. our colours as LibreOffice prints them: a workbook with a yellow fill, a
   thin top and a double bottom border and blue text, saved by our writer and
   printed to PDF by LibreOffice, shows the fill, three lines and blue pixels.

A start of LibreOffice takes most of a conversion's time: the inputs are
written first, the conversions to one format go through one start (the three
re-saves as xlsx), and the starts run side by side (half the cores), each
waited for where its result is read.

    check_libreoffice.py SHEET_FILES_TOOL SOFFICE_CONVERT WORKDIR
"""
import concurrent.futures
import csv
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import openpyxl

tool, convert = sys.argv[1], sys.argv[2]
work = Path(tempfile.mkdtemp(dir=sys.argv[3] if len(sys.argv) > 3 else None))
failures = []


def dump(path):
    out = subprocess.run([tool, "dump", str(path)], capture_output=True, text=True)
    if out.returncode:
        sys.exit(f"our reader refused {path}: {out.stderr}")
    return json.loads(out.stdout)


def same(a, b):
    if isinstance(a, (int, float)) and isinstance(b, (int, float)) and not isinstance(a, bool) and not isinstance(b, bool):
        return abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))
    return a == b


# The conversions run side by side on half the cores (each LibreOffice with
# the profile of its own output folder); a check waits for a conversion's
# result where it reads it.
_pool = concurrent.futures.ThreadPoolExecutor(max_workers=max(1, min(4, (os.cpu_count() or 2) // 2)))


def lo(to, outdir, *files):
    """Starts a conversion; .result() waits for it (and raises when it failed)."""
    return _pool.submit(subprocess.run, ["bash", convert, "--to", to, "--outdir", str(outdir),
                                         *map(str, files)], check=True)


# --- 1 and 2: our sample workbook -----------------------------------------
sample = work / "sample.xlsx"
subprocess.run([tool, "sample", str(sample)], check=True)
ours = dump(sample)
shop = next(i for i, s in enumerate(ours["sheets"]) if s["name"] == "Shop Data")
# LibreOffice writes the first sheet as CSV: cell contents, not as shown.
assert shop == 0
CSV = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false"
sample_csv = lo(CSV, work / "csv", sample)
sample_ods = lo("ods", work / "ods", sample)
# The inputs of 3, 4 and 5, made now: their conversions run beside these.
FORMULAS = [
    "=SUM(A1:A5)", "=AVERAGE(A1:A5)", "=MIN(A1:A5)+MAX(A1:A5)", "=COUNT(A1:B5)", "=COUNTA(A1:B5)", "=MEDIAN(A1:A5)",
    "=STDEV(A1:A5)", "=VAR(A1:A5)", "=PRODUCT(A1:A3)", "=ROUND(A2/7,3)", "=ROUNDUP(-2.345,2)", "=ROUNDDOWN(2.345,1)",
    "=MOD(-7,3)", "=SQRT(A5)", "=POWER(2,10)", "=LN(10)*LOG10(1000)", "=LOG(8,2)", "=ATAN2(1,2)", "=DEGREES(PI())",
    "=FACT(6)", "=CEILING(4.2,0.5)", "=FLOOR(4.7,0.5)", "=INT(-3.5)", "=TRUNC(-3.5)", "=SIGN(-2)", "=ABS(-4)",
    "=IF(A1>2,\"big\",\"small\")", "=AND(A1>0,A2>0)", "=OR(A1>5,A2>5)", "=NOT(TRUE)", "=ISBLANK(C1)", "=ISNUMBER(B1)",
    "=LEN(B1)", "=LEFT(B1,2)&RIGHT(B1,2)", "=MID(B1,2,3)", "=UPPER(B1)", "=LOWER(B2)", "=TRIM(\"  a  b \")",
    "=CONCATENATE(B1,\"-\",B2)", "=VALUE(\"12.5\")", "=TEXT(1234.567,\"#,##0.00\")", "=FIXED(1234.567,1)",
    "=CHOOSE(2,\"x\",\"y\",\"z\")", "=INDEX(A1:A5,3)", "=MATCH(4,A1:A5,0)", "=VLOOKUP(3,A1:B5,2,FALSE)",
    "=HLOOKUP(2,A1:E2,2,FALSE)", "=DATE(2019,3,1)", "=YEAR(43525)+MONTH(43525)+DAY(43525)", "=1/0", "=NA()",
    "=A1*-2^2", "=\"a\"<\"B\"", "=SIN(1)+COS(1)+TAN(1)", "=EXP(1)", "=ASIN(0.5)+ACOS(0.5)+ATAN(1)", "=RADIANS(180)",
]
fw = openpyxl.Workbook()
ws = fw.active
ws.title = "F"
for i in range(5):
    ws.cell(row=i + 1, column=1, value=i + 1)
    ws.cell(row=i + 1, column=2, value=["Alpha", "beta", "Gamma", "delta", "Eps"][i])
ws["C2"] = 2
ws["D2"] = 3
ws["E2"] = 4
for i, f in enumerate(FORMULAS):
    ws.cell(row=i + 1, column=6, value=f)
fixture = work / "formulas.xlsx"
fw.save(fixture)
FOREIGN = {"C1": ("=SUMPRODUCT(A1:A2,B1:B2)", 23), "C2": ('=COUNTIF(A1:B2,">2")', 3), "C3": ('=SUMIF(A1:A2,">1",B1:B2)', 9)}
kw = openpyxl.Workbook()
ks = kw.active
ks["A1"], ks["A2"], ks["B1"], ks["B2"] = 2, 3, 4, 5
for ref, (f, _) in FOREIGN.items():
    ks[ref] = f
ks["D1"] = "=ROUNDUP(A1/3,2)"
ks["D2"] = "=SUM(C1:C3)"
kept = work / "kept" / "kept.xlsx"
kept.parent.mkdir()
kw.save(kept)
from openpyxl.styles import Border, Font, PatternFill, Side
cw = openpyxl.Workbook()
cs = cw.active
for col in "ABCD":
    cs[f"{col}1"] = "head"
    cs[f"{col}1"].fill = PatternFill("solid", fgColor="FFFFFF00")  # palette entries all three
    cs[f"{col}6"] = 6
    cs[f"{col}6"].border = Border(top=Side("thin", color="FF000000"), bottom=Side("double", color="FF000000"))
cs["A2"] = "BLUE BLUE BLUE"
cs["A2"].font = Font(color="FF0000FF", sz=14, b=True)
for r in (3, 4, 5):
    cs[f"A{r}"] = r
cw.save(work / "colours-in.xlsx")
coloured = work / "colours" / "colours.xlsx"
coloured.parent.mkdir()
subprocess.run([tool, "convert", str(work / "colours-in.xlsx"), str(coloured), "1"], check=True)
# One start of LibreOffice re-saves the three workbooks (sample, formulas,
# kept) into one folder.
xlsx_job = lo("xlsx:Calc MS Excel 2007 XML", work / "lo-xlsx", sample, fixture, kept)
pdf_job = lo("pdf", work / "colours-pdf", coloured)
sample_csv.result()
csv_files = list((work / "csv").glob("sample*.csv"))
rows = list(csv.reader(open(csv_files[0], encoding="utf-8", newline="")))
from openpyxl.utils.cell import coordinate_from_string, column_index_from_string
for ref, cell in ours["sheets"][shop]["cells"].items():
    col, row = coordinate_from_string(ref)
    c = column_index_from_string(col)
    theirs = rows[row - 1][c - 1] if row <= len(rows) and c <= len(rows[row - 1]) else ""
    mine = cell["value"]
    if "yyyy" in cell["format"]["number_format"]:  # LibreOffice writes dates as dates
        try:
            day = datetime.date.fromisoformat(theirs)
            ok = same((day - datetime.date(1899, 12, 30)).days, mine)
        except ValueError:
            ok = False
    elif isinstance(mine, bool):
        ok = theirs.upper() == ("TRUE" if mine else "FALSE")
    elif isinstance(mine, (int, float)):
        try:
            ok = same(float(theirs), mine)
        except ValueError:
            ok = False
    else:
        ok = theirs == mine
    if not ok:
        failures.append(f"CSV by LibreOffice, Shop Data!{ref}: {theirs!r}, ours {mine!r}")

xlsx_job.result()
theirs = dump(work / "lo-xlsx" / "sample.xlsx")
for s_ours, s_theirs in zip(ours["sheets"], theirs["sheets"]):
    check_name = s_ours["name"]
    if s_ours["name"] != s_theirs["name"]:
        failures.append(f"sheet name {s_theirs['name']!r}, ours {s_ours['name']!r}")
    for ref, cell in s_ours["cells"].items():
        other = s_theirs["cells"].get(ref)
        where = f"re-saved by LibreOffice, {check_name}!{ref}"
        if other is None:
            failures.append(where + ": missing")
            continue
        if not same(other["value"], cell["value"]):
            failures.append(f"{where} value {other['value']!r}, ours {cell['value']!r}")
        # LibreOffice writes a logical constant as the formula TRUE() or FALSE().
        lo_logical = isinstance(cell["value"], bool) and other.get("formula") == ("=TRUE()" if cell["value"] else "=FALSE()")
        if other.get("formula") != cell.get("formula") and not lo_logical:
            failures.append(f"{where} formula {other.get('formula')!r}, ours {cell.get('formula')!r}")
        if other["text"] != cell["text"]:
            failures.append(f"{where} shown {other['text']!r}, ours {cell['text']!r}")
        for key in ("bold", "italic", "color"):
            if other["format"]["font"][key] != cell["format"]["font"][key]:
                failures.append(f"{where} font {key} {other['format']['font'][key]!r}, ours {cell['format']['font'][key]!r}")
        # LibreOffice has no centring across a selection and saves it as centred.
        h = cell["format"]["alignment"]["horizontal"]
        if other["format"]["alignment"]["horizontal"] != ("center" if h == "centerContinuous" else h):
            failures.append(f"{where} alignment {other['format']['alignment']['horizontal']!r}, ours {h!r}")
        for key in ("vertical", "wrap", "rotation"):
            if other["format"]["alignment"][key] != cell["format"]["alignment"][key]:
                failures.append(f"{where} alignment {key} differs")
        # Number formats: LibreOffice rewrites the codes ("[RED]", "\\-"); the shown text above compares them.

# LibreOffice's own file has no part of ours: the shapes and the chart are read
# from its drawing and chart parts, at their places (to a few twips).
for s_ours, s_theirs in zip(ours["sheets"], theirs["sheets"]):
    drawn = [o for o in s_ours["objects"] if o["type"] not in (7, 9, 10)]  # buttons and boxes are ours alone
    if len(drawn) != len(s_theirs["objects"]):
        failures.append(f"re-saved by LibreOffice, {s_ours['name']}: objects {s_theirs['objects']!r}, ours {drawn!r}")
        continue
    for mine, other in zip(drawn, s_theirs["objects"]):
        if (mine["type"], mine["name"], mine["source"]) != (other["type"], other["name"], other["source"]):
            failures.append(f"re-saved by LibreOffice, object {other!r}, ours {mine!r}")
        elif any(abs(a - b) > 20 for a, b in zip(mine["place"], other["place"])):
            failures.append(f"re-saved by LibreOffice, object {mine['name']} at {other['place']}, ours {mine['place']}")

# --- our shapes and chart survive a conversion to .ods -----------------------
import zipfile
sample_ods.result()
content = zipfile.ZipFile(work / "ods" / "sample.ods").read("content.xml").decode("utf-8")
for kind, mark in (("chart", "<draw:object"), ("oval", 'draw:name="Mark"'), ("oval's shape", 'ellipse"')):
    if mark not in content:
        failures.append(f"the .ods made by LibreOffice lost our {kind} ({mark})")

# --- 3: formulas only, written by openpyxl ---------------------------------
ours_f = dump(fixture)
xlsx_job.result()
theirs_f = dump(work / "lo-xlsx" / "formulas.xlsx")
for i, f in enumerate(FORMULAS):
    ref = f"F{i + 1}"
    a = ours_f["sheets"][0]["cells"].get(ref, {}).get("value")
    b = theirs_f["sheets"][0]["cells"].get(ref, {}).get("value")
    if not same(a, b):
        failures.append(f"{f}: LibreOffice {b!r}, ours {a!r}")

# --- 4: functions we lack -----------------------------------------------------
xlsx_job.result()
for label, path in (("openpyxl, no cached values", kept), ("re-saved by LibreOffice, cached values", work / "lo-xlsx" / "kept.xlsx")):
    cells = dump(path)["sheets"][0]["cells"]
    for ref, (f, _) in list(FOREIGN.items()) + [("D2", ("=SUM(C1:C3)", None))]:
        got = cells.get(ref, {})
        if (got.get("formula"), got.get("value")) != (f, "#NAME?"):
            failures.append(f"{label}, {ref}: {got.get('formula')!r} = {got.get('value')!r}, wanted {f!r} = '#NAME?'")
    if not same(cells.get("D1", {}).get("value"), 0.67):
        failures.append(f"{label}, D1: {cells.get('D1')!r}")
ours_kept = work / "kept-ours" / "kept.xlsx"
ours_kept.parent.mkdir()
subprocess.run([tool, "convert", str(work / "lo-xlsx" / "kept.xlsx"), str(ours_kept), "1"], check=True)
back = openpyxl.load_workbook(ours_kept).active
for ref, (f, _) in FOREIGN.items():
    if back[ref].value != f:
        failures.append(f"our re-save, {ref}: openpyxl reads {back[ref].value!r}, wanted {f!r}")
lo(CSV, work / "kept-csv", ours_kept).result()
computed = list(csv.reader(open(work / "kept-csv" / "kept.csv", encoding="utf-8", newline="")))
for ref, (f, value) in FOREIGN.items():
    row = int(ref[1:]) - 1
    got = computed[row][2] if row < len(computed) and len(computed[row]) > 2 else ""
    if got != str(value):
        failures.append(f"our re-save, {ref} computed by LibreOffice: {got!r}, wanted {value}")

# --- 5: our colours, printed by LibreOffice ------------------------------------


def read_ppm(path):
    """Width, height and RGB bytes of a binary PPM (what pdftoppm writes)."""
    data = Path(path).read_bytes()
    fields, pos = [], 0
    while len(fields) < 4:  # P6, width, height, largest value
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    return int(fields[1]), int(fields[2]), data[pos + 1:]


pdf_job.result()
subprocess.run(["pdftoppm", "-r", "100", "-f", "1", "-l", "1", str(work / "colours-pdf" / "colours.pdf"), str(work / "colours-page")], check=True)
width, height, px = read_ppm(next(work.glob("colours-page*.ppm")))
yellow = blue = 0
dark_rows = []
for y in range(height):
    run = longest = 0
    for x in range(width):
        i = 3 * (y * width + x)
        r, g, b = px[i], px[i + 1], px[i + 2]
        yellow += r > 200 and g > 200 and b < 90
        blue += b > 150 and r < 90 and g < 90
        run = run + 1 if r < 100 and g < 100 and b < 100 else 0
        longest = max(longest, run)
    if longest > 150:  # a line across the four columns
        dark_rows.append(y)
lines = [y for i, y in enumerate(dark_rows) if i == 0 or dark_rows[i - 1] != y - 1]
if yellow < 1000:
    failures.append(f"LibreOffice's print shows {yellow} yellow pixels of our fill")
if blue < 200:
    failures.append(f"LibreOffice's print shows {blue} blue pixels of our text")
if len(lines) != 3:
    failures.append(f"LibreOffice's print shows lines at {lines}, not our thin top and double bottom border")
colours_back = openpyxl.load_workbook(coloured).active
for what, got, wanted in (("fill", colours_back["B1"].fill.fgColor, "FFFFFF00"), ("font", colours_back["A2"].font.color, "FF0000FF"),
                          ("border", colours_back["C6"].border.bottom.color, "FF000000")):
    if got is None or got.type != "rgb" or got.rgb.upper() != wanted:
        failures.append(f"openpyxl reads our {what} colour as {got!r}, not rgb {wanted}")

if failures:
    print("\n".join(failures))
    print(f"files kept in {work}")
    sys.exit(1)
shutil.rmtree(work, ignore_errors=True)
print(f"LibreOffice agrees: CSV of {len(ours['sheets'][shop]['cells'])} cells, re-saved workbook, {len(FORMULAS)} recalculated formulas")

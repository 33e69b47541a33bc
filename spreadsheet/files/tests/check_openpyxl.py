#!/usr/bin/python3
"""Independent check of our workbook files with openpyxl: what openpyxl reads
from a saved workbook equals the JSON dump of our own model of it.

    check_openpyxl.py SHEET_FILES_TOOL WORKDIR
"""
import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import datetime
import warnings

import openpyxl
from openpyxl.styles.colors import COLOR_INDEX
from openpyxl.utils import column_index_from_string

warnings.simplefilter("ignore")

tool = sys.argv[1]
work = Path(tempfile.mkdtemp(dir=sys.argv[2] if len(sys.argv) > 2 else None))
book_path = work / "sample.xlsx"
subprocess.run([tool, "sample", str(book_path)], check=True)
ours = json.loads(subprocess.run([tool, "dump", str(book_path)], check=True, capture_output=True, text=True).stdout)

wb = openpyxl.load_workbook(book_path)
wbv = openpyxl.load_workbook(book_path, data_only=True)
palette = list(wb._colors) if getattr(wb, "_colors", None) else None
failures = []


def check(what, theirs, mine):
    if theirs != mine:
        failures.append(f"{what}: openpyxl {theirs!r}, ours {mine!r}")


def color(c, default):
    if c is None:
        return default
    if c.type == "indexed":
        return palette[c.indexed][-6:].upper() if palette and c.indexed < len(palette) else default
    if c.type == "rgb" and isinstance(c.rgb, str):
        return c.rgb[-6:].upper()
    return default


PATTERNS = ["none", "solid", "mediumGray", "darkGray", "lightGray", "darkHorizontal", "darkVertical", "darkDown",
            "darkUp", "darkGrid", "darkTrellis", "lightHorizontal", "lightVertical", "lightDown", "lightUp",
            "lightGrid", "lightTrellis", "gray125", "gray0625"]

# The palette is written only when it differs from the default one.
default_palette = [p[-6:].upper() for p in COLOR_INDEX[8:64]]
check("palette", [p[-6:].upper() for p in palette[8:64]] if palette else default_palette, ours["palette"])
check("palette written", palette is not None, ours["palette"] != default_palette)
check("sheet names", wb.sheetnames, [s["name"] for s in ours["sheets"]])
for sheet in ours["sheets"]:
    ws, wsv = wb[sheet["name"]], wbv[sheet["name"]]
    name = sheet["name"]
    for ref, cell in sheet["cells"].items():
        c, cv = ws[ref], wsv[ref]
        where = f"{name}!{ref}"
        if "formula" in cell:
            check(where + " formula", c.value, cell["formula"])
            check(where + " cached value", cv.value, cell["value"])
        else:
            value = c.value
            if isinstance(value, datetime.datetime):
                value = (value - datetime.datetime(1899, 12, 30)).total_seconds() / 86400
            check(where + " value", value, cell["value"])
        f = cell["format"]
        check(where + " number_format", c.number_format, f["number_format"])
        fo = f["font"]
        check(where + " font", (c.font.name, float(c.font.sz), bool(c.font.b), bool(c.font.i), c.font.u is not None, bool(c.font.strike),
                                color(c.font.color, "000000")),
              (fo["name"], float(fo["size"]), fo["bold"], fo["italic"], fo["underline"], fo["strike"], fo["color"]))
        pattern = c.fill.patternType or "none"
        check(where + " fill", PATTERNS.index(pattern) if pattern in PATTERNS else pattern, f["fill"]["pattern"])
        if f["fill"]["pattern"]:
            check(where + " fill colour", color(c.fill.fgColor, None), f["fill"]["fg"])
            # Every colour is written as RGB (other programs drop indexed ones); a
            # palette colour is the RGB of our palette entry.
            check(where + " fill colour type", c.fill.fgColor.type, "rgb")
        sides = [c.border.left, c.border.right, c.border.top, c.border.bottom]
        check(where + " borders", [[s.style or "", color(s.color, None) if s.style else None] for s in sides], f["border"])
        a = f["alignment"]
        check(where + " alignment", (c.alignment.horizontal or "general", c.alignment.vertical or "bottom", bool(c.alignment.wrap_text),
                                     int(c.alignment.textRotation or 0)),
              (a["horizontal"], a["vertical"], a["wrap"], a["rotation"]))
        check(where + " protection", (c.protection.locked, c.protection.hidden), (f["locked"], f["hidden"]))
    for col, width in sheet["col_widths"].items():
        index = column_index_from_string(col)
        dims = [d for d in ws.column_dimensions.values() if d.min and d.max and d.min <= index <= d.max]
        dim = dims[0] if dims else ws.column_dimensions[col]
        check(f"{name} column {col} width", (dim.width if width else 0) if not dim.hidden else 0, width if width else 0)
    for row, height in sheet["row_heights"].items():
        dim = ws.row_dimensions[int(row)]
        check(f"{name} row {row} height", 0 if dim.hidden else dim.height, height)
    dv = {}
    for v in ws.data_validations.dataValidation:
        for rng in str(v.sqref).split():
            dv[rng] = (v.type, v.error)
    check(f"{name} validations", sorted(dv.items()), sorted((v["cell"], ("custom", v["message"])) for v in sheet["validations"]))
    area = ws.print_area
    if isinstance(area, (list, tuple)):
        area = ",".join(area)
    check(f"{name} print area", (area or "").replace("$", "").split("!")[-1], sheet["print_area"])
    check(f"{name} print titles", (ws.print_title_rows or ws.print_title_cols or "").replace("$", ""), sheet["print_titles"])
    check(f"{name} zoom", ws.sheet_view.zoomScale or 100, ours["zoom"] if ws.sheet_view.tabSelected else (ws.sheet_view.zoomScale or 100))
    charts = [o for o in sheet["objects"] if o["type"] == 5]
    check(f"{name} charts", [[str(sr.val.numRef.f) for sr in c.series] for c in ws._charts],
          [[f"'{name}'!${r.split(':')[0][0]}${r.split(':')[0][1:]}:${r.split(':')[1][0]}${r.split(':')[1][1:]}"] for r in (o["source"] for o in charts)])
    if ws.sheet_view.tabSelected:
        check(f"{name} showGridLines", ws.sheet_view.showGridLines is not False, ours["show_grid_lines"])
        check(f"{name} protection", bool(ws.protection.sheet), ours["protected"])

names = {}
for dn in wb.defined_names.definedName:
    if dn.localSheetId is None and not dn.name.startswith("_xlnm"):
        names[dn.name] = dn.attr_text
check("defined names", names, ours["names"])
check("active sheet", wb.active.title, ours["sheets"][ours["active"] - 1]["name"])

# A chart written by openpyxl (a line chart of two columns, anchored at E2):
# our reader finds it with its data range at its cell (default columns are
# 1200 twips wide; rows are 15 points, 300 twips, as openpyxl gives their default).
from openpyxl.chart import LineChart, Reference
cw = openpyxl.Workbook()
cws = cw.active
cws.title = "Trend"
for r in range(1, 10):
    cws.cell(row=r, column=2, value=r * 1.5)
    cws.cell(row=r, column=3, value=r * r)
line = LineChart()
line.add_data(Reference(cws, min_col=2, min_row=2, max_col=3, max_row=9))
cws.add_chart(line, "E2")
cw.save(work / "openpyxl_chart.xlsx")
out = subprocess.run([tool, "dump", str(work / "openpyxl_chart.xlsx")], capture_output=True, text=True)
if out.returncode:
    failures.append(f"our reader refused openpyxl's chart: {out.stderr}")
else:
    objects = json.loads(out.stdout)["sheets"][0]["objects"]
    check("openpyxl's chart", [(o["type"], o["source"], o["place"][:2]) for o in objects], [(5, "B2:C9", [4800, 300])])

# Row heights and merges of another program's file: a default row height, a
# row fitted to its text (a height without customHeight, as other programs
# write it), a custom one, and two merges. We read them, keep them through our
# own save, and openpyxl reads them back from it.
import re
import zipfile
hw = openpyxl.Workbook()
hs = hw.active
for r in range(1, 8):
    hs.cell(row=r, column=1, value=r)
hs.sheet_format.defaultRowHeight = 15
hs.row_dimensions[3].height = 30
hs.row_dimensions[5].height = 42
hs.merge_cells("B2:C3")
hs.merge_cells("E6:G6")
hw.save(work / "heights-openpyxl.xlsx")
heights = work / "heights.xlsx"
with zipfile.ZipFile(work / "heights-openpyxl.xlsx") as src, zipfile.ZipFile(heights, "w", zipfile.ZIP_DEFLATED) as dst:
    for item in src.infolist():
        data = src.read(item.filename)
        if item.filename == "xl/worksheets/sheet1.xml":  # row 3 fitted to its text, not set by hand
            data = re.sub(rb'(<row r="3"[^>]*?) customHeight="1"', rb"\1", data)
        dst.writestr(item, data)
dumped = json.loads(subprocess.run([tool, "dump", str(heights)], capture_output=True, text=True, check=True).stdout)["sheets"][0]
check("default row height read", dumped["default_row_height"], 15)
check("row heights read", dumped["row_heights"], {"3": 30, "5": 42})
check("merges read", dumped["merges"], ["B2:C3", "E6:G6"])
ours_heights = work / "heights-ours.xlsx"
subprocess.run([tool, "convert", str(heights), str(ours_heights), "1"], check=True)
back = openpyxl.load_workbook(ours_heights).active
check("default row height written", back.sheet_format.defaultRowHeight, 15)
check("row heights written", (back.row_dimensions[3].height, back.row_dimensions[5].height), (30, 42))
check("merges written", sorted(str(m) for m in back.merged_cells.ranges), ["B2:C3", "E6:G6"])

# A workbook made on a Mac counts its dates from 1 January 1904. We read its
# dates, show them, compute with them and write them back as the file meant
# them; its sheet tabs, hidden by the file, stay hidden.
from openpyxl.utils.datetime import CALENDAR_MAC_1904
mac = openpyxl.Workbook()
mac.epoch = CALENDAR_MAC_1904
mac.views[0].showSheetTabs = False
ms = mac.active
mac_dates = {"A1": (datetime.datetime(2016, 1, 1), "m/d/yyyy", "1/1/2016"),
             "A2": (datetime.datetime(2011, 12, 31), "d-mmm-yy", "31-Dec-11"),
             "A3": (datetime.datetime(2020, 2, 29, 13, 30), "dddd, mmmm d, yyyy h:mm AM/PM", "Saturday, February 29, 2020 1:30 PM")}
for ref, (when, code, _) in mac_dates.items():
    ms[ref] = when
    ms[ref].number_format = code
ms["B1"], ms["B2"], ms["B3"], ms["B4"] = "=YEAR(A1)", "=DATE(2016,1,1)", "=DAY(A3)", "=TODAY()"
ms["B2"].number_format = "m/d/yyyy"
mac.save(work / "mac.xlsx")
today = (datetime.date.today() - datetime.date(1904, 1, 1)).days
mac_ours = json.loads(subprocess.run([tool, "dump", str(work / "mac.xlsx")], check=True, capture_output=True, text=True).stdout)
mc = mac_ours["sheets"][0]["cells"]
check("1904 flag read", (mac_ours["date1904"], mac_ours["show_sheet_tabs"]), (True, False))
for ref, (when, code, shown) in mac_dates.items():
    check(f"1904 {ref} shown", mc[ref]["text"], shown)
    check(f"1904 {ref} value", mc[ref]["value"], (when - datetime.datetime(1904, 1, 1)).total_seconds() / 86400)
check("1904 formulas", [mc[r]["value"] for r in ("B1", "B2", "B3", "B4")], [2016, mc["A1"]["value"], 29, today])
check("1904 DATE shown", mc["B2"]["text"], "1/1/2016")
subprocess.run([tool, "convert", str(work / "mac.xlsx"), str(work / "mac-ours.xlsx"), "1"], check=True)
back = openpyxl.load_workbook(work / "mac-ours.xlsx")
backv = openpyxl.load_workbook(work / "mac-ours.xlsx", data_only=True)
check("1904 flag written", (back.epoch == CALENDAR_MAC_1904, back.views[0].showSheetTabs), (True, False))
check("1904 dates written", [back.active[r].value for r in mac_dates], [when for when, _, _ in mac_dates.values()])
check("1904 formulas written", [backv.active[r].value for r in ("B1", "B2", "B3")], [2016, datetime.datetime(2016, 1, 1), 29])
# Our page header and footer name their section, so openpyxl keeps them.
check("header and footer written", (back.active.oddHeader.center.text, back.active.oddFooter.center.text), ("&A", "Page &P"))
again = json.loads(subprocess.run([tool, "dump", str(work / "mac-ours.xlsx")], check=True, capture_output=True, text=True).stdout)
check("1904 after our round trip", [again["sheets"][0]["cells"][r]["text"] for r in mac_dates], [s for _, _, s in mac_dates.values()])

# Cells without a style show the workbook's default font, on screen and in
# the file we write back (mended: Calibri 12 became Arial 10).
from openpyxl.styles import Font
fw = openpyxl.Workbook()
fw._fonts[0] = Font(name="Calibri", sz=12)
fw.active["A1"], fw.active["B2"] = "plain", 12.5
fw.active["C3"] = "bold"
fw.active["C3"].font = Font(name="Verdana", sz=9, b=True)
fw.save(work / "font.xlsx")
fd = json.loads(subprocess.run([tool, "dump", str(work / "font.xlsx")], check=True, capture_output=True, text=True).stdout)
fc = fd["sheets"][0]["cells"]
check("default font read", [(fc[r]["format"]["font"]["name"], fc[r]["format"]["font"]["size"]) for r in ("A1", "B2", "C3")],
      [("Calibri", 12), ("Calibri", 12), ("Verdana", 9)])
subprocess.run([tool, "convert", str(work / "font.xlsx"), str(work / "font-ours.xlsx"), "1"], check=True)
fb = openpyxl.load_workbook(work / "font-ours.xlsx").active
check("default font written", [(fb[r].font.name, float(fb[r].font.sz), bool(fb[r].font.b)) for r in ("A1", "B2", "C3")],
      [("Calibri", 12.0, False), ("Calibri", 12.0, False), ("Verdana", 9.0, True)])
again = json.loads(subprocess.run([tool, "dump", str(work / "font-ours.xlsx")], check=True, capture_output=True, text=True).stdout)
check("default font after our round trip", again["sheets"][0]["cells"]["A1"]["format"]["font"]["name"], "Calibri")

if failures:
    print("\n".join(failures))
    print(f"files kept in {work}")
    sys.exit(1)
shutil.rmtree(work, ignore_errors=True)
cells = sum(len(s["cells"]) for s in ours["sheets"])
print(f"openpyxl {openpyxl.__version__} agrees on {len(ours['sheets'])} sheets, {cells} cells, {len(names)} names")

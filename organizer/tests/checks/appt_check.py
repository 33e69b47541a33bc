# Checks an appointment table written by the appointment book, as the
# independent reader dbfread sees it. Usage: appt_check.py APPT.DBF EXPECT.json
# EXPECT holds "grids" (day "YYYY-MM-DD" -> the 21 row texts shown),
# "kept" ([day, time, notes] records that must still be live) and "report"
# ({"from", "to", "text"}: the range list as printed, lines joined by CR LF).
# Prints every disagreement and exits 1 when there is one.
import datetime
import json
import os
import re
import struct
import sys

from dbfread import DBF

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cp1252_keep import KEEP  # noqa: E402

path, expect_path = sys.argv[1], sys.argv[2]
with open(expect_path, encoding="utf-8") as f:
    expect = json.load(f)
table = DBF(path, load=True, encoding="cp1252", char_decode_errors=KEEP)
live = list(table.records)
deleted = list(table.deleted)
faults = []

START = 7 * 3600
ROWS = 21


def seconds(text):
    m = re.fullmatch(r"(\d\d):(\d\d):(\d\d)", text or "")
    return int(m[1]) * 3600 + int(m[2]) * 60 + int(m[3]) if m else None


def row_of(s):
    # The book's rounding: to the nearest half hour, a tie to the even row.
    if s is None or not START <= s <= START + ROWS * 1800:
        return None
    row = round((s - START) / 1800)
    return row if 0 <= row < ROWS else None


for day_text, rows in expect["grids"].items():
    day = datetime.date.fromisoformat(day_text)
    shown = {}
    for r in live:  # every record of a row, in table order, joined as shown
        if r["Date"] != day:
            continue
        row = row_of(seconds(r["Time"]))
        if row is not None:
            shown.setdefault(row, []).append(r["Notes"] or "")
    shown = {row: " | ".join(notes) for row, notes in shown.items()}
    want = {i: t.rstrip(" ") for i, t in enumerate(rows) if t}
    if shown != want:
        faults.append("day %s: table %r, grid %r" % (day_text, shown, want))
for r in live:
    if seconds(r["Time"]) is None and r["Time"] != "xx":
        faults.append("time not HH:MM:SS: %r" % r["Time"])

for day_text, time, notes in expect.get("kept", []):
    day = datetime.date.fromisoformat(day_text)
    if not any(r["Date"] == day and r["Time"] == time and r["Notes"] == notes for r in live):
        faults.append("record gone: %s %s %s" % (day_text, time, notes))

# Deleted records carry "*" in the file.
with open(path, "rb") as f:
    raw = f.read()
count, header_len, record_len = struct.unpack("<IHH", raw[4:12])
flags = [raw[header_len + i * record_len : header_len + i * record_len + 1] for i in range(count)]
if flags.count(b"*") != len(deleted) or flags.count(b" ") != len(live):
    faults.append("deletion flags: %d '*', dbfread %d deleted" % (flags.count(b"*"), len(deleted)))
if expect.get("some_deleted") and not deleted:
    faults.append("no deleted record")

if "report" in expect:
    rep = expect["report"]
    first = datetime.date.fromisoformat(rep["from"])
    last = datetime.date.fromisoformat(rep["to"])
    lines = ["Appointments for dates %s Through %s" % (first.strftime("%d-%b-%y"),
                                                     last.strftime("%d-%b-%y")),
             "", "", "Date     Time       Notes", ""]
    for r in live:
        if r["Date"] is None or not first <= r["Date"] <= last:
            continue
        d = r["Date"]
        s = seconds(r["Time"])
        t = (datetime.datetime(2000, 1, 1) + datetime.timedelta(seconds=s)).strftime("%I:%M %p") \
            if s is not None else r["Time"]
        lines.append("%d/%d/%d  %s   %s" % (d.month, d.day, d.year, t, r["Notes"] or ""))
    got = rep["text"].split("\r\n")
    if got and got[-1] == "":
        got.pop()
    if got != lines:
        faults.append("report differs:\n%s\n---\n%s" % ("\n".join(got), "\n".join(lines)))

for fault in faults:
    print(fault)
print("live=%d deleted=%d" % (len(live), len(deleted)))
sys.exit(1 if faults else 0)

# Rebuilds from the tables, as the independent reader dbfread sees them, what
# the organizer windows must show: the address outline, the to-do grid rows
# and the "All Todo Items" text.
#   organizer_views.py outline PHONE.DBF
#   organizer_views.py grid TODO.DBF
#   organizer_views.py print TODO.DBF "01-Mar-18"
#   organizer_views.py people PHONE.DBF   (live records: id|last|first|work phone|home phone|notes)
import sys

import os
import unicodedata

from dbfread import DBF

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cp1252_keep import KEEP  # noqa: E402


def live(path):
    return list(DBF(path, load=True, encoding="cp1252", char_decode_errors=KEEP,
                    lowernames=True).records)


SPECIAL = {"\u00d8": "O", "\u00f8": "O", "\u00c6": "AE", "\u00e6": "AE",
           "\u0152": "OE", "\u0153": "OE", "\u00df": "SS"}


def fold(text):
    # Accents dropped through Unicode's decomposition, a few letters by hand.
    out = ""
    for c in text:
        if c in SPECIAL:
            out += SPECIAL[c]
            continue
        base = unicodedata.normalize("NFD", c)[0]
        out += base.upper() if "A" <= base.upper() <= "Z" and base.isalpha() else c
    return out


def heading(last):
    f = fold(last[:1]) if last and last[0] != "\u00df" else ""
    return f[0] if f and "A" <= f[0] <= "Z" else "#"


def outline(path):
    rows = live(path)
    key = lambda r: (fold(r["lastname"] or ""), fold(r["firstname"] or ""))
    out = []
    for letter in "ABCDEFGHIJKLMNOPQRSTUVWXYZ#":
        out.append("1|" + letter)
        for r in sorted((r for r in rows if heading(r["lastname"] or "") == letter), key=key):
            out.append("2|%s, %s" % (r["lastname"] or "", r["firstname"] or ""))
    return out


def todo_rows(path):
    rows = live(path)
    key = lambda r: (r["duedate"] is not None, r["duedate"] or 0,
                     r["priority"] is not None, r["priority"] or 0)
    return sorted(rows, key=key)


def memo(value):
    # dbfread counts the 8-byte block header of a dBASE IV memo into its
    # length and so returns 8 bytes past the memo's end: cut them off.
    return value[:-8] if value and len(value) >= 8 else (value or "")


def date_text(d):
    return "" if d is None else "%02d-%02d-%02d" % (d.month, d.day, d.year % 100)


def grid(path):
    out = []
    for r in todo_rows(path)[:2000]:
        p = r["priority"]
        ptext = "" if p is None else ("%d" % p if float(p).is_integer() else repr(p))
        out.append("|".join(["X" if r["complete"] else "", ptext, date_text(r["duedate"]),
                             r["desc"] or ""]))
    return out


def print_text(path, today):
    br = "\r\n"
    s = "=" * 80 + br + br + " " * 20 + "QUILLBEX 2018 -- To Do List for : " + today + br + br
    s += "=" * 80 + br + "Done  Priority  Due Date   Description" + br + "-" * 80 + br
    for r in todo_rows(path):
        p = int(r["priority"] // 1) if r["priority"] is not None else 0
        number = ("%d" % p) if p < 0 else (" %d" % p)
        s += (" X    " if r["complete"] else "      ") + number.ljust(6) + "    "
        s += (date_text(r["duedate"]) or " " * 8) + "   " + (r["desc"] or "") + "  " + br
        s += br + "Notes:" + br + memo(r["notes"]) + br + "-" * 80 + br
    return s


mode, path = sys.argv[1], sys.argv[2]
if mode == "outline":
    sys.stdout.buffer.write(("\n".join(outline(path)) + "\n").encode("utf-8"))
elif mode == "people":
    for r in live(path):
        cells = ["%d" % r["id"] if r["id"] is not None else ""]
        cells += [r[k] or "" for k in ("lastname", "firstname", "workphone", "homephone")]
        sys.stdout.buffer.write(("|".join(cells + [memo(r["notes"])]) + "\n").encode("utf-8"))
elif mode == "grid":
    sys.stdout.write("\n".join(grid(path)) + "\n")
else:
    sys.stdout.buffer.write(print_text(path, sys.argv[3]).encode("cp1252", KEEP))

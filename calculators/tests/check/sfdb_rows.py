#!/usr/bin/python3
"""Prints the live rows of an SFDB table as an independent reader sees them,
one "NAME|OPER|TOOLMAT|SPEED|FEED|NOTES" line each, numbers as %g, in file
order.

usage: sfdb_rows.py dbf TABLE.DBF   (dbfread)
       sfdb_rows.py csv TABLE.csv   (a CSV written by LibreOffice Calc)
"""
import csv
import sys


def number(value):
    if value is None or value == "":
        return ""
    return "%g" % float(value)


def line(cells):
    name, oper, toolmat, speed, feed, notes = cells
    return "|".join([name or "", oper or "", toolmat or "", number(speed), number(feed),
                     notes or ""])


mode, path = sys.argv[1], sys.argv[2]
if mode == "dbf":
    from dbfread import DBF
    table = DBF(path, load=True, encoding="cp1252", char_decode_errors="strict")
    for r in table.records:
        print(line([r["NAME"], r["OPER"], r["TOOLMAT"], r["SPEED"], r["FEED"], r["NOTES"]]))
else:
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    for row in rows[1:]:
        print(line(row[:6]))

# Writes dBASE III fixtures with Python's dbf package into a folder:
# FIX3.DBF (no memo, version 0x03) and FIXM.DBF with FIXM.DBT (0x83).
import os
import sys

import dbf

folder = sys.argv[1]
rows = [
    ("M\u00fcller", 12.5, dbf.Date(2019, 3, 1), True),
    ("\u00d8 O'Brien", -3.25, dbf.Date(1899, 12, 30), False),
    ("", None, None, None),
]
plain = dbf.Table(os.path.join(folder, "fix3.dbf"), "name C(20); amount N(8,2); born D; ok L",
                  dbf_type="db3", codepage="cp1252")
plain.open(dbf.READ_WRITE)
for row in rows:
    plain.append(row)
plain.close()

memos = ["first memo", "two\r\nlines", "", "x" * 700]
table = dbf.Table(os.path.join(folder, "fixm.dbf"), "name C(10); note M", dbf_type="db3",
                  codepage="cp1252")
table.open(dbf.READ_WRITE)
for i, memo in enumerate(memos):
    table.append(("n%d" % i, memo))
dbf.delete(table[1])
table.close()

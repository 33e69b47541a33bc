# Dumps tables as the independent reader dbfread sees them: the record count,
# then every live record ("L") and every deleted record ("D") in file order,
# memo fields left out (dbfread may add stray bytes to dBASE IV memos).
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dbfread import DBF  # noqa: E402
from escape import esc  # noqa: E402


def text(value):
    if value is None or value == "":
        return "null"  # dbfread gives blank text as ""
    if isinstance(value, bool):
        return "T" if value else "F"
    if isinstance(value, (int, float)):
        return "%d" % value if float(value).is_integer() else repr(float(value))
    if hasattr(value, "year"):
        return "%04d%02d%02d" % (value.year, value.month, value.day)
    return esc(value)


for path in sys.argv[1:]:
    table = DBF(path, load=True, char_decode_errors="strict")
    fields = [f for f in table.fields if f.type != "M"]
    print("%s count=%d" % (os.path.basename(path), table.header.numrecords))
    for mark, records in (("L", table.records), ("D", table.deleted)):
        for record in records:
            print(mark + "|" + "|".join("%s=%s" % (f.name, text(record[f.name])) for f in fields))

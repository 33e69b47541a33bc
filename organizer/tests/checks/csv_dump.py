# Dumps CSV files (UTF-8, as LibreOffice writes them) one row a line, the
# cells escaped and joined by "|"; the heading row is left out.
import csv
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from escape import esc  # noqa: E402

for path in sys.argv[1:]:
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    print(os.path.basename(path))
    for row in rows[1:]:
        print("|".join(esc(cell) for cell in row))

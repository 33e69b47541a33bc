# Reads "year month weekday length lastcell" lines (weekday 1 = Sunday) on
# stdin and checks each against Python's calendar module; prints every
# disagreement and the number of months checked.
import calendar
import sys

bad = 0
count = 0
for line in sys.stdin:
    year, month, weekday, length, last = map(int, line.split())
    first, days = calendar.monthrange(year, month)  # Monday = 0
    want_weekday = (first + 1) % 7 + 1
    want_last = want_weekday - 1 + days
    count += 1
    if (weekday, length, last) != (want_weekday, days, want_last):
        bad += 1
        print("%d-%02d: ours %d %d %d, calendar %d %d %d" %
              (year, month, weekday, length, last, want_weekday, days, want_last))
print("months=%d" % count)
sys.exit(1 if bad else 0)

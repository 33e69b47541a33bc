# Prints, for every day from 1 Jan 1753 to 31 Dec 2078, the date, its day
# number (days since 30 Dec 1899), weekday (1 Sunday .. 7 Saturday) and the
# length of its month, as Python's datetime and calendar compute them.
import calendar
import datetime

base = datetime.date(1899, 12, 30)
day = datetime.date(1753, 1, 1)
last = datetime.date(2078, 12, 31)
one = datetime.timedelta(days=1)
out = []
while day <= last:
    weekday = (day.isoweekday() % 7) + 1
    out.append("%d %d %d %d %d %d" % (day.year, day.month, day.day, (day - base).days,
                                      weekday, calendar.monthrange(day.year, day.month)[1]))
    day += one
print("\n".join(out))

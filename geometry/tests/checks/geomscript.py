"""Runs geom-script and reads back its table dumps and message boxes."""
import math
import subprocess
import sys

TWO_PI = 2 * math.pi


class Record:
    def __init__(self, fields):
        self.slot = int(fields[1])
        self.kind = int(fields[2])
        self.color = int(fields[3])
        self.layer = int(fields[4])
        self.x1, self.y1, self.r, self.x2, self.y2, self.a1, self.a2 = map(float, fields[6:13])

    def __repr__(self):
        return "E%d kind %d (%g %g) r %g (%g %g) a %g..%g" % (
            self.slot, self.kind, self.x1, self.y1, self.r, self.x2, self.y2, self.a1, self.a2)


def run(geom_script, lines):
    """Runs the script lines; returns the standard output's lines."""
    result = subprocess.run([geom_script], input="\n".join(lines) + "\n", capture_output=True,
                            text=True, timeout=120)
    if result.returncode != 0:
        sys.exit("geom-script failed: %s\n%s" % (result.returncode, result.stderr))
    return result.stdout.splitlines()


def table(output):
    """The records of the output's table dump, by slot (one dump a run)."""
    records = {}
    for line in output:
        if line.startswith("E "):
            rec = Record(line.split())
            records[rec.slot] = rec
    return records


def messages(output):
    return [line[len("MESSAGE: "):] for line in output if line.startswith("MESSAGE: ")]


def qbg_row(kind, x1=0.0, y1=0.0, r=0.0, x2=0.0, y2=0.0, a1_deg=0.0, a2_deg=0.0, color=11,
            text=None):
    row = " %d  %d  0  0 %r %r %r %r %r %r %r " % (kind, color, x1, y1, r, x2, y2, a1_deg, a2_deg)
    if text is not None:
        row += ' "Arial" "%s"' % text
    return row


def write_qbg(path, rows):
    with open(path, "w", newline="\r\n") as f:
        for row in rows:
            f.write(row + "\n")
        f.write("-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 \n")
        f.write("-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 \n")


def arc_points(cx, cy, r, a1, a2, n=200):
    """n points along the counter-clockwise sweep from a1 to a2 (a full turn
    when they coincide)."""
    end = a2
    while end <= a1 + 1e-9:
        end += TWO_PI
    if end - a1 > TWO_PI + 1e-6:
        end = a1 + TWO_PI
    return [(cx + r * math.cos(a1 + (end - a1) * i / (n - 1)),
             cy + r * math.sin(a1 + (end - a1) * i / (n - 1))) for i in range(n)]

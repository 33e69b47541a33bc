#!/usr/bin/python3
"""Draw Box checked by Debian's python3-shapely.

For each width, height, corner radius and base angle, geom-script draws the
box on a picked point; the pieces (arcs as dense chords) must polygonize into
exactly one polygon of area W x H - (4 - pi) R^2 within 1e-3 of it
relatively, whose lower-left corner in the box's own direction is the picked
point. Fails (status 1) when shapely is missing; never skips.

usage: check_box_shapely.py GEOM_SCRIPT
"""
import math
import subprocess
import sys

from shapely.affinity import rotate
from shapely.geometry import LineString
from shapely.ops import polygonize

CHORDS_PER_RADIAN = 200


def pieces_of(entities):
    """Line strings of the pieces, their ends snapped together."""
    ends = []

    def snap(p, eps):
        for q in ends:
            if math.hypot(p[0] - q[0], p[1] - q[1]) <= eps:
                return q
        ends.append(p)
        return p

    strings = []
    for e in entities:
        kind, x1, y1, r, x2, y2, a1, a2 = e
        scale = max(1.0, abs(x1), abs(y1), abs(x2), abs(y2), r)
        eps = 1e-5 * scale
        if kind == 2:
            strings.append([snap((x1, y1), eps), snap((x2, y2), eps)])
        elif kind == 3:
            sweep = a2 - a1
            while sweep <= 0:
                sweep += 2 * math.pi
            n = max(8, int(sweep * CHORDS_PER_RADIAN))
            pts = [(x1 + r * math.cos(a1 + sweep * i / n), y1 + r * math.sin(a1 + sweep * i / n))
                   for i in range(n + 1)]
            pts[0] = snap(pts[0], eps)
            pts[-1] = snap(pts[-1], eps)
            strings.append(pts)
    return [LineString(s) for s in strings if len(s) >= 2]


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    cases = []
    for unit, x0, y0 in (('inch', 1.25, -0.5), ('metric', 30.0, 12.5)):
        k = 25.4 if unit == 'metric' else 1.0
        for w, h in ((4, 2), (1, 3), (2.5, 2.5)):
            for r in (0, 0.1, 0.25, 0.5):
                for angle in (0, 30, 90, 135, 200, -45):
                    cases.append((unit, x0, y0, w * k, h * k, r * k, angle))
    lines = []
    current_unit = None
    for unit, x0, y0, w, h, r, angle in cases:
        if unit != current_unit:
            lines.append('mode mill %s' % unit)
            current_unit = unit
        lines += ['entity 1 %r %r 0 0 0 0 0' % (x0, y0), 'click %r %r' % (x0, y0),
                  'dialog ok Bwidth=%r Bheight=%r Bradius=%r Bangle=%r' % (w, h, r, angle),
                  'run mnudbox', 'dump', 'clear']
    run = subprocess.run([sys.argv[1]], input='\n'.join(lines) + '\n', capture_output=True, text=True)
    if run.returncode != 0:
        print('geom-script failed: %s' % run.stderr.strip())
        return 1
    results, current = [], []
    for line in run.stdout.splitlines():
        if line.startswith('MESSAGE: '):
            current.append(('message', line[9:]))
        elif line.startswith('E '):
            f = line.split(' ')
            if int(f[1]) > 1:
                current.append((int(f[2]), *[float(v) for v in f[6:13]]))
        elif line.startswith('M 1 '):
            results.append(current)
            current = []
    if len(results) != len(cases):
        print('expected %d results, got %d' % (len(cases), len(results)))
        return 1
    failures = 0
    for (unit, x0, y0, w, h, r, angle), entities in zip(cases, results):
        name = '%s W %g H %g R %g angle %g' % (unit, w, h, r, angle)
        why = None
        if any(e[0] == 'message' for e in entities):
            why = 'message: %s' % [e[1] for e in entities if e[0] == 'message']
        elif len(entities) != (8 if r > 0 else 4):
            why = '%d pieces' % len(entities)
        else:
            polygons = list(polygonize(pieces_of(entities)))
            want = w * h - (4 - math.pi) * r * r
            if len(polygons) != 1:
                why = '%d polygons' % len(polygons)
            elif abs(polygons[0].area - want) > 1e-3 * want:
                why = 'area %g, wanted %g' % (polygons[0].area, want)
            else:
                # In the box's own direction its lower-left corner is the pick.
                minx, miny, maxx, maxy = rotate(polygons[0], -angle, origin=(x0, y0)).bounds
                tol = 1e-4 * max(1.0, abs(x0), abs(y0), w, h)
                if abs(minx - x0) > tol or abs(miny - y0) > tol:
                    why = 'lower-left corner at (%g, %g), picked (%g, %g)' % (minx, miny, x0, y0)
                elif abs(maxx - minx - w) > tol or abs(maxy - miny - h) > tol:
                    why = 'size %g x %g' % (maxx - minx, maxy - miny)
        if why:
            failures += 1
            print('FAIL %s: %s' % (name, why))
    print('%d failures in %d boxes' % (failures, len(cases)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/python3
"""Exact tangency of the geometry window's tangent constructions.

Drives geom-script in one batch and checks every result against closed-form
geometry of the inputs:

- Line > Tangent to Two: the distance from each circle's centre to the line
  equals its radius, each end lies on its circle, a point end is the given
  point; an outer tangent keeps both centres on one side of the line, a
  crossing tangent puts them on opposite sides; the line is the one that
  touches where the circles were picked.
- Circle > Tangent to Two: the centre lies at r from a point, at r from a
  line's infinite line, at r + R or |r - R| from a circle's centre; of the two
  exact solutions of that kind, the one nearer the clicked centre.
- Point > Intersection: the point lies on both elements (lines infinite, arcs
  as full circles).

The allowed deviation is single-precision storage (a few units in the last
place of the case's largest value) plus the window's tangency tolerance
(0.00005 inch, 0.00254 mm), nothing looser.

Besides fixed rows, a seeded random sweep: per unit mode and tangent command
10,000 cases, set up from a wanted solution with picks where it touches and
the approximate centre near it, keeping only cases whose solution the
commands' rules can choose. Fails (status 1) on any failure; never skips.

usage: check_tangency.py GEOM_SCRIPT
"""
import math
import random
import struct
import subprocess
import sys

SWEEP = 10000
ULP = 2.0 ** -24
FULL = struct.unpack('f', struct.pack('f', 2 * math.pi))[0]


def f32(v):
    return struct.unpack('f', struct.pack('f', v))[0]


def num(v):
    return repr(f32(v))


def dist(p, q):
    return math.hypot(p[0] - q[0], p[1] - q[1])


def cross(a, b, p):
    """Twice the signed area of (a, b, p): positive when p is left of a->b."""
    return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])


def line_dist(p, a, b):
    return abs(cross(a, b, p)) / dist(a, b)


def circle_circle(c1, r1, c2, r2):
    d = dist(c1, c2)
    if d == 0 or d > r1 + r2 or d < abs(r1 - r2):
        return []
    a = (d * d + r1 * r1 - r2 * r2) / (2 * d)
    h = math.sqrt(max(r1 * r1 - a * a, 0.0))
    ux, uy = (c2[0] - c1[0]) / d, (c2[1] - c1[1]) / d
    mx, my = c1[0] + a * ux, c1[1] + a * uy
    return [(mx - h * uy, my + h * ux), (mx + h * uy, my - h * ux)]


def line_circle(a, b, c, r):
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    t0 = (c[0] - a[0]) * ux + (c[1] - a[1]) * uy
    fx, fy = a[0] + t0 * ux, a[1] + t0 * uy
    h2 = r * r - ((c[0] - fx) ** 2 + (c[1] - fy) ** 2)
    if h2 < 0:
        return []
    h = math.sqrt(h2)
    return [(fx + h * ux, fy + h * uy), (fx - h * ux, fy - h * uy)]


def line_line(a, b, c, d):
    den = (b[0] - a[0]) * (d[1] - c[1]) - (b[1] - a[1]) * (d[0] - c[0])
    if den == 0:
        return []
    t = ((c[0] - a[0]) * (d[1] - c[1]) - (c[1] - a[1]) * (d[0] - c[0])) / den
    return [(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))]


def shifted_towards(a, b, r, p):
    """The line a-b moved by r to the side of p."""
    n = dist(a, b)
    nx, ny = -(b[1] - a[1]) / n, (b[0] - a[0]) / n  # left normal
    s = 1.0 if cross(a, b, p) > 0 else -1.0
    return (a[0] + s * r * nx, a[1] + s * r * ny), (b[0] + s * r * nx, b[1] + s * r * ny)


class Units:
    def __init__(self, metric):
        self.metric = metric
        self.k = 25.4 if metric else 1.0
        self.tol = 0.00254 if metric else 0.00005
        self.aperture = 2.54 if metric else 0.1
        self.name = 'metric' if metric else 'inch'


def budget(units, *values):
    scale = max([1.0] + [abs(v) for v in values])
    return units.tol + 16 * ULP * scale


class Case:
    """One command run: its script lines and the check of what it added."""

    def __init__(self, name, units, entities, clicks, radius, command, check):
        self.name = name
        self.units = units
        self.entities = entities  # (kind, values...) as float32
        self.clicks = clicks
        self.radius = radius
        self.command = command
        self.check = check

    def script(self):
        out = []
        for e in self.entities:
            out.append('entity %d %s' % (e[0], ' '.join(num(v) for v in e[1:])))
        for c in self.clicks:
            out.append('click %s %s' % (num(c[0]), num(c[1])))
        if self.radius is not None:
            out.append('dialog ok Text1=%s' % self.radius)
        out.append('run ' + self.command)
        out.append('dump')
        out.append('clear')
        return out


def point_entity(p):
    return (1, f32(p[0]), f32(p[1]), 0.0, 0.0, 0.0, 0.0, 0.0)


def line_entity(a, b):
    return (2, f32(a[0]), f32(a[1]), 0.0, f32(b[0]), f32(b[1]), 0.0, 0.0)


def circle_entity(c, r):
    return (3, f32(c[0]), f32(c[1]), f32(r), 0.0, 0.0, 0.0, FULL)


def stored(e):
    """An entity's values as the program holds them."""
    if e[0] == 1:
        return ('point', (e[1], e[2]))
    if e[0] == 2:
        return ('line', (e[1], e[2]), (e[4], e[5]))
    return ('circle', (e[1], e[2]), e[3])


def near_other(p, entities, skip, aperture):
    """Whether a click at p could find another entity than entities[skip]."""
    for i, e in enumerate(entities):
        if i == skip:
            continue
        s = stored(e)
        if s[0] == 'point':
            d = dist(p, s[1])
        elif s[0] == 'line':
            d = line_dist(p, s[1], s[2])
        else:
            d = abs(dist(p, s[1]) - s[2])
        if d < 3 * aperture:
            return True
    return False


# ---------------------------------------------------------------- Line > Tangent to Two

def line_check(units, c1, r1, c2, r2, crossing, q1, q2, point=None):
    def check(added):
        if len(added) != 1 or added[0][0] != 2:
            return 'no line added'
        a, b = (added[0][1], added[0][2]), (added[0][4], added[0][5])
        if dist(a, b) == 0:
            return 'line of no length'
        tol = budget(units, *a, *b, *(c1 or ()), *c2, r1, r2)
        if point is not None:
            if (a[0], a[1]) != (f32(point[0]), f32(point[1])):
                return 'start %r is not the point %r' % (a, point)
            end = b
        else:
            # one end on each circle
            end1, end2 = (a, b) if abs(dist(a, c1) - r1) <= abs(dist(b, c1) - r1) else (b, a)
            if abs(dist(end1, c1) - r1) > tol:
                return 'no end on the first circle (off by %g)' % abs(dist(end1, c1) - r1)
            if abs(dist(end2, c2) - r2) > tol:
                return 'no end on the second circle (off by %g)' % abs(dist(end2, c2) - r2)
            if dist(end1, q1) > 0.01 * units.k + r1 * 0.01 or dist(end2, q2) > 0.01 * units.k + r2 * 0.01:
                return 'not the tangent picked: ends %r %r, wanted %r %r' % (end1, end2, q1, q2)
            if abs(line_dist(c1, a, b) - r1) > tol:
                return 'first circle at %g from the line, radius %g' % (line_dist(c1, a, b), r1)
            side1, side2 = cross(a, b, c1), cross(a, b, c2)
            if crossing and side1 * side2 >= 0:
                return 'crossing tangent keeps both centres on one side'
            if not crossing and side1 * side2 <= 0:
                return 'outer tangent runs between the centres'
            end = end2
        if abs(dist(end, c2) - r2) > tol:
            return 'end off the circle by %g' % abs(dist(end, c2) - r2)
        if abs(line_dist(c2, a, b) - r2) > tol:
            return 'circle centre at %g from the line, radius %g' % (line_dist(c2, a, b), r2)
        return None
    return check


def outer_crossing_tangents(c1, r1, c2, r2, crossing):
    """Both tangents of the kind: (touch on circle 1, touch on circle 2)."""
    dx, dy = c2[0] - c1[0], c2[1] - c1[1]
    d = math.hypot(dx, dy)
    s2 = -r2 if crossing else r2
    k = s2 - r1
    if abs(k) > d:
        return []
    out = []
    for sgn in (1, -1):
        nx = (k * dx - sgn * math.sqrt(d * d - k * k) * dy) / (d * d)
        ny = (k * dy + sgn * math.sqrt(d * d - k * k) * dx) / (d * d)
        # the line n.x + c = 0 with n.c1 + c = r1: touching points ci - si n
        out.append(((c1[0] - r1 * nx, c1[1] - r1 * ny), (c2[0] - s2 * nx, c2[1] - s2 * ny)))
    return out


def line_two_circles(units, rng, crossing, equal=False):
    k = units.k
    while True:
        c1 = (rng.uniform(-8, 8) * k, rng.uniform(-8, 8) * k)
        c2 = (rng.uniform(-8, 8) * k, rng.uniform(-8, 8) * k)
        r1 = round(rng.uniform(0.2, 4) * k, 3)
        r2 = r1 if equal else round(rng.uniform(0.2, 4) * k, 3)
        c1, c2 = (f32(c1[0]), f32(c1[1])), (f32(c2[0]), f32(c2[1]))
        r1, r2 = f32(r1), f32(r2)
        d = dist(c1, c2)
        if crossing and d < r1 + r2 + 0.3 * k:
            continue
        if not crossing and d < abs(r1 - r2) + 0.3 * k:
            continue
        if d < 0.5 * k:
            continue
        touches = outer_crossing_tangents(c1, r1, c2, r2, crossing)
        t1, t2 = touches[rng.randrange(2)]
        # the picks must lie clearly on their sides of the centre line
        if abs(cross(c1, c2, t1)) / d < 0.05 * k or abs(cross(c1, c2, t2)) / d < 0.05 * k:
            continue
        ents = [circle_entity(c1, r1), circle_entity(c2, r2)]
        # Picks anywhere on each circle on the side of the centre line where
        # the wanted tangent touches it, as a user clicks.
        picks = []
        for c, r, t in ((c1, r1, t1), (c2, r2, t2)):
            side = cross(c1, c2, t) > 0
            for _ in range(20):
                ang = rng.uniform(0, 2 * math.pi)
                q = (c[0] + r * math.cos(ang), c[1] + r * math.sin(ang))
                if (cross(c1, c2, q) > 0) == side and abs(cross(c1, c2, q)) / d > 0.05 * k:
                    picks.append(q)
                    break
        if len(picks) != 2:
            continue
        q1, q2 = picks
        if near_other(q1, ents, 0, units.aperture) or near_other(q2, ents, 1, units.aperture):
            continue
        check = line_check(units, c1, r1, c2, r2, crossing, t1, t2)
        if rng.random() < 0.5:
            return Case('tangent line, %s%s' % ('crossing' if crossing else 'outer', ' equal' if equal else ''),
                        units, ents, [q1, q2], None, 'Mnultanto2', check)
        return Case('tangent line, %s%s, second circle first' % ('crossing' if crossing else 'outer', ' equal' if equal else ''),
                    units, ents[::-1], [q2, q1], None, 'Mnultanto2', check)


def line_point_circle(units, rng):
    k = units.k
    while True:
        c = (f32(rng.uniform(-8, 8) * k), f32(rng.uniform(-8, 8) * k))
        r = f32(round(rng.uniform(0.2, 4) * k, 3))
        p = (f32(rng.uniform(-8, 8) * k), f32(rng.uniform(-8, 8) * k))
        d = dist(p, c)
        if d < 1.3 * r or d < r + 0.3 * k:
            continue
        phi = math.atan2(p[1] - c[1], p[0] - c[0])
        alpha = math.acos(r / d)
        beta = phi + (alpha if rng.random() < 0.5 else -alpha)
        t = (c[0] + r * math.cos(beta), c[1] + r * math.sin(beta))
        ents = [point_entity(p), circle_entity(c, r)]
        if near_other(t, ents, 1, units.aperture) or near_other(p, ents, 0, units.aperture):
            continue
        check = line_check(units, None, 0, c, r, False, None, t, point=p)
        if rng.random() < 0.5:
            return Case('tangent line from a point', units, ents, [p, t], None, 'Mnultanto2', check)
        return Case('tangent line from a point, circle first', units, ents[::-1], [t, p], None,
                    'Mnultanto2', check)


# ---------------------------------------------------------------- Circle > Tangent to Two

def make_element(units, rng, kind, o, r):
    """An element touched by the circle (o, r): its entity, pick and locus data."""
    k = units.k
    t = rng.uniform(0, 2 * math.pi)
    u = (math.cos(t), math.sin(t))
    if kind == 'point':
        p = (o[0] + r * u[0], o[1] + r * u[1])
        p = (f32(p[0]), f32(p[1]))
        return {'kind': kind, 'entity': point_entity(p), 'pick': p, 'p': p}
    if kind == 'line':
        touch = (o[0] + r * u[0], o[1] + r * u[1])
        v = (-u[1], u[0])
        l1, l2 = rng.uniform(0.5, 5) * k, rng.uniform(0.5, 5) * k
        a = (f32(touch[0] - l1 * v[0]), f32(touch[1] - l1 * v[1]))
        b = (f32(touch[0] + l2 * v[0]), f32(touch[1] + l2 * v[1]))
        if rng.random() < 0.5:
            a, b = b, a
        return {'kind': kind, 'entity': line_entity(a, b), 'pick': touch, 'a': a, 'b': b}
    # circles: touched from outside, enclosed by the new circle, or holding it
    how = kind.split('-')[1]
    if how == 'outer':
        big_r = round(rng.uniform(0.2, 4) * k, 3)
        cd = r + big_r
    elif how == 'enclosed':
        big_r = round(rng.uniform(0.1, 0.8) * r, 3)
        cd = r - big_r
    else:  # holding
        big_r = round(min(r * rng.uniform(1.3, 3), 8 * k), 3)
        cd = big_r - r
    big_r = f32(big_r)
    c = (f32(o[0] + cd * u[0]), f32(o[1] + cd * u[1]))
    # where the new circle touches it
    if how == 'outer':
        pick = (c[0] - big_r * u[0], c[1] - big_r * u[1])
    else:
        pick = (c[0] + big_r * u[0], c[1] + big_r * u[1])
    return {'kind': 'circle', 'how': how, 'entity': circle_entity(c, big_r), 'pick': pick,
            'c': c, 'R': big_r}


def rule_radius(el, r, a):
    """The offset radius the commands' rules give a circle touched from the
    side of the clicked centre a (point-and-circle and line-and-circle)."""
    return abs(el['R'] + r) if dist(el['c'], a) > el['R'] else abs(el['R'] - r)


def wanted_radius(el, r):
    return {'outer': r + el['R'], 'enclosed': r - el['R'], 'holding': el['R'] - r}[el['how']]


def loci_of(e1, e2, r, a):
    """The two loci the rules intersect, or None when the rules would not
    build the wanted kinds of tangency."""
    def locus(el, radius=None):
        if el['kind'] == 'point':
            return ('circle', el['p'], r)
        if el['kind'] == 'line':
            a1, b1 = shifted_towards(el['a'], el['b'], r, a)
            return ('line', a1, b1)
        return ('circle', el['c'], radius)

    kinds = {e1['kind'], e2['kind']}
    if kinds == {'circle'}:
        c1, c2 = e1['c'], e2['c']
        if abs(dist(c1, c2) - (e1['R'] + e2['R'])) < 0.01 or abs(dist(c1, c2) - abs(e1['R'] - e2['R'])) < 0.01:
            return None  # the given circles touch
        sides = []
        for p in (e1['pick'], e2['pick'], a):
            s = cross(c1, c2, p) / dist(c1, c2)
            if abs(s) < 1e-3:
                return None
            sides.append(1 if s > 0 else -1)
        s1, s2, s3 = sides
        if s1 == s2 == s3:
            enclose = (False, False)
        elif s1 == s2:
            enclose = (True, True)
        elif s2 == s3:
            enclose = (True, False)
        else:
            enclose = (False, True)
        radii = []
        for el, enc in zip((e1, e2), enclose):
            got = r - el['R'] if enc else (el['R'] + r if dist(el['c'], a) > el['R'] else el['R'] - r)
            if abs(got - wanted_radius(el, r)) > 1e-6 * (1 + r):
                return None
            radii.append(got)
        return locus(e1, radii[0]), locus(e2, radii[1])
    if kinds == {'point', 'circle'}:
        el = e1 if e1['kind'] == 'circle' else e2
        if abs(rule_radius(el, r, a) - abs(wanted_radius(el, r))) > 1e-6 * (1 + r):
            return None
        other = e2 if el is e1 else e1
        return locus(other), locus(el, rule_radius(el, r, a))
    if kinds == {'line', 'circle'}:
        el = e1 if e1['kind'] == 'circle' else e2
        line = e2 if el is e1 else e1
        if r < el['R']:
            got = el['R'] + r if dist(el['c'], a) > el['R'] else el['R'] - r
        elif dist(el['pick'], a) > dist(el['c'], a):
            got = r - el['R']
        else:
            got = r + el['R']
        if abs(got - wanted_radius(el, r)) > 1e-6 * (1 + r):
            return None
        return locus(line), locus(el, got)
    return locus(e1), locus(e2)


def meet(l1, l2):
    if l1[0] == 'line' and l2[0] == 'line':
        return line_line(l1[1], l1[2], l2[1], l2[2])
    if l1[0] == 'line':
        return line_circle(l1[1], l1[2], l2[1], l2[2])
    if l2[0] == 'line':
        return line_circle(l2[1], l2[2], l1[1], l1[2])
    return circle_circle(l1[1], l1[2], l2[1], l2[2])


def circle_check(units, elements, r, o):
    def check(added):
        if len(added) != 1 or added[0][0] != 3:
            return 'no circle added'
        c, got_r = (added[0][1], added[0][2]), added[0][3]
        if got_r != f32(r):
            return 'radius %r, typed %r' % (got_r, r)
        values = [*c, r, *o]
        for el in elements:
            values += list(el['entity'][1:6])
        tol = budget(units, *values)
        for el in elements:
            if el['kind'] == 'point':
                off = abs(dist(c, el['p']) - r)
            elif el['kind'] == 'line':
                off = abs(line_dist(c, el['a'], el['b']) - r)
            else:
                off = abs(dist(c, el['c']) - abs(wanted_radius(el, r)))
            if off > tol:
                return '%s (%s) missed by %g' % (el['kind'], el.get('how', ''), off)
        if dist(c, o) > 0.05 * r:
            return 'centre %r is not the solution nearer the click %r' % (c, o)
        return None
    return check


ELEMENT_KINDS = ['point', 'line', 'circle-outer', 'circle-enclosed', 'circle-holding']


def circle_tangent_two(units, rng, pair):
    k = units.k
    while True:
        o = (rng.uniform(-6, 6) * k, rng.uniform(-6, 6) * k)
        r = round(rng.uniform(0.3, 4) * k, 3)
        kinds = [pair[0] if pair[0] != 'circle' else rng.choice(ELEMENT_KINDS[2:]),
                 pair[1] if pair[1] != 'circle' else rng.choice(ELEMENT_KINDS[2:])]
        e1 = make_element(units, rng, kinds[0], o, r)
        e2 = make_element(units, rng, kinds[1], o, r)
        # the approximate centre: near the true one
        a = (f32(o[0] + rng.uniform(-0.05, 0.05) * r), f32(o[1] + rng.uniform(-0.05, 0.05) * r))
        ents = [e1['entity'], e2['entity']]
        if near_other(e1['pick'], ents, 0, units.aperture) or near_other(e2['pick'], ents, 1, units.aperture):
            continue
        # the click must pick nothing that matters: it is a position only
        loci = loci_of(e1, e2, f32(r), a)
        if loci is None:
            continue
        # the two elements must not run nearly parallel or touch tangentially
        if e1['kind'] == 'line' and e2['kind'] == 'line':
            d1 = (e1['b'][0] - e1['a'][0], e1['b'][1] - e1['a'][1])
            d2 = (e2['b'][0] - e2['a'][0], e2['b'][1] - e2['a'][1])
            sine = abs(d1[0] * d2[1] - d1[1] * d2[0]) / (math.hypot(*d1) * math.hypot(*d2))
            if sine < 0.2:
                continue
        points = meet(*loci)
        if not points:
            continue
        points.sort(key=lambda p: dist(p, a))
        if dist(points[0], o) > 1e-3 * (1 + r):
            continue
        if len(points) == 2 and dist(points[1], a) - dist(points[0], a) < 0.2 * r:
            continue
        check = circle_check(units, [e1, e2], r, o)
        return Case('tangent circle, %s and %s' % tuple(kinds), units, ents,
                    [e1['pick'], e2['pick'], a], repr(r), 'Mnucirtanto2', check)


# ---------------------------------------------------------------- Point > Intersection

def intersection_case(units, rng):
    k = units.k
    while True:
        kinds = [rng.choice(['line', 'circle']), rng.choice(['line', 'circle'])]
        els = []
        for kind in kinds:
            if kind == 'line':
                a = (f32(rng.uniform(-6, 6) * k), f32(rng.uniform(-6, 6) * k))
                b = (f32(rng.uniform(-6, 6) * k), f32(rng.uniform(-6, 6) * k))
                if dist(a, b) < 1 * k:
                    break
                els.append(('line', a, b))
            else:
                c = (f32(rng.uniform(-4, 4) * k), f32(rng.uniform(-4, 4) * k))
                els.append(('circle', c, f32(round(rng.uniform(0.5, 5) * k, 3))))
        if len(els) < 2:
            continue
        l1 = els[0] if els[0][0] == 'line' else ('circle', els[0][1], els[0][2])
        pts = meet(l1, els[1])
        if not pts:
            continue
        if len(pts) == 2 and dist(*pts) < 0.3 * k:
            continue
        if kinds == ['line', 'line']:
            d1 = (els[0][2][0] - els[0][1][0], els[0][2][1] - els[0][1][1])
            d2 = (els[1][2][0] - els[1][1][0], els[1][2][1] - els[1][1][1])
            if abs(d1[0] * d2[1] - d1[1] * d2[0]) / (math.hypot(*d1) * math.hypot(*d2)) < 0.2:
                continue
        if kinds[0] == 'circle' and kinds[1] == 'circle':
            d = dist(els[0][1], els[1][1])
            if min(abs(d - els[0][2] - els[1][2]), abs(d - abs(els[0][2] - els[1][2]))) < 0.05 * k:
                continue
        if kinds.count('circle') == 1:
            li = els[kinds.index('line')]
            ci = els[kinds.index('circle')]
            if abs(line_dist(ci[1], li[1], li[2]) - ci[2]) < 0.05 * k:
                continue
        target = pts[rng.randrange(len(pts))]
        ents = [line_entity(e[1], e[2]) if e[0] == 'line' else circle_entity(e[1], e[2]) for e in els]

        def pick_on(e):
            if e[0] == 'line':
                return ((e[1][0] + e[2][0]) / 2, (e[1][1] + e[2][1]) / 2)
            return (e[1][0] + e[2], e[1][1])

        q1 = pick_on(els[0])
        # the second pick on the second element, nearest the wanted crossing
        if els[1][0] == 'circle':
            c, rr = els[1][1], els[1][2]
            ang = math.atan2(target[1] - c[1], target[0] - c[0]) + rng.uniform(-0.05, 0.05)
            q2 = (c[0] + rr * math.cos(ang), c[1] + rr * math.sin(ang))
        else:
            a, b = els[1][1], els[1][2]
            n = dist(a, b)
            t = ((target[0] - a[0]) * (b[0] - a[0]) + (target[1] - a[1]) * (b[1] - a[1])) / (n * n)
            t = min(max(t, 0.0), 1.0)
            q2 = (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))
        if len(pts) == 2:
            other = pts[1] if target is pts[0] else pts[0]
            if dist(q2, target) > dist(q2, other) - 0.1 * k:
                continue
        if near_other(q1, ents, 0, units.aperture) or near_other(q2, ents, 1, units.aperture):
            continue

        def check(added, els=els, target=target):
            if len(added) != 1 or added[0][0] != 1:
                return 'no point added'
            p = (added[0][1], added[0][2])
            values = list(p)
            for e in els:
                values += [*e[1], *(e[2] if e[0] == 'line' else (e[2],))]
            tol = budget(units, *values)
            for e in els:
                off = line_dist(p, e[1], e[2]) if e[0] == 'line' else abs(dist(p, e[1]) - e[2])
                if off > tol:
                    return '%s missed by %g' % (e[0], off)
            if dist(p, target) > 0.01 * k:
                return 'not the crossing picked near'
            return None
        return Case('intersection, %s and %s' % tuple(kinds), units, ents, [q1, q2], None,
                    'mnuintersect', check)


# ---------------------------------------------------------------- fixed rows

def fixed_rows(units):
    k = units.k
    rows = []

    def s(*v):
        return tuple(f32(x * k) for x in v)

    # Line Tangent to Two: radius 2 and 1 at (0, 0), (10, 0), outer above, crossing.
    c1, c2 = s(0, 0), s(10, 0)
    ents = [circle_entity(c1, 2 * k), circle_entity(c2, 1 * k)]
    t_out = outer_crossing_tangents(c1, 2 * k, c2, 1 * k, False)
    t_out = max(t_out, key=lambda t: t[0][1])
    rows.append(Case('row: outer tangent above', units, ents, [t_out[0], t_out[1]], None, 'Mnultanto2',
                     line_check(units, c1, 2 * k, c2, 1 * k, False, *t_out)))
    t_cr = outer_crossing_tangents(c1, 2 * k, c2, 1 * k, True)
    t_cr = max(t_cr, key=lambda t: t[0][1])
    rows.append(Case('row: crossing tangent', units, ents, [t_cr[0], t_cr[1]], None, 'Mnultanto2',
                     line_check(units, c1, 2 * k, c2, 1 * k, True, *t_cr)))
    # The pick near the centre line: C1 (0, 0) r 5 at (0, 5), C2 (6, 0) r 1.
    c1, c2 = s(0, 0), s(6, 0)
    ents = [circle_entity(c1, 5 * k), circle_entity(c2, 1 * k)]
    q2 = s(5.1339746, 0.5)
    t = outer_crossing_tangents(c1, 5 * k, c2, 1 * k, False)
    t = max(t, key=lambda t: t[0][1])
    rows.append(Case('row: outer tangent picked near the centre line', units, ents, [s(0, 5), q2], None,
                     'Mnultanto2', line_check(units, c1, 5 * k, c2, 1 * k, False, t[0], t[1])))
    # A point (0, 5) and the circle about (0, 0) of radius 3.
    p, c = s(0, 5), s(0, 0)
    ents = [point_entity(p), circle_entity(c, 3 * k)]
    rows.append(Case('row: tangent from a point', units, ents, [p, s(-2.4, 1.8)], None, 'Mnultanto2',
                     line_check(units, None, 0, c, 3 * k, False, None, s(-2.4, 1.8), point=p)))
    # Circle Tangent to Two: radius 1 about (0, 0), (4, 0), r 2, A (2, 3); the
    # enclosed circle clicked inside it.
    for (e1, e2, q1, q2, a, r, o, how) in [
            ((0, 0, 1), (4, 0, 1), (0, 1), (4, 1), (2, 3), 2, (2, 2.236068), ('outer', 'outer')),
            ((0, 0, 1), (4, 0, 1), (0, 1), (4, 1), (2, -0.5), 3, (2, 0), ('enclosed', 'enclosed')),
            ((0, 0, 2), (4, 0, 1), (-0.25, -1.9843135), (3.03125, 0.2480392), (0.125, 1), 3,
             (0.125, 0.9921567), ('enclosed', 'outer'))]:
        els = []
        for (cx, cy, rr), h in zip((e1, e2), how):
            cc, RR = s(cx, cy), f32(rr * k)
            els.append({'kind': 'circle', 'how': h, 'entity': circle_entity(cc, RR), 'c': cc, 'R': RR})
        rows.append(Case('row: tangent circle %s/%s' % how, units, [e['entity'] for e in els],
                         [s(*q1), s(*q2), s(*a)], repr(round(r * k, 4)), 'Mnucirtanto2',
                         circle_check(units, els, round(r * k, 4), s(*o))))
    return rows


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    rng = random.Random(20181212)
    cases = []
    for metric in (False, True):
        units = Units(metric)
        batch = fixed_rows(units)
        for i in range(SWEEP):
            choice = i % 10
            if choice < 4:
                batch.append(line_two_circles(units, rng, crossing=False, equal=(choice == 0 and i % 20 == 0)))
            elif choice < 7:
                batch.append(line_two_circles(units, rng, crossing=True))
            else:
                batch.append(line_point_circle(units, rng))
        pairs = [(x, y) for x in ('point', 'line', 'circle') for y in ('point', 'line', 'circle')]
        for i in range(SWEEP):
            batch.append(circle_tangent_two(units, rng, pairs[i % 9]))
        for i in range(2000):
            batch.append(intersection_case(units, rng))
        cases.append((units, batch))

    lines = []
    for units, batch in cases:
        lines.append('mode mill %s' % ('metric' if units.metric else 'inch'))
        for case in batch:
            lines += case.script()
    run = subprocess.run([sys.argv[1]], input='\n'.join(lines) + '\n', capture_output=True, text=True)
    if run.returncode != 0:
        print('geom-script failed: %s' % run.stderr.strip())
        return 1
    # Each case ends with one dump; a dump ends with the tool-path start block.
    results = []
    current = {'added': [], 'messages': []}
    for line in run.stdout.splitlines():
        if line.startswith('MESSAGE: '):
            current['messages'].append(line[9:])
        elif line.startswith('E '):
            f = line.split(' ')
            current["added"].append((int(f[2]), *[f32(float(v)) for v in f[6:13]], int(f[1])))
        elif line.startswith('M 1 '):
            results.append(current)
            current = {'added': [], 'messages': []}
    all_cases = [(u, c) for u, b in cases for c in b]
    if len(results) != len(all_cases):
        print('expected %d results, got %d' % (len(all_cases), len(results)))
        return 1
    failures = 0
    counts = {}
    for (units, case), result in zip(all_cases, results):
        key = (units.name, case.command)
        counts[key] = counts.get(key, 0) + 1
        added = [e[:8] for e in result['added'] if e[8] > len(case.entities)]
        why = None
        if result['messages']:
            why = 'message: ' + '; '.join(result['messages'])
        else:
            why = case.check(added)
        if why:
            failures += 1
            if failures <= 20:
                print('FAIL %s (%s): %s' % (case.name, units.name, why))
                print('    ' + ' | '.join(case.script()[:-2]))
    for (unit, command), n in sorted(counts.items()):
        print('%-6s %-13s %6d cases' % (unit, command, n))
    print('%d failures in %d cases' % (failures, len(all_cases)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())

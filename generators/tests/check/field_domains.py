"""The domain of every numeric field of every gen-run form, written from the
help pages (data/help/qbx2018), not from the code: what a user may type and
get a tool path for. gen_check.py --properties runs every form through rs274
with random values inside these domains and with each field at its edges.

A domain is a test of one value against the others (the defaults, or the
values of a random case), and the edges worth typing: just inside and just
outside each bound. A bound is a number or the name of another field.
"""

import math

ANY_FINITE = "any finite value"
FLOAT_MAX = 3.4028234663852886e38


def _step(bound):
    # A feed just above 0 must still be a feed at the default mill's digits.
    return max(0.05, abs(bound) * 0.001)


class Domain:
    def __init__(self, text, test, bounds=()):
        self.text = text
        self._test = test
        self._bounds = bounds

    def holds(self, value, values):
        # Fields are 32-bit: beyond its range a value is not finite.
        return abs(value) <= FLOAT_MAX and self._test(value, lambda b: _value(b, values))

    def edges(self, values):
        out = []
        for bound in self._bounds:
            b = _value(bound, values)
            out += [b - _step(b), b, b + _step(b)]
        return out


def _value(bound, values):
    """A number, a field's name, or a small expression of fields ("EndAng-360")."""
    if not isinstance(bound, str):
        return float(bound)
    if bound in values:
        return float(values[bound])
    return float(eval(bound, {"__builtins__": {}}, dict(values)))  # the table's own text


def any_value():
    return Domain(ANY_FINITE, lambda v, b: True)


def above(bound):
    return Domain("above %s" % bound, lambda v, b: v > b(bound), (bound,))


def at_least(bound):
    return Domain("%s or more" % bound, lambda v, b: v >= b(bound), (bound,))


def below(bound):
    return Domain("below %s" % bound, lambda v, b: v < b(bound), (bound,))


def not_zero():
    return Domain("not 0, either sign", lambda v, b: v != 0, (0,))


def not_equal(bound):
    return Domain("not %s" % bound, lambda v, b: v != b(bound), (bound,))


def between(low, high, low_open=True, high_open=False):
    def test(v, b):
        lo_ok = v > b(low) if low_open else v >= b(low)
        hi_ok = v < b(high) if high_open else v <= b(high)
        return lo_ok and hi_ok
    return Domain("%s %s to %s %s" % ("above" if low_open else "from", low, high,
                                      "excluded" if high_open else "included"),
                  test, (low, high))


def magnitude(low, high):
    """Either sign, the magnitude above low and not above high."""
    return Domain("magnitude above %s, at most %s" % (low, high),
                  lambda v, b: b(low) < abs(v) <= b(high), (low, high, -high))


def all_of(*domains):
    return Domain(" and ".join(d.text for d in domains),
                  lambda v, b: all(d._test(v, b) for d in domains),
                  tuple(x for d in domains for x in d._bounds))


def whole(low, high):
    """A whole number from low to high."""
    return Domain("whole number %s to %s" % (low, high),
                  lambda v, b: v == int(v) and b(low) <= v <= b(high), (low, high))


def rounded(low, high):
    """A count made whole (the nearest, halves to even) that lies from low to high."""
    return Domain("whole number %s to %s once rounded" % (low, high),
                  lambda v, b: b(low) <= round(v) <= b(high), (low, high))


# The drilling parameters dialog answers every hole pattern.
DRILLING = {
    "Zdepth": (-0.5, below("Zclear")),
    "Zclear": (0.1, above("Zdepth")),
    "Feed": (5.0, above(0)),
}

RECTANGLE = [0, 0, 6, 0, 6, 4.5, 0, 4.5]
SPLINE = [0, 0, 2, 4.5, 6, 5.75, 7, 2]

# Circular pocketing at one depth: the top of the material is not asked, so
# the stock top is taken at 0 where the clearance lies above it. Rough & Finish
# (the default): the finish pass must take no more than a side cut.
CIRCULAR_POCKET = {
    "fields": {
        "CenterX": (0.0, any_value()), "CenterY": (0.0, any_value()),
        # The tool must fit the circle ("Tool Diameter Too Large for Circle Diameter").
        "Radius": (1.5, above("Tdia/2")), "Pilot": (0.0, at_least(0)),
        "Tdia": (0.5, all_of(at_least("Stepover"), below("2*Radius"), above("2*Stock"))),
        "Stepover": (0.375, between(0, "Tdia")),
        "Stock": (0.0, all_of(at_least(0), below("Tdia/2"))),
        "Zdepth": (-0.5, below("Zclear")), "Zclear": (0.1, above("Zdepth")),
        "Feed": (5.0, above(0)),
    },
    "random": {"Radius": (1.0, 3.0), "Tdia": (0.2, 0.8), "Stepover": (0.1, 0.2),
               "Stock": (0.0, 0.35), "Pilot": (0.0, 0.3)},
    "stock": lambda v: (v["CenterX"] - v["Radius"], v["CenterY"] - v["Radius"],
                        v["CenterX"] + v["Radius"], v["CenterY"] + v["Radius"]),
    "side_cut": lambda v: (v["CenterX"], v["CenterY"], v["Tdia"] / 2),
}

# case name: fields {name: (default, domain)}, and optionally: the gen-run form
# ("form", the name by default) with actions pressed first ("actions"),
# values not typed ("fixed"), ranges for random values ("random"), the point
# list ("points"), and how the path is judged: machine section ("machine"),
# clearance, the top of the material where the form knows it ("surface";
# without it the top is taken at 0 wherever the clearance lies above 0), the
# part's extent ("stock"), and for a finish pass after roughing the pocket's
# centre and the widest side cut it may take ("side_cut").
FORMS = {
    "DrillGrid": {
        "fields": dict(DRILLING, **{
            "xstart": (0.0, any_value()), "Ystart": (0.0, any_value()),
            "NholesX": (8.0, whole(1, 32767)), "NholesY": (8.0, whole(1, 32767)),
            # More than one column or row: a spacing of 0 stacks the holes.
            "Distbetcol": (0.5, not_zero()), "Distbetrow": (1.0, not_zero()),
            "Pang": (0.0, any_value()),
        }),
    },
    "DrillBC": {
        "fields": {
            "Nholes": (8.0, whole(1, 32767)), "BC_Dia": (2.0, above(0)),
            "sang": (0.0, any_value()), "xcent": (0.0, any_value()), "Ycent": (0.0, any_value()),
        },
    },
    "Drilllin": {
        "fields": {
            "Nholes": (8.0, whole(1, 32767)),
            "xstart": (0.0, any_value()), "Ystart": (0.0, any_value()),
            # The end point on the start point stacks every hole (Y ends on Y start here).
            "xend": (3.5, not_equal("xstart")), "Yend": (0.0, any_value()),
        },
    },
    "DrillRect": {
        "fields": {
            "xstart": (0.0, any_value()), "Ystart": (0.0, any_value()),
            # An opposite corner level with the start stacks the holes of a side.
            "xend": (5.0, not_equal("xstart")), "Yend": (4.0, not_equal("Ystart")),
            "NholesX": (8.0, whole(2, 32767)), "NholesY": (8.0, whole(2, 32767)),
            "Pang": (0.0, any_value()),
        },
    },
    "Drillran": {
        # Three points; a count above that leaves empty cells, which are refused.
        "points": [1, 2, -3, 0.5, 4, 4],
        "fields": {"Npts": (3.0, rounded(1, 3))},
    },
    "DrillLathe": {
        "machine": {"MTYPE": 2, "FDIGITS": 4},
        "clearance": lambda v: v["sz"] + abs(v["ZC"]),
        "surface": lambda v: v["sz"],
        "fields": {
            "Drilld": (1.0, not_zero()), "TPA": (118.0, magnitude(0, 180)),
            "peck": (0.75, not_zero()), "PeckR": (50.0, any_value()),
            "Mdepth": (0.1, above(0)), "dfeed": (0.005, above(0)),
            "sz": (0.0, above("EZ")), "EZ": (-2.0, below("sz")), "ZC": (0.1, not_zero()),
        },
    },
    "EllipseForm": {
        "fields": {
            "CenterX": (0.0, any_value()), "CenterY": (0.0, any_value()),
            "MajorAxis": (3.0, above(0)), "MinorAxis": (1.5, above(0)),
            "TiltAng": (0.0, any_value()),
            "StartAng": (0.0, between("EndAng-360", "EndAng", low_open=False, high_open=True)),
            "EndAng": (360.0, between("StartAng", "StartAng+360")),
            "Anginc": (5.0, above(0)), "TD": (0.5, above(0)),
            "Zdepth": (-0.5, below("Zclear")), "Zclear": (0.1, above("Zdepth")),
            "Feed": (7.5, above(0)),
        },
        "stock": lambda v: (v["CenterX"] - v["MajorAxis"] / 2, v["CenterY"] - v["MajorAxis"] / 2,
                            v["CenterX"] + v["MajorAxis"] / 2, v["CenterY"] + v["MajorAxis"] / 2),
    },
    "tmillform": {
        "surface": lambda v: v["Zfirst"],
        "fields": {
            "Tdia": (0.5, between(0, "Mad", high_open=True)), "Mad": (1.0, above("Tdia")),
            "tangle": (0.0, any_value()), "Pitch": (0.0625, above(0)),
            "Zfirst": (0.0, below("Zclear")), "Zclear": (0.1, above("Zfirst")),
            # At most 32767 steps a turn.
            "Astep": (1.0, between(360.0 / 32767.5, 360, low_open=False)),
            "Feed": (5.0, above(0)), "nthrds": (5.0, between(1, 32767, low_open=False)),
        },
    },
    "CutSplinefrm": {
        "points": SPLINE,
        "fields": {
            "Cuttol": (0.05, above(0)),
            "TDia": (0.5, any_value()),  # on the line the tool diameter is not used
            "Zdepth": (-0.5, below("Zclear")), "Zclear": (0.1, above("Zdepth")),
            "Feed": (5.0, above(0)), "Npts": (4.0, rounded(2, 4)),
        },
        "random": {"TDia": (0.1, 1.0)},
    },
    # Offset right of travel, the sample curve bends towards the tool with a
    # radius of 1.5216 at its tightest: a larger tool radius would cut into it.
    "CutSplinefrm BcutRight": {
        "form": "CutSplinefrm", "actions": ["BcutRight"],
        "points": SPLINE,
        "shape": "spline",
        "fields": {
            "Cuttol": (0.05, above(0)),
            "TDia": (0.5, between(0, 3.0431)),
            "Zdepth": (-0.5, below("Zclear")), "Zclear": (0.1, above("Zdepth")),
            "Feed": (5.0, above(0)),
        },
        "fixed": {"Npts": 4.0},
        "random": {"TDia": (0.1, 3.0), "Cuttol": (0.001, 0.1)},
    },
    # A rectangle: rings one stepover apart clear its corners of 90 degrees
    # while the stepover is at most the tool radius times 1 + sin 45; its first
    # three corners, a triangle whose sharpest corner is 36.87 degrees, while
    # it is at most the radius times 1 + sin 18.43.
    "Pocket": {
        "points": RECTANGLE,
        "shape": "pocket",
        "fields": {
            # The factors 0.853553 and 0.658114 rounded to stay inside.
            "Tdia": (0.5, at_least("Stepover*(1.1716 if Npts >= 3.5 else 1.5195)")),
            "Stepover": (0.375, between(0, "Tdia*(0.8535 if Npts >= 3.5 else 0.6581)")),
            "Stock": (0.0, above("-Tdia/2")),
            "Zdepth": (-0.5, below("Zclear")), "Zclear": (0.1, above("Zdepth")),
            "Feed": (5.0, above(0)), "Npts": (4.0, rounded(3, 4)),
        },
        # Random tools that fit the pocket.
        "random": {"Tdia": (0.2, 1.0), "Stepover": (0.1, 0.2), "Stock": (0.0, 0.1)},
        "stock": lambda v: (0, 0, 6, 4.5),
    },
    "CPocket": CIRCULAR_POCKET,
    # With multiple depths the form knows the top of the material: no rapid
    # may end below it, so the clearance must be above it.
    "CPocket Bmulti": dict(CIRCULAR_POCKET, **{
        "form": "CPocket", "actions": ["Bmulti"],
        "surface": lambda v: v["ZTop"],
        "fields": dict(CIRCULAR_POCKET["fields"], **{
            "Zclear": (0.1, all_of(above("Zdepth"), above("ZTop"))),
            "ZTop": (0.0, below("Zclear")), "Zstep": (0.25, not_zero()),
        }),
        "random": dict(CIRCULAR_POCKET["random"], ZTop=(-0.4, 0.4), Zstep=(0.1, 0.6)),
    }),
    "Millfacing": {
        "fields": {
            "edtd": (1.5, at_least("Stepover")), "Bwidth": (6.0, above(0)),
            "Bheight": (4.0, above(0)), "BaseX": (0.0, any_value()), "Basey": (0.0, any_value()),
            "Stepover": (0.5, between(0, "edtd")),
            "Zclear": (0.1, above("Zdepth")), "Zdepth": (-0.5, below("Zclear")),
            "Sclear": (0.1, at_least(0)), "Feed": (10.0, above(0)), "Lfeed": (50.0, above(0)),
        },
        "stock": lambda v: (v["BaseX"], v["Basey"], v["BaseX"] + v["Bwidth"],
                            v["Basey"] + v["Bheight"]),
    },
}

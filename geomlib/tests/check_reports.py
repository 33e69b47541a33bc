#!/usr/bin/python3
"""Independent check of the library's shop-math reports.

Loads libQbxlib32.so with ctypes and compares the printed figures with
published thread and gear values, with the pipe table's own arithmetic, and
with triangle and regular-polygon geometry computed here by Python's math.
Standard library only. Exits 1 on any disagreement or when it cannot run.
"""
import ctypes
import math
import random
import sys

failures = []


def fail(message):
    failures.append(message)


def load(path):
    lib = ctypes.CDLL(path)
    f, i, s = ctypes.c_float, ctypes.c_int16, ctypes.c_char_p
    lib.Setdgr.argtypes = [ctypes.POINTER(ctypes.c_int16)]
    lib.Setdgr.restype = None
    lib.Triangle.argtypes = [f] * 6 + [s]
    lib.ThreadCalc.argtypes = [i] * 4 + [f] * 5 + [s]
    lib.PolyCalc.argtypes = [i, i, f, f, s]
    lib.Gears.argtypes = [i, f, f, f, f, s]
    for name in ("Triangle", "ThreadCalc", "PolyCalc", "Gears"):
        getattr(lib, name).restype = ctypes.c_int32
    return lib


class Reports:
    def __init__(self, lib):
        self.lib = lib
        self.decimals = None

    def set_decimals(self, d):
        self.lib.Setdgr(ctypes.byref(ctypes.c_int16(d)))
        self.decimals = d

    def _call(self, fn, size, *args):
        buf = ctypes.create_string_buffer(size)
        status = fn(*args, buf)
        return status, buf.value.decode("latin-1")

    def thread(self, system, cls, external, pitch, major, wire=0.05, engagement=None,
               percent=75, unified=1):
        if engagement is None:
            engagement = major
        return self._call(self.lib.ThreadCalc, 2048, system, cls, external, unified, pitch,
                          percent, wire, major, engagement)

    def triangle(self, a, b, c, A=0, B=0, C=0):
        return self._call(self.lib.Triangle, 512, a, b, c, A, B, C)

    def polygon(self, shape, given, flats, stock):
        return self._call(self.lib.PolyCalc, 2048, shape, given, flats, stock)

    def gear(self, stub, circular, diametral, angle, teeth):
        return self._call(self.lib.Gears, 2048, stub, circular, diametral, angle, teeth)


def value(text, label):
    """The number printed after label (the first line holding it)."""
    for line in text.split("\r\n"):
        at = line.find(label)
        if at >= 0:
            rest = line[at + len(label):].lstrip(" .=")
            return float(rest.split()[0])
    raise KeyError(label)


def published(what, text, label, expected, places):
    """Within one unit of the published value's last digit."""
    try:
        got = value(text, label)
    except (KeyError, ValueError, IndexError):
        fail(f"{what}: no value for {label!r}")
        return
    if abs(got - expected) > 10.0 ** -places * 1.0000001:
        fail(f"{what}: {label.strip(' .')} {got} differs from the published {expected}")


def close(what, got, expected, decimals):
    """Within one unit of the last printed decimal plus 2e-7 of the value."""
    tol = 10.0 ** -decimals + 2e-7 * abs(expected)
    if not abs(got - expected) <= tol:
        fail(f"{what}: {got} against {expected} (tolerance {tol:.3g})")


def check_published(r):
    r.set_decimals(5)
    MAJ_MAX, MAJ_MIN = "Maximum Major Diameter", "Minimum Major Diameter"
    PD_MAX, PD_MIN = "Maximum Pitch Diameter", "Minimum Pitch Diameter"
    MIN_MAX, MIN_MIN = "Maximum Minor Diameter", "Minimum Minor Diameter"
    # ASME B1.1, 1-8 UNC, engagement = major diameter.
    status, ext = r.thread(1, 2, 1, 0.125, 1.0, wire=0.0722)
    if status != -1:
        fail(f"1-8 UNC 2A: status {status}")
    published("1-8 UNC 2A", ext, MAJ_MAX, 0.9980, 4)
    published("1-8 UNC 2A", ext, MAJ_MIN, 0.9830, 4)
    published("1-8 UNC 2A", ext, PD_MAX, 0.9168, 4)
    published("1-8 UNC 2A", ext, PD_MIN, 0.9100, 4)
    _, internal = r.thread(1, 2, 0, 0.125, 1.0)
    published("1-8 UNC 2B", internal, PD_MAX, 0.9276, 4)
    published("1-8 UNC 2B", internal, PD_MIN, 0.9188, 4)
    published("1-8 UNC 2B", internal, MIN_MAX, 0.890, 3)
    published("1-8 UNC 2B", internal, MIN_MIN, 0.865, 3)
    # 1/4-20 UNC.
    _, ext = r.thread(1, 2, 1, 0.05, 0.25, wire=0.0289)
    published("1/4-20 UNC 2A", ext, PD_MAX, 0.2164, 4)
    published("1/4-20 UNC 2A", ext, PD_MIN, 0.2127, 4)
    _, internal = r.thread(1, 2, 0, 0.05, 0.25)
    published("1/4-20 UNC 2B", internal, PD_MAX, 0.2224, 4)
    published("1/4-20 UNC 2B", internal, PD_MIN, 0.2175, 4)
    # ISO 724, M10 x 1.5 (millimetres in, millimetres out).
    _, ext = r.thread(9, 1, 1, 1.5, 10.0, wire=0.866)
    published("M10x1.5", ext, "Pitch Diameter ....", 9.026, 3)
    published("M10x1.5 d3", ext, "Minor Diameter ....", 8.160, 3)
    _, internal = r.thread(9, 1, 0, 1.5, 10.0)
    published("M10x1.5 D1", internal, "Minor Diameter ....", 8.376, 3)
    # ASME B1.20.1, E0 of 1/2-14 and 1-11.5 NPT.
    for size, e0, name in ((5, 0.75843, "1/2-14 NPT"), (7, 1.21363, "1-11.5 NPT")):
        _, pipe = r.thread(10, size, 1, 0.1, 1.0)
        published(name, pipe, "Pitch Diameter at start of external", e0, 5)
    # BS 84, 1/2-12 BSW effective diameter.
    _, bsw = r.thread(7, 1, 1, 1 / 12, 0.5, wire=0.0481)
    published("1/2-12 BSW", bsw, "Pitch Diameter ....", 0.4466, 4)
    # Spur gear P 10, N 30, 20 degrees.
    status, gear = r.gear(0, math.pi / 10, 10, 20, 30)
    if status != 0:
        fail(f"gear P10 N30: status {status}")
    published("gear P10 N30", gear, "Base Circle", 2.81908, 5)
    published("gear P10 N30", gear, "Outside Diameter", 3.20000, 5)
    published("gear P10 N30", gear, "Root Diameter", 2.75000, 5)
    published("gear P10 N30", gear, "Thickness of tooth", 0.15708, 5)


def check_pipe_table(r):
    r.set_decimals(5)
    for size in range(1, 25):
        status, text = r.thread(10, size, 1, 0.1, 1.0)
        if status != -1:
            fail(f"pipe size {size}: status {status}")
            continue
        D = value(text, "Outside Diameter of pipe")
        n = value(text, "Threads Per Inch")
        L1 = value(text, "Handtight Engagement")
        E1 = value(text, "Diameter at Handtight Engagement")
        L2 = value(text, "Effective thread length")
        E2 = value(text, "Diameter at effective length")
        E0 = D - (0.05 * D + 1.1) / n
        printed_e0 = value(text, "Pitch Diameter at start of external")
        if abs(printed_e0 - E0) > 0.000005 + 1e-9:
            fail(f"pipe size {size}: E0 {printed_e0} against {E0:.6f}")
        if abs(E1 - (E0 + L1 / 16)) > 0.00002:
            fail(f"pipe size {size}: E1 {E1} against E0 + L1/16 = {E0 + L1 / 16:.6f}")
        if abs(E2 - (E0 + L2 / 16)) > 0.00002:
            fail(f"pipe size {size}: E2 {E2} against E0 + L2/16 = {E0 + L2 / 16:.6f}")


def f32(x):
    return ctypes.c_float(x).value


def check_triangles(r, rng, decimals):
    r.set_decimals(decimals)
    checked = 0
    while checked < 300:
        a, b, c = (f32(rng.uniform(0.5, 200.0)) for _ in range(3))
        s = (a + b + c) / 2
        area2 = s * (s - a) * (s - b) * (s - c)
        # Well-formed triangles only: no angle below about 2 degrees.
        if area2 <= 0:
            continue
        A = math.acos((b * b + c * c - a * a) / (2 * b * c))
        B = math.acos((a * a + c * c - b * b) / (2 * a * c))
        C = math.pi - A - B
        if min(A, B, C) < 0.035:
            continue
        status, text = r.triangle(a, b, c)
        what = f"triangle {a!r} {b!r} {c!r}"
        if status != 0:
            fail(f"{what}: status {status}")
            continue
        area = math.sqrt(area2)
        close(what + " perimeter", value(text, "Perimeter ="), 2 * s, decimals)
        close(what + " area", value(text, "Area ="), area, decimals)
        close(what + " inscribed", value(text, "Inscribed Circle ="), 2 * area / s, decimals)
        close(what + " circumscribed", value(text, "Circumscribed Circle ="),
              2 * a / (2 * math.sin(A)), decimals)
        close(what + " angle a", value(text, "Angle a ="), math.degrees(A), decimals)
        close(what + " angle b", value(text, "Angle b ="), math.degrees(B), decimals)
        close(what + " angle c", value(text, "Angle c ="), math.degrees(C), decimals)
        checked += 1


def check_ngons(r, rng, decimals):
    r.set_decimals(decimals)
    for n in range(3, 101):
        side = f32(rng.uniform(0.05, 20.0))
        status, text = r.polygon(4, 1, side, float(n))
        what = f"{n}-gon side {side!r}"
        if status != 0:
            fail(f"{what}: status {status}")
            continue
        t = math.tan(math.pi / n)
        close(what + " sides", value(text, "Number of sides"), n, 0)
        close(what + " 2R", value(text, "Circumscribed circle diameter"),
              side / math.sin(math.pi / n), decimals)
        close(what + " 2r", value(text, "Incribed circle diameter"), side / t, decimals)
        close(what + " area", value(text, "Area ......"), n * side * side / (4 * t), decimals)
        close(what + " angle", value(text, "Angle between sides"), (n - 2) * 180 / n, decimals)
        close(what + " perimeter", value(text, "Perimeter ..."), n * side, decimals)


def check_bar_shapes(r, rng, decimals):
    """Hexagon, octagon and square from the bar stock (their circumscribed
    circle) or the flats (their inscribed one): the same figures as the
    polygon of N sides."""
    r.set_decimals(decimals)
    for shape, n, name in ((1, 6, "hexagon"), (2, 8, "octagon"), (3, 4, "square")):
        for given in (1, 2):
            size = f32(rng.uniform(0.1, 20.0))
            stock, flats = (size, 0.0) if given == 1 else (0.0, size)
            status, text = r.polygon(shape, given, flats, stock)
            what = f"{name} from {'stock' if given == 1 else 'flats'} {size!r}"
            if status != 0:
                fail(f"{what}: status {status}")
                continue
            h = math.pi / n
            radius = size / 2 if given == 1 else size / (2 * math.cos(h))
            side = 2 * radius * math.sin(h)
            close(what + " side", value(text, "Length of side"), side, decimals)
            close(what + " stock", value(text, "Bar stock diameter"), 2 * radius, decimals)
            close(what + " flats", value(text, "Distance across the flats"),
                  2 * radius * math.cos(h), decimals)
            close(what + " area", value(text, "Area ......"),
                  n * radius * radius * math.sin(h) * math.cos(h), decimals)
            close(what + " perimeter", value(text, "Perimeter ..."), n * side, decimals)


def main():
    if len(sys.argv) != 2:
        print("usage: check_reports.py path/to/libQbxlib32.so", file=sys.stderr)
        return 1
    try:
        lib = load(sys.argv[1])
    except (OSError, AttributeError) as e:
        print(f"cannot load the library: {e}", file=sys.stderr)
        return 1
    r = Reports(lib)
    rng = random.Random(20180415)
    check_published(r)
    check_pipe_table(r)
    for decimals in (5, 4):
        check_triangles(r, rng, decimals)
        check_ngons(r, rng, decimals)
        check_bar_shapes(r, rng, decimals)
    r.set_decimals(5)
    for message in failures[:40]:
        print(message, file=sys.stderr)
    if failures:
        print(f"{len(failures)} disagreement(s)", file=sys.stderr)
        return 1
    print("reports agree with the published values and with Python's geometry")
    return 0


if __name__ == "__main__":
    sys.exit(main())

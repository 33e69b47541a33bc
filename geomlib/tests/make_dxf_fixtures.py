#!/usr/bin/python3
"""Writes the drawing-import fixtures (fixtures/dxf/*.dxf) with Debian's
python3-ezdxf, each in R12 and R2000 where the entity exists in R12. The
hand-written fixtures (hand_*.dxf) are not made here. Run it again after a
change and commit the files: the C++ tests read them without Python."""
import math
import os
import sys

import ezdxf

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "dxf")
LONG_LAYER = "L" * 25          # a 25-character layer name
LONG_BLOCK = "BLOCK_NAME_OF_25_LETTERS"[:24] + "X"


def simple(doc):
    doc.layers.add("WALLS", color=5)
    doc.layers.add(LONG_LAYER, color=2)
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 1), dxfattribs={"layer": "WALLS"})
    msp.add_line((3, 3), (3, 3), dxfattribs={"layer": "WALLS"})          # zero length
    msp.add_line((0, 0), (0, 5), dxfattribs={"layer": LONG_LAYER})
    msp.add_line((0, 0), (5, 0), dxfattribs={"layer": "NOT_IN_TABLE"})
    msp.add_line((0, 0), (-1, 0), dxfattribs={"layer": "WALLS", "color": 256})
    msp.add_line((0, 0), (0, -1), dxfattribs={"layer": "WALLS", "color": 1})
    msp.add_line((0, 0), (0, -2), dxfattribs={"layer": "7", "color": 40})  # above 16: kept
    msp.add_circle((0, 0), 2, dxfattribs={"color": 3})
    msp.add_arc((2, 0), 1, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_arc((2, 0), 1, 0, 90, dxfattribs={"extrusion": (1, 0, 0)})   # not in the plane
    msp.add_point((4, 5))
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
    msp.add_3dface([(0, 0, 0), (2, 0, 0), (2, 2, 0), (0, 2, 0)])
    msp.add_solid([(0, 0), (1, 0), (0, 1)])
    msp.add_text("")                                                     # empty text
    msp.add_line((7, 7), (8, 8))                                         # the entity after it


def r2000_only(doc):
    doc.layers.add("LINE", color=1)
    msp = doc.modelspace()
    msp.add_mtext("LINE")
    msp.add_ellipse((0, 0), major_axis=(2, 0), ratio=0.5, dxfattribs={"layer": "LINE"})
    hatch = msp.add_hatch()
    hatch.set_pattern_fill("LINE")
    hatch.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)])
    msp.add_lwpolyline([(0, 0), (4, 0), (4, 4), (0, 4)], close=True, dxfattribs={"flags": 128})
    msp.add_lwpolyline([(0, 0, 1), (2, 0, 0)], format="xyb",
                       dxfattribs={"layer": "LINE", "color": 3})
    msp.add_lwpolyline([(2, 0, 1), (4, 0, 0)], format="xyb",
                       dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_line((9, 9), (10, 10))


def blocks(doc):
    msp = doc.modelspace()
    b = doc.blocks.new("B1", base_point=(1, 0))
    b.add_line((1, 0), (2, 0))
    msp.add_blockref("B1", (10, 10), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90})
    c = doc.blocks.new("CIRC", base_point=(1, 0))
    c.add_circle((1, 0), 1)
    msp.add_blockref("CIRC", (10, 10), dxfattribs={"xscale": 2, "yscale": 1})
    a = doc.blocks.new("ARC1")
    a.add_arc((1, 0), 1, 0, 90)
    msp.add_blockref("ARC1", (0, 0), dxfattribs={"xscale": -1, "yscale": -1})
    doc.blocks.new("EMPTY")                                              # no entities
    after = doc.blocks.new("AFTER")
    after.add_point((5, 5))
    msp.add_blockref("EMPTY", (0, 0))
    msp.add_blockref("AFTER", (1, 1))
    long_block = doc.blocks.new(LONG_BLOCK)
    long_block.add_line((0, 0), (1, 0))
    msp.add_blockref(LONG_BLOCK, (0, 20))
    msp.add_blockref("NO_SUCH_BLOCK", (0, 30))
    # Nested six deep: N1 inserts N2 ... N6, each moving by (1, 0); N6 holds a point.
    for i in range(1, 7):
        n = doc.blocks.new(f"N{i}")
        n.add_point((0, 100))
        if i < 6:
            n.add_blockref(f"N{i + 1}", (1, 0))
    msp.add_blockref("N1", (0, 0))


def dimension(doc):
    msp = doc.modelspace()
    msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(5, 0)).render()


def polylines(doc):
    msp = doc.modelspace()
    msp.add_polyline2d([(0, 0, 1), (2, 0, 0)], format="xyb")
    msp.add_polyline2d([(0, 10, -1), (2, 10, 0)], format="xyb")
    msp.add_polyline2d([(0, 20), (4, 20), (4, 24), (0, 24)], close=True)
    msp.add_polyline2d([(0, 30), (1, 30), (1, 30), (2, 30)])             # a repeated vertex


def spline_fit(doc, points, curve_type=6, closed=False):
    pl = doc.modelspace().add_polyline2d(points, dxfattribs={"flags": 4 | (1 if closed else 0),
                                                             "smooth_type": curve_type})
    for v in pl.vertices:
        v.dxf.flags = 16


def splines(doc):
    spline_fit(doc, [(i, math.sin(i / 8.0)) for i in range(100)])
    spline_fit(doc, [(0, 5), (1, 7), (3, 7), (4, 5)], curve_type=8)


def closed_spline(doc):
    spline_fit(doc, [(0, 0), (2, 1), (4, 0), (2, -1), (0, 0)], closed=True)


def polyface(doc):
    doc.modelspace().add_polyface().append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])


def many_blocks(doc):
    for i in range(51):
        doc.blocks.new(f"B{i + 1}").add_point((i, 0))
    doc.modelspace().add_blockref("B51", (0, 0))


FIXTURES = {
    "simple": (simple, True),
    "r2000_only": (r2000_only, False),
    "blocks": (blocks, True),
    "dimension": (dimension, True),
    "polylines": (polylines, True),
    "splines": (splines, True),
    "closed_spline": (closed_spline, True),
    "polyface": (polyface, True),
    "many_blocks": (many_blocks, True),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (make, in_r12) in FIXTURES.items():
        for version in (("R12", "R2000") if in_r12 else ("R2000",)):
            doc = ezdxf.new(version)
            make(doc)
            doc.saveas(os.path.join(OUT, f"{name}_{version}.dxf"))
    return 0


if __name__ == "__main__":
    sys.exit(main())

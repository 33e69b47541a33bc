// Polylines, bulge segments and the curve output of the drawing import.
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "geomlib/core/arc_fit.h"
#include "geomlib/core/bezier_points.h"
#include "geomlib/core/dxf_converter.h"
#include "geomlib/core/library_state.h"
#include "geomlib/core/spline_sample.h"

namespace qbx::geomlib::dxf {

namespace {

constexpr double kNear = 0.00005;
constexpr double kPi = std::numbers::pi;
// A chain longer than this is split; the chains share their end points.
constexpr int kChainSplitCount = 49;
constexpr int kBezierSamples = 250;

constexpr uint8_t kClosedFlag = 1;
constexpr uint8_t kSplineFitFlag = 4;
constexpr uint8_t kControlVertexFlag = 16;
constexpr uint8_t kPolyfaceVertexFlag = 64;
constexpr uint8_t kMeshVertexFlag = 128;
constexpr uint8_t kBezierCurveType = 8;

double Angle(double dx, double dy) {
  double a = std::atan2(dy, dx);
  if (a < 0) a += 2 * kPi;
  // A tiny negative angle plus 2 pi can round to exactly 2 pi; this brings it back to 0, keeping
  // the result in [0, 2 pi).
  if (a >= 2 * kPi) a -= 2 * kPi;
  return a;
}

bool SameXY(const Vec3& a, const Vec3& b) {
  return std::fabs(a.x - b.x) < kNear && std::fabs(a.y - b.y) < kNear;
}

CurvePoint ToCurvePoint(const Vec3& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// The arc of a bulged segment from p0 to p1, counter-clockwise from start to
// end (a negative bulge runs clockwise from p0, so its ends trade places).
struct BulgeArc {
  Vec3 centre;
  double radius = 0, start = 0, end = 0;
};

// The bulge is the tangent of a quarter of the arc's included angle. From (0,0) to (2,0) with
// bulge 1, theta is pi, the radius 1, turn 0 and the centre (1,0); start is pi and end 0, the
// lower half circle. The caller must keep out a bulge of 0, which would divide by zero. Coinciding
// ends leave the radius at 0.
BulgeArc ArcOfBulge(const Vec3& p0, const Vec3& p1, double bulge) {
  BulgeArc arc;
  const double dx = p1.x - p0.x;
  const double dy = p1.y - p0.y;
  const double chord = std::hypot(dx, dy);
  if (!(chord > 0)) return arc;
  const double h = chord / 2;
  const double theta = std::fabs(4 * std::atan(bulge));
  arc.radius = h / std::sin(theta / 2);
  // The angle at p0 from the chord to the centre. For a bulge beyond 1 in size, theta exceeds pi
  // and the turn changes sign, putting the centre on the chord's other side.
  const double turn = (bulge < 0 ? -1.0 : 1.0) * (kPi - theta) / 2;
  const double ux = dx / chord;
  const double uy = dy / chord;
  arc.centre.x = p0.x + arc.radius * (ux * std::cos(turn) - uy * std::sin(turn));
  arc.centre.y = p0.y + arc.radius * (ux * std::sin(turn) + uy * std::cos(turn));
  arc.start = Angle(p0.x - arc.centre.x, p0.y - arc.centre.y);
  arc.end = Angle(p1.x - arc.centre.x, p1.y - arc.centre.y);
  if (bulge < 0) std::swap(arc.start, arc.end);
  return arc;
}

}  // namespace

// Near-zero bulges become line rows; others become one arc row or, under unequal scales, go
// through WriteScaledArc. The length tests use transformed points, so they measure sizes in the
// drawing, not in the block.
void Converter::WriteBulgeSegment(Vec3 local0, Vec3 local1, double bulge, bool compareZ,
                                  int layer) {
  const Vec3 p0 = Transform(local0);
  const Vec3 p1 = Transform(local1);
  if (std::fabs(bulge) < kNear) {
    if (SameXY(p0, p1) && (!compareZ || std::fabs(p0.z - p1.z) < kNear)) return;
    LineRow(layer, p0.x, p0.y, p1.x, p1.y);
    return;
  }
  if (std::hypot(p1.x - p0.x, p1.y - p0.y) < 0.001) return;
  if (!SimilarScales()) {
    // Unequal scales make the arc an ellipse arc: its chord points, taken in
    // the block's own coordinates, go through the curve output.
    const BulgeArc arc = ArcOfBulge(local0, local1, bulge);
    if (arc.radius > 0) WriteScaledArc(arc.centre, arc.radius, arc.start, arc.end, layer);
    return;
  }
  // A similarity keeps the arc an arc; a mirror turns it the other way.
  const BulgeArc arc = ArcOfBulge(p0, p1, Mirrored() ? -bulge : bulge);
  ArcRow(layer, arc.centre.x, arc.centre.y, arc.radius, arc.start, arc.end);
}

// Samples the curve given by the chain's points, then writes the samples as short lines or, with
// arcFit, as fitted lines and arcs. Fewer than two samples write nothing.
void Converter::WriteCurveChain(std::span<const CurvePoint> chain, CurveMode mode, int layer) {
  const float tolerance = State().curveTolerance;
  std::vector<CurvePoint> samples;
  if (mode == CurveMode::kBezier) {
    samples = BezierPoints(chain, kBezierSamples);
  } else {
    if (chain.size() < 2) return;
    std::vector<float> xs, ys, ts;
    xs.reserve(chain.size());
    ys.reserve(chain.size());
    ts.reserve(chain.size());
    // The spline parameter is the chord length run so far: (0,0), (3,4), (3,10) get 0, 5 and 11. X
    // and Y are each sampled against it.
    double t = 0;
    for (std::size_t i = 0; i < chain.size(); ++i) {
      if (i > 0) {
        const double dx = chain[i].x - chain[i - 1].x;
        const double dy = chain[i].y - chain[i - 1].y;
        // Equal neighbours would give the parameter no step, so the whole chain is dropped.
        if (std::fabs(dx) < kNear && std::fabs(dy) < kNear) return;
        t += std::hypot(dx, dy);
      }
      xs.push_back(chain[i].x);
      ys.push_back(chain[i].y);
      ts.push_back(static_cast<float>(t));
    }
    const auto sx = SplineSample(xs, ts, tolerance);
    const auto sy = SplineSample(ys, ts, tolerance);
    if (!sx || !sy || sx->size() != sy->size()) return;
    samples.reserve(sx->size());
    for (std::size_t i = 0; i < sx->size(); ++i) samples.push_back({(*sx)[i], (*sy)[i]});
  }
  if (samples.size() < 2) return;
  // Counted before arc fitting, so the samples weigh on the budget even when they end up as a few
  // arc rows.
  CountCurveSamples(samples.size());
  if (!options_.arcFit) {
    for (std::size_t i = 1; i < samples.size(); ++i) {
      LineRow(layer, samples[i - 1].x, samples[i - 1].y, samples[i].x, samples[i].y);
    }
    return;
  }
  // The rows come from the records in memory; ARCFIT.TMP gets the last
  // chain's records once the conversion ends (one write, not one per chain).
  lastArcFit_ = FitArcs(samples, tolerance);
  // A record gives only its end point; its start is the end of the record before, carried in x and
  // y.
  double x = samples.front().x;
  double y = samples.front().y;
  for (const ArcFitRecord& r : *lastArcFit_) {
    if (r.kind == kArcFitLine) {
      LineRow(layer, x, y, r.x, r.y);
    } else {
      double start = Angle(x - r.centreX, y - r.centreY);
      double end = Angle(r.x - r.centreX, r.y - r.centreY);
      if (r.kind == kArcFitClockwise) std::swap(start, end);
      ArcRow(layer, r.centreX, r.centreY, r.radius, start, end);
    }
    x = r.x;
    y = r.y;
  }
}

// Reads the vertices that follow the header and writes each straight or bulged segment once its
// second end is known. Vertices are consumed even when the layer is not selected, or the caller
// would meet them as entities of their own.
void Converter::ReadPolyline(PairReader& reader, EntityGroups& header) {
  const bool passes = header.passes;
  const int layer = header.layer;
  const bool closed = (header.flags & kClosedFlag) != 0;
  const bool splineFit = (header.flags & kSplineFitFlag) != 0;
  // An extrusion z of -1 mirrors the x axis: vertex (3,1) with bulge 0.5 is taken as (-3,1) with
  // bulge -0.5.
  const bool seenFromBelow = std::fabs(header.extrusion.z + 1) < kNear;
  const double bulgeSign = seenFromBelow ? -1.0 : 1.0;
  CurveMode mode = State().curveMode;
  if (splineFit && passes) {
    mode = header.curveType == kBezierCurveType ? CurveMode::kBezier : CurveMode::kCubicSpline;
    // The library state is shared, so the mode stays set after this polyline ends.
    State().curveMode = mode;
  }

  std::vector<CurvePoint> chain;
  bool havePrevious = false;
  Vec3 previous, first;                // in the drawing
  Vec3 previousLocal, firstLocal;      // in the polyline's own coordinates
  double previousBulge = 0;
  int count = 0;
  EntityGroups v;
  Pair p;
  while (reader.Peek(p)) {
    if (p.code != 0) {
      reader.Next(p);
      continue;
    }
    if (p.value == "SEQEND") {
      reader.Next(p);
      break;
    }
    // Any entity but a vertex ends a polyline whose SEQEND is missing.
    if (p.value != "VERTEX") break;
    reader.Next(p);
    // false leaves the current colour alone, so a vertex's own colour does not affect the rows.
    ReadGroups(reader, v, false);
    if (!passes) continue;
    const uint8_t flags = v.flags;
    if ((flags & kMeshVertexFlag) != 0 && (flags & kPolyfaceVertexFlag) == 0) continue;
    const bool control = (flags & kControlVertexFlag) != 0;
    // A spline-fit polyline is drawn from its control vertices only, any other from its remaining
    // vertices.
    if (splineFit != control) continue;
    Vec3 local = v.points[0];
    if (seenFromBelow) local.x = -local.x;
    const Vec3 point = Transform(local);
    if (havePrevious && SameXY(point, previous)) continue;
    ++count;
    if (count == 1 && !havePrevious) {
      first = point;
      firstLocal = local;
    }
    if (splineFit) {
      // The 49th point closes a chain of 48; the next chain restarts with the 48th, so the pieces
      // meet.
      if (count == kChainSplitCount) {
        WriteCurveChain(chain, mode, layer);
        chain.assign(1, ToCurvePoint(previous));
        count = 1;
      }
      chain.push_back(ToCurvePoint(point));
    } else if (havePrevious) {
      WriteBulgeSegment(previousLocal, local, previousBulge, true, layer);
    }
    havePrevious = true;
    previous = point;
    previousLocal = local;
    // For a vertex, scaleY is the bulge of the segment leaving it, so it is held until the next
    // vertex arrives.
    previousBulge = bulgeSign * v.scaleY;
  }
  if (!passes || !havePrevious) return;
  if (splineFit) {
    if (closed && !SameXY(previous, first)) chain.push_back(ToCurvePoint(first));
    WriteCurveChain(chain, mode, layer);
  } else if (closed) {
    WriteBulgeSegment(previousLocal, firstLocal, previousBulge, true, layer);
  }
}

// Gathers all groups before writing, since layer, colour, closed flag and extrusion apply to the
// whole entity and must be known before the first row.
void Converter::ReadLwPolyline(PairReader& reader) {
  struct Vertex {
    double x = 0, y = 0, bulge = 0;
  };
  std::vector<Vertex> vertices;
  EntityGroups g;
  bool hasLayer = false;
  bool closed = false;
  double pendingX = 0;
  Pair p;
  while (reader.Peek(p) && p.code != 0) {
    reader.Next(p);
    switch (p.code) {
      case 8: g.layerName = p.value; hasLayer = true; break;
      case 62: ReadColour(p, g); break;
      case 70: closed = (ByteOf(std::trunc(NumberValue(p))) & kClosedFlag) != 0; break;
      case 10: pendingX = ExpressionValue(p); break;
      // Group 20 completes a vertex with the x held from group 10; a 42 after it belongs to the
      // vertex just added.
      case 20: vertices.push_back({pendingX, ExpressionValue(p), 0}); break;
      case 42: {
        const double bulge = ExpressionValue(p);
        if (!vertices.empty()) vertices.back().bulge = bulge;
        break;
      }
      case 210: g.extrusion.x = NumberValue(p); break;
      case 220: g.extrusion.y = NumberValue(p); break;
      case 230: g.extrusion.z = NumberValue(p); break;
      default: break;
    }
  }
  g.layer = hasLayer ? LayerNumber(g.layerName) : 0;
  g.passes = LayerPasses(g.layerName);
  // Left before ApplyColour, so an unselected entity does not change the current colour.
  if (!g.passes) return;
  ApplyColour(g);
  const bool seenFromBelow = std::fabs(g.extrusion.z + 1) < kNear;
  const double bulgeSign = seenFromBelow ? -1.0 : 1.0;
  std::vector<Vec3> points;  // in the polyline's own coordinates
  points.reserve(vertices.size());
  for (const Vertex& v : vertices) points.push_back({seenFromBelow ? -v.x : v.x, v.y, 0});
  for (std::size_t i = 1; i < points.size(); ++i) {
    WriteBulgeSegment(points[i - 1], points[i], bulgeSign * vertices[i - 1].bulge, false,
                      g.layer);
  }
  // Two points are enough to close: (0,0) and (2,0), both with bulge 1, give two half circles that
  // make a full one.
  if (closed && points.size() > 1) {
    WriteBulgeSegment(points.back(), points.front(), bulgeSign * vertices.back().bulge, false,
                      g.layer);
  }
}

}  // namespace qbx::geomlib::dxf

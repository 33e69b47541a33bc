#include "geomlib/core/polygon_pocket.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "geomlib/core/generator_status.h"
#include "geomlib/core/point_tokenizer.h"
#include "platform/toolpath/toolpath_record.h"

namespace qbx::geomlib {

namespace {

namespace tp = qbx::toolpath;

constexpr double kPi = 3.14159265358979323846;

struct Vec {
  double x = 0, y = 0;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Length(Vec a) { return std::hypot(a.x, a.y); }

// The edge lines of a convex polygon and the edges that still bound its inward
// offset. Edge k runs from vertex k to vertex k + 1; a point p lies inside the
// offset by B when Dot(normal[k], p) >= level[k] + B for every edge.
class OffsetPolygon {
 public:
  OffsetPolygon(const std::vector<Vec>& vertices, int orientation, double tolerance)
      : vertex_(vertices), tolerance_(tolerance) {
    const int n = static_cast<int>(vertices.size());
    for (int k = 0; k < n; ++k) {
      const Vec d = vertices[(k + 1) % n] - vertices[k];
      const double len = Length(d);
      const Vec unit{d.x / len, d.y / len};
      direction_.push_back(unit);
      normal_.push_back(orientation > 0 ? Vec{-unit.y, unit.x} : Vec{unit.y, -unit.x});
      level_.push_back(Dot(normal_.back(), vertices[k]));
      prev_.push_back((k + n - 1) % n);
      next_.push_back((k + 1) % n);
    }
    alive_ = n;
    first_ = 0;
  }

  // Drops the edges that no longer bound the offset by b (they only ever
  // vanish as b grows). False when the offset has no inside.
  bool ShrinkTo(double b) {
    for (;;) {
      if (alive_ < 3) return false;
      int shortest = -1;
      double shortestLength = std::numeric_limits<double>::infinity();
      int k = first_;
      for (int i = 0; i < alive_; ++i, k = next_[k]) {
        double len = 0;
        if (!SegmentLength(k, b, len)) return false;
        if (len < shortestLength) {
          shortestLength = len;
          shortest = k;
        }
      }
      if (shortestLength > tolerance_) return true;
      // Its neighbours meet once it is gone, unless they no longer turn
      // towards each other: then the offset has collapsed.
      const int p = prev_[shortest], q = next_[shortest];
      if (Cross(direction_[p], direction_[q]) * Turn() <= 0) return false;
      next_[p] = q;
      prev_[q] = p;
      if (first_ == shortest) first_ = q;
      --alive_;
    }
  }

  // The corners of the offset by b, starting at the corner where the first
  // remaining edge begins, in the polygon's turning sense.
  void Corners(double b, std::vector<Vec>& out) const {
    out.clear();
    int k = first_;
    for (int i = 0; i < alive_; ++i, k = next_[k]) {
      Vec c;
      Corner(prev_[k], k, b, c);
      out.push_back(c);
    }
  }

  // The smallest inside angle at a corner of the offset (pi at a straight
  // corner).
  double SharpestCorner() const {
    double least = kPi;
    int k = first_;
    for (int i = 0; i < alive_; ++i, k = next_[k]) {
      const Vec a = direction_[prev_[k]], c = direction_[k];
      const double turn = std::atan2(Cross(a, c) * Turn(), Dot(a, c));
      least = std::min(least, kPi - turn);
    }
    return least;
  }

  // How far material between this offset by b (the inner ring) and the
  // offset by outerB (the ring before) can lie from both rings' paths: at a
  // corner of angle a, gap / (1 + sin(a / 2)), the most of the wedge of the
  // corner's two edges, which are edges of the ring before too (edges only
  // vanish as the offset grows), and which holds that ring. Beside the
  // corners both rings share an edge and the most is half the gap.
  double Reach(double b, double outerB) const {
    return (b - outerB) / (1 + std::sin(SharpestCorner() / 2));
  }

  // The offset beyond b at which the next remaining edge vanishes (each
  // edge's length shrinks linearly with the offset); infinity when none does.
  double NextVanish(double b) const {
    double next = std::numeric_limits<double>::infinity();
    int k = first_;
    for (int i = 0; i < alive_; ++i, k = next_[k]) {
      double now = 0, later = 0;
      if (!SegmentLength(k, b, now) || !SegmentLength(k, b + 1, later)) continue;
      const double rate = now - later;
      if (rate > 0) next = std::min(next, b + std::max(now, 0.0) / rate);
    }
    return next;
  }

  // Distance by which p lies inside every edge (negative: outside one).
  double Inset(Vec p) const {
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < normal_.size(); ++k) {
      least = std::min(least, Dot(normal_[k], p) - level_[k]);
    }
    return least;
  }

 private:
  double Turn() const { return Cross(normal_[0], direction_[0]) < 0 ? 1.0 : -1.0; }

  // Where the offset lines of edge j and of the following edge k meet.
  bool Corner(int j, int k, double b, Vec& out) const {
    const Vec nj = normal_[j], nk = normal_[k];
    const int n = static_cast<int>(vertex_.size());
    if ((j + 1) % n == k) {
      // Neighbours in the polygon: move their common vertex along the
      // bisector (a straight corner moves by b along the normal).
      const double c = 1 + Dot(nj, nk);
      if (c <= 1e-12) return false;
      out = vertex_[k] + (b / c) * (nj + nk);
      return true;
    }
    const double det = Cross(nj, nk);
    if (std::fabs(det) <= 1e-12) return false;
    const double lj = level_[j] + b, lk = level_[k] + b;
    out = {(lj * nk.y - lk * nj.y) / det, (nj.x * lk - nk.x * lj) / det};
    return true;
  }

  // Length of edge k's offset between the corners with its neighbours.
  bool SegmentLength(int k, double b, double& len) const {
    Vec start, end;
    if (!Corner(prev_[k], k, b, start) || !Corner(k, next_[k], b, end)) return false;
    len = Dot(direction_[k], end - start);
    return true;
  }

  std::vector<Vec> vertex_;
  std::vector<Vec> direction_, normal_;
  std::vector<double> level_;
  std::vector<int> prev_, next_;
  int alive_ = 0;
  int first_ = 0;
  double tolerance_;
};

bool Finite(const PocketParams& p) {
  for (float v : {p.toolDiameter, p.stepover, p.stock, p.zDepth, p.zClear, p.feed}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// Drops vertices that repeat their predecessor (a closing repeat of the first
// vertex included).
std::vector<Vec> WithoutRepeats(const std::vector<PocketPoint>& points, double tolerance) {
  std::vector<Vec> out;
  for (const auto& p : points) {
    const Vec v{p.x, p.y};
    if (!out.empty() && Length(v - out.back()) <= tolerance) continue;
    out.push_back(v);
  }
  while (out.size() > 1 && Length(out.front() - out.back()) <= tolerance) out.pop_back();
  return out;
}

// +1 counter-clockwise, -1 clockwise, 0 when the vertices do not form a convex
// polygon that turns once around: a corner that turns against the others, a
// reversal, or no area at all. Three points on one line are a straight corner.
int ConvexOrientation(const std::vector<Vec>& v) {
  const std::size_t n = v.size();
  if (n < 3) return 0;
  double area2 = 0;
  for (std::size_t i = 0; i < n; ++i) area2 += Cross(v[i], v[(i + 1) % n]);
  double scale = 0;
  for (const auto& p : v) scale = std::max({scale, std::fabs(p.x), std::fabs(p.y)});
  if (std::fabs(area2) <= 1e-12 * scale * scale) return 0;
  const int orientation = area2 > 0 ? 1 : -1;
  double turning = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec a = v[i] - v[(i + n - 1) % n];
    const Vec b = v[(i + 1) % n] - v[i];
    const double cross = Cross(a, b) * orientation;
    const double dot = Dot(a, b);
    const bool straight = std::fabs(cross) <= 1e-9 * Length(a) * Length(b);
    if (straight ? dot <= 0 : cross < 0) return 0;
    turning += std::atan2(cross, dot);
  }
  // A star (all corners turning one way, twice around) is no convex polygon.
  if (std::fabs(turning - 2 * kPi) > 1e-6) return 0;
  return orientation;
}

// A convex polygon from typed vertices, with the scale of its tolerances.
struct Outline {
  std::vector<Vec> polygon;
  int orientation = 0;
  double tolerance = 0;
  double rmax = 0;  // the farthest vertex from the mean
  Vec mean;
};

// Nothing for fewer than three vertices or a polygon that is not convex.
std::optional<Outline> ConvexOutline(const std::vector<PocketPoint>& vertices) {
  const int n = static_cast<int>(vertices.size());
  if (n < 3) return std::nullopt;
  Outline out;
  for (const auto& p : vertices) out.mean = out.mean + Vec{p.x / n, p.y / n};
  for (const auto& p : vertices) out.rmax = std::max(out.rmax, Length(Vec{p.x, p.y} - out.mean));
  out.tolerance = 1e-7 * std::max(out.rmax, 1e-6);
  out.polygon = WithoutRepeats(vertices, 1e-3 * out.tolerance);
  out.orientation = ConvexOrientation(out.polygon);
  if (out.orientation == 0) return std::nullopt;
  return out;
}

}  // namespace

std::optional<double> SharpestRingCorner(const std::vector<PocketPoint>& vertices,
                                         double firstOffset) {
  for (const auto& p : vertices) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
  }
  if (!std::isfinite(firstOffset) || vertices.size() > static_cast<std::size_t>(kMostPocketVertices)) {
    return std::nullopt;
  }
  const std::optional<Outline> outline = ConvexOutline(vertices);
  if (!outline) return std::nullopt;
  OffsetPolygon offset(outline->polygon, outline->orientation, outline->tolerance);
  double b = firstOffset;
  if (!offset.ShrinkTo(b)) return std::nullopt;
  double sharpest = offset.SharpestCorner();
  // Each vanishing edge joins its neighbours in a sharper corner; at most
  // one event per edge.
  for (std::size_t events = 0; events <= outline->polygon.size(); ++events) {
    const double next = offset.NextVanish(b);
    if (!std::isfinite(next)) break;
    b = std::max(next, b) + outline->tolerance;
    if (!offset.ShrinkTo(b)) break;
    sharpest = std::min(sharpest, offset.SharpestCorner());
  }
  return sharpest;
}

PocketPath ComputePocketPath(const PocketParams& params,
                             const std::vector<PocketPoint>& vertices) {
  PocketPath result;
  const int n = static_cast<int>(vertices.size());
  if (n > kMostPocketVertices || !Finite(params) || params.stepover <= 0 ||
      params.toolDiameter < 0 || params.stock < 0) {
    result.status = kPathBadValue;
    return result;
  }
  for (const auto& p : vertices) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      result.status = kPathBadValue;
      return result;
    }
  }
  const std::optional<Outline> outline = ConvexOutline(vertices);
  if (!outline) {
    result.status = kPathRefused;
    return result;
  }
  const std::vector<Vec>& polygon = outline->polygon;
  const int orientation = outline->orientation;
  const double tolerance = outline->tolerance;
  const double rmax = outline->rmax;
  const Vec mean = outline->mean;
  const float rmaxF = static_cast<float>(rmax + params.stepover);
  if (static_cast<float>(rmaxF + params.stepover) == rmaxF) {
    result.status = kPathBadValue;
    return result;
  }

  const double firstOffset = params.toolDiameter / 2.0 + params.stock;
  OffsetPolygon offset(polygon, orientation, tolerance);
  if (!offset.ShrinkTo(firstOffset)) {
    result.status = kPathToolTooLarge;
    return result;
  }

  auto& path = result.points;
  const std::size_t budget = static_cast<std::size_t>(tp::kGeneratorRecordBudget) - 3;
  if (params.procedure != 1) {
    for (const auto& v : polygon) path.push_back({v.x, v.y});
    path.push_back({polygon.front().x, polygon.front().y});
  }
  std::vector<Vec> corners, innermost;
  auto addRing = [&](double b, const OffsetPolygon& ring) {
    ring.Corners(b, corners);
    if (path.size() + corners.size() + 1 > budget) return false;
    for (const auto& c : corners) path.push_back({c.x, c.y});
    path.push_back({corners.front().x, corners.front().y});
    innermost = corners;
    return true;
  };

  double b = firstOffset;
  OffsetPolygon last = offset;
  double lastOffset = b;
  for (;;) {
    if (!addRing(b, offset)) {
      result.status = kPathTooLong;
      return result;
    }
    last = offset;
    lastOffset = b;
    b += params.stepover;
    if (!offset.ShrinkTo(b)) break;
    result.rings.push_back({b - lastOffset, offset.Reach(b, lastOffset)});
  }

  // The offset at which the polygon collapses lies between the last ring and
  // the next; when the last ring's tool does not reach it, a thin last ring
  // at the largest offset that still has an inside clears the middle.
  double lo = lastOffset, hi = b;
  OffsetPolygon inner = last;
  for (int i = 0; i < 100 && hi - lo > 1e-12 * std::max(1.0, hi); ++i) {
    const double mid = (lo + hi) / 2;
    OffsetPolygon trial = inner;
    if (trial.ShrinkTo(mid)) {
      lo = mid;
      inner = trial;
    } else {
      hi = mid;
    }
  }
  if (lo - lastOffset > params.toolDiameter / 2.0) {
    result.rings.push_back({lo - lastOffset, inner.Reach(lo, lastOffset)});
    if (!addRing(lo, inner)) {
      result.status = kPathTooLong;
      return result;
    }
  }

  Vec final = mean;
  if (offset.Inset(mean) < firstOffset - tolerance) {
    final = Vec{};
    for (const auto& c : innermost) final = final + (1.0 / innermost.size()) * c;
  }
  path.push_back({final.x, final.y});
  return result;
}

int32_t PolygonPocket(const PocketParams& params, int pointCount, const char* points,
                      ToolpathSink& sink) {
  if (points == nullptr || pointCount > kMostPocketVertices) return kPathBadValue;
  std::vector<PocketPoint> vertices;
  PointTokenizer tokens(points);
  for (int i = 0; i < pointCount; ++i) {
    PocketPoint p;
    p.x = tokens.Next();
    p.y = tokens.Next();
    vertices.push_back(p);
  }
  const PocketPath path = ComputePocketPath(params, vertices);
  if (path.status != kPathDone) return path.status;

  const auto& pts = path.points;
  const bool inward = params.direction == 1;
  const float z = params.zDepth;
  auto point = [&](std::size_t i) { return inward ? pts[i] : pts[pts.size() - 1 - i]; };
  auto write = [&](int16_t code, const PocketPoint& p, float atZ) {
    sink.Write(code, static_cast<float>(p.x), static_cast<float>(p.y), atZ, params.feed);
  };
  if (!sink.Open()) return kPathWriteFailed;
  write(tp::kRapid, point(0), params.zClear);
  write(tp::kLinear, point(0), z);
  for (std::size_t i = 1; i < pts.size(); ++i) write(tp::kLinear, point(i), z);
  write(tp::kRapid, point(pts.size() - 1), params.zClear);
  return sink.Finish();
}

}  // namespace qbx::geomlib

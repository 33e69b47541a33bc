#include "geomlib/core/arc_fit.h"

#include <bit>
#include <cmath>
#include <optional>

#include "geomlib/core/float_ops.h"
#include "geomlib/core/geometry.h"
#include "platform/files/atomic_file.h"

namespace qbx::geomlib {

namespace {

using E = Extended;

constexpr E kPiE = 3.141592653589793238462643383279502884L;
constexpr E kSkipDistance = 5e-05L;

struct Pt {
  E x = 0, y = 0;
};

struct Centre {
  E x = 0, y = 0;
};

E Dist(const Pt& p, const Centre& c) { return std::hypot(p.x - c.x, p.y - c.y); }

// Orientation of the chord from a to b: the arctangent of dy/dx, raised by
// 2 pi when negative. Vertical chords get pi/2 and horizontal ones 0, the
// arctangent's own orientation; a chord of no length counts as horizontal.
E ChordOrientation(const Pt& a, const Pt& b) {
  const E dx = b.x - a.x;
  const E dy = b.y - a.y;
  if (dy == 0) return 0;
  if (dx == 0) return kPiE / 2;
  E o = std::atan(dy / dx);
  if (o < 0) o += 2 * kPiE;
  return o;
}

// The mean of two orientations; of two more than pi apart the smaller is
// raised by 2 pi first.
E MeanOrientation(E a, E b) {
  if (std::fabs(a - b) > kPiE) {
    if (a < b) {
      a += 2 * kPiE;
    } else {
      b += 2 * kPiE;
    }
  }
  return (a + b) / 2;
}

E IntoFullTurn(E angle) {
  angle = std::fmod(angle, 2 * kPiE);
  if (angle < 0) angle += 2 * kPiE;
  return angle;
}

class Fitter {
 public:
  Fitter(std::vector<Pt> points, float tolerance)
      : p_(std::move(points)), n_(static_cast<int>(p_.size())), tol_(tolerance) {
    normal_.resize(p_.size());
    for (int i = 0; i < n_; ++i) {
      E before = 0;
      E after = 0;
      if (i == n_ - 1) {
        before = after = ChordOrientation(p_[i - 1], p_[i]);
      } else {
        before = i == 0 ? 0 : ChordOrientation(p_[i - 1], p_[i]);
        after = ChordOrientation(p_[i], p_[i + 1]);
      }
      normal_[i] = IntoFullTurn(MeanOrientation(before, after) + kPiE / 2);
    }
  }

  std::vector<ArcFitRecord> Run() {
    int h = 0;
    while (h < n_ - 1) h = Step(h);
    return std::move(records_);
  }

 private:
  // Where the normal lines at points i and j cross; nothing for parallel lines.
  std::optional<Centre> Cross(int i, int j) const {
    const E ux = std::cos(normal_[i]), uy = std::sin(normal_[i]);
    const E vx = std::cos(normal_[j]), vy = std::sin(normal_[j]);
    const E det = ux * vy - uy * vx;
    if (det == 0) return std::nullopt;
    const E wx = p_[j].x - p_[i].x, wy = p_[j].y - p_[i].y;
    const E s = (wx * vy - wy * vx) / det;
    const Centre c{p_[i].x + s * ux, p_[i].y + s * uy};
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return std::nullopt;
    return c;
  }

  static bool BeyondLimit(const Centre& c) {
    return std::fabs(c.x) >= kArcFitCentreLimit || std::fabs(c.y) >= kArcFitCentreLimit;
  }

  // Sign of the angle between the normals at i and j, brought into -pi/2..pi/2.
  int Turn(int i, int j) const {
    E d = normal_[j] - normal_[i];
    while (d > kPiE / 2) d -= kPiE;
    while (d < -kPiE / 2) d += kPiE;
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
  }

  // One run from h; returns the next start.
  int Step(int h) {
    const int a = h + 1;
    const std::optional<Centre> first = Cross(a - 1, a);
    if (!first) {
      // Parallel normals: a line to the point after a, or to the last point.
      const int to = a + 1 < n_ ? a + 1 : n_ - 1;
      Line(to);
      return to;
    }
    if (BeyondLimit(*first)) {
      Line(h + 1);
      return h + 1;
    }
    const int e = GrowRun(h, a, *first);
    return FinishRun(h, e);
  }

  // The last point of the run that starts at h.
  int GrowRun(int h, int a, Centre centre) const {
    int sign = Turn(a - 1, a);
    E radius = Dist(p_[a], centre);
    bool rechecked = false;
    int k = a + 1;
    while (true) {
      if (k >= n_) return n_ - 1;
      if (!(std::fabs(Dist(p_[k], centre) - radius) <= tol_)) {
        if (rechecked) return k - 1;
        // Once per run: the centre (and with it the reference radius and
        // turn) from the normals at k and halfway back to h, and the run
        // checked again from its start. The first point's normal leans on
        // the +X direction, so the first guess there is often far off.
        rechecked = true;
        const int middle = (h + k) / 2;
        const std::optional<Centre> again = Cross(middle, k);
        if (!again || BeyondLimit(*again)) return k - 1;
        centre = *again;
        radius = Dist(p_[a], centre);
        if (const int turn = Turn(middle, k); turn != 0) sign = turn;
        k = a + 1;
        continue;
      }
      const int turn = Turn(k - 1, k);
      if (turn == 0) return k;  // closed as at the chain's end
      if (turn != sign) return k - 1;
      ++k;
    }
  }

  int FinishRun(int h, int e) {
    for (; e - h >= 2; --e) {
      const int mid = (h + e) / 2;
      const OrientResult turn =
          Orient(static_cast<float>(p_[h].x), static_cast<float>(p_[h].y),
                 static_cast<float>(p_[mid].x), static_cast<float>(p_[mid].y),
                 static_cast<float>(p_[e].x), static_cast<float>(p_[e].y));
      if (turn.turn == 0) {
        if (!OnSegment(h, e)) continue;
        Line(e);
        return e;
      }
      const std::optional<Centre> c = Circle(p_[h], p_[mid], p_[e]);
      if (!c) continue;
      const bool ccw = turn.turn > 0;
      if (!OnArc(h, e, *c, ccw)) continue;
      if (h == 0 && !arcWritten_) Line(0);
      arcWritten_ = true;
      ArcFitRecord r;
      r.kind = ccw ? kArcFitCounterClockwise : kArcFitClockwise;
      r.x = static_cast<double>(p_[e].x);
      r.y = static_cast<double>(p_[e].y);
      r.radius = static_cast<double>(Dist(p_[e], *c));
      r.centreX = static_cast<double>(c->x);
      r.centreY = static_cast<double>(c->y);
      Emit(r);
      return e;
    }
    Line(h + 1);
    return h + 1;
  }

  // The circle through three points: where the perpendicular bisectors of
  // the two chords cross.
  static std::optional<Centre> Circle(const Pt& a, const Pt& b, const Pt& c) {
    const E bx = b.x - a.x, by = b.y - a.y;
    const E cx = c.x - a.x, cy = c.y - a.y;
    const E d = 2 * (bx * cy - by * cx);
    if (d == 0) return std::nullopt;
    const E b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const Centre r{a.x + (cy * b2 - by * c2) / d, a.y + (bx * c2 - cx * b2) / d};
    if (!std::isfinite(r.x) || !std::isfinite(r.y)) return std::nullopt;
    return r;
  }

  static E SegmentDistance(const Pt& q, const Pt& a, const Pt& b) {
    const E dx = b.x - a.x, dy = b.y - a.y;
    const E len2 = dx * dx + dy * dy;
    E t = len2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy));
  }

  // Every point from h to e within the tolerance of the segment from h to e.
  bool OnSegment(int h, int e) const {
    for (int j = h + 1; j < e; ++j) {
      if (!(SegmentDistance(p_[j], p_[h], p_[e]) <= tol_)) return false;
    }
    return true;
  }

  // Every point from h to e within the tolerance of the arc from h to e about
  // c, in order along it, and the arc between neighbouring points within the
  // tolerance of their chord.
  bool OnArc(int h, int e, const Centre& c, bool ccw) const {
    const E r = Dist(p_[h], c);
    const E start = std::atan2(p_[h].y - c.y, p_[h].x - c.x);
    E last = 0;
    for (int j = h + 1; j <= e; ++j) {
      if (!(std::fabs(Dist(p_[j], c) - r) <= tol_)) return false;
      const E at = std::atan2(p_[j].y - c.y, p_[j].x - c.x);
      const E sweep = IntoFullTurn(ccw ? at - start : start - at);
      if (sweep < last) return false;
      const E middle = start + (ccw ? 1 : -1) * (sweep + last) / 2;
      const Pt m{c.x + r * std::cos(middle), c.y + r * std::sin(middle)};
      if (!(SegmentDistance(m, p_[j - 1], p_[j]) <= tol_)) return false;
      last = sweep;
    }
    return true;
  }

  void Line(int to) {
    ArcFitRecord r;
    r.kind = kArcFitLine;
    r.x = static_cast<double>(p_[to].x);
    r.y = static_cast<double>(p_[to].y);
    Emit(r);
  }

  // Leaves out a record that ends within 5e-05 in X and Y of the one before.
  void Emit(const ArcFitRecord& r) {
    if (!records_.empty()) {
      const ArcFitRecord& prev = records_.back();
      if (std::fabs(r.x - prev.x) < kSkipDistance && std::fabs(r.y - prev.y) < kSkipDistance) {
        return;
      }
    }
    records_.push_back(r);
  }

  std::vector<Pt> p_;
  int n_;
  E tol_;
  std::vector<E> normal_;
  std::vector<ArcFitRecord> records_;
  bool arcWritten_ = false;
};

void PutLittleEndian(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<ArcFitRecord> FitArcs(std::span<const CurvePoint> chain, float tolerance) {
  if (chain.size() < 2 || chain.size() > static_cast<std::size_t>(kMostArcFitPoints)) return {};
  std::vector<Pt> points;
  points.reserve(chain.size());
  for (const CurvePoint& c : chain) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return {};
    points.push_back({c.x, c.y});
  }
  return Fitter(std::move(points), tolerance).Run();
}

std::string ArcFitFileBytes(std::span<const ArcFitRecord> records) {
  std::string out;
  out.reserve(records.size() * kArcFitRecordSize);
  for (const ArcFitRecord& r : records) {
    PutLittleEndian(out, static_cast<uint32_t>(r.kind), 4);
    PutLittleEndian(out, 0, 4);
    for (const double v : {r.x, r.y, r.radius, r.centreX, r.centreY}) {
      PutLittleEndian(out, std::bit_cast<uint64_t>(v), 8);
    }
  }
  return out;
}

ArcFitResult ArcFit(std::span<const CurvePoint> chain, float tolerance,
                    const std::filesystem::path& file) {
  ArcFitResult result;
  result.records = FitArcs(chain, tolerance);
  result.written = !qbx::files::WriteFileAtomically(file, ArcFitFileBytes(result.records));
  return result;
}

}  // namespace qbx::geomlib

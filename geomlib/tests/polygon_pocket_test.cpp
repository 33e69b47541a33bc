// Polygon pocket paths: the square's rings in both turning senses, both
// directions and the clean-up outline; the refusals; and the mended faults,
// checked by where the tool centre goes.
#include "geomlib/core/polygon_pocket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "geomlib/core/generator_status.h"
#include "geomlib/tests/toolpath_fixture.h"

namespace qbx::geomlib {
namespace {

using qbxtest::Rec;

// Runs PolygonPocket on small convex and faulty polygons and judges it by status, by the file it
// leaves and by where the tool centre goes. Pocket writes the points as text, seeds the output
// file with "old", makes the call and reads the file back, as records only after success. Cut
// builds the exact records expected for the square. For other shapes, Inside measures how far a
// point keeps from the walls and ToPath how far it is from the nearest cut.
constexpr float kClear = 1, kDepth = -0.2f, kFeed = 5;

PocketParams Params(float tool, float stepover, int direction = 1, int procedure = 1) {
  PocketParams p;
  p.direction = direction;
  p.procedure = procedure;
  p.toolDiameter = tool;
  p.stepover = stepover;
  p.zDepth = kDepth;
  p.zClear = kClear;
  p.feed = kFeed;
  return p;
}

// std::to_string writes six decimals, so detail finer than 1e-06 is lost; a comma follows every
// number, the last one too.
std::string Text(const std::vector<std::pair<double, double>>& points) {
  std::string text;
  for (const auto& [x, y] : points) text += std::to_string(x) + "," + std::to_string(y) + ",";
  return text;
}

// Runs the pocket into a fresh folder that held "old".
struct PocketRun {
  int32_t status = -1;
  std::string text;
  std::vector<Rec> records;
};
// A negative count stands for the number of points. The file is read while the sink still exists,
// so the path must be complete on disk when PolygonPocket returns, not when the sink is destroyed.
PocketRun Pocket(const PocketParams& p, const std::vector<std::pair<double, double>>& points,
           int count = -1) {
  qbxtest::TempFolder dir;
  qbxtest::WriteText(dir.file(), "old");
  ToolpathSink sink(dir.file());
  PocketRun run;
  const std::string text = Text(points);
  run.status = PolygonPocket(p, count < 0 ? static_cast<int>(points.size()) : count,
                             text.c_str(), sink);
  run.text = qbxtest::ReadText(dir.file());
  if (run.status == kPathDone) run.records = qbxtest::ReadRecords(dir.file());
  return run;
}

// Gives n + 2 records for n points: a rapid at clearance height, a feed move at depth to each
// point, the first being the plunge, and a lift over the last. The list must not be empty, because
// front and back are read unchecked.
std::vector<Rec> Cut(const std::vector<std::pair<float, float>>& points) {
  std::vector<Rec> out;
  out.push_back({0, points.front().first, points.front().second, kClear, kFeed});
  for (const auto& [x, y] : points) out.push_back({1, x, y, kDepth, kFeed});
  out.push_back({0, points.back().first, points.back().second, kClear, kFeed});
  return out;
}

const std::vector<std::pair<double, double>> kSquareCw = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
const std::vector<std::pair<double, double>> kSquareCcw = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

TEST(PolygonPocketTest, SquareRecords) {
  // Rings at 0.25, 0.5 and 0.75; the offset 1.0 has no inside; then the centre.
  const std::vector<std::pair<float, float>> cw = {
      {0.25f, 0.25f}, {0.25f, 1.75f}, {1.75f, 1.75f}, {1.75f, 0.25f}, {0.25f, 0.25f},
      {0.5f, 0.5f},   {0.5f, 1.5f},   {1.5f, 1.5f},   {1.5f, 0.5f},   {0.5f, 0.5f},
      {0.75f, 0.75f}, {0.75f, 1.25f}, {1.25f, 1.25f}, {1.25f, 0.75f}, {0.75f, 0.75f},
      {1, 1}};
  // Swapping X and Y mirrors the path in the line y = x, which reverses the turning sense but
  // keeps the start corner: (0.25, 1.75) becomes (1.75, 0.25).
  std::vector<std::pair<float, float>> ccw = cw;
  for (auto& [x, y] : ccw) std::swap(x, y);
  // Read backwards, the path starts at (1, 1) and works outwards, and each ring also runs the
  // other way round.
  std::vector<std::pair<float, float>> outward(cw.rbegin(), cw.rend());
  std::vector<std::pair<float, float>> cleanUp = {{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}};
  cleanUp.insert(cleanUp.end(), cw.begin(), cw.end());
  struct Case {
    const char* name;
    PocketParams params;
    std::vector<std::pair<double, double>> points;
    std::vector<Rec> expected;
  };
  const Case cases[] = {
      {"clockwise", Params(0.5f, 0.25f), kSquareCw, Cut(cw)},
      {"counter-clockwise", Params(0.5f, 0.25f), kSquareCcw, Cut(ccw)},
      {"direction 2 starts at the centre", Params(0.5f, 0.25f, 2), kSquareCw, Cut(outward)},
      {"procedure 2 starts with the outline", Params(0.5f, 0.25f, 1, 2), kSquareCw,
       Cut(cleanUp)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PocketRun run = Pocket(c.params, c.points);
    ASSERT_EQ(run.status, kPathDone);
    qbxtest::ExpectRecords(run.records, c.expected);
  }
}

TEST(PolygonPocketTest, Refusals) {
  // A regular polygon on the unit circle: convex and roomy enough for the 0.1 tool, so only the
  // number of vertices can be the reason for refusal.
  std::vector<std::pair<double, double>> many;
  for (int i = 0; i < 51; ++i) {
    const double a = 2 * M_PI * i / 51;
    many.push_back({std::cos(a), std::sin(a)});
  }
  struct Case {
    const char* name;
    PocketParams params;
    std::vector<std::pair<double, double>> points;
    int count;
    int32_t status;
    const char* file;  // what NCCODE.DAT holds afterwards
  };
  // The star bends the same way at all five corners, so a check of corner signs alone would pass
  // it; only the total turn of two rounds gives it away. The 1.5 tool needs 0.75 to each wall
  // where the 1 x 1 square offers 0.5. A stepover of 1e-9 is lost when added to 0.25 in float, so
  // the offset would never grow.
  const Case cases[] = {
      {"reflex at vertex 3", Params(0.5f, 0.25f), {{0, 0}, {0, 4}, {2, 2}, {4, 4}, {4, 0}}, -1,
       kPathRefused, "old"},
      {"reflex only at vertex 1", Params(0.5f, 0.25f), {{2, 2}, {0, 0}, {0, 4}, {4, 4}, {4, 0}},
       -1, kPathRefused, "old"},
      {"a star turns twice around", Params(0.1f, 0.05f),
       {{0, 3}, {2, -3}, {-3, 1}, {3, 1}, {-2, -3}}, -1, kPathRefused, "old"},
      {"all on one line", Params(0.1f, 0.05f), {{0, 0}, {1, 1}, {2, 2}}, -1, kPathRefused, "old"},
      {"two vertices", Params(0.5f, 0.25f), {{0, 0}, {1, 1}}, -1, kPathRefused, "old"},
      {"tool too large for a 1 x 1 square", Params(1.5f, 0.5f),
       {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, -1, kPathToolTooLarge, "old"},
      {"51 vertices", Params(0.1f, 0.05f), many, -1, kPathBadValue, "old"},
      {"zero stepover", Params(0.5f, 0), kSquareCw, -1, kPathBadValue, "old"},
      {"a stepover that does not move the ring", Params(0.5f, 1e-9f), kSquareCw, -1,
       kPathBadValue, "old"},
      {"not finite", Params(NAN, 0.25f), kSquareCw, -1, kPathBadValue, "old"},
      {"a coordinate beyond the float range", Params(0.5f, 0.25f),
       {{0, 0}, {0, 1e39}, {2, 2}, {2, 0}}, -1, kPathBadValue, "old"},
      {"two million path points", Params(0.5f, 0.001f),
       {{0, 0}, {0, 2000}, {2000, 2000}, {2000, 0}}, -1, kPathTooLong, "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PocketRun run = Pocket(c.params, c.points, c.count);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.text, c.file);
  }
  qbxtest::TempFolder dir;
  qbxtest::WriteText(dir.file(), "old");
  ToolpathSink sink(dir.file());
  EXPECT_EQ(PolygonPocket(Params(0.5f, 0.25f), 4, nullptr, sink), kPathBadValue);
  EXPECT_EQ(qbxtest::ReadText(dir.file()), "old");
}

// Distance by which (x, y) lies inside every edge of a convex polygon.
double Inside(const std::vector<std::pair<double, double>>& poly, double x, double y) {
  // Twice the signed area; its sign gives the turning sense. kSquareCw sums to -8, so it counts as
  // clockwise.
  double area = 0;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto [ax, ay] = poly[i];
    const auto [bx, by] = poly[(i + 1) % n];
    area += ax * by - bx * ay;
  }
  double least = 1e300;
  for (std::size_t i = 0; i < n; ++i) {
    const auto [ax, ay] = poly[i];
    const auto [bx, by] = poly[(i + 1) % n];
    const double len = std::hypot(bx - ax, by - ay);
    const double cross = ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / len;
    // A repeated vertex makes an edge of length 0, and cross becomes 0 / 0, which is NaN. std::min
    // returns its first argument unless the second is smaller, so with least first the NaN is
    // passed over; swapping the arguments would let it through.
    least = std::min(least, area > 0 ? cross : -cross);
  }
  return least;
}

// Distance from (x, y) to the nearest cutting move of the path.
double ToPath(const std::vector<Rec>& records, double x, double y) {
  double best = 1e300;
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (records[i].code != 1) continue;
    const double ax = records[i - 1].x, ay = records[i - 1].y;
    const double bx = records[i].x, by = records[i].y;
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // The clamp keeps the nearest point on the move instead of on its endless line. The plunge has
    // no length in XY, so t = 0 measures to the point itself.
    const double t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0;
    best = std::min(best, std::hypot(ax + t * dx - x, ay + t * dy - y));
  }
  return best;
}

TEST(PolygonPocketTest, ToolCentreStaysInsideByRadiusAndStock) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> polygon;
    float tool, stepover, stock;
  };
  // In the thin triangle the vertex mean (5, 0.333) is nearer to the base than the tool radius
  // 0.4, although the inscribed circle of about 0.495 has room for the tool. A path ending at the
  // mean would cut into the base.
  const Case cases[] = {
      {"closing edge that vanishes", {{5.8, 0}, {0, 0}, {0, 4}, {6, 4}, {6, 0.2}}, 0.5f, 0.375f,
       0},
      {"the same pentagon from (0, 0)", {{0, 0}, {0, 4}, {6, 4}, {6, 0.2}, {5.8, 0}}, 0.5f,
       0.375f, 0},
      {"thin triangle: the vertex mean is too close to the base", {{0, 0}, {5, 1}, {10, 0}},
       0.8f, 0.3f, 0},
      {"straight corner at vertex 2", {{0, 0}, {0, 1}, {0, 2}, {2, 2}, {2, 0}}, 0.5f, 0.25f,
       0.1f},
      {"repeated first vertex", {{0, 0}, {0, 2}, {3, 2}, {3, 0}, {0, 0}}, 0.5f, 0.3f, 0.05f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PocketParams p = Params(c.tool, c.stepover);
    p.stock = c.stock;
    const PocketRun run = Pocket(p, c.polygon);
    ASSERT_EQ(run.status, kPathDone);
    const double margin = c.tool / 2.0 + c.stock;
    for (const auto& r : run.records) {
      EXPECT_GE(Inside(c.polygon, r.x, r.y), margin - 1e-5) << r;
    }
  }
}

TEST(PolygonPocketTest, NoRibAlongTheMiddle) {
  // Rectangle 10 x 2 with the dialog's defaults: rings at 0.25 and 0.625 and
  // a thin loop along y = 1, so the middle is cut from end to end.
  const PocketRun run = Pocket(Params(0.5f, 0.375f), {{0, 0}, {0, 2}, {10, 2}, {10, 0}});
  ASSERT_EQ(run.status, kPathDone);
  // The grid covers the area the tool centre can reach. The ring at 0.625 clears only up to y =
  // 0.875 and its far side starts at 1.125, so without the loop at y = 1 the strip between would
  // fail here.
  for (double x = 0.25; x <= 9.75; x += 0.05) {
    for (double y = 0.25; y <= 1.75; y += 0.05) {
      EXPECT_LE(ToPath(run.records, x, y), 0.25 + 1e-4) << x << ", " << y;
    }
  }
}

TEST(PolygonPocketTest, PathGrowsPastAThousandPoints) {
  // 20 x 20 with stepover 0.01: about 1000 rings, all cut; it ends at the centre.
  const PocketRun run = Pocket(Params(0.5f, 0.01f), {{0, 0}, {0, 20}, {20, 20}, {20, 0}});
  ASSERT_EQ(run.status, kPathDone);
  // Offsets from 0.25 to 10 in steps of 0.01 make about 975 rings of five points, some 4875 in
  // all.
  EXPECT_GT(run.records.size(), 4500u);
  EXPECT_NEAR(run.records.back().x, 10, 1e-5);
  EXPECT_NEAR(run.records.back().y, 10, 1e-5);
  // Starts after the opening rapid. The longest ring side is 20 - 2 * 0.25 = 19.5, so a move right
  // across the pocket would exceed the limit.
  for (std::size_t i = 1; i + 1 < run.records.size(); ++i) {
    const Rec& a = run.records[i];
    const Rec& b = run.records[i + 1];
    // No move longer than one ring side plus a step: nothing slots across.
    EXPECT_LE(std::hypot(b.x - a.x, b.y - a.y), 19.5 + 1e-3) << i;
  }
}

}  // namespace
}  // namespace qbx::geomlib

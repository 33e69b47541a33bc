// The drawing import over small DXF fixtures (fixtures/dxf, made by
// make_dxf_fixtures.py in R12 and R2000, and hand-written ones).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "geomlib/core/dxf_import.h"
#include "geomlib/core/dxf_converter.h"
#include "geomlib/core/dxf_pairs.h"
#include "geomlib/core/library_state.h"
#include "geomlib/tests/stroke_font_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace geomlib = qbx::geomlib;
using geomlib::testing::WorkFolder;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path Fixture(const std::string& name) { return fs::path(QBX_DXF_FIXTURES) / name; }

struct Imported {
  int16_t status = -1;
  std::vector<std::string> rows;  // without the CR LF; the end row included
};

std::vector<std::string> SplitRows(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      rows.push_back(text.substr(start));
      break;
    }
    rows.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return rows;
}

Imported Convert(const std::string& fixture, std::string_view layer = "*", float tolerance = 0.005f,
                 bool arcFit = false) {
  geomlib::DxfImportOptions options;
  options.layer = layer;
  options.tolerance = tolerance;
  options.arcFit = arcFit;
  const geomlib::DxfConversion c = geomlib::ConvertDxfText(ReadText(Fixture(fixture)), options);
  return {c.status, SplitRows(c.rows)};
}

constexpr const char* kEnd = "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";

struct Row {
  int kind = 0, colour = 0, layer = 0, mark = 0;
  double v[7] = {};
};

Row ParseRow(const std::string& s) {
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  Row r;
  in >> r.kind >> r.colour >> r.layer >> r.mark;
  for (double& x : r.v) in >> x;
  return r;
}

// Cases whose rows are known exactly, the same from the R12 and R2000 files.
struct ExactCase {
  const char* fixture;
  std::vector<std::string> rows;
};

class ExactRows : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactRows, RowsAsExpected) {
  const ExactCase& c = GetParam();
  const Imported got = Convert(c.fixture);
  EXPECT_EQ(got.status, 0);
  std::vector<std::string> want = c.rows;
  want.push_back(kEnd);
  EXPECT_EQ(got.rows, want);
}

const std::vector<std::string> kSimpleRows = {
    // Third table entry, colour 5 -> 9.
    "2 9 3 0 0.000000 0.000000 0.0 1.000000 1.000000 0.0 0.0",
    // The zero-length line writes nothing; a 25-character layer finds its entry.
    "2 14 4 0 0.000000 0.000000 0.0 0.000000 5.000000 0.0 0.0",
    // A layer not in the table: count + 1, colour 15 -> 7.
    "2 7 5 0 0.000000 0.000000 0.0 5.000000 0.000000 0.0 0.0",
    // Colour 256 takes the layer's colour.
    "2 9 3 0 0.000000 0.000000 0.0 -1.000000 0.000000 0.0 0.0",
    "2 12 3 0 0.000000 0.000000 0.0 0.000000 -1.000000 0.0 0.0",
    // Colour 40 keeps the colour before; the layer "7" is number 7.
    "2 12 7 0 0.000000 0.000000 0.0 0.000000 -2.000000 0.0 0.0",
    "3 10 0 0 0.000000 0.000000 2.000000 0.0 0.0 0.000000 360.000000",
    // Extrusion (0, 0, -1) mirrors; extrusion (1, 0, 0) writes nothing.
    "3 7 0 0 -2.000000 0.000000 1.000000 0.0 0.0 450.000000 540.000000",
    "1 7 0 0 4.000000 5.000000 0.0 0.0 0.0 0.0 0.0",
    // A three-cornered face: three edges; four corners: four edges.
    "2 7 0 0 0.000000 0.000000 0.0 1.000000 0.000000 0.0 0.0",
    "2 7 0 0 1.000000 0.000000 0.0 1.000000 1.000000 0.0 0.0",
    "2 7 0 0 1.000000 1.000000 0.0 0.000000 0.000000 0.0 0.0",
    "2 7 0 0 0.000000 0.000000 0.0 2.000000 0.000000 0.0 0.0",
    "2 7 0 0 2.000000 0.000000 0.0 2.000000 2.000000 0.0 0.0",
    "2 7 0 0 2.000000 2.000000 0.0 0.000000 2.000000 0.0 0.0",
    "2 7 0 0 0.000000 2.000000 0.0 0.000000 0.000000 0.0 0.0",
    // SOLID and TEXT write nothing; the line after an empty text is kept.
    "2 7 0 0 7.000000 7.000000 0.0 8.000000 8.000000 0.0 0.0",
};

const std::vector<std::string> kPolylineRows = {
    // Bulge 1: the half circle below the chord; bulge -1: above.
    "3 7 0 0 1.000000 0.000000 1.000000 0.0 0.0 180.000000 0.000000",
    "3 7 0 0 1.000000 10.000000 1.000000 0.0 0.0 0.000000 180.000000",
    // A closed square: four lines.
    "2 7 0 0 0.000000 20.000000 0.0 4.000000 20.000000 0.0 0.0",
    "2 7 0 0 4.000000 20.000000 0.0 4.000000 24.000000 0.0 0.0",
    "2 7 0 0 4.000000 24.000000 0.0 0.000000 24.000000 0.0 0.0",
    "2 7 0 0 0.000000 24.000000 0.0 0.000000 20.000000 0.0 0.0",
    // A repeated vertex is skipped.
    "2 7 0 0 0.000000 30.000000 0.0 1.000000 30.000000 0.0 0.0",
    "2 7 0 0 1.000000 30.000000 0.0 2.000000 30.000000 0.0 0.0",
};

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ExactRows,
    ::testing::Values(
        ExactCase{"simple_R12.dxf", kSimpleRows}, ExactCase{"simple_R2000.dxf", kSimpleRows},
        ExactCase{"polylines_R12.dxf", kPolylineRows},
        ExactCase{"polylines_R2000.dxf", kPolylineRows},
        // MTEXT "LINE", an ELLIPSE on layer "LINE" and a HATCH of pattern
        // "LINE" write nothing; LWPOLYLINE flags 129 is closed, takes its layer
        // and colour, and is mirrored when seen from below.
        ExactCase{"r2000_only_R2000.dxf",
                  {"2 7 0 0 0.000000 0.000000 0.0 4.000000 0.000000 0.0 0.0",
                   "2 7 0 0 4.000000 0.000000 0.0 4.000000 4.000000 0.0 0.0",
                   "2 7 0 0 4.000000 4.000000 0.0 0.000000 4.000000 0.0 0.0",
                   "2 7 0 0 0.000000 4.000000 0.0 0.000000 0.000000 0.0 0.0",
                   "3 10 3 0 1.000000 0.000000 1.000000 0.0 0.0 180.000000 0.000000",
                   "3 7 0 0 -3.000000 0.000000 1.000000 0.0 0.0 180.000000 0.000000",
                   "2 7 0 0 9.000000 9.000000 0.0 10.000000 10.000000 0.0 0.0"}},
        // Face records of a polyface mesh are not drawn to the origin.
        ExactCase{"polyface_R12.dxf",
                  {"2 7 0 0 0.000000 0.000000 0.0 1.000000 0.000000 0.0 0.0",
                   "2 7 0 0 1.000000 0.000000 0.0 1.000000 1.000000 0.0 0.0"}},
        ExactCase{"polyface_R2000.dxf",
                  {"2 7 0 0 0.000000 0.000000 0.0 1.000000 0.000000 0.0 0.0",
                   "2 7 0 0 1.000000 0.000000 0.0 1.000000 1.000000 0.0 0.0"}},
        // CR LF, "BYLAYER" as text, a layer colour given negative, an empty
        // line where a code is due, blanks and tabs around numbers.
        ExactCase{"hand_bylayer.dxf",
                  {"2 9 3 0 1.000000 2.000000 0.0 3.000000 4.000000 0.0 0.0",
                   "2 12 2 0 0.000000 0.000000 0.0 1.000000 0.000000 0.0 0.0"}}));

bool Contains(const std::vector<std::string>& rows, const std::string& row) {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

class Versions : public ::testing::TestWithParam<const char*> {};

TEST_P(Versions, BlocksInsertsAndNesting) {
  const Imported got = Convert(std::string("blocks_") + GetParam() + ".dxf");
  ASSERT_EQ(got.status, 0);
  // Scale 2, 2 and rotation 90 about the base (1, 0), moved to (10, 10).
  EXPECT_TRUE(Contains(got.rows, "2 7 0 0 10.000000 10.000000 0.0 10.000000 12.000000 0.0 0.0"));
  // Scales -1, -1 keep the arc: half a turn added to its angles.
  EXPECT_TRUE(Contains(got.rows, "3 7 0 0 -1.000000 0.000000 1.000000 0.0 0.0 180.000000 270.000000"));
  // An empty block does not swallow the next definition.
  EXPECT_TRUE(Contains(got.rows, "1 7 0 0 6.000000 6.000000 0.0 0.0 0.0 0.0 0.0"));
  // A block named with 25 characters is expanded.
  EXPECT_TRUE(Contains(got.rows, "2 7 0 0 0.000000 20.000000 0.0 1.000000 20.000000 0.0 0.0"));
  // Nested six deep: the points of levels 1 to 5, not the sixth.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(Contains(got.rows, "1 7 0 0 " + std::to_string(i) + ".000000 100.000000 0.0 0.0 0.0 0.0 0.0"));
  }
  EXPECT_FALSE(Contains(got.rows, "1 7 0 0 5.000000 100.000000 0.0 0.0 0.0 0.0 0.0"));
  // The circle under scales 2, 1: a closed chain on the ellipse about (10, 10).
  int chainRows = 0;
  for (const std::string& s : got.rows) {
    const Row r = ParseRow(s);
    if (r.kind != 2 || r.v[0] < 7.5 || r.v[1] < 8.5 || r.v[1] > 11.5 || r.v[0] == 10) continue;
    ++chainRows;
    const double e = std::hypot((r.v[0] - 10) / 2, r.v[1] - 10);
    EXPECT_NEAR(e, 1, 0.03) << s;
  }
  EXPECT_GT(chainRows, 12);
  EXPECT_TRUE(Contains(got.rows, kEnd));
}

TEST_P(Versions, DimensionDrawnWhereItLies) {
  const Imported got = Convert(std::string("dimension_") + GetParam() + ".dxf");
  ASSERT_EQ(got.status, 0);
  EXPECT_TRUE(Contains(got.rows, "2 7 0 0 0.000000 0.000000 0.0 0.000000 3.000000 0.0 0.0"));
  EXPECT_TRUE(Contains(got.rows, "2 7 0 0 5.000000 0.000000 0.0 5.000000 3.000000 0.0 0.0"));
}

TEST_P(Versions, MoreThanFiftyBlocks) {
  const Imported got = Convert(std::string("many_blocks_") + GetParam() + ".dxf");
  EXPECT_EQ(got.status, geomlib::kDxfTooManyBlocks);
  // Entry 50 holds the 51st definition.
  EXPECT_EQ(got.rows, (std::vector<std::string>{
                          "1 7 0 0 50.000000 0.000000 0.0 0.0 0.0 0.0 0.0", kEnd}));
}

// The chain's rows, each starting where the one before ended.
void ExpectConnected(const std::vector<Row>& rows) {
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const Row& a = rows[i - 1];
    const Row& b = rows[i];
    double ax = a.v[3], ay = a.v[4];
    if (a.kind == 3) {
      ax = a.v[0] + a.v[2] * std::cos(a.v[6] * M_PI / 180);
      ay = a.v[1] + a.v[2] * std::sin(a.v[6] * M_PI / 180);
    }
    double bx = b.v[0], by = b.v[1];
    if (b.kind == 3) {
      bx = b.v[0] + b.v[2] * std::cos(b.v[5] * M_PI / 180);
      by = b.v[1] + b.v[2] * std::sin(b.v[5] * M_PI / 180);
    }
    // Clockwise arcs are written with their ends exchanged.
    if (a.kind == 3 || b.kind == 3) continue;
    EXPECT_NEAR(ax, bx, 1e-5);
    EXPECT_NEAR(ay, by, 1e-5);
  }
}

TEST_P(Versions, SplineFitChainsShareTheirEnds) {
  const Imported got = Convert(std::string("splines_") + GetParam() + ".dxf");
  ASSERT_EQ(got.status, 0);
  std::vector<Row> spline, bezier;
  for (const std::string& s : got.rows) {
    const Row r = ParseRow(s);
    if (r.kind != 2) continue;
    (r.v[1] >= 4.5 ? bezier : spline).push_back(r);
  }
  ASSERT_FALSE(spline.empty());
  ExpectConnected(spline);
  // 100 control points: chains 1..48, 48..96, 96..100, through the control points.
  EXPECT_NEAR(spline.front().v[0], 0, 1e-6);
  EXPECT_NEAR(spline.back().v[3], 99, 1e-5);
  EXPECT_NEAR(spline.back().v[4], std::sin(99 / 8.0), 1e-5);
  for (int joint : {47, 95}) {
    const bool found = std::any_of(spline.begin(), spline.end(), [&](const Row& r) {
      return std::fabs(r.v[3] - joint) < 1e-5 && std::fabs(r.v[4] - std::sin(joint / 8.0)) < 1e-5;
    });
    EXPECT_TRUE(found) << joint;
  }
  // The Bezier curve (type 8): 250 points from the first control to the last.
  ASSERT_EQ(bezier.size(), 249u);
  ExpectConnected(bezier);
  EXPECT_NEAR(bezier.front().v[0], 0, 1e-6);
  EXPECT_NEAR(bezier.back().v[3], 4, 1e-6);
  EXPECT_NEAR(bezier.back().v[4], 5, 1e-6);
}

TEST_P(Versions, ClosedSplineRepeatingItsFirstPointIsKept) {
  const Imported got = Convert(std::string("closed_spline_") + GetParam() + ".dxf");
  ASSERT_EQ(got.status, 0);
  ASSERT_GT(got.rows.size(), 10u);
  const Row first = ParseRow(got.rows.front());
  const Row last = ParseRow(got.rows[got.rows.size() - 2]);
  EXPECT_NEAR(first.v[0], 0, 1e-6);
  EXPECT_NEAR(last.v[3], 0, 1e-5);
  EXPECT_NEAR(last.v[4], 0, 1e-5);
}

TEST_P(Versions, ArcFitGivesArcsThatFollowTheCurve) {
  WorkFolder work;  // ARCFIT.TMP is written to the current folder
  const Imported got =
      Convert(std::string("closed_spline_") + GetParam() + ".dxf", "*", 0.005f, true);
  ASSERT_EQ(got.status, 0);
  int arcs = 0;
  for (const std::string& s : got.rows) arcs += ParseRow(s).kind == 3;
  EXPECT_GT(arcs, 0);
  EXPECT_LT(got.rows.size(), 100u);
  EXPECT_TRUE(fs::exists("ARCFIT.TMP"));
}

TEST_P(Versions, OneLayerSelected) {
  const Imported got = Convert(std::string("simple_") + GetParam() + ".dxf", "WALLS");
  EXPECT_EQ(got.rows, (std::vector<std::string>{
                          "2 9 3 0 0.000000 0.000000 0.0 1.000000 1.000000 0.0 0.0",
                          "2 9 3 0 0.000000 0.000000 0.0 -1.000000 0.000000 0.0 0.0",
                          "2 12 3 0 0.000000 0.000000 0.0 0.000000 -1.000000 0.0 0.0", kEnd}));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Versions, ::testing::Values("R12", "R2000"));

// A tolerance of 0, below 0 or not finite neither hangs nor divides by zero.
TEST(DxfImportTest, AnyToleranceFinishes) {
  WorkFolder work;
  for (float tolerance : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()}) {
    for (bool arcFit : {false, true}) {
      const Imported got = Convert("splines_R2000.dxf", "*", tolerance, arcFit);
      EXPECT_EQ(got.status, 0);
      EXPECT_GT(got.rows.size(), 3u);
      for (const std::string& s : got.rows) EXPECT_EQ(s.find("nan"), std::string::npos) << s;
    }
  }
}

TEST(DxfImportTest, ToleranceAndCurveModeStayInTheLibraryState) {
  geomlib::ResetLibraryState();
  Convert("splines_R12.dxf", "*", 0.02f);
  EXPECT_EQ(geomlib::State().curveTolerance, 0.02f);
  // The last spline-fit polyline of the file was a Bezier curve.
  EXPECT_EQ(geomlib::State().curveMode, geomlib::CurveMode::kBezier);
  geomlib::ResetLibraryState();
  EXPECT_EQ(geomlib::State().curveMode, geomlib::CurveMode::kCubicSpline);
  EXPECT_EQ(geomlib::State().curveTolerance, 0.001f);
}

// Arcs of inserts scaled 4 to 1 (the flattest ellipses a drawing is checked
// with): every line row, ends and middle, lies within 1 % of the larger
// semi-axis of the true ellipse, for a full circle and for a wide arc.
TEST(DxfImportTest, FlatEllipseChainsStayOnTheEllipse) {
  struct Case {
    const char* entity;  // in block E, about its base (0, 0), radius 1
    double sx, sy, rotationDeg, startDeg, endDeg;
  };
  const Case cases[] = {
      {"0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1\n", 4, 1, 30, 0, 360},
      {"0\nARC\n8\n0\n10\n0\n20\n0\n40\n1\n50\n-20\n51\n280\n", 1, -4, 70, -20, 280},
      {"0\nARC\n8\n0\n10\n0\n20\n0\n40\n1\n50\n150\n51\n90\n", -4, 1, 0, 150, 450},
      // Flatter than one spline of 50 knots can follow: drawn in pieces.
      {"0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1\n", 10, 1, 15, 0, 360},
      {"0\nARC\n8\n0\n10\n0\n20\n0\n40\n1\n50\n10\n51\n300\n", 1, 40, -30, 10, 300},
  };
  for (const Case& c : cases) {
    const std::string text =
        std::string("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nE\n10\n0\n20\n0\n") + c.entity +
        "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nE\n10\n5\n20\n-3\n" +
        "41\n" + std::to_string(c.sx) + "\n42\n" + std::to_string(c.sy) + "\n50\n" +
        std::to_string(c.rotationDeg) + "\n0\nENDSEC\n0\nEOF\n";
    geomlib::DxfImportOptions options;
    options.tolerance = 0.005f;
    const geomlib::DxfConversion got = geomlib::ConvertDxfText(text, options);
    ASSERT_EQ(got.status, 0) << c.entity;
    // The ellipse, densely sampled, in the drawing's coordinates.
    const double rot = c.rotationDeg * M_PI / 180;
    std::vector<std::pair<double, double>> ellipse;
    for (int i = 0; i <= 20000; ++i) {
      const double t = (c.startDeg + (c.endDeg - c.startDeg) * i / 20000.0) * M_PI / 180;
      const double x = c.sx * std::cos(t);
      const double y = c.sy * std::sin(t);
      ellipse.emplace_back(5 + x * std::cos(rot) - y * std::sin(rot),
                           -3 + x * std::sin(rot) + y * std::cos(rot));
    }
    const auto off = [&](double x, double y) {
      double best = std::numeric_limits<double>::infinity();
      for (const auto& [ex, ey] : ellipse) best = std::min(best, std::hypot(x - ex, y - ey));
      return best;
    };
    int lines = 0;
    for (const std::string& s : SplitRows(got.rows)) {
      const Row r = ParseRow(s);
      if (r.kind != 2) continue;
      ++lines;
      for (double k : {0.0, 0.5, 1.0}) {
        EXPECT_LE(off(r.v[0] + (r.v[3] - r.v[0]) * k, r.v[1] + (r.v[4] - r.v[1]) * k), 0.04)
            << c.entity << s;
      }
    }
    EXPECT_GT(lines, 12) << c.entity;
  }
}

// Inserts nested to multiply: refused with status 4, never written.
std::string NestedInserts(int perLevel, bool withPoints) {
  std::string s = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB0\n10\n0\n20\n0\n";
  if (withPoints) {
    for (int i = 0; i < perLevel; ++i) s += "0\nPOINT\n8\n0\n10\n1\n20\n" + std::to_string(i) + "\n";
  }
  s += "0\nENDBLK\n";
  for (int level = 1; level <= 4; ++level) {
    s += "0\nBLOCK\n2\nB" + std::to_string(level) + "\n10\n0\n20\n0\n";
    for (int i = 0; i < perLevel; ++i) {
      s += "0\nINSERT\n8\n0\n2\nB" + std::to_string(level - 1) + "\n10\n0\n20\n0\n";
    }
    s += "0\nENDBLK\n";
  }
  s += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < perLevel; ++i) s += "0\nINSERT\n8\n0\n2\nB4\n10\n0\n20\n0\n";
  return s + "0\nENDSEC\n0\nEOF\n";
}

TEST(DxfImportTest, ExpansionPastTheBudget) {
  for (bool withPoints : {true, false}) {
    const geomlib::DxfConversion c = geomlib::ConvertDxfText(NestedInserts(40, withPoints), {});
    EXPECT_EQ(c.status, geomlib::kDxfTooLarge) << withPoints;
    EXPECT_TRUE(c.rows.empty());
  }
}

// A flattened circle inserted thousands of times: with arc fit each copy's
// hundreds of curve samples give a few rows, so the samples, not the rows,
// reach the budget first.
TEST(DxfImportTest, ArcFittedCurvesPastTheSampleBudget) {
  std::string s = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nE\n10\n0\n20\n0\n"
                  "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n"
                  "0\nBLOCK\n2\nF\n10\n0\n20\n0\n";
  for (int i = 0; i < 100; ++i) {
    s += "0\nINSERT\n8\n0\n2\nE\n10\n" + std::to_string(i) + "\n20\n0\n41\n4\n42\n1\n";
  }
  s += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < 90; ++i) s += "0\nINSERT\n8\n0\n2\nF\n10\n0\n20\n" + std::to_string(i) + "\n";
  s += "0\nENDSEC\n0\nEOF\n";
  WorkFolder work;  // ARCFIT.TMP goes to the current folder
  geomlib::DxfImportOptions options;
  options.arcFit = true;
  options.tolerance = 0.01f;
  const geomlib::DxfConversion c = geomlib::ConvertDxfText(s, options);
  EXPECT_EQ(c.status, geomlib::kDxfTooLarge);
  EXPECT_TRUE(c.rows.empty());
}

// A long entity copied 40,000 times by nested inserts: few rows and few
// entities, but every copy's lines are read again.
TEST(DxfImportTest, BlockCopiesPastTheLineBudget) {
  std::string s = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB0\n10\n0\n20\n0\n"
                  "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
  for (int i = 0; i < 1000; ++i) s += "999\nnote\n";
  s += "0\nENDBLK\n0\nBLOCK\n2\nB1\n10\n0\n20\n0\n";
  for (int i = 0; i < 100; ++i) s += "0\nINSERT\n8\n0\n2\nB0\n10\n" + std::to_string(i) + "\n20\n0\n";
  s += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < 400; ++i) s += "0\nINSERT\n8\n0\n2\nB1\n10\n0\n20\n" + std::to_string(i) + "\n";
  s += "0\nENDSEC\n0\nEOF\n";
  const geomlib::DxfConversion c = geomlib::ConvertDxfText(s, {});
  EXPECT_EQ(c.status, geomlib::kDxfTooLarge);
  EXPECT_TRUE(c.rows.empty());
}

TEST(DxfImportTest, FilesAndStatuses) {
  WorkFolder work;
  const fs::path out = work.Path() / "DXFTMP.QBG";
  {
    std::ofstream(out) << "old";
  }
  geomlib::DxfImportOptions options;
  // A missing DXF, an output that cannot be written, a drawing too large: the
  // old output stays.
  EXPECT_EQ(geomlib::ImportDxf(work.Path() / "none.dxf", out, options), geomlib::kDxfNoInput);
  EXPECT_EQ(geomlib::ImportDxf(Fixture("simple_R12.dxf"), work.Path() / "no" / "out.qbg", options),
            geomlib::kDxfNoOutput);
  {
    std::ofstream(work.Path() / "big.dxf") << NestedInserts(40, true);
  }
  EXPECT_EQ(geomlib::ImportDxf(work.Path() / "big.dxf", out, options), geomlib::kDxfTooLarge);
  EXPECT_EQ(ReadText(out), "old");
  // A refused file: the reason comes back, the old output stays.
  geomlib::DxfRefusal refusal;
  EXPECT_EQ(geomlib::ImportDxf(Fixture("hand_long_line.dxf"), out, options, &refusal),
            geomlib::kDxfRefused);
  EXPECT_EQ(refusal.line, 10);
  EXPECT_EQ(ReadText(out), "old");
  {
    std::ofstream(work.Path() / "one.dxf")
        << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n2.5\n20\n1\n11\n4\n21\n1\n0\nENDSEC\n0\nEOF\n";
  }
  EXPECT_EQ(geomlib::ImportDxf(work.Path() / "one.dxf", out, options), geomlib::kDxfConverted);
  EXPECT_EQ(ReadText(out),
            "2 7 0 0 2.500000 1.000000 0.0 4.000000 1.000000 0.0 0.0\r\n"
            "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n");
  // No temporary block files are left.
  for (const auto& entry : fs::directory_iterator(work.Path())) {
    EXPECT_NE(entry.path().extension(), ".B$$");
  }
}

TEST(DxfImportTest, ParseDxfNumber) {
  using geomlib::dxf::ParseDxfNumber;
  struct Case {
    const char* text;
    std::optional<float> value;
  } cases[] = {{"1.5", 1.5f},      {" -2 ", -2.0f},     {"+3", 3.0f},
               {"2*3", 6.0f},      {"1/3", 0.33333f},   {"1e39", std::nullopt},
               {"abc", std::nullopt}, {"", std::nullopt}, {"4,5", std::nullopt},
               {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e38*10", std::nullopt}};
  for (const Case& c : cases) {
    const std::optional<float> got = ParseDxfNumber(c.text);
    ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
    if (got) {
      EXPECT_FLOAT_EQ(*got, *c.value) << c.text;
    }
  }
}

}  // namespace

namespace {

// Found by fuzzing: whole-number fields (flags, layer numbers, colours) of
// huge magnitude keep their low byte instead of overflowing.
TEST(DxfImportTest, HugeWholeNumbers) {
  const std::string text =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n62\n1e30\n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nPOLYLINE\n8\n-1e30\n70\n1e20\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n20\n0\n0\nSEQEND\n"
      "0\nLWPOLYLINE\n8\nA\n70\n-1e25\n10\n0\n20\n0\n10\n2\n20\n0\n"
      "0\nENDSEC\n0\nEOF\n";
  const geomlib::DxfConversion c = geomlib::ConvertDxfText(text, {});
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(geomlib::dxf::ByteOf(256), 0);
  EXPECT_EQ(geomlib::dxf::ByteOf(-1), 255);
  EXPECT_EQ(geomlib::dxf::ByteOf(1e20), static_cast<uint8_t>(std::fmod(1e20, 256.0)));
  EXPECT_NE(c.rows.find("-999"), std::string::npos);
}

}  // namespace

namespace {

// A DXF of one ENTITIES section around entities.
std::string EntitiesDxf(const std::string& entities) {
  return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// A LINE from (1.5, 2.5) whose end X (group 11) stands on line 14.
std::string LineEndingAt(const std::string& x) {
  return EntitiesDxf("0\nLINE\n8\n0\n10\n1.5\n20\n2.5\n11\n" + x + "\n21\n2.5\n");
}

std::string RandomBytes() {
  std::mt19937 random(48);
  std::string bytes(100000, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

struct RefusedCase {
  const char* what;
  std::string text;
  int32_t line;
  std::string reason;
};

// Texts that are no DXF, and values the reader cannot take: nothing is
// converted, and the refusal names the line (counted from 1) and what stands
// there.
TEST(DxfRefusalTest, RefusedWithLineAndText) {
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20);
  // Cut after the value on line 22.
  const std::string cut = EntitiesDxf("0\nLINE\n8\n0\n10\n1\n20\n1\n11\n2\n21\n2\n0\nLINE\n8\n0\n10\n5\n");
  const std::string lw = "0\nLWPOLYLINE\n8\n0\n90\n2\n10\n0\n20\n0\n10\n4,5\n20\n1\n";
  const std::string inBlock =
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nPOINT\n8\n0\n10\nx\n20\n0\n"
      "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n"
      "0\nENDSEC\n0\nEOF\n";
  const std::string layerColour =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n62\n1.#QNAN\n0\nENDTAB\n"
      "0\nENDSEC\n" + EntitiesDxf("");
  const std::vector<RefusedCase> cases = {
      {"PNG bytes", png, 1, "\"\\x89PNG\" where a group code was due"},
      {"random bytes", RandomBytes(), 1, ""},
      {"plain text", "Shopping list\neggs\n", 1, "\"Shopping list\" where a group code was due"},
      {"empty file", "", 1, "the file is empty"},
      {"EOF alone", "0\nEOF\n", 2, "\"EOF\" where the first SECTION was due"},
      {"an entity first", "0\nLINE\n10\n1\n", 2, "\"LINE\" where the first SECTION was due"},
      {"cut inside an entity", cut.substr(0, cut.find("\n0\nENDSEC")), 22,
       "the file ends before its EOF"},
      {"code line 1O", LineEndingAt("4").replace(LineEndingAt("4").find("11\n"), 2, "1O"), 13,
       "\"1O\" where a group code was due"},
      {"4e39", LineEndingAt("4e39"), 14, "\"4e39\" is not a number a drawing can hold"},
      {"decimal comma", LineEndingAt("4,5"), 14, "\"4,5\" is not a number a drawing can hold"},
      {"1e308", LineEndingAt("1e308"), 14, "\"1e308\" is not a number a drawing can hold"},
      {"-1e308", LineEndingAt("-1e308"), 14, "\"-1e308\" is not a number a drawing can hold"},
      {"nan", LineEndingAt("nan"), 14, "\"nan\" is not a number a drawing can hold"},
      {"empty group 10", EntitiesDxf("0\nPOINT\n8\n0\n10\n\n20\n0\n"), 10,
       "\"\" is not a number a drawing can hold"},
      {"colour abc", EntitiesDxf("0\nLINE\n8\n0\n62\nabc\n10\n0\n20\n0\n11\n1\n21\n1\n"), 10,
       "\"abc\" is not a number a drawing can hold"},
      {"LWPOLYLINE vertex 4,5", EntitiesDxf(lw), 16, "\"4,5\" is not a number a drawing can hold"},
      {"81-character line", LineEndingAt(std::string(78, ' ') + "2.5"), 14,
       "\"                                        ...\" is longer than the 80 characters a "
       "value may have"},
      {"inside an inserted block", inBlock, 18, "\"x\" is not a number a drawing can hold"},
      {"layer colour", layerColour, 14, "\"1.#QNAN\" is not a number a drawing can hold"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    const geomlib::DxfConversion got = geomlib::ConvertDxfText(c.text, {});
    EXPECT_EQ(got.status, geomlib::kDxfRefused);
    EXPECT_TRUE(got.rows.empty());
    EXPECT_EQ(got.refusal.line, c.line);
    if (!c.reason.empty()) {
      EXPECT_EQ(got.refusal.text, c.reason);
    } else {
      EXPECT_NE(got.refusal.text.find("where a group code was due"), std::string::npos)
          << got.refusal.text;
    }
  }
}

// The same files, and fixtures that used to read a bad value as 0, through the
// file import: refused with the reason, the old output left byte for byte.
TEST(DxfRefusalTest, FixturesThatReadBadValuesAsZeroAreRefused) {
  WorkFolder work;
  const fs::path out = work.Path() / "DXFTMP.QBG";
  const std::string old = "1 1 0 0 1.0 1.0 0.0 0.0 0.0 0.0 0.0\r\n";
  {
    std::ofstream(out, std::ios::binary) << old;
  }
  struct Case {
    const char* fixture;
    int32_t line;
    std::string reason;
  } cases[] = {
      {"hand_no_sections.dxf", 22, "\"1e39\" is not a number a drawing can hold"},
      {"hand_long_line.dxf", 10, "\"2.5                                     ...\" is longer than "
                                 "the 80 characters a value may have"},
      {"hand_eof_in_entity.dxf", 27, "the file ends before its EOF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    geomlib::DxfRefusal refusal;
    EXPECT_EQ(geomlib::ImportDxf(Fixture(c.fixture), out, {}, &refusal), geomlib::kDxfRefused);
    EXPECT_EQ(refusal.line, c.line);
    EXPECT_EQ(refusal.text, c.reason);
    EXPECT_EQ(ReadText(out), old);
  }
}

// What a DXF may hold and still convert: a byte-order mark, comments before
// the first section, anything after EOF (never read), an expression as an
// LWPOLYLINE coordinate, blanks around codes and values, no TABLES or BLOCKS.
TEST(DxfRefusalTest, StillConverts) {
  const std::string line = "0\nLINE\n8\n0\n10\n1\n20\n2\n11\n3\n21\n4\n";
  const std::string row = "2 7 0 0 1.000000 2.000000 0.0 3.000000 4.000000 0.0 0.0";
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF" + EntitiesDxf(line), {row}},
      {"999 comments first", "999\nmade by hand\n999\n\n" + EntitiesDxf(line), {row}},
      {"bytes after EOF", EntitiesDxf(line) + "\x89PNG\r\n1O\n0\nLINE\n10\nabc\n", {row}},
      {"2*3 in an LWPOLYLINE",
       EntitiesDxf("0\nLWPOLYLINE\n8\n0\n10\n2*3\n20\n0\n10\n1/4\n20\n1\n"),
       {"2 7 0 0 6.000000 0.000000 0.0 0.250000 1.000000 0.0 0.0"}},
      {"blanks and CR LF", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n\t10 \r\n 1 \r\n"
                           "20\r\n2\r\n11\r\n3\r\n21\r\n4" + std::string(70, ' ') +
                           "\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n",
       {row}},
      {"a text value is no number", EntitiesDxf("0\nTEXT\n8\n0\n10\nabc\n1\n4,5\n" + line), {row}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const geomlib::DxfConversion got = geomlib::ConvertDxfText(c.text, {});
    EXPECT_EQ(got.status, geomlib::kDxfConverted) << got.refusal.line << " " << got.refusal.text;
    std::vector<std::string> want = c.rows;
    want.push_back(kEnd);
    EXPECT_EQ(SplitRows(got.rows), want);
  }
}

// What a conversion that stands left out: each kind of entity it cannot take,
// counted where it lies in the drawing (once for each insert of its block),
// not in a dimension's own picture, not after the ENTITIES section, not on
// a layer that was not selected; lines without length and arcs without a
// radius are dropped without being counted.
TEST(DxfSkippedTest, EntitiesLeftOutAreCounted) {
  using Skipped = std::vector<std::pair<std::string, long>>;
  const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n0\n";
  const std::string spline =
      "0\nSPLINE\n8\nCURVES\n70\n8\n71\n3\n72\n8\n73\n4\n40\n0\n40\n1\n10\n0\n20\n0\n";
  const std::string ellipse = "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n2\n21\n0\n40\n0.5\n";
  const std::string blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nCURVE\n10\n0\n20\n0\n" + spline +
                             "0\nENDBLK\n0\nENDSEC\n";
  const std::string insert = "0\nINSERT\n2\nCURVE\n8\n0\n10\n1\n20\n1\n";
  const struct {
    const char* what;
    std::string text;
    std::string layer;
    Skipped skipped;
  } cases[] = {
      {"two splines and an ellipse among lines", EntitiesDxf(line + spline + ellipse + spline + line),
       "*", {{"SPLINE", 2}, {"ELLIPSE", 1}}},
      {"a block's spline for each insert",
       blocks + EntitiesDxf(insert + insert + line), "*", {{"SPLINE", 2}}},
      {"only the selected layer", EntitiesDxf(line + spline + ellipse), "0", {{"ELLIPSE", 1}}},
      {"nothing after the ENTITIES section",
       EntitiesDxf(line) + "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n0\nLAYOUT\n0\nENDSEC\n0\nEOF\n",
       "*", {}},
      {"a zero-length line, a zero radius, a polyline's vertices",
       EntitiesDxf("0\nLINE\n8\n0\n10\n3\n20\n3\n11\n3\n21\n3\n0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n0\n"
                   "0\nPOLYLINE\n8\n0\n66\n1\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n0\nVERTEX\n8\n0\n10\n1\n"
                   "20\n0\n0\nSEQEND\n"),
       "*", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    geomlib::DxfImportOptions options;
    options.layer = c.layer;
    const geomlib::DxfConversion got = geomlib::ConvertDxfText(c.text, options);
    ASSERT_EQ(got.status, geomlib::kDxfConverted) << got.refusal.line << " " << got.refusal.text;
    Skipped skipped;
    for (const geomlib::DxfSkipped& k : got.skipped) skipped.emplace_back(k.name, k.count);
    EXPECT_EQ(skipped, c.skipped);
  }
}

// The fixtures made by ezdxf: what each holds that the import leaves out.
TEST(DxfSkippedTest, FixturesLeaveOutWhatTheyHold) {
  using Skipped = std::vector<std::pair<std::string, long>>;
  const std::pair<const char*, Skipped> cases[] = {
      {"simple_R12.dxf", {{"SOLID", 1}, {"TEXT", 1}}},
      {"simple_R2000.dxf", {{"SOLID", 1}, {"TEXT", 1}}},
      {"r2000_only_R2000.dxf", {{"MTEXT", 1}, {"ELLIPSE", 1}, {"HATCH", 1}}},
      // The dimension's arrows and text are its own picture.
      {"dimension_R12.dxf", {}},
      {"dimension_R2000.dxf", {}},
      {"blocks_R2000.dxf", {}},
      {"polylines_R2000.dxf", {}},
      {"splines_R12.dxf", {}},
  };
  for (const auto& [fixture, want] : cases) {
    SCOPED_TRACE(fixture);
    const geomlib::DxfConversion got = geomlib::ConvertDxfText(ReadText(Fixture(fixture)), {});
    ASSERT_EQ(got.status, geomlib::kDxfConverted);
    Skipped skipped;
    for (const geomlib::DxfSkipped& k : got.skipped) skipped.emplace_back(k.name, k.count);
    EXPECT_EQ(skipped, want);
  }
  // ImportDxf hands them on with the file written.
  WorkFolder work;
  std::vector<geomlib::DxfSkipped> skipped{{"OLD", 9}};
  EXPECT_EQ(geomlib::ImportDxf(Fixture("r2000_only_R2000.dxf"), "OUT.QBG", {}, nullptr, &skipped),
            geomlib::kDxfConverted);
  ASSERT_EQ(skipped.size(), 3u);
  EXPECT_EQ(skipped[1].name, "ELLIPSE");
  EXPECT_TRUE(fs::exists("OUT.QBG"));
  EXPECT_EQ(geomlib::ImportDxf(Fixture("simple_R12.dxf"), "OUT.QBG", {}, nullptr, &skipped),
            geomlib::kDxfConverted);
  EXPECT_EQ(skipped.size(), 2u);
}

}  // namespace

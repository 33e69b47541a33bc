// Offsets against the cases shapely computed (checks/offset_cases.csv, made
// by checks/make_offset_cases.py): lines compared as unordered segments,
// circles by their radius.
#include <charconv>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "shell/core/numeric_helpers.h"
#include "geometry/core/offsets.h"
#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {
namespace {

struct OffsetCase {
  std::string kind;
  double v[13];  // x1 y1 x2 y2 r distance px py ex1 ey1 ex2 ey2 er
};

std::vector<OffsetCase> ReadCases() {
  std::ifstream in(OFFSET_CASES);
  std::vector<OffsetCase> cases;
  std::string line;
  std::getline(in, line);  // the head
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    OffsetCase c;
    std::size_t at = line.find(',');
    c.kind = line.substr(0, at);
    for (double& value : c.v) {
      const char* begin = line.data() + at + 1;
      std::size_t next = line.find(',', at + 1);
      if (next == std::string::npos) next = line.size();
      std::from_chars(begin, line.data() + next, value);
      at = next;
    }
    cases.push_back(c);
  }
  return cases;
}

float F(double v) { return static_cast<float>(v); }

TEST(OffsetCsvTest, LinesAndCirclesAgreeWithShapely) {
  const std::vector<OffsetCase> cases = ReadCases();
  ASSERT_GE(cases.size(), 80u);
  int lines = 0, circles = 0;
  for (const OffsetCase& c : cases) {
    const double* v = c.v;
    SCOPED_TRACE(c.kind + " (" + std::to_string(v[0]) + "," + std::to_string(v[1]) + ")-(" +
                 std::to_string(v[2]) + "," + std::to_string(v[3]) + ") d " + std::to_string(v[5]) +
                 " side (" + std::to_string(v[6]) + "," + std::to_string(v[7]) + ")");
    if (c.kind == "line") {
      ++lines;
      float x1 = F(v[0]), y1 = F(v[1]), x2 = F(v[2]), y2 = F(v[3]);
      OffsetLine(x1, y1, x2, y2, F(v[5]), F(v[6]), F(v[7]));
      auto near = [](double ax, double ay, double bx, double by) {
        return std::hypot(ax - bx, ay - by) < 1e-5;
      };
      const bool same = near(x1, y1, v[8], v[9]) && near(x2, y2, v[10], v[11]);
      const bool swapped = near(x1, y1, v[10], v[11]) && near(x2, y2, v[8], v[9]);
      EXPECT_TRUE(same || swapped) << "got (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")";
    } else {
      ++circles;
      float cx = F(v[0]), cy = F(v[1]), r = F(v[4]);
      OffsetCircle(cx, cy, r, F(v[5]), F(v[6]), F(v[7]));
      EXPECT_NEAR(r, v[12], 1e-5);
      EXPECT_EQ(cx, F(v[0]));
      EXPECT_EQ(cy, F(v[1]));
    }
  }
  EXPECT_EQ(lines, 72);
  EXPECT_EQ(circles, 9);
}

TEST(OffsetCsvTest, EndsAreExchangedExactlyWhenTheDirectionIsAbovePi) {
  // The eight octants of the CSV, with the side point on the line: the line
  // stays, and only its order tells the exchange.
  for (const OffsetCase& c : ReadCases()) {
    if (c.kind != "line") continue;
    const double* v = c.v;
    float x1 = F(v[0]), y1 = F(v[1]), x2 = F(v[2]), y2 = F(v[3]);
    const bool above = shell::DirectionAngle(x2 - x1, y2 - y1) > 3.1415927f;
    OffsetLine(x1, y1, x2, y2, 0, F(v[6]), F(v[7]));
    EXPECT_EQ(x1, above ? F(v[2]) : F(v[0]));
    EXPECT_EQ(y1, above ? F(v[3]) : F(v[1]));
  }
  float x1 = 2, y1 = 0, x2 = 0, y2 = 0;  // exactly pi: kept
  OffsetLine(x1, y1, x2, y2, 1, 1, 1);
  EXPECT_NEAR(x1, 2, 1e-6);
  EXPECT_NEAR(x2, 0, 1e-6);
}

}  // namespace
}  // namespace qbx::geometry::testing

#pragma once
// Small tool-path files used by the golden tables, the command-line tests
// and the independent G-code check.
#include <string>
#include <string_view>
#include <vector>

namespace qbx::ncpost::fixtures {

using Lines = std::vector<std::string>;

// The expected output text of lines: each line ended by CR LF.
inline std::string Join(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// Rapid, plunge, two feed moves (the second changes the feed), rapid up.
inline constexpr std::string_view kRapidAndFeed =
    "0 1.00000000 2.00000000 0.10000000 0.00000000\r\n"
    "1 1.00000000 2.00000000 -0.25000000 5.00000000\r\n"
    "1 3.00000000 2.00000000 -0.25000000 10.00000000\r\n"
    "1 3.00000000 2.50000000 -0.25000000 10.00000000\r\n"
    "0 3.00000000 2.50000000 0.10000000 10.00000000\r\n"
    "-999.0\r\n";

// The same records split over lines, LF only, commas and short numbers.
inline constexpr std::string_view kRapidAndFeedSplit =
    "0 1\n2 .1\n0\n1,1,2\n-0.25\n5 1 3 2 -.25 10\n1\n3\n2.5\n-0.25\n10\n0 3 2.5 0.1 10\n-999\n";

// A feed-only change, then a rapid, then a move that must carry the feed.
inline constexpr std::string_view kFeedOnlyChange =
    "0 0 0 1 0\r\n"
    "1 0 0 0 4\r\n"
    "1 0 0 0 8\r\n"
    "0 0 0 1 8\r\n"
    "1 1 0 1 8\r\n"
    "-999.0\r\n";

// Arcs about (2, 1): counter-clockwise and clockwise quarters, a full
// circle, an exact half turn, a quarter, and three quarters clockwise.
inline constexpr std::string_view kArcs =
    "0 3 1 0 0\r\n"
    "3 2 2 0 6 2 1\r\n"
    "2 3 1 0 6 2 1\r\n"
    "3 3 1 0 6 2 1\r\n"
    "2 1 1 0 6 2 1\r\n"
    "3 2 0 0 6 2 1\r\n"
    "2 3 1 0 6 2 1\r\n"
    "-999.0\r\n";

// Two drill patterns in the main program's form: three standard holes, the
// cancel line, a rapid, two peck holes and their cancel line.
inline constexpr std::string_view kDrilling =
    " 0 1.0 1.0 0.5 0.0\r\n"
    " 81 1.0 1.0 -0.5 5.0 0.1 0.0\r\n"
    " 81 2.0 1.0 -0.5 5.0 0.1 0.0\r\n"
    " 81 3.0 1.0 -0.5 5.0 0.1 0.0\r\n"
    "80 3.0 1.0 -0.5 5.0\r\n"
    " 0 3.0 1.0 0.5 5.0\r\n"
    " 83 1.0 2.0 -0.75 4.0 0.1 0.25\r\n"
    " 83 2.0 2.0 -0.75 4.0 0.1 0.25\r\n"
    "80 2.0 2.0 -0.75 4.0\r\n"
    "-999.0\r\n";

// A lathe path (record X is the lathe's Z, record Y its X): approach, face
// to the shoulder, a clockwise quarter about (Z -2, X 2), face up, retract.
inline constexpr std::string_view kLathe =
    "0 0.5 1.0 0 0\r\n"
    "1 0.0 1.0 0 3\r\n"
    "1 -2.0 1.0 0 3\r\n"
    "2 -3.0 2.0 0 3 -2.0 2.0\r\n"
    "1 -3.0 2.5 0 3\r\n"
    "0 0.5 2.5 0 3\r\n"
    "-999.0\r\n";

// Lathe peck drilling on the centre line.
inline constexpr std::string_view kLatheDrilling =
    "0 0.5 0 0 0\r\n"
    "83 -1.0 0 0 2 0.1 0.25\r\n"
    "80 -1.0 0 0 2\r\n"
    "0 0.5 0 0 2\r\n"
    "-999.0\r\n";

// Lathe arcs: a clockwise quarter about (Z -2, X 2), a counter-clockwise
// quarter about (Z -4, X 2), then a clockwise full circle about (Z -4, X 2.5).
inline constexpr std::string_view kLatheArcs =
    "0 0.5 1.0 0 0\r\n"
    "1 -2.0 1.0 0 3\r\n"
    "2 -3.0 2.0 0 3 -2.0 2.0\r\n"
    "3 -4.0 3.0 0 3 -4.0 2.0\r\n"
    "2 -4.0 3.0 0 3 -4.0 2.5\r\n"
    "0 0.5 3.0 0 3\r\n"
    "-999.0\r\n";

// Drill series: holes from a level of 1.0 with R 0.1, an R plane that
// changes to 0.3 inside the series, a switch from 81 to 83 without a
// cancel, a deeper peck hole, the cancel, a slot fed at the hole-bottom Z,
// then a second series after a rapid.
inline constexpr std::string_view kDrillSeries =
    "0 1 1 1.0 0\r\n"
    "81 1 1 -0.5 5 0.1 0\r\n"
    "81 2 1 -0.5 5 0.1 0\r\n"
    "81 3 1 -0.5 5 0.3 0\r\n"
    "83 4 1 -0.5 5 0.3 0.25\r\n"
    "83 5 1 -0.7 5 0.3 0.25\r\n"
    "80 5 1 -0.7 5\r\n"
    "1 5 1 -0.7 5\r\n"
    "1 6 1 -0.7 5\r\n"
    "0 6 1 1.0 0\r\n"
    "81 1 2 -0.5 5 0.1 0\r\n"
    "80 1 2 -0.5 5\r\n"
    "-999.0\r\n";

// Holes straight after a feed that ends at their bottom Z.
inline constexpr std::string_view kHolesAfterFeed =
    "1 1 1 -0.5 6\r\n"
    "81 2 2 -0.5 6 0.1 0\r\n"
    "81 3 2 -0.5 6 0.1 0\r\n"
    "80 3 2 -0.5 6\r\n"
    "-999.0\r\n";

// A counter-clockwise quarter of radius 1 about the origin after a feed move.
inline constexpr std::string_view kQuarterAfterFeed =
    "0 1 0 0 0\r\n"
    "1 1 0 -0.1 2\r\n"
    "3 0 1 -0.1 4 0 0\r\n"
    "1 0 2 -0.1 4\r\n"
    "-999.0\r\n";

// The same quarter straight after a rapid.
inline constexpr std::string_view kQuarterAfterRapid =
    "0 1 0 -0.1 0\r\n"
    "3 0 1 -0.1 4 0 0\r\n"
    "-999.0\r\n";

// The quarter as a helix down to Z -0.9.
inline constexpr std::string_view kQuarterHelix =
    "0 1 0 0 0\r\n"
    "3 0 1 -0.9 4 0 0\r\n"
    "-999.0\r\n";

// A negative code in the middle of the path.
inline constexpr std::string_view kNegativeCode =
    "0 1 1 1 0\r\n"
    "-5 9 9 9 9\r\n"
    "1 2 1 1 3\r\n"
    "-999.0\r\n";

// A path without its end line.
inline constexpr std::string_view kNoEndLine =
    "0 1 1 1 0\r\n"
    "1 2 1 1 3\r\n";

// A field that is not a number in the second record.
inline constexpr std::string_view kBadField =
    "0 1 1 1 0\r\n"
    "1 2 1.2.3 1 3\r\n"
    "1 3 1 1 3\r\n"
    "-999.0\r\n";

// Lines, arcs, a full circle, drill points and a cancel line for the DXF.
inline constexpr std::string_view kDxf =
    "0 1 0 0 0\r\n"
    "1 2 0 0 5\r\n"
    "3 1 1 0 5 1 0\r\n"
    "2 2 0 0 5 1 0\r\n"
    "3 2 0 0 5 1 0\r\n"
    "81 3 3 -1 5 0.1 0\r\n"
    "81 4 3 -1 5 0.1 0\r\n"
    "80 4 3 -1 5\r\n"
    "-999.0\r\n";

// A record that changes only the code, then a move with that code.
inline constexpr std::string_view kCodeOnlyChange =
    "0 1 1 1 0\r\n1 1 1 1 5\r\n1 2 1 1 5\r\n-999.0\r\n";

// A first move to exactly -1000.
inline constexpr std::string_view kFirstMoveFar = "0 -1000 0 0 0\r\n-999.0\r\n";

// Moves of 0.00003, each too small to write.
inline constexpr std::string_view kSmallMoves =
    "0 1 0 0 0\r\n1 1.00003 0 0 1\r\n1 1.00006 0 0 1\r\n1 1.00009 0 0 1\r\n-999.0\r\n";

// Steps of 0.004, below the last place of two decimals.
inline constexpr std::string_view kDriftSteps =
    "0 0 0 0 0\r\n1 0.004 0 0 1\r\n1 0.008 0 0 1\r\n1 0.012 0 0 1\r\n1 0.016 0 0 1\r\n"
    "1 0.020 0 0 1\r\n-999.0\r\n";

// A path with irregular numbers: feeds changing on every move, arcs of 100,
// 30, 200, 300, 359, 360 and 2 degrees, a helix of 270 degrees, arcs just
// over and under half a turn, and a quarter of radius 3.3333.
inline constexpr std::string_view kMixed =
    "0 1.23450000 -0.67890000 0.25000000 0.00000000\r\n"
    "1 1.23450000 -0.67890000 -0.12340000 3.50000000\r\n"
    "1 2.50000000 -0.30000000 -0.12340000 7.25000000\r\n"
    "3 2.21553286 -1.49220305 -0.12340000 12.00000000 2.85795500 -1.01544966\r\n"
    "2 2.77296614 -2.17311516 -0.12340000 7.25000000 1.22365021 -2.87284377\r\n"
    "1 0.40000000 0.90000000 -0.12340000 3.50000000\r\n"
    "3 0.86915751 1.87642474 -0.12340000 7.25000000 0.72066377 1.34684981\r\n"
    "2 -0.15480204 2.56509217 -0.12340000 12.00000000 -0.23922576 1.33398347\r\n"
    "3 -0.15817975 2.58043248 -0.12340000 7.25000000 0.72242154 2.76628555\r\n"
    "2 -0.15817975 2.58043248 -0.12340000 3.50000000 0.24055180 2.13208758\r\n"
    "3 -0.19069861 2.66140893 -0.12340000 7.25000000 -2.49400812 1.68941856\r\n"
    "3 0.52345568 3.44561786 -0.42340000 12.00000000 0.55848300 2.69643625\r\n"
    "1 -1.10000000 0.20000000 -0.42340000 7.25000000\r\n"
    "2 -3.14611211 -0.27232341 -0.42340000 3.50000000 -2.12099510 -0.04508978\r\n"
    "3 -1.41570859 -1.05681607 -0.42340000 7.25000000 -2.27748727 -0.65701924\r\n"
    "1 0.00000000 0.00000000 -0.42340000 12.00000000\r\n"
    "2 -1.60083828 -4.43385775 -0.42340000 7.25000000 -3.01734802 -1.41650974\r\n"
    "0 -1.60083828 -4.43385775 0.50000000 7.25000000\r\n"
    "-999.0\r\n";

struct NamedFixture {
  std::string_view name;
  std::string_view text;
};

// Every fixture that is a mill path (the independent G-code check posts each).
inline constexpr NamedFixture kMillFixtures[] = {
    {"rapid-and-feed", kRapidAndFeed},   {"rapid-and-feed-split", kRapidAndFeedSplit},
    {"feed-only-change", kFeedOnlyChange}, {"arcs", kArcs},
    {"drilling", kDrilling},             {"quarter-after-feed", kQuarterAfterFeed},
    {"quarter-after-rapid", kQuarterAfterRapid}, {"quarter-helix", kQuarterHelix},
    {"negative-code", kNegativeCode},    {"no-end-line", kNoEndLine},
    {"dxf-path", kDxf},                  {"code-only-change", kCodeOnlyChange},
    {"first-move-far", kFirstMoveFar},   {"small-moves", kSmallMoves},
    {"drift-steps", kDriftSteps},        {"mixed", kMixed},
    {"drill-series", kDrillSeries},      {"holes-after-feed", kHolesAfterFeed},
};

// Every fixture that is a lathe path.
inline constexpr NamedFixture kLatheFixtures[] = {
    {"lathe", kLathe},
    {"lathe-arcs", kLatheArcs},
    {"lathe-drilling", kLatheDrilling},
};

}  // namespace qbx::ncpost::fixtures

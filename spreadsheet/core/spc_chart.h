#pragma once
// The numbers of the X-bar/R control chart: a block of cells selected on a
// sheet, each row one subgroup and each column one measurement position,
// turned into subgroup means and ranges, their centre lines and the control
// limits with the classical factors A2, D4 and D3.
//
// The chart reads the sheet through a narrow reader (first selected range,
// the number of a cell, the workbook's name), so it is tested without a sheet.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace qbx::spreadsheet::spc {

inline constexpr int kMaxSubgroups = 25;     // selected rows taken
inline constexpr int kMaxSubgroupSize = 5;   // selected columns taken
inline constexpr int kFactorTableSize = 26;  // factors by subgroup size 0..25

inline constexpr const char* kChartMessageTitle = "SPC Chart";
inline constexpr const char* kTooLargeMessage = "More than 25 Rows, or 5 Columns Selected";

// One selected range as the sheet reports it; a range with no rows or no
// columns has its last row or column before its first.
struct SelectionRange {
  int32_t r1 = 1, c1 = 1, r2 = 0, c2 = 0;
};

// What the chart needs of a sheet.
class SheetReader {
 public:
  virtual ~SheetReader() = default;
  // The first selected range (index 0).
  virtual SelectionRange FirstSelection() const = 0;
  // The number the sheet gives for a cell (empty, text and error cells: 0).
  virtual double NumberRC(int32_t row, int32_t col) const = 0;
  // The workbook's name ("Sheet1" for a book never saved, else its path).
  virtual std::string TableName() const = 0;
};

// The factor tables, 32-bit floats by subgroup size; entries 0 and 1 are 0.
struct ControlFactors {
  std::array<float, kFactorTableSize> a2{};
  std::array<float, kFactorTableSize> d4{};
  std::array<float, kFactorTableSize> d3{};
};

// Fills entries 2..25 of the three tables with the published constants.
void LoadControlFactors(ControlFactors& factors);

// Everything the chart keeps for the whole run of the program. All numbers
// are 0 until the first successful read.
struct ChartNumbers {
  double sampleValues[kMaxSubgroups + 1][kMaxSubgroupSize + 1] = {};
  int32_t subgroupCount = 0;  // k
  int32_t subgroupSize = 0;   // n
  double subgroupMeans[kMaxSubgroups + 1] = {};
  double subgroupRanges[kMaxSubgroups + 1] = {};
  double grandMean = 0;
  double meanRange = 0;
  double xbarUCL = 0, xbarLCL = 0;
  double rangeUCL = 0, rangeLCL = 0;
  ControlFactors factors;
  std::string chartTitle;
  bool noChart = true;
};

enum class ReadOutcome {
  kNoSheet,  // no sheet: nothing changed
  kEmpty,    // the range has no rows or no columns: noChart set, numbers kept
  kRead,     // every number replaced, noChart cleared
};

// Reads the first selected range of sheet (null: no sheet) into chart. A range
// taller than 25 rows or wider than 5 columns is cut to its top-left 25 x 5
// after tooLarge has been called once (it shows the message and returns when
// the user has closed it).
ReadOutcome ReadSubgroups(ChartNumbers& chart, const SheetReader* sheet,
                          const std::function<void()>& tooLarge);

// ---- Placing values on the chart ----------------------------------------
// Chart coordinates: x from 0 (left) to 100 (right), y from 100 (top) to
// -100 (bottom); the X-bar chart around y = 50, the R chart around y = -50.

inline constexpr double kXbarBase = 50;
inline constexpr double kRangeBase = -50;
inline constexpr double kBandHalfHeight = 37.5;
inline constexpr double kSmallestSpan = 0.000001;
inline constexpr double kAxisX = 11;
inline constexpr double kPlotWidth = 89;

// The vertical scale of one chart: centre c, limits U and L, base line y0.
struct ChartScale {
  double centre = 0, upper = 0, lower = 0, base = 0;
  double factor = 0;  // chart units per unit of value
  double Y(double value) const { return base + (value - centre) * factor; }
};

// The band's half-height is the larger distance of a limit from the centre,
// so the limit further from the centre lies 37.5 from the base line, for
// negative values as for positive ones. A point farther from the centre than
// both limits (farthest, the largest distance of a point) takes the limit's
// place, so every point and both limits lie inside the chart's half with the
// band's margin to spare. A span of 0.000001 or less is never divided by.
ChartScale MakeScale(double centre, double upper, double lower, double base, double farthest = 0);
ChartScale XbarScale(const ChartNumbers& chart);
ChartScale RangeScale(const ChartNumbers& chart);

// The x of subgroup i (from 0) of k: the first on the axis.
double SubgroupX(int i, int k);

}  // namespace qbx::spreadsheet::spc

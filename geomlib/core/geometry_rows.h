#pragma once
// Entity rows of the geometry file, the one form in which the library hands
// geometry to the geometry window (engraved text, imported drawings).
//
// A row is eleven fields separated by one blank: kind, colour, layer, mark
// (whole numbers), then X1, Y1, R, X2, Y2, A1, A2 (reals in fixed point with
// six decimals, no padding, "." whatever the locale), ended by CR LF. The row
// "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0" ends the entity part of a file.
#include <cstdint>
#include <string>
#include <string_view>

namespace qbx::geomlib {

inline constexpr int16_t kRowPoint = 1;
inline constexpr int16_t kRowLine = 2;
inline constexpr int16_t kRowArc = 3;

inline constexpr std::string_view kGeometryEndRow = "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";

struct GeometryRow {
  int16_t kind = 0;
  int16_t color = 0;
  int16_t layer = 0;
  int32_t mark = 0;
  float x1 = 0, y1 = 0, r = 0, x2 = 0, y2 = 0, a1 = 0, a2 = 0;  // angles in degrees
};

// A real written with six decimals: 0.5f -> "0.500000", -2 -> "-2.000000".
std::string RowReal(float value);

// Appends the row with every real field written by RowReal.
void AppendGeometryRow(std::string& out, const GeometryRow& row);

// Appends a line row in the short form that leaves the fields a line does not
// use as "0.0": "2 <colour> <layer> 0 X1 Y1 0.0 X2 Y2 0.0 0.0".
void AppendLineRow(std::string& out, int16_t color, int16_t layer, float x1, float y1,
                   float x2, float y2);

// Appends a point row: "1 <colour> <layer> 0 X Y 0.0 0.0 0.0 0.0 0.0".
void AppendPointRow(std::string& out, int16_t color, int16_t layer, float x, float y);

// Appends an arc row, angles in degrees, counter-clockwise from a1 to a2:
// "3 <colour> <layer> 0 CX CY R 0.0 0.0 A1 A2".
void AppendArcRow(std::string& out, int16_t color, int16_t layer, float cx, float cy, float r,
                  float a1, float a2);

// Appends the end row.
void AppendGeometryEndRow(std::string& out);

}  // namespace qbx::geomlib

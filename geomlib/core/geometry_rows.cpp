/*
 * Builds the geometry text by appending to a string the caller owns, so rows come out in call
 * order after whatever it already holds. Whole numbers carry their own trailing blank but reals do
 * not, so each writer places the blanks between reals itself. The end row has to be appended after
 * the last entity row.
 */
#include "geomlib/core/geometry_rows.h"

#include "platform/format/picture_format.h"

namespace qbx::geomlib {

namespace {

constexpr std::string_view kRowEnd = "\r\n";

void AppendInteger(std::string& out, int64_t n) {
  out += std::to_string(n);
  out += ' ';
}

}  // namespace

std::string RowReal(float value) { return qbx::format::FormatNumber(value, "0.000000"); }

void AppendGeometryRow(std::string& out, const GeometryRow& row) {
  AppendInteger(out, row.kind);
  AppendInteger(out, row.color);
  AppendInteger(out, row.layer);
  AppendInteger(out, row.mark);
  const float reals[] = {row.x1, row.y1, row.r, row.x2, row.y2, row.a1, row.a2};
  // The blank after mark already separates X1, so only the reals from Y1 on get a leading one.
  bool first = true;
  for (float v : reals) {
    if (!first) out += ' ';
    first = false;
    out += RowReal(v);
  }
  out += kRowEnd;
}

void AppendLineRow(std::string& out, int16_t color, int16_t layer, float x1, float y1,
                   float x2, float y2) {
  AppendInteger(out, kRowLine);
  AppendInteger(out, color);
  AppendInteger(out, layer);
  // Mark is fixed at 0 and brings its own blank, because RowReal adds none.
  out += "0 ";
  out += RowReal(x1);
  out += ' ';
  out += RowReal(y1);
  out += " 0.0 ";
  out += RowReal(x2);
  out += ' ';
  out += RowReal(y2);
  out += " 0.0 0.0";
  out += kRowEnd;
}

void AppendPointRow(std::string& out, int16_t color, int16_t layer, float x, float y) {
  AppendInteger(out, kRowPoint);
  AppendInteger(out, color);
  AppendInteger(out, layer);
  out += "0 ";
  out += RowReal(x);
  out += ' ';
  out += RowReal(y);
  out += " 0.0 0.0 0.0 0.0 0.0";
  out += kRowEnd;
}

void AppendArcRow(std::string& out, int16_t color, int16_t layer, float cx, float cy, float r,
                  float a1, float a2) {
  AppendInteger(out, kRowArc);
  AppendInteger(out, color);
  AppendInteger(out, layer);
  out += "0 ";
  out += RowReal(cx);
  out += ' ';
  out += RowReal(cy);
  out += ' ';
  out += RowReal(r);
  // X2 and Y2 are filled so that the angles stay in fields ten and eleven.
  out += " 0.0 0.0 ";
  out += RowReal(a1);
  out += ' ';
  out += RowReal(a2);
  out += kRowEnd;
}

void AppendGeometryEndRow(std::string& out) {
  out += kGeometryEndRow;
  out += kRowEnd;
}

}  // namespace qbx::geomlib

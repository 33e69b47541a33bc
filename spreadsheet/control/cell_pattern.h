#pragma once
// The brush style of a cell pattern code (1 solid, 2..18 hatches), the same
// on screen and on paper.
#include <Qt>

#include <cstdint>

namespace qbx::spreadsheet::control {

inline Qt::BrushStyle CellPatternStyle(int16_t p) {
  switch (p) {
    case 1: return Qt::SolidPattern;
    case 2: return Qt::Dense4Pattern;
    case 3: return Qt::Dense2Pattern;
    case 4: return Qt::Dense6Pattern;
    case 5: case 11: return Qt::HorPattern;
    case 6: case 12: return Qt::VerPattern;
    case 7: case 13: return Qt::FDiagPattern;
    case 8: case 14: return Qt::BDiagPattern;
    case 9: case 15: return Qt::CrossPattern;
    case 10: case 16: return Qt::DiagCrossPattern;
    case 17: return Qt::Dense6Pattern;
    case 18: return Qt::Dense7Pattern;
    default: return Qt::NoBrush;
  }
}

}  // namespace qbx::spreadsheet::control

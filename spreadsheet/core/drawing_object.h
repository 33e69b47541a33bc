#pragma once
// Drawing objects on a sheet: lines, rectangles, ovals, arcs, polygons, a line
// chart of a range, buttons, check boxes and drop-down lists. Places are in
// twips from the top left corner of cell A1 at 100 %.
#include <cstdint>
#include <string>
#include <vector>

namespace qbx::spreadsheet {

// The type codes are the drawing modes that make them.
enum class ObjectType : int16_t { Line = 1, Rectangle = 2, Oval = 3, Arc = 4, Chart = 5, Button = 7, Polygon = 8,
                                  CheckBox = 9, DropDown = 10 };

inline bool IsObjectType(int code) { return code >= 1 && code <= 10 && code != 6; }
inline bool IsFilledShape(ObjectType t) {
  return t == ObjectType::Rectangle || t == ObjectType::Oval || t == ObjectType::Arc || t == ObjectType::Polygon;
}

struct DrawingObject {
  ObjectType type = ObjectType::Rectangle;
  int32_t x = 0, y = 0, width = 0, height = 0;  // twips
  std::string name;
  // line: style 0 none, 1 solid, 2 dash, 3 dot, 4 dash dot, 5 dash dot dot; colour 0x00BBGGRR; weight in twips
  int16_t lineStyle = 1;
  uint32_t lineColor = 0;
  int16_t lineWeight = 15;
  // fill of the filled shapes: pattern code as for cells
  int16_t pattern = 1;
  uint32_t patternFg = 0xFFFFFF, patternBg = 0xFFFFFF;
  std::vector<std::pair<int32_t, int32_t>> points;  // polygon, relative to x, y
  bool lineFlipped = false;                         // a line from bottom left to top right
  std::string caption;                              // button, check box
  std::string linkedCell;                           // check box, drop-down ("B4")
  std::string itemRange;                            // drop-down items ("D1:D5")
  std::string sourceRange;                          // chart data ("A1:C10")
  bool operator==(const DrawingObject&) const = default;
};

}  // namespace qbx::spreadsheet

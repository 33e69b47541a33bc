#pragma once
// Typed wrappers of the library's four report calculators. Each owns the
// buffer the library writes into (512 bytes for the triangle, 2048 for the
// others) and gives back the status with the text. Like the other wrappers,
// each resolves its name at its first call and throws LibraryError when the
// library or the name cannot be found.
#include <cstdint>
#include <string>

namespace qbx::shell::lib {

struct ReportText {
  int32_t status = 0;
  std::string text;  // CR LF lines; empty when nothing was written
};

// Statuses: 0 solved; 1 no side, 2 too few values, 3 no triangle from the
// sides, 4 angles of 180 or more, 5 no triangle from two sides and an angle.
ReportText Triangle(float sideA, float sideB, float sideC, float angleA, float angleB,
                    float angleC);
// Status -1 written, 0 a zero pitch, percent, wire size or diameter.
ReportText ThreadCalc(int16_t threadType, int16_t threadClass, bool external, bool unified,
                      float pitch, float percent, float wireSize, float majorDiameter,
                      float engagement);
// Status 0 written, 1 a zero given value (shapes 1 to 3), -1 an impossible polygon.
ReportText PolyCalc(int16_t shape, int16_t given, float flats, float stock);
// Status 0 written, 1 a zero pitch, 2 a zero pressure angle, 3 one tooth or fewer.
ReportText Gears(int16_t stub, float circularPitch, float diametralPitch, float pressureAngle,
                 float teeth);

}  // namespace qbx::shell::lib

// The text engraving entry point.
#include <exception>
#include <string>

#include "geomlib/core/engraver.h"
#include "geomlib/exports/qbxlib32.h"

extern "C" int16_t ingraver(int32_t font, float widthFactor, float startX, float startY,
                            float height, float arcCenterX, float arcCenterY, float arcRadius,
                            float arcStartAngle, float baseAngle, float spacing,
                            const char* text, const char* fontFolder, int32_t mirror) {
  if (fontFolder == nullptr) return qbx::geomlib::kEngraveFontMissing;
  try {
    // A null text is an empty one: refused with status 4 after the font test.
    const std::string textCopy(text != nullptr ? text : "");
    const std::string folderCopy(fontFolder);
    qbx::geomlib::EngraveRequest request;
    request.font = font;
    request.widthFactor = widthFactor;
    request.startX = startX;
    request.startY = startY;
    request.height = height;
    request.arcCenterX = arcCenterX;
    request.arcCenterY = arcCenterY;
    request.arcRadius = arcRadius;
    request.arcStartAngle = arcStartAngle;
    request.baseAngle = baseAngle;
    request.spacing = spacing;
    request.text = textCopy;
    request.fontFolder = folderCopy;
    request.mirror = (mirror & 0xFF) != 0;
    return qbx::geomlib::Engrave(request);
  } catch (const std::exception&) {
    // Out of memory for the rows of an enormous text: nothing was written.
    return qbx::geomlib::kEngraveNotWritten;
  }
}

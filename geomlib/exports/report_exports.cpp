// The four report entry points: the report is built whole, then copied into
// the caller's buffer only on success. Nothing may throw across this boundary.
#include <cstring>

#include "geomlib/core/gear_report.h"
#include "geomlib/core/polygon_report.h"
#include "geomlib/core/thread_report.h"
#include "geomlib/core/triangle_report.h"
#include "geomlib/exports/qbxlib32.h"

namespace {

// Copies the text and its NUL over the buffer when the status is success.
template <typename Build>
int32_t Report(char* buffer, int32_t missing, int32_t success, Build build) {
  if (buffer == nullptr) return missing;
  try {
    const qbx::geomlib::ReportResult r = build();
    if (r.status == success) std::memcpy(buffer, r.text.c_str(), r.text.size() + 1);
    return r.status;
  } catch (...) {
    return missing;
  }
}

}  // namespace

extern "C" {

int32_t Triangle(float sideA, float sideB, float sideC, float angleA, float angleB,
                 float angleC, char* report) {
  return Report(report, 1, 0, [&] {
    return qbx::geomlib::TriangleReport(sideA, sideB, sideC, angleA, angleB, angleC);
  });
}

int32_t ThreadCalc(int16_t threadType, int16_t threadClass, int16_t external, int16_t unified,
                   float pitch, float percent, float wireSize, float majorDiameter,
                   float engagement, char* report) {
  return Report(report, 0, -1, [&] {
    qbx::geomlib::ThreadInput in;
    in.system = threadType;
    in.threadClass = threadClass;
    in.external = external != 0;
    in.unified = unified != 0;
    in.pitch = pitch;
    in.percent = percent;
    in.wireSize = wireSize;
    in.majorDiameter = majorDiameter;
    in.engagement = engagement;
    return qbx::geomlib::ThreadReport(in);
  });
}

int32_t PolyCalc(int16_t shape, int16_t given, float flats, float stock, char* report) {
  return Report(report, 1, 0,
                [&] { return qbx::geomlib::PolygonReport(shape, given, flats, stock); });
}

int32_t Gears(int16_t stub, float circularPitch, float diametralPitch, float pressureAngle,
              float teeth, char* report) {
  return Report(report, 1, 0, [&] {
    return qbx::geomlib::GearReport(stub, circularPitch, diametralPitch, pressureAngle, teeth);
  });
}

}  // extern "C"

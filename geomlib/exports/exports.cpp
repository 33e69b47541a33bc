// The exported entry points: each checks its pointers, converts the C types
// and calls the library core. Nothing may throw across this boundary.
#include "geomlib/exports/qbxlib32.h"

#include <cstring>
#include <string_view>

#include "geomlib/core/clipping.h"
#include "geomlib/core/distances.h"
#include "geomlib/core/entity_trim.h"
#include "geomlib/core/evaluator.h"
#include "geomlib/core/geometry.h"
#include "geomlib/core/intersections.h"
#include "geomlib/core/library_state.h"
#include "geomlib/core/macro_removal.h"

// Adapts the C calls for clipping, distances, intersections, evaluation and trimming to the C++
// core. Single results go back through Put, while drawing records are copied in by Unpack and out
// by Pack. The tolerance, the report decimals and the intersection that GetResults reads live in
// the shared State(), so they outlast a call. The record copies are raw bytes: this assertion
// holds the two sizes equal, but the field order of both structs must be kept in step by hand.
static_assert(sizeof(QbxEntityHead) == sizeof(qbx::geomlib::EntityHead));

namespace {

// A null target skips that result, so a caller can leave out outputs it does not need. T is
// deduced from both arguments, which must therefore agree exactly; that is why GetResults casts
// its tangent flag to int16_t.
template <typename T>
void Put(T* target, T value) {
  if (target != nullptr) *target = value;
}

// A null record gives the default head, which lets trimmer run with an edge left out. Copying the
// bytes avoids reading the caller's memory through an unrelated struct type.
qbx::geomlib::EntityHead Unpack(const QbxEntityHead* record) {
  qbx::geomlib::EntityHead head{};
  if (record != nullptr) std::memcpy(&head, record, sizeof head);
  return head;
}

// Writes the numeric head alone, so whatever the caller's record holds after it stays untouched.
void Pack(QbxEntityHead* record, const qbx::geomlib::EntityHead& head) {
  if (record != nullptr) std::memcpy(record, &head, sizeof head);
}

}  // namespace

extern "C" {

// A null pointer keeps the current setting.
void Setdgr(const int16_t* decimals) {
  if (decimals != nullptr) qbx::geomlib::State().reportDecimals = *decimals;
}

void SetClipBounds(float top, float bottom, float right, float left) {
  qbx::geomlib::SetClipBounds(top, bottom, right, left);
}

// The four coordinates are both input and output, since the core takes them from the caller's own
// variables. One null pointer gives 2 before any of them is read.
int16_t Clipper(float* x1, float* y1, float* x2, float* y2) {
  if (x1 == nullptr || y1 == nullptr || x2 == nullptr || y2 == nullptr) return 2;
  return qbx::geomlib::Clipper(*x1, *y1, *x2, *y2);
}

int16_t Outcode(float x, float y) { return qbx::geomlib::Outcode(x, y); }

// The status is written first; when it is not 0 the centre and radius keep the values the caller
// had in them.
void Circle3pt(float x1, float y1, float x2, float y2, float x3, float y3, float* centerX,
               float* centerY, float* radius, int16_t* status) {
  const auto c = qbx::geomlib::Circle3pt(x1, y1, x2, y2, x3, y3);
  Put(status, c.status);
  if (c.status != 0) return;
  Put(centerX, c.centerX);
  Put(centerY, c.centerY);
  Put(radius, c.radius);
}

void GetChecktan(float* tolerance) { Put(tolerance, qbx::geomlib::State().tangencyTolerance); }

void SetChecktan(const float* tolerance) {
  if (tolerance != nullptr) qbx::geomlib::State().tangencyTolerance = *tolerance;
}

// Computes nothing: it copies the intersection now held in the shared state. The tangent flag
// comes out as -1 for true and 0 for false, so test it against 0, not 1.
void GetResults(float* x1, float* y1, float* x2, float* y2, int16_t* tangent) {
  const auto& r = qbx::geomlib::State().intersection;
  Put(x1, r.x1);
  Put(y1, r.y1);
  Put(x2, r.x2);
  Put(y2, r.y2);
  Put(tangent, static_cast<int16_t>(r.tangent ? -1 : 0));
}

void Dist_Two_Circles(float x1, float y1, float r1, float x2, float y2, float r2,
                      float* distance) {
  Put(distance, qbx::geomlib::DistTwoCircles(x1, y1, r1, x2, y2, r2));
}

void Dist_Two_Lines(float ax1, float ay1, float ax2, float ay2, float bx1, float by1,
                    float bx2, float by2, float* distance) {
  Put(distance, qbx::geomlib::DistTwoLines(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2));
}

void Dist_Pt_Line(float px, float py, float x1, float y1, float x2, float y2,
                  float* distance) {
  Put(distance, qbx::geomlib::DistPtLine(px, py, x1, y1, x2, y2));
}

// The core writes into locals, so either output pointer may be null.
void Mid_Point(float x1, float y1, float x2, float y2, float* midX, float* midY) {
  float mx = 0, my = 0;
  qbx::geomlib::MidPoint(mx, my, x1, y1, x2, y2);
  Put(midX, mx);
  Put(midY, my);
}

void Intersect_CC(float x1, float y1, float r1, float x2, float y2, float r2,
                  int16_t* status) {
  Put(status, qbx::geomlib::IntersectCC(x1, y1, r1, x2, y2, r2));
}

void Intersect_LC(float x1, float y1, float x2, float y2, float centerX, float centerY,
                  float radius, int16_t* status) {
  Put(status, qbx::geomlib::IntersectLC(x1, y1, x2, y2, centerX, centerY, radius));
}

void Intersect_LL(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                  float by2, int16_t* status) {
  Put(status, qbx::geomlib::IntersectLL(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2));
}

int32_t Orient(float* angle, float x1, float y1, float x2, float y2, float x3, float y3) {
  const auto o = qbx::geomlib::Orient(x1, y1, x2, y2, x3, y3);
  Put(angle, o.angle);
  return o.turn;
}

// Here yMax is the last parameter, but the core takes it fourth, right after xMax. All are floats,
// so a swapped order would still compile. The four outputs are passed on as dereferenced pointers,
// not through Put, so one null skips the whole call.
void ArcRect(float* xMin, float* yMin, float* xMax, float centerX, float centerY,
             float radius, float startAngle, float endAngle, float* yMax) {
  if (xMin == nullptr || yMin == nullptr || xMax == nullptr || yMax == nullptr) return;
  qbx::geomlib::ArcRect(*xMin, *yMin, *xMax, *yMax, centerX, centerY, radius, startAngle, endAngle);
}

// A null expression is evaluated as empty text. The value and position are written even when the
// returned error is not 0, so check the error before using the value.
int16_t Eval(const char* expression, float* value, int16_t* errorPos) {
  const std::string_view text = expression != nullptr ? std::string_view(expression) : "";
  const auto r = qbx::geomlib::Eval(text);
  Put(value, r.value);
  Put(errorPos, r.position);
  return r.error;
}

// Works on copies of all four records, taken before anything is written back, so an edge may be
// the same record as the element. Both pieces are packed back whatever the status is. If element
// and secondPiece are one record, the second piece is written last and remains.
int32_t trimmer(const QbxEntityHead* edge1, const QbxEntityHead* edge2, QbxEntityHead* element,
                QbxEntityHead* secondPiece, float pickX, float pickY) {
  if (element == nullptr || secondPiece == nullptr) return 0;
  const auto e1 = Unpack(edge1);
  const auto e2 = Unpack(edge2);
  auto el = Unpack(element);
  auto second = Unpack(secondPiece);
  const int32_t status = qbx::geomlib::TrimEntities(e1, e2, el, second, pickX, pickY);
  Pack(element, el);
  Pack(secondPiece, second);
  return status;
}

void RemoveMacro(const char* machine, int32_t macroNumber) {
  if (machine == nullptr) return;
  try {
    qbx::geomlib::RemoveMacro(machine, macroNumber);
  } catch (...) {
    // A profile write that fails leaves the file as it was; nothing to report.
  }
}

}  // extern "C"

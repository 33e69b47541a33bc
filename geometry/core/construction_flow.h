#pragma once
// What every construction command of the Point, Line, Circle and Other menus
// shares: the prompt, pick steps that share one "a failed pick skips every
// later pick" flag, position and value steps, reading typed points in lathe
// mode, choosing between two library results, the messages, and adding the
// new entity only when every value of it is finite. The idle prompt comes
// back when the run ends, whatever happened.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/core/ecoords.h"
#include "geometry/core/tangents.h"
#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

namespace construction_messages {
inline constexpr const char* kNoIntersection = "Entities do not intersect !";
inline constexpr const char* kSamePoints = "Error, Start & End points are the same";
inline constexpr const char* kOffsetNotPositive = "Error, Offset must be greater than 0";
inline constexpr const char* kDistanceNotPositive = "Error, Distance must be greater than 0";
inline constexpr const char* kRadiusNotPositive = "Error, Radius must be greater than 0";
inline constexpr const char* kZeroRadius = "Zero Radius";
inline constexpr const char* kStraightLine = "Error, Points form a straight line";
inline constexpr const char* kRadiusWillNotFit = "Radius Will Not Fit";
inline constexpr const char* kBoxZeroSize = "Error, Width / Height Cannot be Zero";
inline constexpr const char* kNoTangentLine = "No Tangent Line Possible";
inline constexpr const char* kOutOfRange = "Error, the result would be out of range";
}  // namespace construction_messages

// The degree-to-radian factor the commands use.
inline constexpr double kDegreesToRadians = 0.0174532925;
// 2 pi as a 32-bit value: the end angle of a full circle.
inline constexpr float kFullCircle = 6.2831855f;

// An entity picked by a pick step, with the click that picked it.
struct Picked : PickedElement {
  int slot = 0;  // 0: none
  explicit operator bool() const { return slot != 0; }
};

// One run of a command. Ends with ResetPrompt.
class ConstructionRun {
 public:
  ConstructionRun(Drawing& drawing, WindowSeam& window) : drawing_(drawing), window_(window) {}
  ~ConstructionRun() { ResetPrompt(window_); }
  ConstructionRun(const ConstructionRun&) = delete;
  ConstructionRun& operator=(const ConstructionRun&) = delete;

  Drawing& drawing() { return drawing_; }
  WindowSeam& window() { return window_; }
  DrawingState& state() { return drawing_.State; }
  WindowView& view() { return window_.View(); }

  void Prompt(const std::string& text) { window_.SetPrompt(text); }

  // A pick step: prompt, pick, again on a kind it does not accept. A pick
  // that finds nothing fails the step and every later pick step of the run
  // (they return nothing at once). kinds are entity kinds (1 point, 2 line,
  // 3 arc or circle).
  Picked Pick(const std::string& prompt, std::initializer_list<int16_t> kinds);
  bool PickFailed() const { return pickFailed_; }

  // A position step: runs even after a failed pick. The left click, or
  // nothing.
  std::optional<Click> Position(const std::string& text);

  // A value step on the shared coordinate dialog: true only for OK.
  bool Value(const EcoordsRow& row, const EcoordsTexts& texts) {
    return ShowEcoords(window_, row, texts);
  }

  // A message box with only OK; the run ends after it.
  void Fail(const std::string& message);

  // Adds the entity (Color EntityColor, Layer EntityLayer) through AddEntity
  // when every value is finite; else "Error, the result would be out of
  // range" and nothing is added. Returns the slot, or 0.
  int Add(Entity entity);

 private:
  Drawing& drawing_;
  WindowSeam& window_;
  bool pickFailed_ = false;
};

// Records of each kind with the other values 0.
Entity PointEntity(float x, float y);
Entity LineEntity(float x1, float y1, float x2, float y2);
Entity CircleEntity(float cx, float cy, float r);
Entity ArcEntity(float cx, float cy, float r, float a1, float a2);
Entity TextEntity(float x, float y, float height, std::string font, std::string text);

// A number as a 32-bit value; beyond the float range an infinity of its sign.
float NarrowToFloat(double v);

// Every numeric value of the record is finite.
bool IsFinite(const Entity& entity);

// The two values of a typed point as the window's (horizontal, vertical):
// exchanged in lathe mode, where the first field is the vertical X.
void TypedPoint(float first, float second, float& x, float& y);
// The texts of fields a and b for a point, the other way round.
void FillPoint(EcoordsTexts& texts, int fieldA, int fieldB, float x, float y);

// The two ends of a line or arc record; of an arc the points at A1 and A2.
void EntityEnds(const Entity& e, float& x1, float& y1, float& x2, float& y2);

}  // namespace qbx::geometry

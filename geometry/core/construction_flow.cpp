/*
 * Takes a construction command from its picks and typed values to a stored entity. A pick step
 * hands back the picked record with its click, the record builders fill in the values their kind
 * uses, and Add stamps color and layer, then refuses what is not finite before AddEntity sees it.
 * The point helpers apply the lathe exchange in both directions, so typed and displayed values
 * agree.
 */
#include "geometry/core/construction_flow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"
#include "shell/core/program_state.h"
#include "geometry/core/tables.h"
#include "geometry/core/waits.h"

namespace qbx::geometry {

Picked ConstructionRun::Pick(const std::string& prompt, std::initializer_list<int16_t> kinds) {
  Picked picked;
  if (pickFailed_) return picked;
  while (true) {
    window_.SetPrompt(prompt);
    const std::optional<EntityPick> pick = PickEntityAt(drawing_, window_);
    if (!pick) {
      pickFailed_ = true;
      return picked;
    }
    const Entity& e = drawing_.Entities[pick->slot];
    if (std::find(kinds.begin(), kinds.end(), e.Kind) != kinds.end()) {
      picked.slot = pick->slot;
      picked.entity = e;
      picked.pickX = pick->click.x;
      picked.pickY = pick->click.y;
      return picked;
    }
  }
}

std::optional<Click> ConstructionRun::Position(const std::string& text) {
  return IndicatePoint(window_, text);
}

void ConstructionRun::Fail(const std::string& message) {
  window_.Prompter().Message(message, shell::MessageButtons::Ok);
}

int ConstructionRun::Add(Entity entity) {
  entity.Color = shell::Program().EntityColor;
  entity.Layer = drawing_.State.EntityLayer;
  // NarrowToFloat may have put an infinity in the record; testing here keeps it out of the
  // drawing.
  if (!IsFinite(entity)) {
    Fail(construction_messages::kOutOfRange);
    return 0;
  }
  return AddEntity(drawing_, window_, entity);
}

Entity PointEntity(float x, float y) {
  Entity e;
  e.Kind = entity_kind::kPoint;
  e.X1 = x;
  e.Y1 = y;
  return e;
}

Entity LineEntity(float x1, float y1, float x2, float y2) {
  Entity e;
  e.Kind = entity_kind::kLine;
  e.X1 = x1;
  e.Y1 = y1;
  e.X2 = x2;
  e.Y2 = y2;
  return e;
}

Entity ArcEntity(float cx, float cy, float r, float a1, float a2) {
  Entity e;
  e.Kind = entity_kind::kArc;
  e.X1 = cx;
  e.Y1 = cy;
  e.R = r;
  e.A1 = a1;
  e.A2 = a2;
  return e;
}

// A circle is an arc from 0 to 2 pi, so a step that accepts arcs accepts circles too.
Entity CircleEntity(float cx, float cy, float r) { return ArcEntity(cx, cy, r, 0.0f, kFullCircle); }

Entity TextEntity(float x, float y, float height, std::string font, std::string text) {
  Entity e;
  e.Kind = entity_kind::kText;
  e.X1 = x;
  e.Y1 = y;
  // Text has no height field of its own: R, the radius of an arc, holds it.
  e.R = height;
  e.FontName = std::move(font);
  e.Text = std::move(text);
  return e;
}

float NarrowToFloat(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Casting a double beyond the float range is undefined, so the range is tested first: 1e39
  // becomes infinity. NaN fails both tests and stays NaN.
  if (v > kMax) return std::numeric_limits<float>::infinity();
  if (v < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

bool IsFinite(const Entity& e) {
  for (float v : {e.X1, e.Y1, e.R, e.X2, e.Y2, e.A1, e.A2}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

void TypedPoint(float first, float second, float& x, float& y) {
  if (TheChoices().LatheMode) {
    // In lathe mode, typed 2 and 5 give x = 5 and y = 2.
    x = second;
    y = first;
  } else {
    x = first;
    y = second;
  }
}

void FillPoint(EcoordsTexts& texts, int fieldA, int fieldB, float x, float y) {
  const bool lathe = TheChoices().LatheMode;
  // Field numbers start at 1, the texts at index 0.
  texts[fieldA - 1] = EcoordsText(lathe ? y : x);
  texts[fieldB - 1] = EcoordsText(lathe ? x : y);
}

void EntityEnds(const Entity& e, float& x1, float& y1, float& x2, float& y2) {
  if (e.Kind == entity_kind::kArc) {
    // The angles are radians: center (10, 0), R 5 and A1 0 put the first end at (15, 0).
    x1 = static_cast<float>(e.X1 + e.R * std::cos(static_cast<double>(e.A1)));
    y1 = static_cast<float>(e.Y1 + e.R * std::sin(static_cast<double>(e.A1)));
    x2 = static_cast<float>(e.X1 + e.R * std::cos(static_cast<double>(e.A2)));
    y2 = static_cast<float>(e.Y1 + e.R * std::sin(static_cast<double>(e.A2)));
  } else {
    x1 = e.X1;
    y1 = e.Y1;
    x2 = e.X2;
    y2 = e.Y2;
  }
}

}  // namespace qbx::geometry

/*
 * Cuts picked lines and arcs against one or two chosen edges, one entity a round, until a pick
 * finds nothing. Each round works on local copies: the library's trimmer changes them, they are
 * drawn as a preview, and the entity table is written only after the user answers Yes. Slot 0
 * stands for no entity, both in the edge picks and in the test for a free slot.
 */
#include "geometry/core/trim_command.h"

#include <utility>

#include "shell/core/library_binding.h"
#include "geometry/core/tables.h"
#include "geometry/core/waits.h"

namespace qbx::geometry {

namespace {

bool IsEdgeKind(const Entity& e) {
  return e.Kind == entity_kind::kLine || e.Kind == entity_kind::kArc;
}

// Picks until a line or arc is found (another kind asks again). The slot of
// the edge, or 0 when a pick found nothing.
int PickEdge(Drawing& drawing, WindowSeam& window, const char* prompt) {
  for (;;) {
    window.SetPrompt(prompt);
    int slot = 0;
    if (!PickEntity(drawing, window, slot)) return 0;
    if (IsEdgeKind(std::as_const(drawing.Entities)[slot])) return slot;
  }
}

// A record drawn in the picture's background colour.
void PaintOver(WindowSeam& window, Entity e) {
  // The parameter is a copy, so the colour change never reaches the caller's record.
  e.Color = 15;
  window.DrawEntity(e);
}

}  // namespace

void TrimEntitiesCommand(Drawing& drawing, WindowSeam& window) {
  const int firstSlot = PickEdge(drawing, window, "Select the First Cutting Edge (Line or Arc)");
  if (firstSlot == 0) {
    // No edge: nothing can be cut.
    ResetPrompt(window);
    return;
  }
  const int secondSlot = PickEdge(
      drawing, window, "Select the Second Cutting Edge (Line or Arc), <Esc> For Single Edge Trim");
  const Entity firstEdge = std::as_const(drawing.Entities)[firstSlot];
  // Without a second edge this default record goes to the trimmer in its place.
  Entity secondEdge;
  if (secondSlot != 0) secondEdge = std::as_const(drawing.Entities)[secondSlot];

  for (;;) {
    window.SetPrompt("Select Entity Section To Be Removed, <Esc> When Done");
    const std::optional<EntityPick> pick = PickEntityAt(drawing, window);
    if (!pick) break;
    const int slot = pick->slot;
    const Entity original = std::as_const(drawing.Entities)[slot];
    if (!IsEdgeKind(original)) continue;
    if (slot == firstSlot || (secondSlot != 0 && slot == secondSlot)) {
      window.Prompter().Message(kCannotTrimEdges);
      continue;
    }
    // From here the original is off the picture, so each path that leaves the entity whole has to
    // draw it again.
    PaintOver(window, original);

    // The preview records live here, apart from the drawing's table.
    Entity element = original;
    // Starts unused; if the trimmer fills it, the cut has left two parts, one in element and one
    // here.
    Entity secondPiece;
    const int32_t status = shell::lib::trimmer(firstEdge.Head(), secondEdge.Head(), element.Head(),
                                               secondPiece.Head(), pick->click.x,
                                               pick->click.y);
    if (status == 0) {
      window.DrawEntity(original);
      continue;
    }
    window.DrawEntity(element);
    if (secondPiece.Used()) window.DrawEntity(secondPiece);
    const shell::MessageAnswer answer = window.Prompter().Message(
        kTrimmedOk, shell::MessageButtons::YesNo, shell::MessageIcon::Question);
    if (answer != shell::MessageAnswer::Yes) {
      PaintOver(window, element);
      if (secondPiece.Used()) PaintOver(window, secondPiece);
      window.DrawEntity(original);
      continue;
    }
    // Tested before the first write, since the shortened entity would otherwise be stored with no
    // slot for its other part.
    if (secondPiece.Used() && drawing.Entities.LowestFree() == 0) {
      // The second piece would be lost: keep the entity whole.
      window.Prompter().Message(kTooManyEntities);
      PaintOver(window, element);
      window.DrawEntity(original);
      continue;
    }
    drawing.State.Modified = true;
    Entity& stored = drawing.Entities[slot];
    // Only the head and the kind are replaced; whatever the stored record holds outside them
    // stays.
    stored.Head() = element.Head();
    stored.Kind = original.Kind;
    window.DrawEntity(stored);
    if (secondPiece.Used()) {
      Entity piece;
      piece.Head() = secondPiece.Head();
      piece.Kind = original.Kind;
      piece.Color = secondPiece.Color;
      piece.Layer = secondPiece.Layer;
      AddEntity(drawing, window, piece);
    }
  }
  ResetPrompt(window);
}

}  // namespace qbx::geometry

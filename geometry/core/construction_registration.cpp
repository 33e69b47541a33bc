/*
 * Ties the construction commands to their ids. One list pairs each id with the function that runs
 * it, and a loop adds the pairs to the caller's table, where they are found by id or control name.
 */
#include "geometry/core/construction_commands.h"

namespace qbx::geometry {

void RegisterConstructionCommands(CommandTable& table) {
  // All these functions share one signature, so the compiler accepts a row that pairs an id with
  // the wrong function; check both halves when adding one.
  const std::pair<GeometryCommand, void (*)(Drawing&, WindowSeam&)> commands[] = {
      {GeometryCommand::PointIntersection, PointIntersection},
      {GeometryCommand::PointCoordinates, PointCoordinates},
      {GeometryCommand::PointEndOf, PointEndOf},
      {GeometryCommand::PointOnCircle, PointOnCircle},
      {GeometryCommand::PointCursor, PointCursor},
      {GeometryCommand::PointCenter, PointCenter},
      {GeometryCommand::PointPolar, PointPolar},
      {GeometryCommand::PointMidPoint, PointMidPoint},
      {GeometryCommand::LineCoordinates, LineCoordinates},
      {GeometryCommand::LineParallel, LineParallel},
      {GeometryCommand::LineTangentToOne, LineTangentToOne},
      {GeometryCommand::LineHorizontal, LineHorizontal},
      {GeometryCommand::LineVertical, LineVertical},
      {GeometryCommand::LineTangentToTwo, LineTangentToTwo},
      {GeometryCommand::LineCursor, LineCursor},
      {GeometryCommand::LineExtendOneEnd, LineExtendOneEnd},
      {GeometryCommand::CircleCoordinates, CircleCoordinates},
      {GeometryCommand::CircleCenterTangent, CircleCenterTangent},
      {GeometryCommand::CircleThreePoints, CircleThreePoints},
      {GeometryCommand::CircleOffset, CircleOffset},
      {GeometryCommand::CircleCenterPointRadius, CircleCenterPointRadius},
      {GeometryCommand::CircleTangentToTwo, CircleTangentToTwo},
      {GeometryCommand::DrawText, DrawText},
      {GeometryCommand::DrawBox, DrawBox},
  };
  // Add overwrites, so registering twice leaves the same entries, and of two rows with one id the
  // later would win.
  for (const auto& [id, command] : commands) table.Add(id, command);
}

}  // namespace qbx::geometry

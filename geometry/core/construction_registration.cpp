#include "geometry/core/construction_commands.h"

namespace qbx::geometry {

void RegisterConstructionCommands(CommandTable& table) {
  const std::pair<const char*, void (*)(Drawing&, WindowSeam&)> commands[] = {
      {"mnuintersect", PointIntersection},
      {"mnupcoords", PointCoordinates},
      {"mnupendof", PointEndOf},
      {"mnuponarc", PointOnCircle},
      {"mnuPcursor", PointCursor},
      {"mnupcenter", PointCenter},
      {"mnuppolar", PointPolar},
      {"mnupmidpt", PointMidPoint},
      {"mnulcoords", LineCoordinates},
      {"mnulpar", LineParallel},
      {"mnultanto1", LineTangentToOne},
      {"mnulhoriz", LineHorizontal},
      {"mnulvert", LineVertical},
      {"Mnultanto2", LineTangentToTwo},
      {"mnulcursor", LineCursor},
      {"Extendoneend", LineExtendOneEnd},
      {"mnuccoords", CircleCoordinates},
      {"mnuccnttan", CircleCenterTangent},
      {"mnucir3", CircleThreePoints},
      {"mnucoffset", CircleOffset},
      {"mnucptrad", CircleCenterPointRadius},
      {"Mnucirtanto2", CircleTangentToTwo},
      {"menuDrawtext", DrawText},
      {"mnudbox", DrawBox},
  };
  for (const auto& [name, command] : commands) table.Add(name, command);
}

}  // namespace qbx::geometry

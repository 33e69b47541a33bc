#pragma once
// The construction commands of the Point, Line, Circle and Other menus. Each
// runs one command from start to end over the drawing and the window seam.
#include "geometry/core/command_table.h"

namespace qbx::geometry {

// Point menu.
void PointIntersection(Drawing& drawing, WindowSeam& window);  // mnuintersect
void PointCoordinates(Drawing& drawing, WindowSeam& window);   // mnupcoords
void PointEndOf(Drawing& drawing, WindowSeam& window);         // mnupendof
void PointOnCircle(Drawing& drawing, WindowSeam& window);      // mnuponarc
void PointCursor(Drawing& drawing, WindowSeam& window);        // mnuPcursor
void PointCenter(Drawing& drawing, WindowSeam& window);        // mnupcenter
void PointPolar(Drawing& drawing, WindowSeam& window);         // mnuppolar
void PointMidPoint(Drawing& drawing, WindowSeam& window);      // mnupmidpt

// Line menu.
void LineCoordinates(Drawing& drawing, WindowSeam& window);   // mnulcoords
void LineParallel(Drawing& drawing, WindowSeam& window);      // mnulpar
void LineTangentToOne(Drawing& drawing, WindowSeam& window);  // mnultanto1
void LineHorizontal(Drawing& drawing, WindowSeam& window);    // mnulhoriz
void LineVertical(Drawing& drawing, WindowSeam& window);      // mnulvert
void LineTangentToTwo(Drawing& drawing, WindowSeam& window);  // Mnultanto2
void LineCursor(Drawing& drawing, WindowSeam& window);        // mnulcursor
void LineExtendOneEnd(Drawing& drawing, WindowSeam& window);  // Extendoneend

// Circle menu.
void CircleCoordinates(Drawing& drawing, WindowSeam& window);       // mnuccoords
void CircleCenterTangent(Drawing& drawing, WindowSeam& window);     // mnuccnttan
void CircleThreePoints(Drawing& drawing, WindowSeam& window);       // mnucir3
void CircleOffset(Drawing& drawing, WindowSeam& window);            // mnucoffset
void CircleCenterPointRadius(Drawing& drawing, WindowSeam& window); // mnucptrad
void CircleTangentToTwo(Drawing& drawing, WindowSeam& window);      // Mnucirtanto2

// Other menu.
void DrawText(Drawing& drawing, WindowSeam& window);  // menuDrawtext
void DrawBox(Drawing& drawing, WindowSeam& window);   // mnudbox

void RegisterConstructionCommands(CommandTable& table);

}  // namespace qbx::geometry

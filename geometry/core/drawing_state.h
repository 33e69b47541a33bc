#pragma once
// The drawing: both tables and the values that go with them, shared by every
// command of the geometry window, and beside it the window's choices that
// outlive a drawing (machine, cutting mode, text font). The program's
// settings (units, colours) stay in shell/core's program state.
// Lengths are in drawing units.
// Where the tool-path half of the window knows a value by another name, the
// comment gives that name.
#include <cstdint>
#include <string>

#include "geometry/core/records.h"

namespace qbx::geometry {

inline constexpr const char* kUntitledFileName = "UNTITLED.QBG";

// What the drawing holds besides its two tables: its file name and whether
// it changed, the tool-path settings, the layers new records go on and the
// values the construction dialogs start from. The window's view (what it
// shows, drags, picks) is the window's own: see window_view.h.
// Borderline: the Last* dialog defaults are unsaved, yet each reset of the drawing sets them.
struct DrawingState {
  std::string CurrentFileName = kUntitledFileName;  // GeomFileName
  bool Modified = false;  // GeomModified
  // False while CurrentFileName is only a suggestion (after an import, or a
  // read that stopped at damage): Save then asks for the name first.
  bool FileNameConfirmed = true;
  // The file the drawing was read from only in part (damage, or rows past
  // full tables); empty otherwise. Saving over it asks first.
  std::string ReadInPartFrom;
  // Whether the start block is still the one a new drawing was given (on a
  // mill, at the clearance plane): a new clearance moves it too. A file's own
  // start block, or one the user set, stays where it is.
  bool StartFollowsClearance = false;
  // The rows of the files read into the drawing that did not fit its full
  // tables; Generate asks before posting a program without them.
  long RowsLeftOut = 0;
  int16_t LastEntitySlot = -1;

  float LastDistance = 0;
  float LastAngle = 0;  // degrees
  float LastRadius = 0;

  float ToolX = 0, ToolY = 0, ToolZ = 0;
  float ToolDiameter = 0;  // ToolDia
  float ToolRadius = 0;    // ToolOffsetRadius: ToolDiameter / 2 + StockAllowance
  float StockAllowance = 0;
  float FeedRate = 0;
  // The machine the feed was set for: per revolution on the lathe, per
  // minute on the mill. Set with the feed (a reset, the tool path settings,
  // a switch of machine that replaced it).
  bool FeedIsLathe = false;
  int16_t MachiningMode = 1;  // MoveKind: 0 rapid, 1 linear
  // The lathe compensation chosen in the tool path settings (0 none, 1 OD,
  // 2 ID, 3 OD back turn, 4 ID back turn); setting 4 of a geometry file.
  // Not reset by ClearAll: it keeps
  // its last state, except that reading a whole geometry file takes the
  // file's value.
  int16_t LatheCompChoice = 0;

  // What the last Generate wrote with (set from setting 4 when a file is
  // read, and by the tool path settings' OK).
  int16_t LatheComp = 0;

  // The Z levels of the mill's tool path: settings 6 and 5 of a geometry file.
  float ZDepth = 0;
  float ZClear = 0;
  // -1 or 0 as a geometry file holds them (settings 7 and 8): the tool drawn
  // along its motions; the spindle's last Z axis control up.
  int16_t ShowTool = 0;
  int16_t SpindleUp = 0;
  // How near a click must come to an entity to pick it.
  float PickAperture = 0;

  int16_t EntityLayer = 0;  // NewEntityLayer
  int16_t MotionLayer = 0;  // 1 once the window has loaded
};

// The whole drawing: the two tables and their values.
struct Drawing {
  EntityTable Entities;
  MotionTable ToolMotions;
  DrawingState State;
};

// The program's one drawing; it lives for the whole run.
Drawing& TheDrawing();

// The machine the geometry window is opened for.
enum class Machine { Mill, Lathe };

// What the geometry window keeps from one drawing to the next: neither a
// reset of the drawing nor a geometry file changes it.
struct GeometryChoices {
  // The machine of the entry that last opened the window: its lathe mode.
  bool LatheMode = false;
  // The cutting mode last chosen for a tangent move (0 rapid, 1 linear,
  // 2 and 3 the arc directions).
  int16_t CutMode = 0;
  // The font of new text (empty until the text dialog is first shown).
  std::string TextFontName;
};

// The geometry window's one set of choices; it lives for the whole run.
GeometryChoices& TheChoices();

}  // namespace qbx::geometry

#pragma once
// The coordinate entry dialog "Ecoords": one general value dialog of up to
// six numeric fields and two option pairs, shared by every command of the
// window that asks for values. It is created once and kept for the program's
// life, so whatever a caller leaves in it (captions, flags, texts, option
// choices) is what the next caller finds.
//
// Each caller's set-up is a row of data (EcoordsRow): the frames it uses and
// their captions, what frames 5 and 6 are used for. ShowEcoords configures
// the shared model from a row, shows it, puts back what the row relabelled
// (after OK and after Cancel alike) and says whether it closed by OK.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/core/dialog_model.h"
#include "geometry/core/window_seam.h"

namespace qbx::geometry {

inline constexpr const char* kEcoordsForm = "Ecoords";
inline constexpr int kEcoordsHelpContext = 71;
// Option groups of the two pairs.
inline constexpr int kCoordinateModeGroup = 1;  // Babs / Binc
inline constexpr int kMachiningModeGroup = 2;   // Brapid / Blinear
// The pattern callers write starting values with.
inline constexpr const char* kEcoordsValuePattern = "###0.0#####";

// The dialog as it is when first created.
DialogModel MakeEcoordsModel();
// The program's one instance (created on first use).
DialogModel& EcoordsModel();
// Discards the instance: the next use starts from the first-created state.
void ResetEcoordsModel();

// How a caller uses one of frames 1 to 4 (and its field).
struct EcoordsFrame {
  enum class Use { Cleared, Used } use = Use::Cleared;  // Cleared: disabled, empty caption
  std::string_view caption;
  // The caption in lathe mode; empty: the caption with a leading "-Y-"
  // turned into "-Z-".
  std::string_view latheCaption;
};

// What frames 5 and 6 hold for a caller.
enum class EcoordsModes {
  Disabled,         // both frames and the four options disabled
  EntitySelection,  // frame 5 "Entity Selection": "All Entities" / "User Selected"
  AngleFields,      // Text5 "Start Angle" and Text6 "End Angle" in place of the options
  ToolPosition,     // "Coordinate Mode" and "Machining Mode", each enabled when offered
};

struct EcoordsRow {
  std::string_view command;
  std::array<EcoordsFrame, 4> frames;
  EcoordsModes modes = EcoordsModes::Disabled;
};

// The rows of the window's commands.
namespace ecoords_rows {
extern const EcoordsRow kPointCoordinates;
extern const EcoordsRow kPointOnCircle;
extern const EcoordsRow kPointPolar;
extern const EcoordsRow kMoveEntities;
extern const EcoordsRow kRotateEntities;
extern const EcoordsRow kScaleEntities;
extern const EcoordsRow kMirrorEntities;
extern const EcoordsRow kEditPoint;
extern const EcoordsRow kEditLine;
extern const EcoordsRow kEditArc;
extern const EcoordsRow kLineCoordinates;
extern const EcoordsRow kLineParallel;
extern const EcoordsRow kLineTangentToOne;
extern const EcoordsRow kLineHorizontal;
extern const EcoordsRow kLineVertical;
extern const EcoordsRow kLineExtend;
extern const EcoordsRow kCircleCoordinates;
extern const EcoordsRow kOffsetCircle;
extern const EcoordsRow kCenterPointRadius;
extern const EcoordsRow kCircleTangentToTwo;
extern const EcoordsRow kToolPosition;
}  // namespace ecoords_rows

// A caller's starting texts for Text1..Text6; nullopt leaves the text as the
// last use left it.
using EcoordsTexts = std::array<std::optional<std::string>, 6>;

// Which choices the tool-position entry offers (ignored by other rows).
struct EcoordsOffers {
  bool coordinateMode = false;
  bool machiningMode = false;
};

// Step 2 of the calling protocol: frames, fields, captions, options, texts.
void ConfigureEcoords(DialogModel& model, const EcoordsRow& row, bool lathe,
                      const EcoordsTexts& texts, EcoordsOffers offers = {});
// Step 4: puts back what the row relabelled on shared controls.
void RestoreEcoords(DialogModel& model, const EcoordsRow& row);
// Configures the program's instance, shows it, restores it; true when it
// closed by OK, false for anything else. A check, when given, sees the
// entries at OK and may refuse them (DialogModel::acceptOk): the dialog stays.
bool ShowEcoords(WindowSeam& window, const EcoordsRow& row, const EcoordsTexts& texts,
                 EcoordsOffers offers = {},
                 std::function<bool(DialogModel& entries)> check = nullptr);

// The name of field n (1..6): "Text1".."Text6".
std::string EcoordsFieldName(int field);
// Field n (1..6) of the program's instance (or of entries a check sees) read
// as a leading number, as a 32-bit value (a text beyond the float range
// gives an infinity).
float EcoordsValue(int field);
float EcoordsValue(const DialogModel& entries, int field);
// A starting value written with kEcoordsValuePattern.
std::string EcoordsText(double value);
// Babs and Brapid selected.
bool EcoordsAbsolute();
bool EcoordsRapid();

}  // namespace qbx::geometry

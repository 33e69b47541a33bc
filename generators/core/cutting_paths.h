#pragma once
// The cutting generators whose tool path the library computes: spline
// cutting, polygon pocketing, circular pocketing and mill facing. Here: the
// values each passes to the library, in call order; the checks made before a
// call (a run that would never end, gouge or start its rapids in the
// material is refused); the message for each status the library returns; and
// the clearance moves the spline path is given after the library wrote it.
//
// The library is reached through CuttingLibrary, which tests replace.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/toolpath/toolpath_outcome.h"
#include "generators/core/field_domain.h"

namespace qbx::generators {

// CutSpline, in call order. zClear is the dialog's own clearance plane: it is
// not passed to the library but used for the moves added around its path.
struct SplineArgs {
  float tolerance = 0, zDepth = 0, feed = 0, toolDiameter = 0;
  int16_t side = 0;  // 0 on the curve, 1 left, 2 right
  int16_t count = 0;
  std::string points;  // "x,y," per point
  float zClear = 0;
};

// Do_Pocket, in call order.
struct PocketArgs {
  int16_t direction = 2;  // 1 outside in, 2 centre out
  int16_t procedure = 1;  // 1 pocket, 2 boss clean-up
  float toolDiameter = 0, stepover = 0, stock = 0, zDepth = 0, zClear = 0, feed = 0;
  int16_t count = 0;
  std::string points;
};

// BoreHole, in call order. The flags are passed as the dialog sets them.
struct BoreArgs {
  float centerX = 0, centerY = 0, radius = 0, zClear = 0, zDepth = 0, stepover = 0, stock = 0,
        zTop = 0, pilot = 0, zStep = 0, feed = 0, toolDiameter = 0;
  int16_t spiral = 0;     // -1 spiral, 0 concentric
  int16_t multiPass = 0;  // 1 multiple depths, 0 one depth
  int16_t clockwise = 0;  // -1 clockwise, 0 counter-clockwise
  int16_t procedure = 2;  // 0 rough, 1 finish, 2 rough and finish
};
inline constexpr int16_t kRoughAndFinish = 2;

// DoMillFace, in call order (the text buffer of 2048 zero characters is the
// binding's; the library neither reads nor writes it).
struct FaceArgs {
  float width = 0, height = 0, baseX = 0, baseY = 0, stepover = 0, zClear = 0, zDepth = 0,
        sideClear = 0, feed = 0, loopFeed = 0, toolDiameter = 0;
};

// The library's tool-path entry points; each writes NCCODE.DAT of the current
// folder and answers its status.
class CuttingLibrary {
 public:
  virtual ~CuttingLibrary() = default;
  virtual int16_t CutSpline(const SplineArgs& a) = 0;
  virtual int32_t Do_Pocket(const PocketArgs& a) = 0;
  virtual int32_t BoreHole(const BoreArgs& a) = 0;
  virtual int32_t DoMillFace(const FaceArgs& a) = 0;
};

// The library in use: the real one unless another is set.
CuttingLibrary& Library();
// Installs library (not owned); null puts the real one back.
void SetCuttingLibrary(CuttingLibrary* library);

// The checks at OK; nullopt when the values may go to the library. The last
// of the spline's and the pocket's asks whether the tool fits (tool_fit.h).
std::optional<Refusal> CheckSpline(const SplineArgs& a);
std::optional<Refusal> CheckPocket(const PocketArgs& a);
std::optional<Refusal> CheckBore(const BoreArgs& a);
std::optional<Refusal> CheckFace(const FaceArgs& a);

// The texts of the checks.
inline constexpr const char* kToolDiameterMessage = "Tool Diameter must be greater than 0";
inline constexpr const char* kStepOverMessage =
    "Step Over must be greater than 0 and not larger than the Tool Diameter";
inline constexpr const char* kToolRadiusStockMessage =
    "Tool Radius plus Stock Allowance must be greater than 0";
inline constexpr const char* kDepthStepMessage =
    "Depth Per Pass must not be 0 when Cutting Using Multiple Depths";
inline constexpr const char* kToleranceMessage = "Cutting Tolerance must be greater than 0";
inline constexpr const char* kClearanceMessage =
    "-Z- Clearance Plane must be above the -Z- Cutting Depth";
// With multiple depths the circular pocket knows the top of the material: its
// rapids must end above it.
inline constexpr const char* kClearanceTopMessage =
    "-Z- Clearance Plane must be above the Top of Hole in -Z-";
// A larger allowance leaves a ring standing between the last rough pass and
// the finish pass, which then cuts with the tool's whole width.
inline constexpr const char* kFinishStockMessage =
    "Stock Allowance must be less than half the Tool Diameter when roughing and finishing";

enum class CuttingPath { kSpline, kPocket, kCircularPocket, kFacing };

// The message for a status of the path's entry point; empty for 0.
std::string StatusMessage(CuttingPath path, int32_t status);

// Puts the spline path between clearance moves: a rapid to the first point
// at zClear, the library's records, a rapid straight up to zClear above the
// last point, the end line. NCCODE.DAT (path) is read through the one reader
// and written whole through the one writer; on any failure the outcome says
// so (the file is then not replaced).
toolpath::ToolpathOutcome AddSplineClearance(const std::string& path, float zClear);

// The spline path's finishing step: the tool centres the library wrote are
// measured against the curve (spline_gouge.h) and, when they keep clear, the
// clearance moves are added. Answers the message to show, empty when the path
// was written; on a refusal the file is put back to earlier (removed when
// there was none), so no gouging path is left to post.
std::string FinishSplinePath(const std::string& path, const SplineArgs& a,
                             const std::optional<std::string>& earlier);

}  // namespace qbx::generators

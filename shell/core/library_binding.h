#pragma once
// The main program's binding to libQbxlib32.so: the library is loaded by
// absolute path from the program folder at the first call of any entry point,
// and each entry point is resolved by its exact name at its own first call.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "geomlib/exports/qbxlib32.h"

namespace qbx::shell {

inline constexpr const char* kLibraryFileName = "libQbxlib32.so";

// The library file could not be loaded, or an entry point is not in it.
class LibraryError : public std::runtime_error {
 public:
  explicit LibraryError(const std::string& message) : std::runtime_error(message) {}
};

// The text shown when the library cannot be loaded: names the file and the
// folder searched, and the loader's own reason.
std::string MissingLibraryMessage(const std::filesystem::path& folder, const std::string& reason);

// The address of entry point name; throws LibraryError when the library or the
// name cannot be found. The library is loaded on the first request.
void* ResolveEntryPoint(const char* name);

// Typed wrappers, one per entry point the main program calls. Each resolves its
// name once, at its first call.
namespace lib {
void Setdgr(int16_t decimals);
int16_t Eval(const char* expression, float& value, int16_t& errorPos);
void SetClipBounds(float top, float bottom, float right, float left);
// Clips the segment in place: 0 inside, 1 clipped (ends may come back
// exchanged), 2 invisible.
int16_t Clipper(float& x1, float& y1, float& x2, float& y2);

// Text engraving: writes the strokes of text as line rows into INGQBG.TMP in
// the current folder. fontFolder may end with a backslash, "/" or nothing. Returns 0
// engraved, 1 font file missing or unusable, 2 width factor 0 or less,
// 3 height 0 or less, 4 empty text, 5 INGQBG.TMP not written.
int16_t ingraver(int32_t font, float widthFactor, float startX, float startY, float height,
                 float arcCenterX, float arcCenterY, float arcRadius, float arcStartAngle,
                 float baseAngle, float spacing, const char* text, const char* fontFolder,
                 bool mirror);

// Drawing import: converts the DXF at dxfPath into geometry rows at qbgPath.
// layer "*" imports every layer. Returns 0 converted, 1 DXF not readable,
// 2 output not written, 3 more than 50 blocks (otherwise complete), 4 the
// drawing expands past the row budget (nothing written), 5 not a text DXF or
// a value it cannot take (nothing written; DXFREFUSAL tells why).
int16_t DXFTOQBG(const std::string& dxfPath, const std::string& qbgPath,
                 const std::string& layer, float tolerance, bool arcFit);

// Why the last DXFTOQBG returned 5: the line, counted from 1, and what was
// found there (line 0 and an empty text when it refused nothing).
struct DxfRefusal {
  int32_t line = 0;
  std::string text;
};
DxfRefusal DXFREFUSAL();

// What the last DXFTOQBG that converted its file (0 or 3) left out: each
// kind of entity it cannot take with its count, in the order first met.
struct DxfSkipped {
  std::string name;
  long count = 0;
};
std::vector<DxfSkipped> DxfSkippedEntities();

// Deletes macro macroNumber (its name and every line key) from the section
// machineSection of the machine library; later macros keep their numbers.
void RemoveMacro(const std::string& machineSection, int32_t macroNumber);
}  // namespace lib


// Tool-path generators: each writes NCCODE.DAT of the current folder and
// returns its status (0 done; the others are listed in qbxlib32.h).
namespace lib {
int32_t DoMillFace(float width, float height, float baseX, float baseY, float stepover,
                   float zClear, float zDepth, float sideClear, float feed, float linkFeed,
                   float toolDiameter);
int32_t BoreHole(float centerX, float centerY, float radius, float zClear, float zDepth,
                 float stepover, float stock, float zTop, float pilot, float zStep, float feed,
                 float toolDiameter, bool spiral, bool multiPass, bool clockwise,
                 int16_t cutMode);
// points: "x,y," for each vertex, each number followed by a comma.
int32_t Do_Pocket(int16_t direction, int16_t procedure, float toolDiameter, float stepover,
                  float stock, float zDepth, float zClear, float feed, int16_t pointCount,
                  const std::string& points);
// points: "x,y," for each point, each number followed by a comma. side 0 on
// the curve, 1 tool on the left, any other value on the right.
int16_t CutSpline(float tolerance, float zDepth, float feed, float toolDiameter, int16_t side,
                  int16_t pointCount, const std::string& points);

// Region code of a point against the clip rectangle: 0 inside; 8 above,
// 4 below, 2 right, 1 left, or-ed.
int16_t Outcode(float x, float y);

// Intersections: each returns the status (0 found, 1 bad input, 2 same
// centre or coincident line points, 3 none, 4 parallel lines) and leaves the
// points in the library's last result, fetched with GetResults. The program
// calls the typed forms below, which fetch the points in the same call.
int16_t Intersect_LL(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                     float by2);
int16_t Intersect_LC(float x1, float y1, float x2, float y2, float centerX, float centerY,
                     float radius);
int16_t Intersect_CC(float x1, float y1, float r1, float x2, float y2, float r2);

struct IntersectionPoints {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int16_t tangent = 0;  // -1 when the two touch in one point
  bool Touching() const { return tangent != 0; }
};
IntersectionPoints GetResults();

// The same intersections with their points in one call: the points when the
// status is 0, else nothing (and nothing is fetched).
std::optional<IntersectionPoints> IntersectLines(float ax1, float ay1, float ax2, float ay2,
                                                 float bx1, float by1, float bx2, float by2);
std::optional<IntersectionPoints> IntersectLineCircle(float x1, float y1, float x2, float y2,
                                                      float centerX, float centerY, float radius);
std::optional<IntersectionPoints> IntersectCircles(float x1, float y1, float r1, float x2,
                                                   float y2, float r2);

// The tangency tolerance of the intersections.
float GetChecktan();
void SetChecktan(float tolerance);

// Sets the tangency tolerance for the life of the scope and puts the old
// value back when the scope ends, however it ends.
class ChecktanScope {
 public:
  explicit ChecktanScope(float tolerance);
  ~ChecktanScope();
  ChecktanScope(const ChecktanScope&) = delete;
  ChecktanScope& operator=(const ChecktanScope&) = delete;

 private:
  float previous_;
};

// Signed distance of a point from the line through (x1, y1), (x2, y2):
// positive on the right of its direction.
float Dist_Pt_Line(float px, float py, float x1, float y1, float x2, float y2);
float Dist_Two_Lines(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                     float by2);
float Dist_Two_Circles(float x1, float y1, float r1, float x2, float y2, float r2);
void Mid_Point(float x1, float y1, float x2, float y2, float& midX, float& midY);

// The circle through three points; status 0 when there is one (the centre
// and radius are left as they were otherwise).
int16_t Circle3pt(float x1, float y1, float x2, float y2, float x3, float y3, float& centerX,
                  float& centerY, float& radius);

// Trims element against the two edges at the picked side: -1 trimmed, 0 not.
int32_t trimmer(const QbxEntityHead& edge1, const QbxEntityHead& edge2, QbxEntityHead& element,
                QbxEntityHead& secondPiece, float pickX, float pickY);
}  // namespace lib

}  // namespace qbx::shell

// The report calculators' wrappers (Triangle, ThreadCalc, PolyCalc, Gears).
#include "shell/core/library_reports.h"

/* The C surface of the geometry and tool-path library libQbxlib32.so.
 * Coordinates, lengths and angles (radians) cross as float by value; results
 * come back through pointers; integers are 16-bit except the macro number;
 * texts are zero-terminated 8-bit strings. No entry point throws. The 31
 * entry points declared here are the only names the library exports. */
#ifndef QBXLIB32_H
#define QBXLIB32_H

#include <stdint.h>

#if defined(__GNUC__)
#define QBX_EXPORT __attribute__((visibility("default")))
#else
#define QBX_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The numeric head of a drawing record (40 bytes, little-endian): the part the
 * library reads and writes. A caller's record begins with it; what follows (the
 * font name and text references) is never touched. */
typedef struct QbxEntityHead {
  int16_t Kind;  /* 0 free, 1 point, 2 line, 3 arc or circle, 4 text */
  int16_t Color;
  int16_t Layer;
  int16_t Unused;
  int32_t Mark;
  float X1, Y1, R, X2, Y2, A1, A2;
} QbxEntityHead;

/* Report decimals of the library's reports. */
QBX_EXPORT void Setdgr(const int16_t* decimals);

/* Clipping (region codes 8 top, 4 bottom, 2 right, 1 left). */
QBX_EXPORT void SetClipBounds(float top, float bottom, float right, float left);
QBX_EXPORT int16_t Clipper(float* x1, float* y1, float* x2, float* y2);
QBX_EXPORT int16_t Outcode(float x, float y);

/* Geometry. */
QBX_EXPORT void Circle3pt(float x1, float y1, float x2, float y2, float x3, float y3,
                          float* centerX, float* centerY, float* radius, int16_t* status);
QBX_EXPORT void GetChecktan(float* tolerance);
QBX_EXPORT void SetChecktan(const float* tolerance);
QBX_EXPORT void GetResults(float* x1, float* y1, float* x2, float* y2, int16_t* tangent);
QBX_EXPORT void Dist_Two_Circles(float x1, float y1, float r1, float x2, float y2, float r2,
                                 float* distance);
QBX_EXPORT void Dist_Two_Lines(float ax1, float ay1, float ax2, float ay2, float bx1,
                               float by1, float bx2, float by2, float* distance);
QBX_EXPORT void Dist_Pt_Line(float px, float py, float x1, float y1, float x2, float y2,
                             float* distance);
QBX_EXPORT void Mid_Point(float x1, float y1, float x2, float y2, float* midX, float* midY);
QBX_EXPORT void Intersect_CC(float x1, float y1, float r1, float x2, float y2, float r2,
                             int16_t* status);
QBX_EXPORT void Intersect_LC(float x1, float y1, float x2, float y2, float centerX,
                             float centerY, float radius, int16_t* status);
QBX_EXPORT void Intersect_LL(float ax1, float ay1, float ax2, float ay2, float bx1, float by1,
                             float bx2, float by2, int16_t* status);
QBX_EXPORT int32_t Orient(float* angle, float x1, float y1, float x2, float y2, float x3,
                          float y3);
QBX_EXPORT void ArcRect(float* xMin, float* yMin, float* xMax, float centerX, float centerY,
                        float radius, float startAngle, float endAngle, float* yMax);

/* Expression evaluation: returns the error code (0 success). */
QBX_EXPORT int16_t Eval(const char* expression, float* value, int16_t* errorPos);

/* Trimming: -1 trimmed, 0 nothing trimmed. */
QBX_EXPORT int32_t trimmer(const QbxEntityHead* edge1, const QbxEntityHead* edge2,
                           QbxEntityHead* element, QbxEntityHead* secondPiece, float pickX,
                           float pickY);

/* Shop-math reports. Each writes zero-terminated text of CR LF lines into the
 * caller's buffer: at most 511 characters and the NUL for Triangle (a buffer
 * of 512), 2047 and the NUL for the others (2048). A report that would pass
 * that ends after its last whole line. On a failure status, or with a null
 * buffer, nothing is written. */
QBX_EXPORT int32_t Triangle(float sideA, float sideB, float sideC, float angleA, float angleB,
                            float angleC, char* report);
QBX_EXPORT int32_t ThreadCalc(int16_t threadType, int16_t threadClass, int16_t external,
                              int16_t unified, float pitch, float percent, float wireSize,
                              float majorDiameter, float engagement, char* report);
QBX_EXPORT int32_t PolyCalc(int16_t shape, int16_t given, float flats, float stock,
                            char* report);
QBX_EXPORT int32_t Gears(int16_t stub, float circularPitch, float diametralPitch,
                         float pressureAngle, float teeth, char* report);

/* Deletes one macro's keys from the machine's section of WPOSTS.INI. */
QBX_EXPORT void RemoveMacro(const char* machine, int32_t macroNumber);

/* Text engraving: the text's strokes in the stroke font `font` (1 to 11) of
 * fontFolder, as line rows of the geometry file form in INGQBG.TMP of the
 * current folder. Radius 0 lays the text along the baseline, above 0
 * clockwise around the arc centre, below 0 counter-clockwise; angles in
 * degrees. Mirror: its low byte, nonzero mirrors. Returns 0 engraved, 1 font
 * file missing or unusable (also a null fontFolder), 2 width factor 0 or
 * less, 3 height after the font's factor 0 or less, 4 empty (or null) text,
 * 5 INGQBG.TMP not written; with any status but 0 the old file stays. */
QBX_EXPORT int16_t ingraver(int32_t font, float widthFactor, float startX, float startY,
                            float height, float arcCenterX, float arcCenterY, float arcRadius,
                            float arcStartAngle, float baseAngle, float spacing,
                            const char* text, const char* fontFolder, int32_t mirror);

/* Drawing import: converts the text DXF dxfPath (R12, R2000 and later) into
 * the entity rows of a geometry file at qbgPath (written beside it and
 * renamed into place). layer "*..." (or NULL) imports every layer, any other
 * text only the entities on the layer of that name. tolerance becomes the
 * library's curve tolerance; arcFit: its low byte, nonzero fits arcs to
 * curves. Returns 0 converted; 1 the DXF cannot be opened (also NULL);
 * 2 the output cannot be written (also NULL); 3 more than 50 block
 * definitions (otherwise complete); 4 the drawing expands to more than
 * 2,000,000 rows; 5 not a text DXF (its lines do not pair as group code and
 * value, its first group 0 is not SECTION, or no "0 EOF" ends it), or a value
 * the reader converts is not a number a drawing can hold (empty, not finite,
 * above 3.4e38 in magnitude, or on a line longer than 80 characters):
 * DXFREFUSAL tells the line and the text. With 1, 2, 4 and 5 the old output
 * file stays as it was. */
QBX_EXPORT int16_t DXFTOQBG(const char* dxfPath, const char* qbgPath, const char* layer,
                            float tolerance, int32_t arcFit);

/* The detail of the last DXFTOQBG call. When it returned 5: writes what was
 * found on the refused line and why (for example "\"4e39\" is not a number a
 * drawing can hold") into text, at most size - 1 characters and the NUL
 * (nothing with a null text or a size of 0 or less), and returns the line's
 * number, counted from 1. Otherwise returns 0 and writes what a conversion
 * that stands (0 or 3) left out: a line "count NAME" for each kind of entity
 * it cannot take (SPLINE, ELLIPSE, TEXT, HATCH, ...), in the order first met,
 * joined by LF ("2 SPLINE\n5 ELLIPSE"), whole lines only; an empty text when
 * nothing was left out (zero-length lines and arcs without a radius are not
 * counted). Each DXFTOQBG call clears it. */
QBX_EXPORT int32_t DXFREFUSAL(char* text, int32_t size);

/* Tool-path generators. Each writes its whole path into NCCODE.DAT of the
 * current folder and returns a status shared by all of them:
 *   0  done;
 *   1  BoreHole: the tool does not fit (2 x radius <= toolDiameter);
 *      Do_Pocket: fewer than three vertices, or the points do not form a
 *      convex polygon (NCCODE.DAT is left empty);
 *   2  Do_Pocket: the tool with its stock leaves no inside (NCCODE.DAT is left
 *      empty);
 *   5  a value the routine cannot work with: a stepover or depth step that is
 *      0 or less, or too small to move the pass, ring or depth on; a number
 *      that is not finite; a negative tool, stock or pilot; roughing stock
 *      beyond the tool-centre radius; more than 50 vertices; no point text;
 *   6  the path would pass 2,000,000 records, the budget of one run;
 *   9  NCCODE.DAT could not be written.
 * Every status but 0 leaves the old NCCODE.DAT byte for byte, except where
 * it says "left empty". */

/* Facing: passes along X stepping up in Y, half-circle links outside the
 * face. The buffer is not used (NULL is fine). */
QBX_EXPORT int32_t DoMillFace(float width, float height, float baseX, float baseY,
                              float stepover, float zClear, float zDepth, float sideClear,
                              float feed, float linkFeed, float toolDiameter,
                              const char* buffer);

/* Circular pocket or bore: rings or half-circle spirals from pilot / 2 out to
 * the wall less the stock, one depth or stepping down from zTop by |zStep|,
 * and a finishing ring. cutMode 0 rough, 2 rough then finish, any other
 * finish only; clockwise non-zero writes code 2 arcs, else code 3. */
QBX_EXPORT int32_t BoreHole(float centerX, float centerY, float radius, float zClear,
                            float zDepth, float stepover, float stock, float zTop, float pilot,
                            float zStep, float feed, float toolDiameter, int16_t spiral,
                            int16_t multiPass, int16_t clockwise, int16_t cutMode);

/* Convex polygon pocket: points holds pointCount vertices as "x,y," pairs,
 * each number followed by a comma. direction 1 runs from the outside in, any
 * other from the centre out; procedure 1 pockets, any other cleans up (the
 * outline itself first). */
QBX_EXPORT int32_t Do_Pocket(int16_t direction, int16_t procedure, float toolDiameter,
                             float stepover, float stock, float zDepth, float zClear,
                             float feed, int16_t pointCount, const char* points);

/* Spline cutting: the cubic spline through pointCount points (points holds
 * "x,y," for each, every number followed by a comma; NULL reads as empty),
 * parameterised by chord length and sampled at the step tolerance (at most
 * 250 samples), which the library keeps as its curve tolerance. side 0 cuts
 * on the curve; 1 offsets by toolDiameter / 2 to the left of the direction of
 * travel, any other value to the right (a tool within 5e-05 of 0 cuts on the
 * curve). Every sample is a feed move (code 1) at zDepth with feed; the
 * caller adds the approach and retract. Returns 0 done; 1 more than 50 points;
 * 2 two successive points within 5e-05 in X and in Y; 3 fewer than two
 * points, a spline that cannot be computed, or a tolerance that is 0 or less
 * or a number that is not finite (these two leave the curve tolerance as it
 * was); 9 NCCODE.DAT could not be written. Every status but 0 leaves the old
 * NCCODE.DAT byte for byte. */
QBX_EXPORT int16_t CutSpline(float tolerance, float zDepth, float feed, float toolDiameter,
                             int16_t side, int16_t pointCount, const char* points);

#ifdef __cplusplus
}
#endif

#endif /* QBXLIB32_H */

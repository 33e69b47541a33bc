#pragma once
// The geometry file (".QBG"): the eight tool path settings, every entity and
// every tool motion of the drawing as text rows, CR LF lines.
//
//   settings rows   " 100  0  0  n value  0.0 0.0 0.0 0.0 0.0 0.0", n = 1..8:
//                   tool diameter, stock allowance, feed, lathe compensation (the
//                   choice the next Generate uses: 0 None until one is chosen),
//                   Z clear, Z depth, show tool, spindle up
//   entity rows     Kind Color Layer Mark X1 Y1 R X2 Y2 A1 A2 (angles in
//                   degrees), a text row adds "FontName" "Text"
//   end row         "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 "
//   motion rows     Kind Color Layer Mark P1 .. P6 Feed (arc angles in degrees)
//   end row
//
// Integers are written as a blank or "-", the digits and a blank; reals with
// "###0.0######" and a blank. Readers take the values as one stream
// separated by blanks, tabs, commas and line ends. An entity-only file (the
// DXF import's and the engraver's work files) holds entity rows alone, with
// or without an end row.
#include <optional>
#include <string>
#include <string_view>

#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

// The whole drawing as file bytes.
std::string GeometryFileText(const Drawing& drawing);

// A message naming the first value of the drawing that no reader would
// accept (not finite), or nullopt when the drawing can be written.
std::optional<std::string> UnwritableValue(const Drawing& drawing);

// Writes the drawing to path (".QBG" appended when the file name has no "."
// and path updated). On success Modified is cleared and the result is true. A
// drawing holding a non-finite value, or a file that cannot be written,
// gives a message ("Can't create " + path for the latter), leaves any old
// file as it was and Modified unchanged, and returns false.
bool WriteGeometryFile(Drawing& drawing, WindowSeam& window, std::string& path);

enum class ReadStatus {
  kRead,        // the whole file was read
  kNotOpened,   // "Can't Open File " was shown; the tables are untouched
  kStopped,     // a damaged row stopped reading (message shown); the rows
                // before it were kept, so the drawing is incomplete
  kPartly,      // rows past a full table were left out (one message with
                // their counts), so the drawing is incomplete
};

// Reads a whole geometry file into the tables (from slot 1, over what is
// there: callers run ClearAll first), the settings and the tool position,
// and the drawing's extents into the window's ViewWindow. Modified is left
// to the caller.
ReadStatus ReadGeometryFile(Drawing& drawing, WindowSeam& window, const std::string& path);
// The same on bytes in memory; name is the file named in messages.
ReadStatus ReadGeometryText(Drawing& drawing, WindowSeam& window, std::string_view text,
                            const std::string& name);

// Reads an entity-only file and appends each entity with AddEntity (angles
// brought into 0..2 pi). Stops at the end row, at the end of the file, or
// when the entity table is full.
ReadStatus AppendEntityFile(Drawing& drawing, WindowSeam& window, const std::string& path);
ReadStatus AppendEntityText(Drawing& drawing, WindowSeam& window, std::string_view text,
                            const std::string& name);

}  // namespace qbx::geometry

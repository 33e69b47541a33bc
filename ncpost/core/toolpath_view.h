#pragma once
// The tool-path viewer's picture of NCCODE.DAT, without any window.
//
// The file is read once into a display list: the moves in file order with
// their line styles (rapids and drill moves dashed, feed moves and arcs
// solid), the arcs as centre, radius, start angle and number of one-degree
// chord points, the drill points, and the extents. The list is then drawn
// for any view window onto any device (the viewer's picture, a printer page,
// a recording sink in tests) as batches of device lines.
//
// Reading follows the post-processor: a record with a negative code is
// skipped whole (not drawn, not in the extents, the path goes on from the
// record before it), and a faulty record ends the list there; the fault is
// kept for the viewer's message. Codes other than 0 to 3 and 81 to 89 (80,
// the end of a drill cycle, among them) draw nothing and leave the start of
// the next segment where it was; the next arc starts from their point.
//
// Drawing a record:
// - straight move (0, 1, 81 to 89) from the previous point to (X, Y); the
//   first straight move of the file only places the pen there (a drill
//   record there still gets its mark when the point is in the window).
// - arc (2 clockwise, 3 counter-clockwise) from the end of the record before
//   it to (X, Y) about the centre: points on the circle every degree from the
//   start angle towards the end angle, then the end point itself, each joined
//   to the one before (the first to the previous point); an arc whose end
//   equals its start is a full circle.
// - every segment is clipped to the view window by the clip functions given
//   (the library's Clipper); a segment wholly beyond one edge of the window
//   is dropped before that, as Clipper would drop it.
// - a drill move that is at least partly visible gets an X mark one
//   sixtieth of the visible width wide and high, centred on the drill point.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/draw/core/line_sink.h"
#include "platform/draw/core/view_fit.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::ncpost {

// The view window, its fit onto a device and the line sinks are the shared
// drawing's; the viewer draws feed moves and arcs solid, rapids and drill
// moves dashed, and the two strokes of a drill mark as marks.
using draw::DeviceLine;
using draw::FitView;
using draw::LineSink;
using draw::LineStyle;
using draw::Viewport;
using draw::ViewWindow;

// The clipping of the library: the rectangle is set once per drawing, then
// every segment is clipped in place (0 inside, 1 clipped, 2 invisible).
struct ClipFunctions {
  void (*setBounds)(float top, float bottom, float right, float left) = nullptr;
  int16_t (*clip)(float& x1, float& y1, float& x2, float& y2) = nullptr;
};

class ToolpathDisplayList {
 public:
  enum Kind : uint8_t {
    kRapid = 0,
    kFeed = 1,
    kDrill = 2,
    kClockwise = 3,
    kCounterClockwise = 4,
  };
  // A drill move that draws no line (the first move of the file): only its
  // mark, when its point is in the window.
  static constexpr uint8_t kNoLine = 0x80;

  // A straight move from (x0, y0) to (x1, y1); for an arc, (x0, y0) is the
  // previous point (where its first chord starts) and (x1, y1) its end.
  struct Move {
    float x0, y0, x1, y1;
  };
  struct Arc {
    float centerX, centerY;
    float radius;
    float startAngle;  // radians
    int32_t points;    // points on the circle, one degree apart
  };

  // Records between two calls of the progress function while reading.
  static constexpr long kProgressInterval = 65536;

  ToolpathDisplayList() = default;

  // Reads a tool-path text; progress (when given) is called every
  // kProgressInterval records.
  static ToolpathDisplayList Read(std::string_view text,
                                  const std::function<void()>& progress = {});

  // False when a faulty record ended the reading (Fault() says where and why).
  bool Complete() const { return complete_; }
  const toolpath::ReadFault& Fault() const { return fault_; }
  // Records read, skipped ones included, the end line and a faulty record not.
  long Records() const { return records_; }

  // The view window of the whole path: the box of every drawn or passed
  // point (an arc with its whole circle) plus 5 % of each span on each side;
  // a path that is a single point gets a window one unit wide around it.
  // Nothing when the file holds no record to show.
  std::optional<ViewWindow> Extents() const;

  std::size_t MoveCount() const { return moves_.size(); }
  const Move& MoveAt(std::size_t i) const { return moves_[i]; }
  uint8_t KindAt(std::size_t i) const { return kinds_[i]; }
  // The arcs in file order; the n-th arc move uses the n-th arc.
  const std::vector<Arc>& Arcs() const { return arcs_; }

 private:
  std::vector<Move> moves_;
  std::vector<uint8_t> kinds_;
  std::vector<Arc> arcs_;
  bool haveBox_ = false;
  float boxXMin_ = 0, boxXMax_ = 0, boxYMin_ = 0, boxYMax_ = 0;
  bool complete_ = true;
  toolpath::ReadFault fault_;
  long records_ = 0;
};

struct DrawResult {
  bool finished = true;      // false when poll stopped the drawing
  std::size_t clipCalls = 0; // segments handed to the clip function
  std::size_t lines = 0;     // lines given to the sink (marks included)
};

// Draws the list through the viewport: sets the clip rectangle, then clips
// and draws every record. poll (when given) is called every few thousand
// moves; when it returns false the drawing stops there. Consecutive segments
// that fall on one pixel are drawn as that pixel once.
DrawResult DrawToolpath(const ToolpathDisplayList& list, const Viewport& viewport,
                        const ClipFunctions& clipping, LineSink& sink,
                        const std::function<bool()>& poll = {});

// Lists shorter than this are drawn by one thread.
inline constexpr std::size_t kParallelDrawingMinimum = 32768;

// The same with one thread per sink: a long list is cut into parts, and each
// thread clips and draws the parts it takes onto its own sink (the first
// sink is the caller's thread's, which also calls poll). The clip function
// must allow calls from several threads, as the library's does: it only
// reads the rectangle. Together the sinks get the lines of the drawing with
// one sink, those of each style in file order within each part; where a
// part begins a pixel may be drawn once more. A list shorter than
// kParallelDrawingMinimum is drawn onto the first sink alone.
DrawResult DrawToolpath(const ToolpathDisplayList& list, const Viewport& viewport,
                        const ClipFunctions& clipping, std::span<LineSink* const> sinks,
                        const std::function<bool()>& poll = {});

// What identifies one state of a file on disk.
struct FileStamp {
  std::uintmax_t size = 0;
  int64_t modifiedNs = 0;
  std::uintmax_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of the file, or nothing when there is none.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

// A display list kept for a file and read again only when the file changed
// on disk (size, modification time or identity).
class ToolpathFileCache {
 public:
  enum class Refresh {
    kUnchanged,   // the list in hand is the file's
    kRead,        // the file was read (again)
    kCannotOpen,  // the file is missing or unreadable; the list is kept
  };

  Refresh Update(const std::filesystem::path& path, const std::function<void()>& progress = {});

  bool HasList() const { return list_.has_value(); }
  const ToolpathDisplayList& List() const { return *list_; }
  // Times the file was read.
  long Reads() const { return reads_; }

 private:
  std::optional<ToolpathDisplayList> list_;
  std::optional<FileStamp> stamp_;
  std::filesystem::path path_;
  long reads_ = 0;
};

}  // namespace qbx::ncpost

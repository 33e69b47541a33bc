#include "ncpost/core/toolpath_view.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "shell/core/numeric_helpers.h"
#include "ncpost/core/arc_geometry.h"
#include "platform/toolpath/toolpath_record.h"

namespace qbx::ncpost {

namespace {

// One degree, as the main program writes it.
constexpr double kDegree = 0.0174532925;

// Margin of the extents on each side, as a share of the span.
constexpr double kMargin = 0.05;

// Lines handed to the sink at a time, and moves between two polls.
constexpr std::size_t kBatch = 4096;
constexpr std::size_t kPollInterval = 4096;

using toolpath::ReadOutcome;
using toolpath::ToolpathRecord;

// The lines of one style on their way to the sink. A segment that starts and
// ends on the pixel the last line ended on adds nothing, so a run of chords
// shorter than a pixel costs one line per pixel, not one per chord.
class Stream {
 public:
  Stream(LineSink& sink, LineStyle style) : sink_(sink), style_(style) { buffer_.reserve(kBatch); }

  // Small, to be inlined: most chords of a small arc repeat the last pixel.
  void Add(const DeviceLine& line) {
    if (line.x1 == line.x2 && line.y1 == line.y2 && have_ && line.x1 == lastX_ &&
        line.y1 == lastY_) {
      return;
    }
    Push(line);
  }

  void Flush() {
    if (buffer_.empty()) return;
    sink_.Lines(style_, buffer_.data(), buffer_.size());
    count_ += buffer_.size();
    buffer_.clear();
  }

  std::size_t Count() const { return count_; }
  // The next line starts a new run (it is never taken for a repeat).
  void Restart() { have_ = false; }

 private:
  [[gnu::noinline]] void Push(const DeviceLine& line) {
    buffer_.push_back(line);
    lastX_ = line.x2;
    lastY_ = line.y2;
    have_ = true;
    if (buffer_.size() == kBatch) Flush();
  }

  LineSink& sink_;
  LineStyle style_;
  std::vector<DeviceLine> buffer_;
  int32_t lastX_ = 0, lastY_ = 0;
  bool have_ = false;
  std::size_t count_ = 0;
};

class Drawer {
 public:
  Drawer(const Viewport& viewport, const ClipFunctions& clipping, LineSink& sink)
      : vp_(viewport),
        clip_(clipping.clip),
        solid_(sink, LineStyle::kSolid),
        dashed_(sink, LineStyle::kDashed),
        marks_(sink, LineStyle::kMark),
        sx_(viewport.ScaleX()),
        sy_(viewport.ScaleY()),
        left_(viewport.clipLeft),
        right_(viewport.clipRight),
        top_(viewport.clipTop),
        bottom_(viewport.clipBottom) {}

  // Draws one move; the arc iterator advances over the arcs in order.
  void Move(const ToolpathDisplayList::Move& m, uint8_t kind,
            std::vector<ToolpathDisplayList::Arc>::const_iterator& arc) {
    switch (kind & ~ToolpathDisplayList::kNoLine) {
      case ToolpathDisplayList::kRapid:
        Segment(m.x0, m.y0, m.x1, m.y1, dashed_);
        break;
      case ToolpathDisplayList::kFeed:
        Segment(m.x0, m.y0, m.x1, m.y1, solid_);
        break;
      case ToolpathDisplayList::kDrill: {
        // The first move of a file draws no line: the mark shows when the
        // point itself is in the window (a segment of no length is).
        const bool visible = (kind & ToolpathDisplayList::kNoLine) != 0
                                 ? Visible(m.x1, m.y1)
                                 : Segment(m.x0, m.y0, m.x1, m.y1, dashed_);
        if (visible) Mark(m.x1, m.y1);
        break;
      }
      case ToolpathDisplayList::kClockwise:
        Arc(m, *arc++, true);
        break;
      case ToolpathDisplayList::kCounterClockwise:
        Arc(m, *arc++, false);
        break;
      default:
        break;
    }
  }

  void Finish() {
    solid_.Flush();
    dashed_.Flush();
    marks_.Flush();
  }

  // The next move does not follow the one drawn before.
  void Restart() {
    solid_.Restart();
    dashed_.Restart();
  }

  std::size_t ClipCalls() const { return clipCalls_; }
  std::size_t Lines() const { return solid_.Count() + dashed_.Count() + marks_.Count(); }

 private:
  // Both ends beyond one same edge: the library's Clipper would give 2.
  bool BeyondOneEdge(float x0, float y0, float x1, float y1) const {
    return (x0 < left_ && x1 < left_) || (x0 > right_ && x1 > right_) ||
           (y0 > top_ && y1 > top_) || (y0 < bottom_ && y1 < bottom_);
  }

  // Clips and draws a segment; true when some of it was visible.
  bool Segment(float x0, float y0, float x1, float y1, Stream& stream) {
    if (BeyondOneEdge(x0, y0, x1, y1)) return false;
    ++clipCalls_;
    if (clip_(x0, y0, x1, y1) == 2) return false;
    stream.Add(DeviceLine{PixelX(x0), PixelY(y0), PixelX(x1), PixelY(y1)});
    return true;
  }

  bool Visible(float x, float y) {
    if (BeyondOneEdge(x, y, x, y)) return false;
    ++clipCalls_;
    float x0 = x, y0 = y, x1 = x, y1 = y;
    return clip_(x0, y0, x1, y1) != 2;
  }

  // A clipped point's pixel: the point lies in the window, so the value is
  // within the device but for rounding, and the window's right and bottom
  // edges fall on the last column and row.
  int32_t PixelX(float x) const { return Pixel((x - vp_.left) * sx_, vp_.deviceWidth); }
  int32_t PixelY(float y) const { return Pixel((vp_.top - y) * sy_, vp_.deviceHeight); }
  static int32_t Pixel(double v, int size) {
    if (!(v > 0)) return 0;
    if (v >= size) return size - 1;
    return static_cast<int32_t>(v);
  }

  // The X of a drill point: two diagonals of a square one sixtieth of the
  // visible width wide, centred on the point, drawn without clipping.
  void Mark(float x, float y) {
    const double half = vp_.width / 60.0 / 2.0;
    const double px0 = (x - half - vp_.left) * sx_, px1 = (x + half - vp_.left) * sx_;
    const double py0 = (vp_.top - (y + half)) * sy_, py1 = (vp_.top - (y - half)) * sy_;
    // A mark wholly off the device shows nothing (and its coordinates may be
    // beyond any pixel number).
    if (!(px1 >= 0 && px0 < vp_.deviceWidth && py1 >= 0 && py0 < vp_.deviceHeight)) return;
    const auto a = static_cast<int32_t>(std::floor(px0));
    const auto b = static_cast<int32_t>(std::floor(px1));
    const auto c = static_cast<int32_t>(std::floor(py0));
    const auto d = static_cast<int32_t>(std::floor(py1));
    marks_.Add(DeviceLine{a, c, b, d});
    marks_.Add(DeviceLine{b, c, a, d});
  }

  void Arc(const ToolpathDisplayList::Move& m, const ToolpathDisplayList::Arc& arc,
           bool clockwise) {
    // The whole chain lies in the box of the circle and its two outer ends;
    // a box beyond one edge hides every chord (with a little room for the
    // rounding of the points to single precision).
    const double r = arc.radius;
    const double slack = 1e-6 * (std::fabs(static_cast<double>(arc.centerX)) +
                                 std::fabs(static_cast<double>(arc.centerY)) + r) +
                         1e-30;
    const double bx0 = std::min({arc.centerX - r - slack, double{m.x0}, double{m.x1}});
    const double bx1 = std::max({arc.centerX + r + slack, double{m.x0}, double{m.x1}});
    const double by0 = std::min({arc.centerY - r - slack, double{m.y0}, double{m.y1}});
    const double by1 = std::max({arc.centerY + r + slack, double{m.y0}, double{m.y1}});
    if (bx1 < left_ || bx0 > right_ || by0 > top_ || by1 < bottom_) return;

    // A box inside the window: the clipper keeps every chord as it is, so
    // the end of one chord is the start of the next, its pixel found once.
    const bool inside = bx0 >= left_ && bx1 <= right_ && by0 >= bottom_ && by1 <= top_;

    // Points one degree apart, turned by a fixed rotation from the start.
    const double stepSin = std::sin(kDegree) * (clockwise ? -1.0 : 1.0);
    const double stepCos = std::cos(kDegree);
    double c = std::cos(static_cast<double>(arc.startAngle));
    double s = std::sin(static_cast<double>(arc.startAngle));
    float px = m.x0, py = m.y0;
    if (!inside) {
      for (int32_t k = 0; k < arc.points; ++k) {
        const auto qx = static_cast<float>(arc.centerX + r * c);
        const auto qy = static_cast<float>(arc.centerY + r * s);
        Segment(px, py, qx, qy, solid_);
        px = qx;
        py = qy;
        const double nc = c * stepCos - s * stepSin;
        s = s * stepCos + c * stepSin;
        c = nc;
      }
      Segment(px, py, m.x1, m.y1, solid_);
      return;
    }
    int32_t pixelX = PixelX(px), pixelY = PixelY(py);
    // Inlined: it runs once for every chord of every arc.
    auto chordTo = [&](float qx, float qy) __attribute__((always_inline)) {
      float x0 = px, y0 = py, x1 = qx, y1 = qy;
      ++clipCalls_;
      const int16_t clipped = clip_(x0, y0, x1, y1);
      const int32_t qPixelX = PixelX(qx), qPixelY = PixelY(qy);
      if (clipped == 0) {
        solid_.Add(DeviceLine{pixelX, pixelY, qPixelX, qPixelY});
      } else if (clipped != 2) {
        solid_.Add(DeviceLine{PixelX(x0), PixelY(y0), PixelX(x1), PixelY(y1)});
      }
      px = qx;
      py = qy;
      pixelX = qPixelX;
      pixelY = qPixelY;
    };
    for (int32_t k = 0; k < arc.points; ++k) {
      chordTo(static_cast<float>(arc.centerX + r * c), static_cast<float>(arc.centerY + r * s));
      const double nc = c * stepCos - s * stepSin;
      s = s * stepCos + c * stepSin;
      c = nc;
    }
    chordTo(m.x1, m.y1);
  }

  const Viewport& vp_;
  int16_t (*clip_)(float&, float&, float&, float&);
  Stream solid_, dashed_, marks_;
  double sx_, sy_;
  float left_, right_, top_, bottom_;
  std::size_t clipCalls_ = 0;
};

}  // namespace

ToolpathDisplayList ToolpathDisplayList::Read(std::string_view text,
                                              const std::function<void()>& progress) {
  ToolpathDisplayList list;
  // Room for a move every 32 bytes, more than the writers of the system
  // need (their records are longer), so the list is not moved while it
  // grows; the room no move takes is never touched. A text of shorter
  // records still reads, growing the list.
  const std::size_t room = text.size() / 32 + 16;
  list.moves_.reserve(room);
  list.kinds_.reserve(room);

  toolpath::ToolpathReader reader(text);
  ToolpathRecord r;
  bool havePrevious = false;
  float prevX = 0, prevY = 0;  // start of the next segment
  float lastX = 0, lastY = 0;  // end of the record before: start of an arc
  long sinceProgress = 0;

  auto takeIn = [&list](float x0, float x1, float y0, float y1) {
    if (!list.haveBox_) {
      list.haveBox_ = true;
      list.boxXMin_ = x0;
      list.boxXMax_ = x1;
      list.boxYMin_ = y0;
      list.boxYMax_ = y1;
      return;
    }
    if (x1 > list.boxXMax_) list.boxXMax_ = x1;
    if (x0 < list.boxXMin_) list.boxXMin_ = x0;
    if (y1 > list.boxYMax_) list.boxYMax_ = y1;
    if (y0 < list.boxYMin_) list.boxYMin_ = y0;
  };

  for (;;) {
    const ReadOutcome outcome = reader.Next(r);
    if (outcome == ReadOutcome::kFault) {
      list.complete_ = false;
      list.fault_ = reader.Fault();
      break;
    }
    if (outcome != ReadOutcome::kRecord) break;
    if (progress && ++sinceProgress == kProgressInterval) {
      sinceProgress = 0;
      progress();
    }
    const int code = r.code;
    if (code < 0) continue;  // not posted, not shown

    if (toolpath::CarriesArcCentre(code)) {
      const float radius = std::fabs(shell::PointDistance(r.x, r.y, r.centerX, r.centerY));
      takeIn(r.centerX - radius, r.centerX + radius, r.centerY - radius, r.centerY + radius);

      const bool clockwise = code == toolpath::kClockwise;
      const float s = shell::DirectionAngle(lastX - r.centerX, lastY - r.centerY);
      // The sweep the post cuts: an end that meets its start is a full
      // circle, any other end the arc's own sweep, however small.
      const double sweep =
          ArcSweep({lastX, lastY}, {r.x, r.y}, {r.centerX, r.centerY}, code);
      const auto points = sweep >= 0 ? static_cast<int32_t>(std::floor(sweep / kDegree)) + 1 : 0;
      list.arcs_.push_back(Arc{r.centerX, r.centerY, radius, s, points});
      list.moves_.push_back(Move{prevX, prevY, r.x, r.y});
      list.kinds_.push_back(clockwise ? kClockwise : kCounterClockwise);
      prevX = r.x;
      prevY = r.y;
      havePrevious = true;
    } else {
      takeIn(r.x, r.x, r.y, r.y);
      const bool drill = toolpath::CarriesCycleFields(code);
      if (code == toolpath::kRapid || code == toolpath::kLinear || drill) {
        const uint8_t kind = drill ? kDrill : code == toolpath::kRapid ? kRapid : kFeed;
        if (havePrevious) {
          list.moves_.push_back(Move{prevX, prevY, r.x, r.y});
          list.kinds_.push_back(kind);
        } else if (drill) {
          list.moves_.push_back(Move{r.x, r.y, r.x, r.y});
          list.kinds_.push_back(kDrill | kNoLine);
        }
        prevX = r.x;
        prevY = r.y;
        havePrevious = true;
      }
    }
    lastX = r.x;
    lastY = r.y;
  }
  list.records_ = reader.RecordNumber() - (list.complete_ ? 0 : 1);
  return list;
}

std::optional<ViewWindow> ToolpathDisplayList::Extents() const {
  if (!haveBox_) return std::nullopt;
  ViewWindow w;
  if (boxXMax_ == boxXMin_ && boxYMax_ == boxYMin_) {
    // One point: a window one unit wide (wider far from the origin, where
    // single precision could not tell its sides apart).
    const double far = std::max(std::fabs(static_cast<double>(boxXMin_)),
                                std::fabs(static_cast<double>(boxYMin_)));
    const double half = std::max(0.5, far * 1e-5);
    w.xMin = static_cast<float>(boxXMin_ - half);
    w.xMax = static_cast<float>(boxXMax_ + half);
    w.yMin = static_cast<float>(boxYMin_ - half);
    w.yMax = static_cast<float>(boxYMax_ + half);
    return w;
  }
  // Both spans are taken before any margin.
  const auto dx = static_cast<float>(std::fabs(static_cast<double>(boxXMax_) - boxXMin_) * kMargin);
  const auto dy = static_cast<float>(std::fabs(static_cast<double>(boxYMax_) - boxYMin_) * kMargin);
  w.xMax = boxXMax_ + dx;
  w.xMin = boxXMin_ - dx;
  w.yMax = boxYMax_ + dy;
  w.yMin = boxYMin_ - dy;
  return w;
}

namespace {

// Parts of the list per drawing thread (for an even share of the work).
constexpr std::size_t kPartsPerThread = 8;

// The list cut into parts of about equal length: where each part starts
// and its first arc (the last entry is the end of the list).
struct Parts {
  std::vector<std::size_t> begin, firstArc;
  std::size_t Count() const { return begin.size() - 1; }
};

Parts CutIntoParts(const ToolpathDisplayList& list, std::size_t parts) {
  const std::size_t n = list.MoveCount();
  Parts cut;
  cut.begin.resize(parts + 1);
  cut.firstArc.resize(parts + 1);
  std::size_t arcs = 0, part = 0;
  for (std::size_t i = 0; i < n; ++i) {
    while (part <= parts && i == n * part / parts) {
      cut.begin[part] = i;
      cut.firstArc[part] = arcs;
      ++part;
    }
    const uint8_t kind = list.KindAt(i) & ~ToolpathDisplayList::kNoLine;
    arcs += kind == ToolpathDisplayList::kClockwise || kind == ToolpathDisplayList::kCounterClockwise;
  }
  for (; part <= parts; ++part) {
    cut.begin[part] = n;
    cut.firstArc[part] = arcs;
  }
  return cut;
}

// Draws the moves [begin, end) with drawer; every kPollInterval moves
// (counted down in untilPoll, over several calls) between() is asked whether
// to go on. False when it said stop.
template <typename Between>
bool DrawMoves(const ToolpathDisplayList& list, std::size_t begin, std::size_t end,
               std::size_t firstArc, Drawer& drawer, std::size_t& untilPoll, Between&& between) {
  auto arc = list.Arcs().cbegin() + static_cast<std::ptrdiff_t>(firstArc);
  drawer.Restart();
  for (std::size_t i = begin; i < end; ++i) {
    if (--untilPoll == 0) {
      untilPoll = kPollInterval;
      if (!between()) return false;
    }
    drawer.Move(list.MoveAt(i), list.KindAt(i), arc);
  }
  return true;
}

}  // namespace

DrawResult DrawToolpath(const ToolpathDisplayList& list, const Viewport& viewport,
                        const ClipFunctions& clipping, LineSink& sink,
                        const std::function<bool()>& poll) {
  clipping.setBounds(viewport.clipTop, viewport.clipBottom, viewport.clipRight,
                     viewport.clipLeft);
  DrawResult result;
  Drawer drawer(viewport, clipping, sink);
  std::size_t untilPoll = kPollInterval;
  result.finished = DrawMoves(list, 0, list.MoveCount(), 0, drawer, untilPoll, [&] {
    if (!poll) return true;
    drawer.Finish();  // what was drawn so far shows while events are let through
    return poll();
  });
  drawer.Finish();
  result.clipCalls = drawer.ClipCalls();
  result.lines = drawer.Lines();
  return result;
}

DrawResult DrawToolpath(const ToolpathDisplayList& list, const Viewport& viewport,
                        const ClipFunctions& clipping, std::span<LineSink* const> sinks,
                        const std::function<bool()>& poll) {
  if (sinks.empty()) return {};
  if (sinks.size() == 1 || list.MoveCount() < kParallelDrawingMinimum) {
    return DrawToolpath(list, viewport, clipping, *sinks[0], poll);
  }
  clipping.setBounds(viewport.clipTop, viewport.clipBottom, viewport.clipRight,
                     viewport.clipLeft);
  const Parts parts = CutIntoParts(list, sinks.size() * kPartsPerThread);
  std::atomic<std::size_t> nextPart{0};
  std::atomic<bool> stop{false};
  std::atomic<std::size_t> clipCalls{0}, lines{0};

  // Every thread takes the next part not yet taken until none is left; the
  // caller's thread (drawing onto the first sink) asks poll meanwhile.
  auto draw = [&](LineSink& sink, bool polls) {
    Drawer drawer(viewport, clipping, sink);
    std::size_t untilPoll = kPollInterval;
    auto between = [&] {
      if (stop.load(std::memory_order_relaxed)) return false;
      if (polls && poll && !poll()) {
        stop = true;
        return false;
      }
      return true;
    };
    for (std::size_t p = nextPart++; p < parts.Count() && !stop; p = nextPart++) {
      if (!DrawMoves(list, parts.begin[p], parts.begin[p + 1], parts.firstArc[p], drawer, untilPoll,
                     between)) {
        break;
      }
    }
    drawer.Finish();
    clipCalls += drawer.ClipCalls();
    lines += drawer.Lines();
  };
  std::vector<std::thread> workers;
  workers.reserve(sinks.size() - 1);
  for (std::size_t t = 1; t < sinks.size(); ++t) workers.emplace_back(draw, std::ref(*sinks[t]), false);
  draw(*sinks[0], true);
  for (std::thread& worker : workers) worker.join();

  DrawResult result;
  result.finished = !stop;
  result.clipCalls = clipCalls;
  result.lines = lines;
  return result;
}

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  FileStamp stamp;
  stamp.size = static_cast<std::uintmax_t>(info.st_size);
  stamp.modifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  stamp.inode = static_cast<std::uintmax_t>(info.st_ino);
  return stamp;
}

ToolpathFileCache::Refresh ToolpathFileCache::Update(const std::filesystem::path& path,
                                                     const std::function<void()>& progress) {
  const std::optional<FileStamp> stamp = StampOf(path);
  if (!stamp) return Refresh::kCannotOpen;
  if (list_ && stamp_ && *stamp_ == *stamp && path_ == path) return Refresh::kUnchanged;
  toolpath::FileText file;
  if (!file.Open(path)) return Refresh::kCannotOpen;
  // The stamp is taken before the reading: a file that changes meanwhile is
  // read again next time.
  list_ = ToolpathDisplayList::Read(file.Text(), progress);
  stamp_ = stamp;
  path_ = path;
  ++reads_;
  return Refresh::kRead;
}

}  // namespace qbx::ncpost

#pragma once
// Lines on their way to a device, in whole device pixels and in batches of
// one style: what a picture, a printed page or a test's recording takes.
#include <cstddef>
#include <cstdint>

namespace qbx::draw {

enum class LineStyle : uint8_t {
  kSolid,
  kDashed,
  kMark,        // short marks (drawn solid, never set pixel by pixel)
  kDashDotDot,
};

// A line in whole device pixels.
struct DeviceLine {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const DeviceLine&) const = default;
};

// Where drawn lines go, in batches of one style. A line whose ends are the
// same pixel stands for that pixel.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void Lines(LineStyle style, const DeviceLine* lines, std::size_t count) = 0;
};

}  // namespace qbx::draw

#include "ncpost/bench/generated_toolpath.h"

#include <sys/resource.h>

#include <cmath>

#include "platform/toolpath/toolpath_file.h"

namespace qbx::bench {

using toolpath::ToolpathRecord;

ToolpathRecord Rec(int16_t code, double x, double y, double z, double f) {
  ToolpathRecord r;
  r.code = code;
  r.x = static_cast<float>(x);
  r.y = static_cast<float>(y);
  r.z = static_cast<float>(z);
  r.feed = static_cast<float>(f);
  return r;
}

std::string GenerateToolpath(long records) {
  std::string text;
  text.reserve(static_cast<std::size_t>(records) * 64 + 16);
  unsigned seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
  };
  long written = 0;
  auto put = [&](const ToolpathRecord& r) {
    if (written < records) {
      qbx::toolpath::AppendRecordLine(text, r);
      ++written;
    }
  };
  while (written < records) {
    const double x = 10 * next(), y = 10 * next(), depth = -0.05 - next() * 0.2;
    const double feed = 5 + std::floor(next() * 4) * 2.5;
    const double r = 0.25 + next();
    put(Rec(0, x, y, 0.1, 0));
    put(Rec(1, x, y, depth, feed / 2));
    put(Rec(1, x + 1.23456, y, depth, feed));
    put(Rec(1, x + 1.23456, y + 0.98765, depth, feed));
    ToolpathRecord ccw = Rec(3, x + 1.23456 - r, y + 0.98765 + r, depth, feed);
    ccw.centerX = static_cast<float>(x + 1.23456 - r);
    ccw.centerY = static_cast<float>(y + 0.98765);
    put(ccw);
    ToolpathRecord cw = Rec(2, x + 1.23456, y + 0.98765, depth, feed);
    cw.centerX = ccw.centerX;
    cw.centerY = ccw.centerY;
    put(cw);
    ToolpathRecord half = Rec(3, x + 1.23456 - 2 * r, y + 0.98765, depth, feed);
    half.centerX = ccw.centerX;
    half.centerY = ccw.centerY;
    put(half);
    ToolpathRecord full = half;
    put(full);
    put(Rec(1, x, y, depth, feed));
    put(Rec(0, x, y, 0.1, feed));
    for (int i = 0; i < 4; ++i) {
      ToolpathRecord hole = Rec(81, x + i * 0.5, y - 1, -0.5, 4);
      hole.retractZ = 0.1f;
      put(hole);
    }
    put(Rec(80, x + 1.5, y - 1, -0.5, 4));
    for (int i = 0; i < 4; ++i) {
      ToolpathRecord hole = Rec(83, x + i * 0.5, y - 2, -0.75, 3);
      hole.retractZ = 0.1f;
      hole.peckDepth = 0.125f;
      put(hole);
    }
    put(Rec(80, x + 1.5, y - 2, -0.75, 3));
  }
  qbx::toolpath::AppendEndLine(text);
  return text;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace qbx::bench

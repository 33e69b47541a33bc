/*
 * Builds repeatable benchmark tool paths as text and reads the process's peak memory. Both
 * piecewise generators draw from a fixed-seed random sequence, collect records in one reused
 * buffer, hand it to the callback once it reaches the piece size, and call a last time with the
 * end line. The callback must use or copy its view before returning, because the buffer is cleared
 * and refilled afterwards.
 */
#include "ncpost/bench/generated_toolpath.h"

#include <sys/resource.h>

#include <cmath>
#include <cstdint>

#include "platform/toolpath/toolpath_file.h"

namespace qbx::bench {

using toolpath::ToolpathRecord;

// Narrows the values to float; callers set arc centre, retract height and peck depth themselves.
ToolpathRecord Rec(int16_t code, double x, double y, double z, double f) {
  ToolpathRecord r;
  r.code = code;
  r.x = static_cast<float>(x);
  r.y = static_cast<float>(y);
  r.z = static_cast<float>(z);
  r.feed = static_cast<float>(f);
  return r;
}

namespace {
// A threshold, not a cap: it is tested after a whole record, so a piece can run slightly over but
// does not split a record.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
}  // namespace

std::string GenerateToolpath(long records) {
  std::string text;
  text.reserve(static_cast<std::size_t>(records) * 64 + 16);
  GenerateToolpath(records, [&](std::string_view piece) { text.append(piece); });
  return text;
}

void GenerateToolpath(long records, const std::function<void(std::string_view)>& piece) {
  std::string text;
  text.reserve(kPieceBytes + 4096);
  unsigned seed = 12345;
  // Relies on unsigned wrap-around; bits 8 to 23 of the seed give a value in [0, 1).
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
  };
  long written = 0;
  // Drops records past the requested count, so the last block may stop partway: 25 records give
  // one block of 20 and five of the next.
  auto put = [&](const ToolpathRecord& r) {
    if (written < records) {
      qbx::toolpath::AppendRecordLine(text, r);
      ++written;
      if (text.size() >= kPieceBytes) {
        piece(text);
        text.clear();
      }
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
    // Quarter turn from the point right of the centre to the one above it, both at distance r.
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
    // The end equals the previous arc's end, so start and end coincide and the arc is a full turn.
    ToolpathRecord full = half;
    put(full);
    put(Rec(1, x, y, depth, feed));
    put(Rec(0, x, y, 0.1, feed));
    for (int i = 0; i < 4; ++i) {
      ToolpathRecord hole = Rec(81, x + i * 0.5, y - 1, -0.5, 4);
      hole.retractZ = 0.1f;
      put(hole);
    }
    // Repeats the last hole's position: 3 * 0.5 = 1.5.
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
  piece(text);
}

void GenerateFinishingJob(long records, const std::function<void(std::string_view)>& piece) {
  std::string text;
  text.reserve(kPieceBytes + 4096);
  std::uint64_t seed = 20261213;
  auto next = [&seed]() {  // uniform in [0, 1)
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  // Values in whole ten-thousandths, written with four decimals.
  auto put = [&text](long long units) {
    text += ' ';
    // The sign is written separately because -2500 / 10000 is 0 and would lose it.
    if (units < 0) {
      text += '-';
      units = -units;
    }
    text += std::to_string(units / 10000);
    text += '.';
    // Adding 10000 keeps leading zeros: 25 becomes "10025", and skipping the first digit leaves
    // "0025".
    const std::string decimals = std::to_string(10000 + units % 10000);
    text.append(decimals, 1, 4);
  };
  auto uniform = [&]() { return static_cast<long long>(std::llround(next() * 1000000.0)) - 500000; };
  long long x = 0, y = 0;
  // A straight move to a new point: " code  x y" and its tail.
  auto move = [&](const char* code, const char* tail) {
    x = uniform();
    y = uniform();
    text += code;
    put(x);
    put(y);
    text += tail;
  };
  for (long i = 0; i < records; ++i) {
    const double kind = next();
    if (kind < 0.7) {
      move(" 1 ", " -0.25 12.0\r\n");
    } else if (kind < 0.9) {
      // Taken before x and y are overwritten, so the previous point lies on the circle, 1.0 left
      // of its centre.
      const long long cx = x + 10000, cy = y;
      const double t = next() * 6.283185307179586;
      x = cx + std::llround(std::cos(t) * 10000.0);
      y = cy + std::llround(std::sin(t) * 10000.0);
      text += " 3 ";
      put(x);
      put(y);
      text += " -0.25 12.0";
      put(cx);
      put(cy);
      text += "\r\n";
    } else {
      move(" 0 ", " 0.1 0.0\r\n");
    }
    if (text.size() >= kPieceBytes) {
      piece(text);
      text.clear();
    }
  }
  text += "-999.0\r\n";
  piece(text);
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in kilobytes.
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace qbx::bench

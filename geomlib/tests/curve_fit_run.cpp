// Test driver of the curve tools: reads numbers from standard input, runs one
// routine and prints what it returns, one line per point or record, numbers
// in shortest round-trip form. Used by the independent checks.
//
//   curve_fit_run bezier   < m n x1 y1 .. xn yn        -> m lines "x y"
//   curve_fit_run spline   < tolerance n t1 v1 .. tn vn -> "count" then values,
//                                                         or "failed"
//   curve_fit_run arcfit   < tolerance n x1 y1 .. xn yn -> "kind x y r cx cy"
//                            lines, then "written 1" (ARCFIT.TMP in the
//                            current folder) or "written 0"
#include <charconv>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "geomlib/core/arc_fit.h"
#include "geomlib/core/bezier_points.h"
#include "geomlib/core/spline_sample.h"

namespace {

std::vector<double> ReadNumbers() {
  std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  std::vector<double> out;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    while (p < end && (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r')) ++p;
    if (p >= end) break;
    double v = 0;
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc()) {
      std::fprintf(stderr, "not a number in the input\n");
      std::exit(2);
    }
    out.push_back(v);
    p = r.ptr;
  }
  return out;
}

std::string Num(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string Num(float v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool Enough(const std::vector<double>& in, std::size_t count) {
  if (in.size() >= count) return true;
  std::fprintf(stderr, "too few numbers in the input\n");
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: curve_fit_run bezier|spline|arcfit < numbers\n");
    return 2;
  }
  const std::string what = argv[1];
  const std::vector<double> in = ReadNumbers();
  if (!Enough(in, 2)) return 2;
  const int n = static_cast<int>(in[1]);
  if (n < 0 || !Enough(in, 2 + 2 * static_cast<std::size_t>(n))) return 2;
  std::vector<float> first(n), second(n);
  std::vector<qbx::geomlib::CurvePoint> points(n);
  for (int i = 0; i < n; ++i) {
    first[i] = static_cast<float>(in[2 + 2 * i]);
    second[i] = static_cast<float>(in[3 + 2 * i]);
    points[i] = {first[i], second[i]};
  }
  if (what == "bezier") {
    for (const auto& p : qbx::geomlib::BezierPoints(points, static_cast<int>(in[0]))) {
      std::cout << Num(p.x) << ' ' << Num(p.y) << '\n';
    }
    return 0;
  }
  if (what == "spline") {
    const auto values = qbx::geomlib::SplineSample(second, first, static_cast<float>(in[0]));
    if (!values) {
      std::cout << "failed\n";
      return 0;
    }
    std::cout << values->size() << '\n';
    for (const float v : *values) std::cout << Num(v) << '\n';
    return 0;
  }
  if (what == "arcfit") {
    const auto result = qbx::geomlib::ArcFit(points, static_cast<float>(in[0]));
    for (const auto& r : result.records) {
      std::cout << r.kind << ' ' << Num(r.x) << ' ' << Num(r.y) << ' ' << Num(r.radius) << ' '
                << Num(r.centreX) << ' ' << Num(r.centreY) << '\n';
    }
    std::cout << "written " << (result.written ? 1 : 0) << '\n';
    return 0;
  }
  std::fprintf(stderr, "unknown routine %s\n", what.c_str());
  return 2;
}

/*
 * Computes the palette colours of a Mandelbrot picture one column at a time. The constructor
 * derives the steps from the size, and Column walks down the rows, asking EscapeCount for each
 * point.
 */
#include "calculators/core/mandelbrot.h"

#include <algorithm>

namespace qbx::calculators {

int32_t EscapeCount(double cx, double cy) {
  double zr = 0, zi = 0, m = 0;
  int32_t n = 0;
  while (m < 4 && n < kMaxIterations) {
    const double r = zr * zr - zi * zi + cx;
    const double i = 2 * zr * zi + cy;
    ++n;
    zr = r;
    zi = i;
    m = zr * zr + zi * zi;
  }
  return n;
}

// Sizes below 1 become 1, so the steps never divide by zero; a width of 250 gives a dx_ of 0.01.
MandelbrotPicture::MandelbrotPicture(int32_t width, int32_t height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      dx_((0.5 - (-2.0)) / width_),
      dy_((1.25 - (-1.25)) / height_) {}

// The column and row values grow step by step, as the picture is drawn.
double MandelbrotPicture::ColumnX(int32_t px) const {
  double cx = -2.0;
  for (int32_t i = 0; i < px; ++i) cx += dx_;
  return cx;
}

double MandelbrotPicture::RowY(int32_t py) const {
  double cy = 1.25;
  for (int32_t i = 0; i < py; ++i) cy -= dy_;
  return cy;
}

void MandelbrotPicture::Column(double cx, std::vector<uint8_t>& out) const {
  out.resize(static_cast<std::size_t>(height_) + 1);
  double cy = 1.25;
  for (int32_t py = 0; py <= height_; ++py) {
    // A point that never escapes counts 512, which lands on colour 0.
    out[static_cast<std::size_t>(py)] = static_cast<uint8_t>(EscapeCount(cx, cy) % 16);
    cy -= dy_;
  }
}

}  // namespace qbx::calculators

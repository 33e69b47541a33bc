#pragma once
// The fractal picture: escape counts of the Mandelbrot set over the real axis
// -2..0.5 and the imaginary axis 1.25 (top row) .. -1.25, at most 512
// iterations, escape when |z|^2 reaches 4. Columns and rows run 0..W and
// 0..H inclusive.
#include <cstdint>
#include <vector>

namespace qbx::calculators {

inline constexpr int kMaxIterations = 512;

// The escape count of the point c = cx + i cy.
int32_t EscapeCount(double cx, double cy);

// One column of a W x H picture: the palette colour (count mod 16) of rows
// 0..H of column px.
class MandelbrotPicture {
 public:
  MandelbrotPicture(int32_t width, int32_t height);
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // The step from one column (row) to the next.
  double Dx() const { return dx_; }
  double Dy() const { return dy_; }
  // The real (imaginary) value of column px (row py), accumulated step by
  // step from the left edge (top row) as the drawing does.
  double ColumnX(int32_t px) const;
  double RowY(int32_t py) const;
  // Colours of rows 0..H of the column at real value cx into out (resized to
  // H + 1).
  void Column(double cx, std::vector<uint8_t>& out) const;

 private:
  int32_t width_, height_;
  double dx_, dy_;
};

}  // namespace qbx::calculators

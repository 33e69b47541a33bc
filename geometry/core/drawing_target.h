#pragma once
// A surface that takes world-coordinate strokes: the screen picture, the
// printer page, or a recording for tests. Producers of marks and outlines
// draw through it; clipping is theirs, done before a stroke is handed over.
#include <string>
#include <vector>

namespace qbx::geometry {

enum class LineStyle { Solid, Dashed, DashDotDot };

class DrawingTarget {
 public:
  virtual ~DrawingTarget() = default;
  // Width of the visible world window, in world units (marks scale by it).
  virtual float ScaleWidth() const = 0;
  virtual void SetColor(int color) = 0;
  virtual void SetLineStyle(LineStyle style) = 0;
  virtual void Line(float x1, float y1, float x2, float y2) = 0;
  // Moves the current drawing position without drawing.
  virtual void MoveTo(float x, float y) = 0;
};

// Keeps every stroke and the last position.
class RecordingTarget : public DrawingTarget {
 public:
  struct Stroke {
    float x1, y1, x2, y2;
    int color;
    LineStyle style;
  };

  explicit RecordingTarget(float scaleWidth = 10.0f) : scaleWidth_(scaleWidth) {}

  float ScaleWidth() const override { return scaleWidth_; }
  void SetColor(int color) override { color_ = color; }
  void SetLineStyle(LineStyle style) override { style_ = style; }
  void Line(float x1, float y1, float x2, float y2) override {
    strokes.push_back({x1, y1, x2, y2, color_, style_});
    currentX = x2;
    currentY = y2;
  }
  void MoveTo(float x, float y) override {
    currentX = x;
    currentY = y;
  }

  std::vector<Stroke> strokes;
  float currentX = 0, currentY = 0;

 private:
  float scaleWidth_;
  int color_ = 0;
  LineStyle style_ = LineStyle::Solid;
};

}  // namespace qbx::geometry

#pragma once
// A drawing target that paints world strokes into an image through the
// picture's scale: one-pixel cosmetic pens, lines gathered in device pixels
// in batches of one colour and style and handed to the shared image sink
// when either changes or at Flush.
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

#include "geometry/core/drawing_target.h"
#include "geometry/core/view.h"
#include "platform/draw/core/line_sink.h"
#include "platform/draw/ui/line_sinks.h"

namespace qbx::geometry {

class PainterTarget : public DrawingTarget {
 public:
  PainterTarget(QImage& image, const PictureScale& scale);
  ~PainterTarget() override;

  float ScaleWidth() const override { return static_cast<float>(scale_.width); }
  void SetColor(int color) override;
  void SetLineStyle(LineStyle style) override;
  void Line(float x1, float y1, float x2, float y2) override;
  void MoveTo(float x, float y) override;
  void Text(float x, float y, float height, const std::string& font,
            const std::string& text) override;
  // Paints what is gathered.
  void Flush();
  QPainter& Painter() { return painter_; }

 private:
  QPainter painter_;
  // Short lines straight into an RGB32 image, the rest through the painter.
  std::unique_ptr<draw::PainterLineSink> sink_;
  const PictureScale& scale_;
  int color_ = 0;
  LineStyle style_ = LineStyle::Solid;
  std::vector<draw::DeviceLine> batch_;
};

// The colour a palette entry is drawn in: its own, except the light grey 7,
// drawn in black.
QColor PaletteQColor(int color);

// The pen of a palette colour and line style, one pixel wide.
QPen PalettePen(int color, LineStyle style);

}  // namespace qbx::geometry

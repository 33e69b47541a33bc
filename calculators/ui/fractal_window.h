#pragma once
// FractalWindow ("Fractals"): a modeless black window that draws the Mandelbrot
// set column by column, picture after picture, until Cancel. One drawing job
// runs at a time, driven by a zero-interval timer (one column a slice), so the
// window stays responsive; a resize asks the job to restart at the new size.
#include <QImage>
#include <QMainWindow>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

#include "calculators/core/mandelbrot.h"

namespace qbx::calculators {

// The black drawing area under the window's menu.
class FractalCanvas : public QWidget {
 public:
  explicit FractalCanvas(const QImage& image, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QImage& image_;
};

class FractalWindow : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kMinTwips = 2000;
  explicit FractalWindow(QWidget* parent = nullptr);

  void Restart();   // "&Restart"
  void CancelDrawing();  // "C&ancel": ends the drawing and hides the window

  // For tests: the picture drawn so far, and how many jobs have run.
  const QImage& Picture() const { return image_; }
  bool Drawing() const { return timer_.isActive(); }
  int JobsStarted() const { return jobsStarted_; }
  int PicturesCompleted() const { return picturesCompleted_; }
  int NextColumn() const { return column_; }
  QSize PictureSize() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void StartPicture();
  void DrawColumn();

  QTimer timer_;
  QImage image_;
  FractalCanvas* canvas_;
  std::unique_ptr<MandelbrotPicture> picture_;
  std::vector<uint8_t> colours_;
  int32_t column_ = 0;
  double cx_ = 0;
  bool restartRequested_ = false;
  int jobsStarted_ = 0;
  int picturesCompleted_ = 0;
};

// The window of the run, made at the first call; showing it again after
// Cancel starts a new picture.
void ShowFractals();

}  // namespace qbx::calculators

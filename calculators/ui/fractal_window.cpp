/*
 * Draws the Mandelbrot set into an image one column per timer tick and shows that image on a
 * canvas. Showing the window starts a picture; each tick of DrawColumn colours one column, moves
 * along the real axis and, past the last column, starts over. Restart and resizing just raise a
 * flag that the next tick acts on, so a picture is not replaced in the middle of a column. The
 * canvas paints from the window's own image through a reference.
 */
#include "calculators/ui/fractal_window.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

#include <cmath>

#include "shell/core/palette.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_owner.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/window_placement.h"

namespace qbx::calculators {

namespace {
// A QPointer turns null by itself when the window is destroyed, so the next ShowFractals does not
// meet a dangling pointer.
QPointer<FractalWindow> g_fract;
}  // namespace

// The canvas keeps a reference, not a copy: the image must outlive its painting, and a newly
// assigned image is seen at the next repaint.
FractalCanvas::FractalCanvas(const QImage& image, QWidget* parent)
    : QWidget(parent), image_(image) {
  setObjectName(QStringLiteral("FractalCanvas"));
  // Qt no longer erases the background, so paintEvent has to cover the whole widget itself; hence
  // its black fill before the image.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void FractalCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  painter.drawImage(0, 0, image_);
}

FractalWindow::FractalWindow(QWidget* parent)
    : QMainWindow(parent), canvas_(new FractalCanvas(image_, this)) {
  setObjectName(QStringLiteral("Fract"));
  setWindowTitle(QStringLiteral("Fractals"));
  setCentralWidget(canvas_);
  setMinimumSize(shell::TwipsToPixels(kMinTwips, kMinTwips, this));
  resize(shell::TwipsToPixels(3 * kMinTwips, 2 * kMinTwips, this));
  QMenu* menu = menuBar()->addMenu(QStringLiteral("&Fractal"));
  QAction* restart = menu->addAction(QStringLiteral("&Restart"));
  restart->setObjectName(QStringLiteral("mnurestart"));
  QAction* cancel = menu->addAction(QStringLiteral("C&ancel"));
  cancel->setObjectName(QStringLiteral("mnucancel"));
  connect(restart, &QAction::triggered, this, &FractalWindow::Restart);
  connect(cancel, &QAction::triggered, this, &FractalWindow::CancelDrawing);
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, &FractalWindow::DrawColumn);
}

QSize FractalWindow::PictureSize() const {
  return QSize(std::max(1, canvas_->width()), std::max(1, canvas_->height()));
}

void FractalWindow::StartPicture() {
  const QSize size = PictureSize();
  picture_ = std::make_unique<MandelbrotPicture>(size.width(), size.height());
  // One pixel more each way, because columns are drawn from 0 up to and including the picture's
  // width: a width of 300 takes 301 columns.
  image_ = QImage(size.width() + 1, size.height() + 1, QImage::Format_RGB32);
  image_.fill(Qt::black);
  column_ = 0;
  cx_ = -2.0;
  restartRequested_ = false;
  ++jobsStarted_;
  timer_.start();
  canvas_->update();
}

void FractalWindow::DrawColumn() {
  if (restartRequested_ || !picture_) {
    StartPicture();
    return;
  }
  picture_->Column(cx_, colours_);
  auto* line = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  for (std::size_t py = 0; py < colours_.size(); ++py) {
    const shell::Rgb c = shell::PaletteColor(colours_[py]);
    // Written straight into the image's memory, so colours_ must not hold more entries than the
    // image has rows, nor column_ pass its last column.
    auto* pixel = reinterpret_cast<QRgb*>(line + static_cast<qsizetype>(py) * stride) + column_;
    *pixel = qRgb(c.red, c.green, c.blue);
  }
  canvas_->update(column_, 0, 1, image_.height());
  cx_ += picture_->Dx();
  if (++column_ > picture_->Width()) {
    // A completed picture is cleared and drawn again.
    ++picturesCompleted_;
    StartPicture();
  }
}

void FractalWindow::Restart() { restartRequested_ = true; }

// Dropping the picture leaves image_ as it was. With the timer stopped, the next showEvent begins
// a new picture.
void FractalWindow::CancelDrawing() {
  timer_.stop();
  picture_.reset();
  hide();
}

void FractalWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // One job: a resize only asks the running one to start again at the new size.
  if (timer_.isActive()) restartRequested_ = true;
}

void FractalWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!timer_.isActive()) StartPicture();
}

void FractalWindow::closeEvent(QCloseEvent* event) {
  CancelDrawing();
  event->accept();
}

void ShowFractals() {
  shell::ShowInFront(&shell::SingleOwnedWindow(g_fract, shell::TitleButtons::kAsMade));
}

}  // namespace qbx::calculators

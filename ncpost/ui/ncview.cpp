/*
 * Shows the tool path file as a picture that can be zoomed, recoloured, copied and printed.
 * Activation, resizing and the buttons that change the picture all lead to DrawToolpath, which
 * brings the file cache up to date, picks the window to show and has Render make a new image only
 * if something changed. The picture widget paints that image and passes its mouse events back to
 * the view, which turns them into a zoom window. Events are still processed during long work, so
 * busy_ keeps a second drawing, a print or a close from starting in the middle of one. The pen
 * colour lives in the program state and is written to the settings by Done.
 */
#include "ncpost/ui/ncview.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "shell/core/help_service.h"
#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"
#include "shell/core/palette.h"
#include "shell/core/program_state.h"
#include "shell/core/settings_file.h"
#include "ncpost/ui/ncview_printing.h"
#include "ncpost/ui/ncview_render.h"
#include "platform/paths/windows_folder.h"
#include "platform/profile/profile.h"
#include "platform/toolpath/toolpath_record.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/prompter.h"
#include "shell/ui/stdcolors.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::ncpost {

namespace {

// Set by the constructor and null again once the view is destroyed, which happens on closing
// because of WA_DeleteOnClose; the next opening then makes a new view.
QPointer<NcView> g_view;

constexpr const char* kCaption = "QUILLBEX VIEWER";
constexpr int16_t kDefaultViewerColor = 13;
// The rubber band's pen: palette colour 15 (white) exclusive-ored onto the
// picture.
constexpr int kRubberBandColor = 15;
// While a long file is read or drawn, window events other than user input
// are let through at most this often.
constexpr qint64 kPumpIntervalMs = 100;

QColor PaletteQColor(int n) {
  const shell::Rgb rgb = shell::PaletteColor(n);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString Decimal(long n) { return QString::number(n); }

// A geometry given in twips, converted at the widget's resolution.
QRect TwipsRect(int x, int y, int w, int h, const QWidget* widget) {
  return QRect(shell::TwipsToPixelsX(x, widget), shell::TwipsToPixelsY(y, widget),
               shell::TwipsToPixelsX(w, widget), shell::TwipsToPixelsY(h, widget));
}

// Lets window events other than user input through now and then.
class Pump {
 public:
  Pump() { timer_.start(); }
  void operator()() {
    // Cheap enough to call from inside a loop: until 100 ms have passed it only reads the timer.
    if (timer_.elapsed() < kPumpIntervalMs) return;
    // User input stays queued and is handled after the work ends. Paint, timer and activation
    // events do run here, in the middle of the caller's work, which is why the view checks busy_.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Restarted after the events were handled, so the time they took does not count towards the
    // next interval.
    timer_.restart();
  }

 private:
  QElapsedTimer timer_;
};

}  // namespace

// The picture NCPict: shows the cached image and, during a zoom drag, the
// rubber band exclusive-ored over it.
class ToolpathPicture : public QWidget {
 public:
  explicit ToolpathPicture(NcView* view) : QWidget(view), view_(view) {
    setObjectName(QStringLiteral("NCPict"));
    // Qt does not erase the background of such a widget, so paintEvent has to cover the whole area
    // itself; the white fill does so even while there is no image.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QImage& image = view_->PictureImage();
    if (!image.isNull()) painter.drawImage(0, 0, image);
    if (const std::optional<QRect> band = view_->RubberBand()) {
      // White exclusive-ored onto a pixel inverts it, so the band shows on light and dark alike.
      // The image is painted afresh each time, so an old band needs no erasing.
      painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      QPen pen(PaletteQColor(kRubberBandColor), 1);
      pen.setCosmetic(true);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(*band);
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    view_->PictureMousePressed(event->position().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    view_->PictureMouseMoved(event->position().toPoint());
  }
  void mouseReleaseEvent(QMouseEvent*) override { view_->PictureMouseReleased(); }
  void resizeEvent(QResizeEvent*) override { view_->PictureResized(); }

 private:
  NcView* view_;
};

void ShowToolpathViewer() {
  NcView* view = &shell::SingleWindow(g_view, [] {
    auto* made = new NcView;
    shell::CenterOnScreen(made);
    return made;
  });
  shell::ShowInFront(view);
  // The window system may activate it later or not at all: draw now; the
  // activation that follows finds nothing changed.
  view->Activated();
}

NcView::NcView(QWidget* parent) : QWidget(parent) {
  g_view = this;
  setObjectName(QStringLiteral("NCVIEW"));
  setWindowTitle(QString::fromLatin1(kCaption));
  // A fixed dialog border without minimise and maximise buttons.
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);
  {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(palette);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);
  }

  // Two framing panels around the picture.
  auto* outer = new QFrame(this);
  outer->setObjectName(QStringLiteral("SSPanel1"));
  outer->setFrameStyle(QFrame::Panel | QFrame::Raised);
  outer->setGeometry(TwipsRect(120, 120, 6255, 4335, this));
  auto* inner = new QFrame(this);
  inner->setObjectName(QStringLiteral("SSPanel2"));
  inner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  inner->setGeometry(TwipsRect(195, 195, 6105, 4185, this));
  picture_ = new ToolpathPicture(this);
  picture_->setGeometry(TwipsRect(240, 240, 6015, 4095, this));
  // Taken from the size in pixels after conversion, about 6015 / 4095 = 1.47. FitView needs it to
  // fit a window to the picture's shape.
  aspect_ = static_cast<double>(picture_->width()) / picture_->height();

  struct ViewButton {
    const char* name;
    const char* text;
    int y;
    void (NcView::*command)();
  };
  const ViewButton viewButtons[] = {
      {"Bextents", "&Extents", 240, &NcView::FitExtents},
      {"Bzoom", "&Zoom", 866, &NcView::ArmZoom},
      {"Bcopy", "&Copy", 1492, &NcView::CopyPicture},
      {"Bcolor", "Co&lor", 2118, &NcView::ChooseColor},
      {"Bprint", "&Print", 2744, &NcView::PrintPicture},
      {"Bdone", "&Done", 3370, &NcView::Done},
      {"SSCommand1", "&Help", 3996, &NcView::ShowHelp},
  };
  // Each row pairs a button with the method it runs; the tops lie 626 twips apart. The buttons are
  // also collected so that PrintPicture can disable them together.
  for (const ViewButton& b : viewButtons) {
    auto* button = shell::NamedButton(this, QString::fromLatin1(b.text), QString::fromLatin1(b.name));
    button->setGeometry(TwipsRect(6576, b.y, 732, 396, this));
    connect(button, &QPushButton::clicked, this, b.command);
    buttons_.append(button);
  }
  setFixedSize(shell::TwipsToPixels(kWidthTwips, kHeightTwips, this));

  // The pen colour kept in the settings file (a number outside the palette
  // gives the default).
  const long color = profile::GetInt(shell::kDefaultsSection, "VCOLOR", kDefaultViewerColor,
                                     shell::kSettingsFile);
  shell::Program().ViewerColor =
      shell::IsPaletteColor(static_cast<int>(color)) ? static_cast<int16_t>(color)
                                                      : kDefaultViewerColor;
}

NcView::~NcView() = default;

NcView* NcView::Existing() { return g_view.data(); }

std::filesystem::path NcView::ToolpathPath() const {
  std::error_code ec;
  // Looked up on each call, so the view follows a change of the current folder. If the folder
  // cannot be determined, "." is searched instead of failing.
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  return paths::FindNoCase(ec ? std::filesystem::path(".") : folder, toolpath::kToolpathFileName);
}

QColor NcView::PenColor() const { return PaletteQColor(shell::Program().ViewerColor); }

// Qt keeps override cursors on a stack, so each call with true must be matched by exactly one with
// false on every path, or the wait cursor stays.
void NcView::SetBusy(bool busy) {
  busy_ = busy;
  if (busy) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

void NcView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // ActivationChange also arrives when the window loses activation, hence the second test.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    // Drawn after the event, so a message box never opens inside it.
    QTimer::singleShot(0, this, &NcView::Activated);
  }
}

void NcView::closeEvent(QCloseEvent* event) {
  // Not in the middle of reading, drawing or printing.
  if (busy_) {
    event->ignore();
    return;
  }
  // An Activated call already queued may still arrive before the view is deleted; the flag makes
  // it do nothing.
  closing_ = true;
  QWidget::closeEvent(event);
}

void NcView::Activated() {
  if (closing_) return;
  DrawToolpath(true, Asked::kByActivation);
}

void NcView::FitExtents() { DrawToolpath(true, Asked::kByCommand); }

// With recompute the window is set to the extents of the whole path; without it the current window
// stays, as a zoom or a new colour needs. The second argument says who asked, which decides
// whether a missing file is reported again. Message boxes wait until busy is lifted.
void NcView::DrawToolpath(bool recompute, Asked asked) {
  if (busy_) return;
  SetBusy(true);
  Pump pump;
  const ToolpathFileCache::Refresh refresh = cache_.Update(ToolpathPath(), [&pump] { pump(); });
  if (refresh == ToolpathFileCache::Refresh::kCannotOpen) {
    SetBusy(false);
    if (asked == Asked::kByCommand || !missingReported_) {
      // Set before the box opens: closing the box activates the view again and leads back here,
      // and without the flag an activation would bring up the same message over and over. A
      // command reports each time.
      missingReported_ = true;
      shell::Prompt().Message(QStringLiteral("Can't open ") +
                              QString::fromLatin1(toolpath::kToolpathFileName));
    }
    return;
  }
  // The file could be opened, so a later disappearance is reported anew.
  missingReported_ = false;
  if (recompute) {
    // A file without records keeps the window there was.
    if (const std::optional<ViewWindow> extents = cache_.List().Extents()) window_ = *extents;
  }
  QString failure;
  // An exception must not skip the SetBusy(false) below, or the view would refuse to draw or close
  // from then on.
  try {
    Render();
  } catch (const std::exception& e) {
    // The library could not be reached.
    failure = QString::fromLocal8Bit(e.what());
  }
  SetBusy(false);
  if (!failure.isEmpty()) {
    shell::Prompt().Message(failure, shell::MessageButtons::Ok, shell::MessageIcon::Critical);
  }
  // Reported only when the file was really read in this call, not on each redraw from the cache.
  if (refresh == ToolpathFileCache::Refresh::kRead && !cache_.List().Complete()) {
    ShowFault(cache_.List().Fault());
  }
}

void NcView::ShowFault(const toolpath::ReadFault& fault) {
  QString text = QString::fromLatin1(toolpath::kToolpathFileName) + QStringLiteral(": ") +
                 Latin1(fault.Describe()) + QStringLiteral(".") + QString::fromLatin1(shell::LineBreak);
  // Records count from 1: a fault at record 5 says the path is shown up to record 4, while a fault
  // at record 1 leaves nothing to show.
  if (fault.record > 1) {
    text += QStringLiteral("The tool path is shown up to record ") + Decimal(fault.record - 1) +
            QStringLiteral(".");
  } else {
    text += QStringLiteral("No part of the tool path can be shown.");
  }
  shell::Prompt().Message(text, shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
}

void NcView::Render() {
  if (!window_) return;
  const QSize size = picture_->size();
  const std::optional<Viewport> viewport = FitView(*window_, aspect_, size.width(), size.height());
  // A window without size keeps the picture and the window it had.
  if (!viewport) return;
  // Everything the picture depends on. The count of reads is included so that a changed file is
  // drawn again even if window, colour and size are the same.
  const Drawn now{*window_, shell::Program().ViewerColor, size, cache_.Reads()};
  viewport_ = viewport;
  // viewport_ is already set here, so mouse positions convert correctly even when the old image is
  // kept.
  if (drawn_ && *drawn_ == now && !image_.isNull()) return;

  // Drawn into a local image: a paint event let through by the pump still shows the last finished
  // picture, and an exception leaves image_ and drawn_ matching each other.
  QImage image;
  Pump pump;
  RenderToolpath(
      image, cache_.List(), *viewport, PenColor(),
      [&pump] {
        pump();
        return true;
      },
      DrawingThreads());
  image_ = image;
  drawn_ = now;
  ++imagesDrawn_;
  picture_->update();
}

void NcView::PictureResized() {
  // Keeps the division below from dividing by zero.
  if (picture_->height() <= 0) return;
  aspect_ = static_cast<double>(picture_->width()) / picture_->height();
  // Before the first window is set there is nothing to redraw. The request counts as an
  // activation, so resizing does not repeat the message about a missing file.
  if (window_ && !busy_) DrawToolpath(false, Asked::kByActivation);
}

void NcView::ArmZoom() {
  // Stays armed until a press on the picture has been released; moving the mouse without a press
  // has no effect.
  zoomArmed_ = true;
  picture_->setCursor(Qt::SizeAllCursor);
}

void NcView::PictureMousePressed(const QPoint& pos) {
  // Without a viewport, as before the first drawing, a pixel has no position in the path's
  // coordinates.
  if (!zoomArmed_ || busy_ || !viewport_) return;
  buttonHeld_ = true;
  // Both corners are kept in the path's coordinates, not in pixels; RubberBand converts them back
  // for painting.
  fixedX_ = static_cast<float>(viewport_->WorldX(pos.x()));
  fixedY_ = static_cast<float>(viewport_->WorldY(pos.y()));
  // The moving corner starts one unit away.
  movingX_ = fixedX_ + 1;
  movingY_ = fixedY_ + 1;
  picture_->update();
}

void NcView::PictureMouseMoved(const QPoint& pos) {
  if (!zoomArmed_ || !buttonHeld_ || !viewport_) return;
  movingX_ = static_cast<float>(viewport_->WorldX(pos.x()));
  movingY_ = static_cast<float>(viewport_->WorldY(pos.y()));
  picture_->update();
}

void NcView::PictureMouseReleased() {
  const bool held = buttonHeld_;
  // Cleared before the test, so a release always ends the drag, whether or not a zoom is armed.
  buttonHeld_ = false;
  if (!zoomArmed_ || !held) return;
  zoomArmed_ = false;
  picture_->unsetCursor();
  picture_->update();
  // The corner as the last move left it; a rectangle without size (or too
  // small for single precision where it lies) keeps the window there was.
  const ViewWindow zoom{std::min(fixedX_, movingX_), std::max(fixedX_, movingX_),
                        std::min(fixedY_, movingY_), std::max(fixedY_, movingY_)};
  if (FitView(zoom, aspect_, picture_->width(), picture_->height())) window_ = zoom;
  // Not recomputed, since the extents of the whole path would replace the zoom window just set.
  DrawToolpath(false, Asked::kByCommand);
}

std::optional<QRect> NcView::RubberBand() const {
  if (!zoomArmed_ || !buttonHeld_ || !viewport_) return std::nullopt;
  // Rounds down on both sides of zero: -0.5 becomes -1, where a plain cast would give 0.
  const auto px = [this](float x) { return static_cast<int>(std::floor(viewport_->DeviceX(x))); };
  const auto py = [this](float y) { return static_cast<int>(std::floor(viewport_->DeviceY(y))); };
  // Normalized because the moving corner may lie left of or above the fixed one.
  return QRect(QPoint(px(fixedX_), py(fixedY_)), QPoint(px(movingX_), py(movingY_))).normalized();
}

void NcView::CopyPicture() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  QImage image = image_;
  // Before the first drawing there is no image, so a white sheet of the picture's size is copied.
  if (image.isNull()) {
    image = QImage(picture_->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
  }
  clipboard->setImage(image);
}

void NcView::ChooseColor() {
  const std::optional<int> chosen = shell::Stdcolors::Choose(shell::Program().ViewerColor);
  if (!chosen) return;
  shell::Program().ViewerColor = static_cast<int16_t>(*chosen);
  // The window stays as it is; the changed colour alone makes Render draw a new image.
  DrawToolpath(false, Asked::kByCommand);
}

void NcView::PrintPicture() {
  if (busy_) return;
  const std::optional<shell::PrintRequest> request = shell::Prompt().PrintDialog(false);
  if (!request) return;
  // A request for zero or fewer copies prints one.
  const int copies = std::max(1, request->copies);

  // The path as the file holds it now, in the window on the screen.
  SetBusy(true);
  Pump pump;
  const ToolpathFileCache::Refresh refresh = cache_.Update(ToolpathPath(), [&pump] { pump(); });
  SetBusy(false);
  if (refresh == ToolpathFileCache::Refresh::kCannotOpen) {
    shell::Prompt().Message(QStringLiteral("Can't open ") +
                            QString::fromLatin1(toolpath::kToolpathFileName));
    return;
  }
  // A local copy: with nothing shown yet the whole path is printed, and the view's own window
  // stays unset.
  std::optional<ViewWindow> window = window_;
  if (!window) window = cache_.List().Extents();

  std::unique_ptr<QPrinter> printer = shell::Printer().MakePrinter(*request);
  // Set directly rather than through SetBusy, so printing shows no wait cursor; the disabled
  // buttons mark the wait instead.
  busy_ = true;
  for (QPushButton* button : buttons_) button->setEnabled(false);
  ToolpathPrintResult result;
  QString failure;
  try {
    result = PrintToolpath(*printer, cache_.List(), window, copies);
    // The library's clip rectangle goes back to the picture's.
    if (viewport_) {
      shell::lib::SetClipBounds(viewport_->clipTop, viewport_->clipBottom, viewport_->clipRight,
                                viewport_->clipLeft);
    }
  } catch (const std::exception& e) {
    failure = QString::fromLocal8Bit(e.what());
  }
  // Fetched before the printer is released below, because the message is made from it.
  const QString printerError = result.status == ToolpathPrintResult::Status::kFailed
                                   ? shell::PrinterErrorMessage(result.errorNumber, *printer)
                                   : QString();
  printer.reset();
  for (QPushButton* button : buttons_) button->setEnabled(true);
  busy_ = false;

  // An exception comes first: result then holds only its initial values and says nothing about the
  // printing.
  if (!failure.isEmpty()) {
    shell::Prompt().Message(failure, shell::MessageButtons::Ok, shell::MessageIcon::Critical);
  } else if (result.status == ToolpathPrintResult::Status::kFailed) {
    shell::Prompt().Message(printerError);
  }
}

void NcView::Done() {
  if (busy_) return;
  // Written before close(), which ends this view; the constructor of the next one reads the number
  // back.
  profile::WriteString(shell::kDefaultsSection, "VCOLOR",
                       shell::SignedNumberText(shell::Program().ViewerColor), shell::kSettingsFile);
  close();
}

void NcView::ShowHelp() { shell::Help().DisplayTopic(kHelpContext); }

}  // namespace qbx::ncpost

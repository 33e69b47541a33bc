#pragma once
// The tool-path viewer NCVIEW ("QUILLBEX VIEWER"): a plan view (X to the
// right, Y up) of NCCODE.DAT in the current folder; modeless, one window.
//
// The file is read into a display list once and kept. Each activation of the
// window reads it again only when it changed on disk, fits the view to the
// path's extents and draws the path into the picture's cached image (a
// redraw that would change nothing keeps the image). Rapids and drill moves
// are dashed, feed moves and arcs solid, drill points get an X, all in the
// viewer colour ViewerColor (read from VCOLOR in QBX2018.INI when the window
// is made). Every segment is clipped by the library's Clipper.
//
// Buttons: Extents (fit to the whole path again), Zoom (the next drag in the
// picture gives the new view window: the corner pressed and the corner the
// pointer was last moved to, a rubber band showing it meanwhile), Copy (the
// picture to the clipboard as a bitmap), Color (the colour picker), Print
// (the printer dialog, then the path in the same view window on paper), Done
// (writes VCOLOR and closes the window), Help (topic 74). Closing by the
// close box writes nothing.
//
// A file that cannot be opened gives "Can't open NCCODE.DAT" and leaves the
// picture as it was: from Extents, Zoom, Color and Print each time, from an
// activation once until the file can be read again (the message box's own
// return to the window would otherwise ask again and again). A faulty record
// gives a message naming the record and the reason when the file is read;
// the path is shown up to the record before it.
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <optional>

#include "ncpost/core/toolpath_view.h"

class QPushButton;

namespace qbx::ncpost {

// Makes the viewer at its first call and shows it, active; showing it draws
// the path of NCCODE.DAT in the current folder.
void ShowToolpathViewer();

class ToolpathPicture;

class NcView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 74;
  static constexpr int kWidthTwips = 7560;
  static constexpr int kHeightTwips = 4560;

  explicit NcView(QWidget* parent = nullptr);
  ~NcView() override;

  // The viewer window when there is one.
  static NcView* Existing();

  // The window became active: the file's path fitted to its extents.
  void Activated();

  // The buttons' commands.
  void FitExtents();
  void ArmZoom();
  void CopyPicture();
  void ChooseColor();
  void PrintPicture();
  void Done();
  void ShowHelp();

  // What the window shows (for tests): the view window, its fit onto the
  // picture, the picture's image, images drawn so far, the kept file.
  const std::optional<ViewWindow>& Window() const { return window_; }
  const std::optional<Viewport>& PictureViewport() const { return viewport_; }
  const QImage& PictureImage() const { return image_; }
  long ImagesDrawn() const { return imagesDrawn_; }
  const ToolpathFileCache& File() const { return cache_; }
  bool ZoomArmed() const { return zoomArmed_; }

  // The picture's mouse and size (called by the picture).
  void PictureMousePressed(const QPoint& pos);
  void PictureMouseMoved(const QPoint& pos);
  void PictureMouseReleased();
  void PictureResized();
  // The zoom rectangle in picture pixels while a drag is on.
  std::optional<QRect> RubberBand() const;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  enum class Asked { kByActivation, kByCommand };
  void DrawToolpath(bool recompute, Asked asked);
  void Render();
  void SetBusy(bool busy);
  void ShowFault(const toolpath::ReadFault& fault);
  QColor PenColor() const;
  std::filesystem::path ToolpathPath() const;

  ToolpathPicture* picture_ = nullptr;
  QList<QPushButton*> buttons_;

  ToolpathFileCache cache_;
  std::optional<ViewWindow> window_;
  std::optional<Viewport> viewport_;
  double aspect_ = 1.0;
  QImage image_;
  long imagesDrawn_ = 0;
  // What image_ shows: nothing else changed, it is drawn again as it is.
  struct Drawn {
    ViewWindow window;
    int color = -1;
    QSize size;
    long reads = -1;
    bool operator==(const Drawn&) const = default;
  };
  std::optional<Drawn> drawn_;

  bool zoomArmed_ = false;
  bool buttonHeld_ = false;
  float fixedX_ = 0, fixedY_ = 0, movingX_ = 0, movingY_ = 0;

  bool busy_ = false;
  bool missingReported_ = false;
  bool closing_ = false;
};

}  // namespace qbx::ncpost

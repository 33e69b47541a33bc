#pragma once
// SheetWindow: a document window of the frame holding one sheet control `SS`
// that fills it. A new window is named "Sheet" and the next number at its
// first activation; a window opened from a file keeps the file's path. The
// window keeps the frame's format controls in step with its active cell,
// shows a cell's information on a right click, finishes the format painter
// and saves a modified workbook when it closes.
#include <QMdiSubWindow>
#include <QStringList>

#include <cstdint>
#include <map>

namespace qbx::spreadsheet::control {
class SheetControl;
}

namespace qbx::spreadsheet::ui {

class MainFrame;

class SheetWindow : public QMdiSubWindow {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 7335;
  static constexpr int kHeightTwips = 2280;

  explicit SheetWindow(MainFrame& frame);
  ~SheetWindow() override;

  spreadsheet::control::SheetControl& SS() const { return *ss_; }
  MainFrame& Frame() const { return frame_; }

  // The cell information of the right mouse button for the cell at x, y
  // (twips of the control): the text of its message box.
  QString CellInformation(int32_t xTwips, int32_t yTwips);
  // The second half of the format painter, onto the selected range.
  void PastePainterFormats();

  // The synchronisation steps: the frame's controls from this control.
  void SyncProtectionMenu();
  void SyncZoomCombo();
  void SyncAlignButtons();
  void SyncFontCombos();
  void SyncFaceButtons();

  // The sheets' contents as last read or written (a one-sheet file holds the
  // sheet that was active when it was first written or read); the number of
  // that sheet, from 1 (the active one once it is deleted); the names of the
  // other sheets that changed since.
  void RememberSavedSheets(bool keepFileSheet = false);
  int FileSheet() const;
  QStringList OtherSheetsChangedSinceSaved() const;

  // The first activation's naming (also run by the frame when it activates
  // the window itself).
  void NameAtFirstActivation();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void GotFocus();
  void SelChange();
  void MouseUp(int button, int32_t x, int32_t y);

  MainFrame& frame_;
  spreadsheet::control::SheetControl* ss_ = nullptr;
  std::map<uint32_t, uint64_t> savedSheets_;
  uint32_t savedActiveSheet_ = 0;
};

}  // namespace qbx::spreadsheet::ui

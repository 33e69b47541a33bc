#pragma once
// MainFrame: the spreadsheet program's frame. Sheet windows in a multiple-
// document area, the menus, the three toolbars stacked in the toolbar area
// `Picture1`, and the program's procedures on the active sheet: file
// commands, editing and formatting, the pickers and the help.
//
// The active sheet is the sheet window that was active last, also while a
// dialog, a picker or another top-level window of the program has the focus.
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QKeySequence;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;

namespace qbx::spreadsheet::control {
class SheetControl;
}

namespace qbx::spreadsheet::ui {

class SheetWindow;
class ImageButton;
class FindDlg;
class AllowOptions;
class ShowOptions;
class ColorForm;
class BorderForm;

// How a save ended.
enum class SaveOutcome {
  Saved,      // written
  Cancelled,  // the save-as dialog was cancelled (or failed with a code)
  Failed,     // the file could not be written; the message has been shown
  NoSheet,    // nothing to save
  Declined,   // the user chose not to write what would lose data; the window stays open
};

class MainFrame : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 9615;
  static constexpr int kHeightTwips = 7200;
  // Toolbar panels, in stacking order.
  enum Panel { FilePanel = 0, DrawingPanel = 1, FormatPanel = 2 };
  static constexpr int kPanelHeightTwips[3] = {390, 396, 396};

  explicit MainFrame(QWidget* parent = nullptr);
  ~MainFrame() override;

  // The frame of the run (null before one is made or after it is gone).
  static MainFrame* Instance();

  // Start-up, in its order, with the whole command line ("" for none).
  void Startup(const QString& commandLine);
  // The program's arguments (without the program) joined with one blank.
  static QString CommandLineText(const QStringList& arguments);

  // ---- Sheets -------------------------------------------------------------
  QMdiArea* Area() const { return area_; }
  // The last active sheet window, or null when no sheet is open.
  SheetWindow* ActiveSheet() const;
  // Its control, or null.
  spreadsheet::control::SheetControl* ActiveBook() const;
  // True while at least one sheet window is open.
  bool HasSheets() const;
  QList<SheetWindow*> Sheets() const;
  // Makes window the active sheet.
  void ActivateSheet(SheetWindow* window);
  // Closes every sheet, each saving a modified workbook first. False when a
  // sheet stayed open because its workbook could not be saved.
  bool CloseAllSheets();
  // File Exit: closes every sheet and ends the program (not when a sheet
  // stayed open).
  void FileExit();
  void ShowHelpTopic(int index);
  void ResetCHMStyle();
  void ShowAbout();

  // ---- File commands ----------------------------------------------------
  SheetWindow* NewSheet();
  void OpenSheet(QString path);
  SaveOutcome SaveSheet();
  SaveOutcome SaveSheetAs();
  void PrintSheet();
  // Saves the workbook of window the way SaveSheet saves the active one. For
  // a window that is closing, the Save As dialog's title names the workbook:
  // at Exit with several open, the user knows which one is asked about.
  SaveOutcome SaveWindow(SheetWindow* window, bool closing = false);
  SaveOutcome SaveWindowAs(SheetWindow* window, bool closing = false);

  // ---- Editing and formatting --------------------------------------------
  void ReportControlError(int code);
  void ClearSelection();
  void CopySelection();
  void CutSelection();
  void PasteClipboard();
  void AutoSum();
  void ShiftDecimal(int direction);
  void SortSelection(int order);
  void ApplyBorder(int preset);
  void ApplyColor(int index);
  void ShowColorPicker(int leftTwips, int topTwips);
  void RefreshColorSwatches();
  void LayoutToolbars();
  // The toolbar area's height in twips as LayoutToolbars set it.
  int ToolbarHeightTwips() const { return toolbarHeightTwips_; }

  // ---- Menus --------------------------------------------------------------
  // The menu item (or menu's action) with the given name, or null.
  QAction* Item(const QString& name) const;
  QMenu* Menu(const QString& name) const;
  // Runs the item's command as a click would.
  void Click(const QString& name);

  // ---- Toolbars -------------------------------------------------------------
  QWidget* ToolbarArea() const { return picture1_; }
  QWidget* PanelWidget(Panel p) const { return panels_[p]; }
  QComboBox* FontCombo() const { return cboFont_; }
  QComboBox* SizeCombo() const { return cboSize_; }
  QComboBox* ZoomCombo() const { return cboZoom_; }
  QLabel* FillColorLabel() const { return lblFillColor_; }
  QLabel* TextColorLabel() const { return lblTextColor_; }
  // Image buttons and state images by name ("imgNew", "imgFace0", "imgAlign3",
  // "imgEditPoly"), and 3-D buttons by name ("btnLine", "SSCommand1").
  ImageButton* Image(const QString& name) const;
  QPushButton* Button(const QString& name) const;
  // Toolbar handlers.
  void FontComboClicked();
  void SizeComboClicked();
  void SizeComboEnter();
  void ZoomComboClicked();
  void FormatPainterClicked();
  // A View item (its check mark already changed) or btnObjTB (fromItem false).
  void ToggleToolbar(Panel p, bool fromItem = false);
  void FaceClicked(int index, bool down);
  void AlignClicked(int index, bool down);
  void DrawingMode(int mode);
  // Screen place, in twips, where a picker opens under the toolbar button.
  QPoint PickerPlaceTwips(QWidget* button, int pickerWidthTwips) const;
  void FillColorButtonClicked();
  void TextColorButtonClicked();
  void BorderButtonClicked();

  // The sheet window's view of the frame: the state of the toolbar's controls
  // follows its active cell.
  void SyncFromSheet(SheetWindow* window);

  // ---- Dialogs (made at their first use, then kept) -------------------------
  FindDlg* FindDialog(bool create = true);
  AllowOptions* AllowDialog(bool create = true);
  ShowOptions* ShowDialog(bool create = true);
  ColorForm* ColorPicker(bool create = true);
  BorderForm* BorderPicker(bool create = true);

  // Shows the error raised by the control in a message box.
  static void ShowControlError(const QString& text);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolbars();
  void BuildFilePanel(QWidget* panel);
  void BuildDrawingPanel(QWidget* panel);
  void BuildFormatPanel(QWidget* panel);
  QAction* AddItem(QMenu* menu, const QString& name, const QString& caption,
                   const QKeySequence& shortcut, std::function<void()> handler);
  void AddSeparator(QMenu* menu, const QString& name);
  void SubWindowActivated(QMdiSubWindow* window);
  // A toolbar image at its twip place; a command image runs ImageCommand on
  // press and release.
  struct ImageDef {
    const char* name;
    int x;
    const char* glyph;
    const char* tip;
  };
  ImageButton* AddImage(QWidget* panel, const ImageDef& def);
  void AddCommandImage(QWidget* panel, const ImageDef& def);
  QPushButton* AddButton(QWidget* panel, const char* name, int x, int width, const QString& text,
                         const char* tip, std::function<void()> handler);
  void ImageCommand(const QString& name, bool down);
  void RunImageCommand(const QString& name);
  // Control items: call member on the open sheet's control and report its code.
  // A member that changes the workbook through book() leaves the marking to
  // the program; the control's dialogs mark the workbook changed themselves,
  // and only when they changed it.
  enum class ChangeMark { kByProgram, kByControl };
  void ControlItem(const std::function<int(spreadsheet::control::SheetControl&)>& member,
                   ChangeMark mark = ChangeMark::kByProgram);
  void ObjectItem(const std::function<int(spreadsheet::control::SheetControl&)>& member, bool focusFirst, bool focusAfter,
                  bool catchErrors);
  void EditInsertClicked();
  void DeleteClicked();
  void EnableProtectionClicked();
  void DeleteSheetClicked();
  void ColorPaletteClicked();
  void SpcChartClicked();
  void FocusActiveSheet();
  void RepaintToolbars();

  QMdiArea* area_ = nullptr;
  QPointer<QMdiSubWindow> lastActive_;
  QWidget* picture1_ = nullptr;
  QWidget* panels_[3] = {nullptr, nullptr, nullptr};
  QComboBox* cboFont_ = nullptr;
  QComboBox* cboSize_ = nullptr;
  QComboBox* cboZoom_ = nullptr;
  QLabel* lblFillColor_ = nullptr;
  QLabel* lblTextColor_ = nullptr;
  QHash<QString, QAction*> items_;
  QHash<QString, QMenu*> menus_;
  QHash<QString, ImageButton*> images_;
  QHash<QString, QPushButton*> buttons_;
  QPointer<FindDlg> findDlg_;
  QPointer<AllowOptions> allowDlg_;
  QPointer<ShowOptions> showDlg_;
  QPointer<ColorForm> colorForm_;
  QPointer<BorderForm> borderForm_;
  bool closing_ = false;
  int toolbarHeightTwips_ = 0;
};

}  // namespace qbx::spreadsheet::ui

/*
 * Runs the main window: it sets up the program's shared state, keeps track of which sheet is
 * active, and controls how sheets, helper dialogs and the application close. Startup fills the
 * boxes and shared values, then opens the first sheet. Activations reach SubWindowActivated, which
 * stores the window in lastActive_; ActiveSheet starts from that, and ActiveBook, CloseAllSheets
 * and FocusActiveSheet build on ActiveSheet. Both ways out, FileExit and closeEvent, must get
 * through CloseAllSheets, and closing_ marks that this has been settled.
 */
#include "spreadsheet/ui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStringList>
#include <QVBoxLayout>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/ui/find_dlg.h"
#include "platform/help/html_help.h"
#include "platform/help/viewer_host.h"
#include "spreadsheet/ui/image_button.h"
#include "spreadsheet/ui/option_dialogs.h"
#include "platform/paths/program_folder.h"
#include "spreadsheet/ui/pickers.h"
#include "spreadsheet/ui/program_state.h"
#include "spreadsheet/ui/screen_fonts.h"
#include "spreadsheet/ui/sheet_about.h"
#include "spreadsheet/ui/sheet_window.h"
#include "shell/ui/prompter.h"
#include "shell/ui/twips.h"
#include "spreadsheet/ui/window_arrange.h"

namespace qbx::spreadsheet::ui {

namespace {

// A QPointer, so Instance returns null before a frame exists and again after it is destroyed.
QPointer<MainFrame> g_frame;

void ShowHelpMessage(const std::string& text, qbx::help::MessageIcon icon, const std::string& caption) {
  using qbx::shell::MessageIcon;
  // Any icon other than Stop and Exclamation is shown as Information.
  const MessageIcon shown = icon == qbx::help::MessageIcon::Stop          ? MessageIcon::Critical
                            : icon == qbx::help::MessageIcon::Exclamation ? MessageIcon::Exclamation
                                                                          : MessageIcon::Information;
  qbx::shell::Prompt().Message(QString::fromStdString(text), qbx::shell::MessageButtons::Ok, shown,
                               QString::fromStdString(caption));
}

}  // namespace

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent) {
  g_frame = this;
  setObjectName(QStringLiteral("MainFrame"));
  setWindowTitle(QString::fromLatin1(kFrameCaption));
  // Closing only hides the frame; whoever created it must destroy it.
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  picture1_ = new QWidget(central);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  picture1_->setAutoFillBackground(true);
  picture1_->setFocusPolicy(Qt::ClickFocus);
  area_ = new QMdiArea(central);
  area_->setObjectName(QStringLiteral("MDIClient"));
  area_->setBackground(palette().brush(QPalette::Dark));
  layout->addWidget(picture1_);
  layout->addWidget(area_, 1);
  setCentralWidget(central);
  connect(area_, &QMdiArea::subWindowActivated, this, &MainFrame::SubWindowActivated);

  BuildMenus();
  BuildToolbars();
  LayoutToolbars();
}

MainFrame::~MainFrame() {
  closing_ = true;
  // Cut off first, because the area may still report activations while its windows are torn down,
  // and SubWindowActivated must not run on a half-destroyed frame.
  disconnect(area_, nullptr, this, nullptr);
  // The dialogs were built with a reference to this frame, so they go while its members still
  // exist.
  if (findDlg_) delete findDlg_;
  if (allowDlg_) delete allowDlg_;
  if (showDlg_) delete showDlg_;
  if (colorForm_) delete colorForm_;
  if (borderForm_) delete borderForm_;
}

MainFrame* MainFrame::Instance() { return g_frame; }

// Drops the program name and joins the rest, so an unquoted path with spaces comes back whole:
// "app", "My", "Book" gives "My Book". With no arguments the result is empty, and Startup then
// makes a new sheet.
QString MainFrame::CommandLineText(const QStringList& arguments) {
  return arguments.mid(1).join(QLatin1Char(' '));
}

void MainFrame::Startup(const QString& commandLine) {
  ProgramState& s = Program();
  // 1. The help file and its window; 2. the popup style.
  s.sheetHelp = std::make_unique<qbx::help::HTMLHelp>(&qbx::help::ViewerHost::Instance(), ShowHelpMessage);
  qbx::help::ViewerHost::Instance().SetMessageSink(ShowHelpMessage);
  s.sheetHelp->SetCHMFile((qbx::paths::ProgramFolder() / "QBX2009.chm").string());
  s.sheetHelp->SetHHPopupFile("CSQBX2009.txt");
  s.sheetHelp->SetHHWindow("Main");
  // Must follow the creation of sheetHelp, since ResetCHMStyle does nothing without it.
  ResetCHMStyle();
  // 3. No help on F1: the frame binds no key to help.
  // 4. The version the about box shows.
  s.appVersion = 5.0f;
  // 5. Top left corner of the screen, 9615 x 7200 twips.
  resize(qbx::shell::TwipsToPixels(kWidthTwips, kHeightTwips, this));
  move(0, 0);
  // 6.-8. Font names, sizes and zooms, nothing selected.
  cboFont_->clear();
  cboFont_->addItems(ScreenFontNames());
  // Qt selects the first entry when an empty box is filled, so the selection has to be cleared
  // after adding the items, not before.
  cboFont_->setCurrentIndex(-1);
  cboSize_->clear();
  for (const char* size : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36",
                           "48", "72"})
    cboSize_->addItem(QString::fromLatin1(size));
  cboSize_->setCurrentIndex(-1);
  cboSize_->setEditText(QString());
  cboZoom_->clear();
  for (const char* zoom : {"400%", "200%", "100%", "75%", "50%", "25%"}) cboZoom_->addItem(QString::fromLatin1(zoom));
  cboZoom_->setCurrentIndex(-1);
  // 9. The shared values.
  s.fillColorIndex = 15;
  s.textColorIndex = 3;
  s.painterState = 0;
  s.appTitle = QString::fromLatin1(kAppTitle);
  // 10. The command line: one workbook path, taken as it stands.
  if (commandLine.isEmpty()) {
    NewSheet();
  } else {
    OpenSheet(commandLine);
  }
  // 11.
  RepaintToolbars();
}

// ---- Sheets -----------------------------------------------------------------

void MainFrame::SubWindowActivated(QMdiSubWindow* window) {
  // Activation to none (another top-level window took the focus) keeps the
  // last sheet as the active one.
  if (window == nullptr) return;
  // Stored before the calls below, so ActiveSheet already looks at the new window while they run.
  // A window that is not a SheetWindow is stored too; ActiveSheet then falls back to the area.
  lastActive_ = window;
  if (auto* sheet = qobject_cast<SheetWindow*>(window)) {
    sheet->NameAtFirstActivation();
    RefreshColorSwatches();
  }
}

// Returns null only when the area holds no sheet. The test for hidden sheets applies to
// lastActive_ alone; the two fallbacks take a sheet whatever its visibility.
SheetWindow* MainFrame::ActiveSheet() const {
  if (auto* sheet = qobject_cast<SheetWindow*>(lastActive_.data())) {
    // A hidden sheet still counts when it is minimized.
    if (!sheet->isHidden() || sheet->isMinimized()) return sheet;
  }
  // The last active window is gone: the area's own choice, else the window
  // activated most recently.
  if (auto* sheet = qobject_cast<SheetWindow*>(area_->activeSubWindow())) return sheet;
  const QList<QMdiSubWindow*> order = area_->subWindowList(QMdiArea::ActivationHistoryOrder);
  // The history lists the latest activation last, hence the walk from the end.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (auto* sheet = qobject_cast<SheetWindow*>(*it)) return sheet;
  }
  return nullptr;
}

// Null when no sheet is open, so callers have to test the result.
spreadsheet::control::SheetControl* MainFrame::ActiveBook() const {
  SheetWindow* sheet = ActiveSheet();
  return sheet ? &sheet->SS() : nullptr;
}

bool MainFrame::HasSheets() const { return !Sheets().isEmpty(); }

QList<SheetWindow*> MainFrame::Sheets() const {
  QList<SheetWindow*> list;
  for (QMdiSubWindow* w : area_->subWindowList()) {
    if (auto* sheet = qobject_cast<SheetWindow*>(w)) list.append(sheet);
  }
  return list;
}

void MainFrame::ActivateSheet(SheetWindow* window) {
  if (window == nullptr) return;
  area_->setActiveSubWindow(window);
  // Offscreen or while the frame is not the active window the area may not
  // report the activation: record it all the same.
  if (lastActive_ != window) SubWindowActivated(window);
}

// Returns true only when no sheet is left. When one refuses to close, the sheets closed before it
// stay closed and the rest stay open.
bool MainFrame::CloseAllSheets() {
  // One pass per loaded window and one more; each pass closes the active sheet.
  const int passes = static_cast<int>(QApplication::topLevelWidgets().size() + Sheets().size()) + 1;
  for (int i = 0; i < passes; ++i) {
    if (!HasSheets()) break;
    SheetWindow* sheet = ActiveSheet();
    if (sheet == nullptr) break;
    if (!sheet->close()) return false;  // its workbook could not be saved: keep it
    // Deleted at once, not later through the event loop, so that the next pass no longer finds
    // this sheet.
    delete sheet;
  }
  return !HasSheets();
}

void MainFrame::FileExit() {
  if (!CloseAllSheets()) return;
  // Set before close(), so closeEvent does not go through the sheets a second time.
  closing_ = true;
  close();
  QApplication::quit();
}

void MainFrame::closeEvent(QCloseEvent* event) {
  // A sheet that refuses to close keeps the whole frame open. Once closing_ is set, further close
  // events pass without asking again.
  if (!closing_ && !CloseAllSheets()) {
    event->ignore();
    return;
  }
  closing_ = true;
  // FindDialog and the destructor test findDlg_ after this, so it must read as null once its
  // dialog is deleted.
  if (findDlg_) delete findDlg_;
  event->accept();
  QApplication::quit();
}

void MainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  RepaintToolbars();
}

// update() only schedules the painting, so several calls in a row merge into one repaint. Null
// panels are skipped.
void MainFrame::RepaintToolbars() {
  for (QWidget* panel : panels_) {
    if (panel) panel->update();
  }
}

void MainFrame::FocusActiveSheet() {
  if (SheetWindow* sheet = ActiveSheet()) sheet->SS().setFocus();
}

// ---- Help and about -----------------------------------------------------------

void MainFrame::ResetCHMStyle() {
  ProgramState& s = Program();
  if (!s.sheetHelp) return;
  s.sheetHelp->SetHHPopupType(1);
  s.sheetHelp->SetHHPopupCustomColors(-1);
  s.sheetHelp->SetHHPopupCustomBackColor(-1);
  s.sheetHelp->SetHHPopupCustomTextColor(-1);
  s.sheetHelp->SetHHPopupTextSize("8");
}

void MainFrame::ShowHelpTopic(int index) {
  ProgramState& s = Program();
  // Index 1 is the only one that shows a topic; other values, or a call while sheetHelp is null,
  // do nothing.
  if (index != 1 || !s.sheetHelp) return;
  s.sheetHelp->SetHHTopicID(58);
  s.sheetHelp->HHDisplayTopicID(0);
}

void MainFrame::ShowAbout() { ShowSheetAbout(); }

// ---- Dialogs --------------------------------------------------------------------

FindDlg* MainFrame::FindDialog(bool create) {
  if (!findDlg_ && create) findDlg_ = new FindDlg(*this);
  return findDlg_;
}

AllowOptions* MainFrame::AllowDialog(bool create) {
  if (!allowDlg_ && create) allowDlg_ = new AllowOptions(*this);
  return allowDlg_;
}

ShowOptions* MainFrame::ShowDialog(bool create) {
  if (!showDlg_ && create) showDlg_ = new ShowOptions(*this);
  return showDlg_;
}

ColorForm* MainFrame::ColorPicker(bool create) {
  if (!colorForm_ && create) colorForm_ = new ColorForm(*this);
  return colorForm_;
}

BorderForm* MainFrame::BorderPicker(bool create) {
  if (!borderForm_ && create) borderForm_ = new BorderForm(*this);
  return borderForm_;
}

void MainFrame::ShowControlError(const QString& text) {
  qbx::shell::Prompt().Message(text, qbx::shell::MessageButtons::Ok, qbx::shell::MessageIcon::None,
                               QString::fromLatin1(kSheetProgramTitle));
}

}  // namespace qbx::spreadsheet::ui

/*
 * Runs the program's main window: the editor windows in its MDI area, the menus and toolbars that
 * act on them, opening and saving, and the end of the program. An editor window is known by its
 * slot, counted from 1, which leads to its pointer in documents_ and its state in DocStates(); the
 * two must stay in step. Toolbar clicks and the frame's menu arrive in RunFrameCommand or
 * RunEditorCommand, and the latter tries the frame's own table before the registered openers.
 * StartUp follows the constructor, and until it finishes closeEvent refuses to close the frame.
 */
#include "shell/ui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <vector>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "shell/core/command_registry.h"
#include "shell/core/command_table.h"
#include "shell/core/companion_programs.h"
#include "shell/core/document_table.h"
#include "shell/core/editor_rules.h"
#include "shell/core/help_service.h"
#include "shell/core/nc_program_file.h"
#include "shell/core/program_state.h"
#include "shell/core/settings_file.h"
#include "platform/paths/program_folder.h"
#include "shell/ui/about_box.h"
#include "shell/ui/dialog_owner.h"
#include "shell/ui/editor_font_hook.h"
#include "shell/ui/editor_text.h"
#include "shell/ui/find_dialog.h"
#include "shell/ui/editor_window.h"
#include "shell/ui/nc_text_box.h"
#include "shell/ui/prefs_form.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/reseq_dialog.h"
#include "shell/ui/program_font.h"
#include "shell/ui/prompter.h"
#include "shell/ui/text_printing.h"
#include "shell/ui/toolbar_icons.h"
#include "shell/ui/twips.h"
#include "shell/ui/wait_box.h"

namespace qbx::shell {

namespace {

// The length is passed because a string_view need not end in a zero byte.
QString FromUtf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::filesystem::path LocalPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Filters of the Open and Save dialogs; files on Linux may carry the
// extension in lower case.
QStringList OpenFilters() {
  return {QStringLiteral("Tape Files Files (*.TAP *.tap)"),
          QStringLiteral("Geometry Files (*.QBG *.qbg)"), QStringLiteral("All Files (*)")};
}

QStringList SaveFilters() {
  return {QStringLiteral("Tape Files Files (*.TAP *.tap)"), QStringLiteral("All Files (*)")};
}

// The wait pointer for the life of the scope.
class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  // A copy would restore the pointer twice for one set and so take off an override made elsewhere.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Keys of the buttons shown only while an editor window is open.
bool IsEditButton(const QString& key) {
  return key == QLatin1String("Cut") || key == QLatin1String("Copy") ||
         key == QLatin1String("Paste") || key == QLatin1String("Print");
}

// The buttons of the left toolbar in as many columns as the frame's height
// needs: one column of the buttons that fit from top to bottom, then the next.
class ButtonColumns : public QWidget {
 public:
  explicit ButtonColumns(QWidget* parent) : QWidget(parent) {}

  void AddButton(QToolButton* button) {
    buttons_.push_back(button);
    // All buttons share one cell, as wide as the widest hint and as high as the highest: hints of
    // 24 by 30 and 30 by 24 give 30 by 30.
    cell_ = cell_.expandedTo(button->sizeHint());
  }

  // As wide as the columns the current height needs; the width follows the
  // height, never the other way round, so the frame's least size stays small.
  QSize sizeHint() const override {
    // The row count is rounded up: 39 buttons in 2 columns need (39 + 1) / 2 = 20 rows.
    return QSize(cell_.width() * columns_, cell_.height() * ((Count() + columns_ - 1) / columns_));
  }
  QSize minimumSizeHint() const override { return cell_; }

 protected:
  void resizeEvent(QResizeEvent*) override {
    // Places the buttons column by column. With a height of 600 and cells 30 high there are 20
    // rows, so button 25 stands in column 1, row 5, and 39 buttons need (39 + 19) / 20 = 2
    // columns. At least one row is assumed, since a height below one cell would otherwise lead to
    // a division by zero.
    const int rows = std::max(1, height() / cell_.height());
    for (int i = 0; i < Count(); ++i) {
      buttons_[i]->setGeometry(
          QRect(QPoint((i / rows) * cell_.width(), (i % rows) * cell_.height()), cell_));
    }
    // A height of less than a few buttons is a passing state of the layout.
    const int columns = (Count() + rows - 1) / rows;
    // updateGeometry asks for a new layout, which can resize this widget again; asking only when
    // the column count changes lets that come to rest.
    if (height() >= 4 * cell_.height() && columns != columns_) {
      columns_ = columns;
      updateGeometry();
    }
  }

 private:
  int Count() const { return static_cast<int>(buttons_.size()); }

  QList<QToolButton*> buttons_;
  // Not empty even before the first button, because resizeEvent divides by its height.
  QSize cell_{1, 1};
  int columns_ = 2;
};

}  // namespace

// ---------------------------------------------------------------------------
// Construction.

namespace {
MainFrame* g_currentFrame = nullptr;
}  // namespace

MainFrame* MainFrame::Current() { return g_currentFrame; }

MainFrame::MainFrame() {
  g_currentFrame = this;
  SetDialogOwner(this);
  setObjectName(QStringLiteral("frmMDI"));
  setWindowTitle(QString::fromLatin1(kProgramTitle));
  setContextMenuPolicy(Qt::NoContextMenu);  // no menu to hide the toolbars

  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("MDIClient"));
  mdi_->setBackground(QColor(0, 0, 255));
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    if (sub == nullptr) return;  // the frame lost the focus: menus stay
    if (auto* doc = qobject_cast<EditorWindow*>(sub->widget())) ShowMenusOf(doc);
  });

  frameMenus_ = std::make_unique<CommandMenus>(FrameMenuTree(), this, [this](const MenuItem& item) {
    if (const auto command = item.CommandOf<FrameCommand>()) RunFrameCommand(*command, item.index);
  });
  if (QAction* toolbar = frameMenus_->Action(FrameCommand::Toolbar)) toolbar->setCheckable(true);
  connect(frameMenus_->Menu("mnuOptions"), &QMenu::aboutToShow, this, [this] {
    // isHidden() tells whether the toolbar itself was hidden; isVisible() would also be false
    // while the frame is off the screen. The mark is set at each opening because an editor
    // window's menu can switch the toolbar too.
    frameMenus_->Action(FrameCommand::Toolbar)->setChecked(!top_->isHidden());
  });
  menuBar()->setObjectName(QStringLiteral("MenuBar"));
  // The order counts: ShowMenusOf(nullptr) puts up frameMenus_, and UpdateEditButtons walks the
  // actions of top_, so both must have been built.
  BuildToolbars();
  ShowMenusOf(nullptr);
  UpdateEditButtons();

  // Preferences give a new font to every open editor window through this hook.
  SetEditorFontHook([this](const QFont& font) {
    for (EditorWindow* doc : OpenDocuments()) doc->Text1()->setFont(font);
  });
  // An editor's text box taking the focus brings a visible Find dialog to the
  // front.
  EditorWindow::SetTextFocusHook(&RaiseFindDialog);
}

// The font hook holds this frame's pointer and would outlive it, so it is emptied here. The
// current frame and the dialog owner are cleared only where they still name this frame, which
// leaves a newer frame's entry alone.
MainFrame::~MainFrame() {
  SetEditorFontHook({});
  EditorWindow::SetTextFocusHook({});
  if (g_currentFrame == this) g_currentFrame = nullptr;
  if (DialogOwner() == this) SetDialogOwner(nullptr);
}

void MainFrame::BuildToolbars() {
  top_ = new QToolBar(QStringLiteral("Toolbar"), this);
  top_->setObjectName(QStringLiteral("tbToolBar"));
  top_->setMovable(false);
  top_->setFloatable(false);
  top_->setIconSize(QSize(24, 24));
  // Hides Qt's own show and hide entry; the toolbar is switched through ToggleToolbar, which keeps
  // the menus' check marks in step.
  top_->toggleViewAction()->setVisible(false);
  for (const ToolbarButton& b : TopToolbarButtons()) {
    const QString key = FromUtf8(b.key);
    QAction* a = top_->addAction(ToolbarIcon(key), FromUtf8(b.tooltip));
    a->setObjectName(key);
    // UpdateEditButtons reads the key back from here to find the buttons that come and go with the
    // editor windows.
    a->setData(key);
    a->setToolTip(FromUtf8(b.tooltip));
    connect(a, &QAction::triggered, this, [this, key] { TopToolbarClick(key); });
  }
  addToolBar(Qt::TopToolBarArea, top_);

  // The left toolbar is never hidden. Its 39 buttons wrap into as many
  // columns as the frame's height needs, so that all of them stay in reach.
  left_ = new QToolBar(QStringLiteral("Quillbex"), this);
  left_->setObjectName(QStringLiteral("QuillToolbar"));
  left_->setMovable(false);
  left_->setFloatable(false);
  left_->setOrientation(Qt::Vertical);
  left_->toggleViewAction()->setVisible(false);
  // The toolbar gets this one widget instead of the actions: QToolBar would set them in a single
  // line and put those that do not fit behind an extension button.
  auto* columns = new ButtonColumns(left_);
  for (const ToolbarButton& b : LeftToolbarButtons()) {
    const QString key = FromUtf8(b.key);
    auto* a = new QAction(ToolbarIcon(key), FromUtf8(b.tooltip), left_);
    a->setObjectName(key);
    a->setData(key);
    a->setToolTip(FromUtf8(b.tooltip));
    connect(a, &QAction::triggered, this, [this, key] { QuillToolbarClick(key); });
    auto* button = new QToolButton(columns);
    button->setDefaultAction(a);
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    columns->AddButton(button);
  }
  left_->addWidget(columns);
  addToolBar(Qt::LeftToolBarArea, left_);
}

void MainFrame::SetCommandsEnabled(bool enabled) {
  menuBar()->setEnabled(enabled);
  top_->setEnabled(enabled);
  left_->setEnabled(enabled);
}

void MainFrame::UpdateEditButtons() {
  // The document table answers -1 for yes, as its Closed mark does.
  const bool open = DocStates().HasOpenDocuments() == -1;
  for (QAction* a : top_->actions()) {
    if (IsEditButton(a->data().toString())) a->setVisible(open);
  }
}

// Tells the start-up hook which step is done. onStep_ is set only during StartUp, so at other
// times this does nothing.
void MainFrame::Step(std::string_view name) {
  if (onStep_) onStep_(name);
}

// ---------------------------------------------------------------------------
// Start-up.

void MainFrame::StartUp(const StartupHooks& hooks) {
  // closeEvent ignores a close while this is set, so the frame cannot go between the steps below.
  starting_ = true;
  onStep_ = hooks.onStep;
  SetCommandsEnabled(false);

  if (hooks.setUpHelp) hooks.setUpHelp();
  Step("help");

  // Restored size and place; the frame still opens maximised.
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect full = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
  const ScreenRect r = RestoredFrameGeometry(full.width(), full.height());
  // Set before showMaximized(), so this is the size and place the frame returns to when it is no
  // longer maximised.
  setGeometry(QRect(full.x() + qRound(r.left), full.y() + qRound(r.top), qRound(r.width),
                    qRound(r.height)));
  Step("geometry");

  showMaximized();
  Step("shown");

  if (hooks.splash) hooks.splash(hooks.splashMilliseconds);
  Step("splash");

  // Relative paths used from here on start from the program's folder.
  QDir::setCurrent(QString::fromStdString(paths::ProgramFolder().string()));
  Step("folder");

  LoadSettings();  // the first library call
  Step("settings");

  // The state table and documents_ are both set to one slot before CreateDocument(1) fills it.
  DocStates().Reset(1);
  documents_.assign(1, nullptr);
  EditorWindow* first = CreateDocument(1);
  first->Text1()->setFont(EditorFont());
  first->SubWindow()->show();
  KeepInView(first->SubWindow());
  first->Text1()->setFocus();
  // Cleared last, so nothing done to the text box while setting it up counts as the user's edit.
  DocStates().State(1).Modified = 0;
  Step("window1");

  LoadRecentFiles();
  Step("recent");

  SetCommandsEnabled(true);
  starting_ = false;
  onStep_ = nullptr;
}

// ---------------------------------------------------------------------------
// Editor windows.

EditorWindow* MainFrame::Document(int slot) const {
  // Slot 1 is element 0. The answer is null for a slot out of range, for an empty one, and for a
  // window that has been destroyed, as the entries are guarded pointers.
  if (slot < 1 || slot > static_cast<int>(documents_.size())) return nullptr;
  return documents_[static_cast<std::size_t>(slot - 1)].data();
}

// Lists the windows in slot order. A closed window can exist a little longer until Qt deletes it,
// so the pointer alone is not enough: the table must not have it marked as closed. The slot is
// checked against Count() before State() is asked.
QList<EditorWindow*> MainFrame::OpenDocuments() const {
  QList<EditorWindow*> out;
  const DocumentTable& table = DocStates();
  for (int slot = 1; slot <= static_cast<int>(documents_.size()); ++slot) {
    EditorWindow* doc = Document(slot);
    if (doc != nullptr && slot <= table.Count() && table.State(slot).Closed != -1) {
      out.push_back(doc);
    }
  }
  return out;
}

EditorWindow* MainFrame::ActiveDocument() const {
  // currentSubWindow() still names the window while the frame is inactive, where activeSubWindow()
  // would give null. Failing that, the window whose menus are up is taken, then the open one with
  // the lowest slot.
  if (QMdiSubWindow* sub = mdi_->currentSubWindow()) {
    if (auto* doc = qobject_cast<EditorWindow*>(sub->widget())) return doc;
  }
  if (menuOwner_) return menuOwner_.data();
  const QList<EditorWindow*> open = OpenDocuments();
  return open.isEmpty() ? nullptr : open.front();
}

void MainFrame::ActivateDocument(EditorWindow* window) {
  mdi_->setActiveSubWindow(window->SubWindow());
}

bool MainFrame::TopToolbarShown() const { return !top_->isHidden(); }

// The slot must already exist in DocStates(), through Reset or AllocateDocumentSlot. The window is
// returned without being shown, so that callers can give it its title, text and font first.
EditorWindow* MainFrame::CreateDocument(int slot) {
  auto* doc = new EditorWindow(this, slot);
  if (static_cast<int>(documents_.size()) < slot) documents_.resize(static_cast<std::size_t>(slot));
  documents_[static_cast<std::size_t>(slot - 1)] = doc;
  QMdiSubWindow* sub = mdi_->addSubWindow(doc);
  // Closing the sub-window deletes it together with the editor window inside; the guarded pointers
  // to that window then read as null.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->resize(TwipsToPixels(EditorWindow::kWidthTwips, EditorWindow::kHeightTwips, this));
  UpdateEditButtons();  // the window's load shows Cut, Copy, Paste and Print
  ShowMenusOf(doc);
  return doc;
}

void MainFrame::KeepInView(QMdiSubWindow* sub) {
  if (sub == nullptr) return;
  const QRect area = mdi_->viewport()->rect();
  // Without a laid-out area there is nothing to fit the window into, and its geometry stays.
  if (area.isEmpty()) return;
  // Shrunk to the area when larger, then moved in from the right and bottom.
  QRect r = sub->geometry();
  // The size must come first: a window larger than the area would give clamp an upper limit below
  // its lower one. QRect's right() is left plus width minus 1, hence the + 1 below. In an area 800
  // wide, a window 500 wide at 400 may start no further right than 799 + 1 - 500 = 300 and moves
  // there.
  r.setSize(r.size().boundedTo(area.size()));
  r.moveLeft(std::clamp(r.left(), area.left(), area.right() + 1 - r.width()));
  r.moveTop(std::clamp(r.top(), area.top(), area.bottom() + 1 - r.height()));
  if (r != sub->geometry()) sub->setGeometry(r);
}

EditorWindow* MainFrame::MenuOwner() const { return menuOwner_.data(); }

void MainFrame::ShowMenusOf(EditorWindow* window) {
  menuOwner_ = window;
  QMenuBar* bar = menuBar();
  // Only takes the menus off the bar; they still belong to their window or to frameMenus_ and can
  // be put up again.
  bar->clear();
  const QList<QMenu*>& menus = window != nullptr ? window->Menus().TopMenus()
                                                 : frameMenus_->TopMenus();
  for (QMenu* m : menus) bar->addMenu(m);
}

void MainFrame::NewDocument() {
  const int slot = DocStates().AllocateDocumentSlot();
  EditorWindow* doc = CreateDocument(slot);
  doc->setWindowTitle(QStringLiteral("Untitled:%1").arg(slot));
  doc->SubWindow()->show();
  KeepInView(doc->SubWindow());
  doc->Text1()->setFocus();
  DocStates().State(slot).Modified = 0;
}

void MainFrame::ShowOpenDialog() {
  const std::optional<QString> path =
      Prompt().OpenFile(QStringLiteral("Open"), OpenFilters(), FileDialogFolder());
  if (!path || path->isEmpty()) return;
  // Only a file that did open enters the recent list.
  if (OpenDocumentFile(*path) != nullptr) UpdateRecentFiles(*path);
}

EditorWindow* MainFrame::OpenDocumentFile(const QString& path) {
  std::optional<std::string> bytes;
  EditorWindow* doc = nullptr;
  {
    // A long program says that it is on its way before the file is read.
    std::error_code ec;
    // With an error code the call does not throw for a missing file; no wait box is made then, and
    // ReadNcProgram decides whether the file can be read.
    const std::uintmax_t size = std::filesystem::file_size(LocalPath(path), ec);
    std::optional<Wait> wait;
    if (!ec && size >= kLongTextBytes) wait.emplace();
    WaitCursor pointer;
    bytes = ReadNcProgram(LocalPath(path));
    // The slot is taken only after a successful read, so a file that cannot be read leaves neither
    // an empty window nor a used slot behind.
    if (bytes) {
      const int slot = DocStates().AllocateDocumentSlot();
      doc = CreateDocument(slot);
      doc->SetFilePath(path);
      doc->LoadBytes(*bytes);
      bytes.reset();  // the window holds the text now
      doc->Text1()->setFont(EditorFont());
      DocStates().State(slot).Modified = 0;
    }
  }
  // Reached after the scope above has ended, so the message does not appear under the wait
  // pointer.
  if (doc == nullptr) {
    Prompt().Message(QStringLiteral("Can't Open File ") + path, MessageButtons::Ok,
                     MessageIcon::Exclamation);
    return nullptr;
  }
  doc->SubWindow()->show();
  KeepInView(doc->SubWindow());
  doc->Text1()->setFocus();
  RememberFolderOf(path);
  return doc;
}

QString MainFrame::FileDialogFolder() const {
  // The folder may have been removed since it was last used; the program's folder serves then.
  if (!lastFolder_.isEmpty() && QFileInfo(lastFolder_).isDir()) return lastFolder_;
  return QString::fromStdString(paths::ProgramFolder().string());
}

void MainFrame::RememberFolderOf(const QString& path) {
  lastFolder_ = QFileInfo(path).absolutePath();
}

QString MainFrame::AskSaveFileName() {
  const std::optional<QString> path =
      Prompt().SaveFile(QStringLiteral("Save As"), SaveFilters(), FileDialogFolder());
  // A cancelled dialog comes back as an empty string, which the callers take as "do not save".
  return path ? *path : QString();
}

MainFrame::SaveResult MainFrame::SaveDocumentAs(EditorWindow* window, QString& path) {
  // path is changed for the caller too: FileSaveAs puts the name with its extension into the
  // recent list.
  path = QString::fromStdString(WithTapeExtension(path.toStdString()));
  const std::filesystem::path target = LocalPath(path);
  std::error_code ec;
  // A plain Save to the window's own file comes through here as well, so it asks before
  // overwriting like Save As.
  if (std::filesystem::exists(target, ec) && !std::filesystem::is_directory(target, ec)) {
    if (Prompt().Message(QStringLiteral("Overwrite existing file?"), MessageButtons::YesNo,
                         MessageIcon::None, QString(), MessageAnswer::No) != MessageAnswer::Yes) {
      return SaveResult::Declined;
    }
  }
  std::optional<std::string> error;
  {
    std::optional<Wait> wait;
    if (static_cast<std::size_t>(window->Editor().Length()) >= kLongTextBytes) wait.emplace();
    WaitCursor pointer;
    error = WriteFileAtomically(target, NcProgramBytes(window->Editor().Text()));
  }
  if (error) {
    // The file, that the save failed, and the system's reason.
    Prompt().Message(QStringLiteral("The file ") + path + QStringLiteral(" could not be saved.") +
                         QString::fromLatin1(LineBreak) + QString::fromLocal8Bit(error->c_str()),
                     MessageButtons::Ok, MessageIcon::Exclamation);
    return SaveResult::Failed;
  }
  // The window takes the new path and counts as unmodified only once the file is written. After a
  // refusal or a failure both stay as they were, and QueryUnload still asks about the text.
  window->SetFilePath(path);
  DocStates().State(window->Slot()).Modified = 0;
  RememberFolderOf(path);
  return SaveResult::Saved;
}

// Answers whether the window may close. An unmodified text passes without a question; otherwise
// the window is brought forward first, so the user sees which text is meant.
bool MainFrame::QueryUnload(EditorWindow* window) {
  if (DocStates().State(window->Slot()).Modified == 0) return true;
  if (QMdiSubWindow* sub = window->SubWindow()) mdi_->setActiveSubWindow(sub);
  const QString text = QStringLiteral("The text in [") + window->Caption() +
                       QStringLiteral("] has changed.") + QString::fromLatin1(LineBreak) +
                       QStringLiteral("Do you want to save the changes?");
  switch (Prompt().Message(text, MessageButtons::YesNoCancel, MessageIcon::Exclamation,
                           QString::fromLatin1(kProgramTitle))) {
    case MessageAnswer::No:
      return true;
    case MessageAnswer::Yes: {
      // The text is never lost: a save that is cancelled, declined or fails
      // keeps the window open.
      QString path = AskSaveFileName();
      if (path.isEmpty()) return false;
      return SaveDocumentAs(window, path) == SaveResult::Saved;
    }
    default:
      return false;
  }
}

void MainFrame::DocumentUnloaded(EditorWindow* window) {
  const int slot = window->Slot();
  // Marked as closed before the search for the next window below, because OpenDocuments goes by
  // this mark.
  if (slot >= 1 && slot <= DocStates().Count()) DocStates().State(slot).Closed = -1;
  if (slot >= 1 && slot <= static_cast<int>(documents_.size())) {
    documents_[static_cast<std::size_t>(slot - 1)] = nullptr;
  }
  UpdateEditButtons();
  if (menuOwner_ == window) {
    EditorWindow* next = nullptr;
    // The list runs from the window activated longest ago to the latest, so the loop goes to its
    // end and keeps the last match. With no other window open, next stays null and the frame's own
    // menus return.
    for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::ActivationHistoryOrder)) {
      auto* doc = qobject_cast<EditorWindow*>(sub->widget());
      if (doc != nullptr && doc != window && OpenDocuments().contains(doc)) next = doc;
    }
    ShowMenusOf(next);
  }
  SaveSettings();
}

// ---------------------------------------------------------------------------
// Recent files.

bool MainFrame::IsRecentFile(const QString& path) const {
  return frameRecent_.IsRecentFile(path.toStdString());
}

void MainFrame::UpdateRecentFiles(const QString& path) {
  // A file already in the list keeps its place; only a new one is pushed. The reload then brings
  // the frame and the open windows to the same list.
  if (!IsRecentFile(path)) PushRecentFile(path.toStdString());
  LoadRecentFiles();
}

void MainFrame::ShowFrameRecentEntries() {
  // Index 0 is the separator above the recent files; the files themselves count from 1, so entry i
  // shows captions[i - 1].
  if (frameRecent_.separatorVisible) frameMenus_->Action(FrameCommand::RecentFile, 0)->setVisible(true);
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const auto& caption = frameRecent_.captions[static_cast<std::size_t>(i - 1)];
    if (!caption) continue;
    QAction* entry = frameMenus_->Action(FrameCommand::RecentFile, i);
    const QString path = QString::fromStdString(*caption);
    // The data keeps the true path for OpenRecent, while the text doubles each ampersand because a
    // single one would mark a shortcut key: "A&B.TAP" is set as "A&&B.TAP".
    entry->setData(path);
    entry->setText(QString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
    entry->setVisible(true);
  }
}

void MainFrame::LoadRecentFiles() {
  // Read once and handed to the frame and each open window, so their menus show the same files.
  const auto values = ReadRecentFiles();
  frameRecent_.Load(values);
  ShowFrameRecentEntries();
  for (EditorWindow* doc : OpenDocuments()) {
    doc->Recent().Load(values);
    doc->ShowRecentEntries();
  }
}

void MainFrame::OpenRecent(const QString& path) {
  if (path.isEmpty()) return;
  OpenDocumentFile(path);
  // The lists are read again even when the file did not open.
  LoadRecentFiles();
}

// ---------------------------------------------------------------------------
// Commands.

void MainFrame::RunFrameCommand(FrameCommand command, int index) {
  switch (command) {
    case FrameCommand::New:
      NewDocument();
      break;
    case FrameCommand::Open:
      ShowOpenDialog();
      break;
    case FrameCommand::Exit:
      ExitFromFrame();
      break;
    case FrameCommand::RecentFile:
      if (QAction* entry = frameMenus_->Action(FrameCommand::RecentFile, index)) {
        OpenRecent(entry->data().toString());
      }
      break;
    case FrameCommand::Toolbar:
      ToggleToolbar(nullptr);
      break;
  }
}

const MainFrame::OwnCommand* MainFrame::FindOwnCommand(EditorCommand command) {
  using E = EditorCommand;
  // Built once, at the first call. The handlers capture nothing and get the frame as an argument,
  // so the table holds no pointer to a frame. The window is null for a toolbar click; handlers
  // that need one then turn to the active document.
  static const std::map<EditorCommand, OwnCommand> commands = {
      {E::New, [](MainFrame& f, EditorWindow*, int) { f.NewDocument(); }},
      {E::Open, [](MainFrame& f, EditorWindow*, int) { f.ShowOpenDialog(); }},
      {E::Close,
       [](MainFrame& f, EditorWindow* w, int) {
         if (w == nullptr) w = f.ActiveDocument();
         if (w != nullptr && w->SubWindow() != nullptr) w->SubWindow()->close();
       }},
      {E::Save, [](MainFrame& f, EditorWindow* w, int) { f.FileSave(w); }},
      {E::SaveAs, [](MainFrame& f, EditorWindow*, int) { f.FileSaveAs(); }},
      {E::Print, [](MainFrame& f, EditorWindow*, int) { f.PrintActiveDocument(); }},
      {E::Exit, [](MainFrame& f, EditorWindow*, int) { f.ExitFromEditor(); }},
      {E::RecentFile,
       [](MainFrame& f, EditorWindow* w, int i) {
         // Each editor window has its own menus, so the path comes from the entry of the window
         // that ran the command.
         QAction* entry = w != nullptr ? w->Menus().Action(E::RecentFile, i)
                                       : f.FrameMenus().Action(FrameCommand::RecentFile, i);
         if (entry != nullptr) {
           f.OpenRecent(entry->data().toString());
         }
       }},
      {E::UndoRedo,
       [](MainFrame& f, EditorWindow* w, int) {
         if (w == nullptr) w = f.ActiveDocument();
         if (w != nullptr) w->UndoRedo();
       }},
      {E::Cut, [](MainFrame& f, EditorWindow*, int) { f.ClipboardCut(); }},
      {E::Copy, [](MainFrame& f, EditorWindow*, int) { f.ClipboardCopy(); }},
      {E::Paste, [](MainFrame& f, EditorWindow*, int) { f.ClipboardPaste(); }},
      {E::Delete, [](MainFrame& f, EditorWindow*, int) { f.DeleteSelection(); }},
      {E::SelectAll, [](MainFrame& f, EditorWindow*, int) { f.SelectAll(); }},
      {E::TimeDate, [](MainFrame& f, EditorWindow* w, int) { f.InsertTimeDate(w); }},
      {E::Find, [](MainFrame& f, EditorWindow* w, int) { ShowFindDialog(f, w); }},
      {E::FindNext, [](MainFrame& f, EditorWindow* w, int) { FindNextCommand(f, w); }},
      {E::ResequenceBlockNumbers, [](MainFrame& f, EditorWindow* w, int) { RunResequence(f, w); }},
      {E::RunSpreadsheet,
       [](MainFrame& f, EditorWindow*, int) { f.StartCompanion(SpreadsheetProgram()); }},
      {E::RunPlanner, [](MainFrame& f, EditorWindow*, int) { f.StartCompanion(PlannerProgram()); }},
      {E::Toolbar, [](MainFrame& f, EditorWindow* w, int) { f.ToggleToolbar(w); }},
      {E::Cascade, [](MainFrame& f, EditorWindow*, int) { f.Arrange(0); }},
      {E::TileHorizontal, [](MainFrame& f, EditorWindow*, int) { f.Arrange(1); }},
      {E::TileVertical, [](MainFrame& f, EditorWindow*, int) { f.Arrange(2); }},
      {E::ArrangeIcons, [](MainFrame& f, EditorWindow*, int) { f.Arrange(3); }},
      {E::HelpIndex,
       [](MainFrame&, EditorWindow*, int i) {
         if (i == 1) Help().DisplayContents();
         if (i == 2) Help().DisplayIndex();
         if (i == 3) Help().DisplaySearch();
       }},
  };
  const auto it = commands.find(command);
  return it == commands.end() ? nullptr : &it->second;
}

bool MainFrame::RunsItself(EditorCommand command) { return FindOwnCommand(command) != nullptr; }

// The frame's own table comes first, so an opener registered for a command listed there would not
// run from here.
void MainFrame::RunEditorCommand(EditorCommand command, EditorWindow* window, int index) {
  if (const OwnCommand* own = FindOwnCommand(command)) {
    (*own)(*this, window, index);
    return;
  }
  RunRegisteredCommand(command);
}

// Runs what was registered for the command, such as the openers of RegisterShellOpeners. Without
// an opener the user is told that the command is not available, under its menu caption or, where
// it has no menu item, its control name with "_Click".
void MainFrame::RunRegisteredCommand(EditorCommand command) {
  if (const Opener* opener = FindOpener(command)) {
    (*opener)();
    return;
  }
  const MenuItem* item = FindEditorMenuItem(command);
  SayNotAvailable(item != nullptr ? item->caption : std::string(ControlName(command)) + "_Click");
}

void MainFrame::SayNotAvailable(std::string_view caption) {
  Prompt().Message(FromUtf8(NotAvailableMessage(caption)), MessageButtons::Ok,
                   MessageIcon::Information);
}

bool MainFrame::TopToolbarClick(const QString& key) {
  const ToolbarButton* b = FindToolbarButton(TopToolbarButtons(), key.toStdString());
  if (b == nullptr) return false;
  // The top toolbar mixes commands of the frame and of the editor. Editor commands go on with a
  // null window, because a toolbar button belongs to none.
  if (const auto* frameCommand = std::get_if<FrameCommand>(&b->command)) {
    RunFrameCommand(*frameCommand);
  } else {
    RunEditorCommand(std::get<EditorCommand>(b->command), nullptr);
  }
  return true;
}

bool MainFrame::QuillToolbarClick(const QString& key) {
  const ToolbarButton* b = FindToolbarButton(LeftToolbarButtons(), key.toStdString());
  if (b == nullptr) return false;
  // Each entry of the left toolbar must hold an EditorCommand; std::get throws for a button that
  // holds a frame command.
  RunEditorCommand(std::get<EditorCommand>(b->command), nullptr);
  return true;
}

void MainFrame::ToggleToolbar(EditorWindow* form) {
  QAction* frameEntry = frameMenus_->Action(FrameCommand::Toolbar);
  QAction* entry = form != nullptr ? form->Menus().Action(EditorCommand::Toolbar) : frameEntry;
  // The entry's check mark stands for the toolbar as it is now (the menu sets
  // it when it opens); the command inverts it.
  const bool show = top_->isHidden();
  entry->setChecked(show);
  // An editor window's menu and the frame's menu each have a Toolbar entry, so a switch from the
  // former is copied to the latter.
  if (form != nullptr) frameEntry->setChecked(show);
  top_->setVisible(show);
}

void MainFrame::StartCompanion(const CompanionProgram& program) {
  const auto found = FindCompanion(program, paths::ProgramFolder());
  // Started detached, so the companion runs on after this program ends. A program that is not
  // found and one that does not start lead to the same message.
  if (found && QProcess::startDetached(QString::fromStdString(found->string()), {})) return;
  Prompt().Message(FromUtf8(CompanionFailureMessage(program)), MessageButtons::Ok);
}

void MainFrame::FileSave(EditorWindow* window) {
  EditorWindow* target = ActiveDocument();
  if (target == nullptr) return;  // the Save button with no window: nothing to save
  // The toolbar's Save runs on no window of its own, so it always asks.
  QString path = window != nullptr ? window->FilePath() : QString();
  if (path.isEmpty()) {
    path = AskSaveFileName();
    if (path.isEmpty()) return;
  }
  SaveDocumentAs(target, path);
}

void MainFrame::FileSaveAs() {
  EditorWindow* target = ActiveDocument();
  if (target == nullptr) return;
  QString path = AskSaveFileName();
  if (path.isEmpty()) return;
  // The list records the file actually written, and only once it is.
  if (SaveDocumentAs(target, path) == SaveResult::Saved) UpdateRecentFiles(path);
}

void MainFrame::PrintActiveDocument() {
  if (DocStates().HasOpenDocuments() != -1) return;
  EditorWindow* doc = ActiveDocument();
  if (doc == nullptr) return;
  const QString selection = doc->SelectedText();
  // Tells the dialog whether there is a selection that could be printed alone.
  const std::optional<PrintRequest> request = Prompt().PrintDialog(!selection.isEmpty());
  if (!request) return;
  const QString text = request->selectionOnly ? selection : doc->PlainText();
  std::unique_ptr<QPrinter> printer = Printer().MakePrinter(*request);
  // A request without a positive number of copies prints one.
  const int copies = request->copies > 0 ? request->copies : 1;
  TextPrintResult result;
  {
    WaitCursor wait;
    result = PrintText(*printer, text, EditorFont(), copies);
  }
  if (result.status == TextPrintResult::Status::Failed) {
    Prompt().Message(PrinterErrorMessage(result.errorNumber, *printer));
  }
}

EditorText* MainFrame::ActiveTextBox() const {
  EditorWindow* doc = ActiveDocument();
  return doc != nullptr ? &doc->Editor() : nullptr;
}

void MainFrame::ClipboardCopy() {
  EditorText* box = ActiveTextBox();
  if (box == nullptr) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(SelectedText(*box));
}

void MainFrame::ClipboardCut() {
  EditorText* box = ActiveTextBox();
  if (box == nullptr) return;
  // The copy comes first, because the replacement removes the text it reads.
  ClipboardCopy();
  box->Replace(box->SelectionStart(), box->SelectionEnd(), {});
}

void MainFrame::ClipboardPaste() {
  EditorText* box = ActiveTextBox();
  if (box == nullptr) return;
  const QString text = QGuiApplication::clipboard()->text();
  // A clipboard that holds no text, such as a picture, leaves the selection as it is.
  if (text.isEmpty()) return;
  ReplaceSelection(*box, text);
}

void MainFrame::DeleteSelection() {
  EditorText* box = ActiveTextBox();
  if (box == nullptr) return;
  const std::string_view text = box->Text();
  const std::size_t start = static_cast<std::size_t>(box->SelectionStart());
  const std::size_t selected = static_cast<std::size_t>(box->SelectionEnd()) - start;
  // DeleteRange decides which bytes go, from the text's size and the selection, and answers
  // nothing when there is nothing to delete. It reads the text through the function given; the
  // cast keeps bytes above 127 from turning negative.
  const auto range = DeleteRange(text.size(), start, selected, [text](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  });
  if (!range) return;
  const auto from = static_cast<std::int64_t>(range->start);
  box->Replace(from, from + static_cast<std::int64_t>(range->length), {});
}

void MainFrame::SelectAll() {
  if (EditorText* box = ActiveTextBox()) box->Select(0, box->Length());
}

void MainFrame::InsertTimeDate(EditorWindow* window) {
  if (window == nullptr) window = ActiveDocument();
  if (window == nullptr) return;
  // Taken once, so the date and the time belong to the same moment even at midnight.
  const QDateTime now = QDateTime::currentDateTime();
  const format::DateTime when{now.date().year(), now.date().month(), now.date().day(),
                              now.time().hour(), now.time().minute(), now.time().second()};
  ReplaceSelection(window->Editor(), QString::fromStdString(DateTimeText(when)));
}

// The codes are 0 for cascade, 1 for tiles one above the other, 2 for tiles side by side, and 3
// for icons alone. Apart from cascade, each code also lines up the minimised windows; hidden
// windows are left out.
void MainFrame::Arrange(int code) {
  if (code == 0) {
    mdi_->cascadeSubWindows();
    return;
  }
  QList<QMdiSubWindow*> normal;
  QList<QMdiSubWindow*> minimised;
  for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::CreationOrder)) {
    if (!sub->isVisible()) continue;
    (sub->isMinimized() ? minimised : normal).push_back(sub);
  }
  const QRect area = mdi_->viewport()->rect();
  // Minimised windows line up in rows along the bottom (Arrange Icons, and
  // after tiling as the system does); tiled windows keep clear of that strip.
  std::vector<QPoint> iconPlaces;
  int strip = 0;
  {
    int x = 0, rowTop = 0, rowHeight = 0;
    for (QMdiSubWindow* sub : minimised) {
      const QSize size = sub->size();
      // Starts a new row when the window would cross the right edge. In an area 800 wide, three
      // windows of 300 by 30 get x 0 and 300 in the first row and x 0 in the second, at y 30,
      // which makes a strip 60 high. The x > 0 test keeps a window wider than the area from
      // leaving an empty row before it.
      if (x > 0 && x + size.width() > area.width()) {
        x = 0;
        rowTop += rowHeight;
        rowHeight = 0;
      }
      iconPlaces.emplace_back(x, rowTop);
      rowHeight = std::max(rowHeight, size.height());
      x += size.width();
    }
    strip = rowTop + rowHeight;
  }
  if (code == 1 || code == 2) {
    // At least one pixel high, even when the strip takes the whole area.
    const QRect tiles(0, 0, area.width(), std::max(1, area.height() - strip));
    const int n = static_cast<int>(normal.size());
    for (int i = 0; i < n; ++i) {
      QMdiSubWindow* sub = normal[i];
      // A maximised window is brought back to normal first, so that it can take its tile.
      if (sub->isMaximized()) sub->showNormal();
      if (code == 1) {  // one above the other, each as wide as the frame
        // Whole pixels only: two windows in a height of 601 get 300 each and one line stays free.
        // n is at least 1 inside the loop, so the division holds.
        const int h = tiles.height() / n;
        sub->setGeometry(0, i * h, tiles.width(), h);
      } else {          // side by side, each as high as the frame
        const int w = tiles.width() / n;
        sub->setGeometry(i * w, 0, w, tiles.height());
      }
    }
  }
  for (int i = 0; i < static_cast<int>(minimised.size()); ++i) {
    QMdiSubWindow* sub = minimised[i];
    // The places were counted from the top of the strip: with an area 600 high and a strip of 60,
    // rows 0 and 30 land at 540 and 570.
    sub->move(iconPlaces[static_cast<std::size_t>(i)].x(),
              area.height() - strip + iconPlaces[static_cast<std::size_t>(i)].y());
    sub->raise();  // never under a window that was tiled or moved over it
  }
}

// ---------------------------------------------------------------------------
// The end of the program.

std::function<void()> MainFrame::Again(std::function<void(MainFrame*)> way) {
  // Carried on later only while the frame is still there.
  return [self = QPointer<MainFrame>(this), way = std::move(way)] {
    // Goes through the same exit from its start, so the exit hooks are asked again.
    if (self != nullptr) way(self.data());
  };
}

void MainFrame::ExitFromEditor() {
  if (!ExitHooksAllowExit(Again([](MainFrame* self) { self->ExitFromEditor(); }))) return;
  // Tells closeEvent that the exit hooks have already agreed. It is taken back afterwards because
  // a Cancel can keep the frame open, and a later close must ask the hooks again.
  geometryAsked_ = true;
  close();
  geometryAsked_ = false;
}

void MainFrame::ExitFromFrame() {
  // Ends at once: no editor window is open while the frame's own menu shows,
  // and the settings file is not written. Only a changed drawing is offered
  // for saving first.
  if (!ExitHooksAllowExit(Again([](MainFrame* self) { self->ExitFromFrame(); }))) return;
  // Makes closeEvent accept at once, without questions and without Unload, which is why the help
  // is closed and programEnded emitted here.
  ending_ = true;
  Help().CloseAll();
  close();
  emit programEnded();
}

void MainFrame::closeEvent(QCloseEvent* event) {
  if (ending_) {
    event->accept();
    return;
  }
  if (starting_) {  // no command runs before start-up is done
    event->ignore();
    return;
  }
  if (!geometryAsked_ && !ExitHooksAllowExit(Again([](MainFrame* self) { self->close(); }))) {
    event->ignore();
    return;
  }
  // First every window is asked; a Cancel anywhere stops the whole close, and
  // answers given before it keep their effect.
  const QList<EditorWindow*> open = OpenDocuments();
  for (EditorWindow* doc : open) {
    // No window has been closed up to here, so a Cancel leaves all of them open; texts already
    // saved stay saved.
    if (!QueryUnload(doc)) {
      event->ignore();
      return;
    }
  }
  // Then every window closes without a second question.
  for (EditorWindow* doc : open) {
    doc->SetUnloading(true);
    if (QMdiSubWindow* sub = doc->SubWindow()) sub->close();
  }
  Unload();
  event->accept();
}

void MainFrame::Unload() {
  // A further close event is then accepted at once and does not emit programEnded a second time.
  ending_ = true;
  Help().CloseAll();
  emit programEnded();
}

// ---------------------------------------------------------------------------

void RegisterShellOpeners() {
  // Neither command is in the frame's own table, so they are reached through RunRegisteredCommand.
  // Until this has run, choosing them brings the "not available" message, unless an opener was
  // registered elsewhere.
  RegisterOpener(EditorCommand::Preferences, [] { ShowPreferences(); });
  RegisterOpener(EditorCommand::About, [] { ShowAboutModal(); });
}

}  // namespace qbx::shell

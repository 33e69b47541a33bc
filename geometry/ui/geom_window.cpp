/*
 * Shows the drawing in a window and runs the drawing's commands one at a time. Menu entries and
 * toolbar keys that change the drawing go through RunCommand, which disables the guarded entries,
 * runs the command to its end on the same stack and hands over to AfterCommand. A command that
 * needs a pick sits in AwaitClick's nested event loop until a mouse release, a key or CancelWait
 * ends it. A close, machine switch or exit asked for meanwhile is stored and posted by
 * AfterCommand. Drawing goes into the picture's image through a short-lived PainterTarget, and a
 * flag keeps two redraws from overlapping.
 */
#include "geometry/ui/geom_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QDateTime>

#include <cmath>
#include <utility>

#include "shell/core/command_registry.h"
#include "shell/core/help_service.h"
#include "shell/core/library_binding.h"
#include "shell/core/palette.h"
#include "shell/core/program_state.h"
#include "geometry/core/drawing.h"
#include "geometry/core/command_groups.h"
#include "geometry/core/command_table.h"
#include "geometry/core/document_commands.h"
#include "geometry/core/dxf_export.h"
#include "geometry/core/helpers.h"
#include "geometry/core/machine_mode.h"
#include "geometry/core/menu_table.h"
#include "geometry/core/tables.h"
#include "geometry/core/view.h"
#include "geometry/ui/dialog_groups.h"
#include "geometry/ui/dialog_presenters.h"
#include "geometry/ui/painter_target.h"
#include "geometry/ui/print_command.h"
#include "shell/ui/dialog_owner.h"
#include "shell/ui/printing_box.h"
#include "shell/ui/toolbar_icons.h"
#include "shell/ui/prompter.h"
#include "shell/ui/twips.h"
#include "shell/ui/window_placement.h"

namespace qbx::geometry {
namespace {

// A QPointer turns null by itself when the window is destroyed, so the tests against nullptr hold
// whoever deletes it. Closing the window leaves this set, because the object lives on hidden.
QPointer<GeomWindow> gInstance;

// Qt shows "&&" as "&" and takes the first single "&" as the access key;
// a caption with two single marks keeps the first.
QString MenuText(const std::string& caption) {
  // "&Cut && &Paste" becomes "&Cut && Paste": the first mark is kept, the pair is copied whole,
  // and the third mark is dropped because markUsed is already set.
  QString out;
  bool markUsed = false;
  const QString c = QString::fromStdString(caption);
  for (int i = 0; i < c.size(); ++i) {
    if (c[i] == '&') {
      if (i + 1 < c.size() && c[i + 1] == '&') {
        out += QStringLiteral("&&");
        ++i;
        continue;
      }
      if (markUsed) continue;
      markUsed = true;
    }
    out += c[i];
  }
  return out;
}

// Layout in twips.
constexpr int kMinWidthTwips = 6580;
constexpr int kMinHeightTwips = 3405;
// A twip is 1/1440 inch, so 600 twips come to 40 pixels at 96 dots per inch.
constexpr int kLowerPanelTwips = 600;

}  // namespace

GeomWindow::GeomWindow(Drawing& drawing, QWidget* parent)
    : QMainWindow(parent), drawing_(drawing) {
  setObjectName(QStringLiteral("GEOM"));
  QFont f(QStringLiteral("Sans Serif"));
  f.setPointSizeF(8.25);
  f.setBold(true);
  setFont(f);

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("GeomClient"));
  setCentralWidget(central);
  picture_ = new GeomPicture(view_, central);
  vscroll_ = new QScrollBar(Qt::Vertical, central);
  vscroll_->setObjectName(QStringLiteral("VScroll"));
  hscroll_ = new QScrollBar(Qt::Horizontal, central);
  hscroll_->setObjectName(QStringLiteral("HScroll"));
  for (QScrollBar* bar : {vscroll_, hscroll_}) {
    // The middle of the range stands for the fitted view. SetScrollBarsSilently returns both bars
    // to 0 after a fit, so a value counts from that view to either side.
    bar->setRange(-100, 100);
    bar->setPageStep(10);
    bar->setSingleStep(1);
    bar->setValue(0);
    bar->setFocusPolicy(Qt::NoFocus);  // the picture keeps Esc and the filter keys
  }
  lowerPanel_ = new QFrame(central);
  lowerPanel_->setObjectName(QStringLiteral("Lowerpanel"));
  prompt_ = new QLabel(QString::fromUtf8(kIdlePrompt), lowerPanel_);
  prompt_->setObjectName(QStringLiteral("Prompt"));
  QFont pf(QStringLiteral("Sans Serif"));
  pf.setPointSizeF(9.75);
  pf.setBold(true);
  prompt_->setFont(pf);
  prompt_->setStyleSheet(QStringLiteral("color: #808080;"));
  dro_ = new QLabel(lowerPanel_);
  dro_->setObjectName(QStringLiteral("DRO"));
  dro_->setAlignment(Qt::AlignCenter);
  dro_->setFrameShape(QFrame::Box);
  dro_->setAutoFillBackground(true);
  dro_->setStyleSheet(QStringLiteral("background-color: #FFFFE0;"));

  RegisterGeometryCommands();
  BuildMenus();
  // Has to follow BuildMenus, because it looks up the File menu by object name and adds nothing
  // when there is none.
  AddRecentEntries();
  BuildToolbar();

  connect(picture_, &GeomPicture::pressed, this, &GeomWindow::OnPress);
  connect(picture_, &GeomPicture::moved, this, &GeomWindow::OnMove);
  connect(picture_, &GeomPicture::released, this, &GeomWindow::OnRelease);
  connect(picture_, &GeomPicture::keyTyped, this, &GeomWindow::OnKey);
  connect(picture_, &GeomPicture::resized, this, [this] {
    // Redraw pumps events while its painter is open on the image, so a resize can arrive in the
    // middle of it. The image must not be replaced then; the pending flag makes Redraw post the
    // refit when it has finished.
    if (drawing_in_progress_) {
      refitPending_ = true;
      return;
    }
    picture_->ResizeImage();
    FitAndRedraw();
  });
  connect(hscroll_, &QScrollBar::valueChanged, this, [this](int v) { OnScroll(true, v); });
  connect(vscroll_, &QScrollBar::valueChanged, this, [this](int v) { OnScroll(false, v); });

  setMinimumSize(shell::TwipsToPixels(kMinWidthTwips, kMinHeightTwips, this));
}

GeomWindow::~GeomWindow() {
  CancelWait();
  // Clears the pointer before the base classes are torn down, so Instance() does not hand out a
  // half-destroyed window.
  if (gInstance == this) gInstance = nullptr;
}

GeomWindow* GeomWindow::Instance() { return gInstance; }

// With a command running, the switch is stored or dropped and the window just comes to the front.
// Otherwise the window is created, reloaded after a close, or shown as it is, and the machine is
// switched last if the window still stands in the other mode.
GeomWindow* GeomWindow::ShowInstance(Machine machine) {
  if (gInstance != nullptr && gInstance->commandRunning_) {
    // The running command keeps the machine it started under until it ends.
    if (gInstance->loadedLathe_ != (machine == Machine::Lathe ? 1 : 0)) {
      // Its wait is left alone: a cancelled wait reads as a pick nobody made.
      gInstance->switchAfterCommand_ = machine;
    } else {
      // Asking again for the machine in use takes back an earlier request: with a lathe command
      // running, Mill then Lathe leaves no switch to do.
      gInstance->switchAfterCommand_.reset();
    }
    gInstance->raise();
    gInstance->activateWindow();
    return gInstance;
  }
  // Set before Load, which reads it for the captions and copies it into loadedLathe_. A window
  // that is already open keeps its old loadedLathe_, and that difference is what starts the switch
  // at the end.
  TheChoices().LatheMode = machine == Machine::Lathe;
  if (gInstance == nullptr) {
    gInstance = new GeomWindow(geometry::TheDrawing());
    // Deletes the window while the application object still exists. With a wait open it is left
    // alone, since AwaitClick is still on the stack and would return into a deleted object.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, gInstance.data(), [] {
      if (gInstance != nullptr && !gInstance->Waiting()) delete gInstance.data();
    });
    gInstance->Load();
  } else if (gInstance->unloaded_) {
    // A closed window comes back as a new one: an empty drawing, no tool
    // path, in the mode asked for (what was discarded stays discarded).
    gInstance->unloaded_ = false;
    gInstance->Load();
  }
  gInstance->show();
  gInstance->raise();
  gInstance->activateWindow();
  // After the window is up: the switch may ask about the drawing it shows,
  // over this window rather than the frame the key was pressed in.
  if (gInstance->loadedLathe_ != (TheChoices().LatheMode ? 1 : 0)) {
    gInstance->BringUp();
    gInstance->ApplyMachineMode();
  }
  return gInstance;
}

void GeomWindow::BuildMenus() {
  for (const MenuEntry& m : GeometryMenus()) {
    QMenu* menu = menuBar()->addMenu(MenuText(m.caption));
    menu->setObjectName(QString::fromUtf8(m.Name()));
    if (m.Name() == "mnuview") viewMenu_ = menu;
    // A std::function, because the lambda calls itself for each submenu. It is captured by
    // reference and used only during this call; the triggered handlers below copy what they need.
    std::function<void(QMenu*, const std::vector<MenuEntry>&)> add =
        [&](QMenu* into, const std::vector<MenuEntry>& es) {
      for (const MenuEntry& e : es) {
        const QString name = QString::fromUtf8(e.Name());
        if (e.IsMenu()) {
          QMenu* sub = into->addMenu(MenuText(e.caption));
          sub->setObjectName(name);
          sub->menuAction()->setObjectName(name);
          actions_[name] = sub->menuAction();
          if (name == "mnutnext") nextBlockMenu_ = sub;
          // The Next Block submenu stays out of the guarded list, while the entries inside it are
          // judged one by one like any others.
          if (name != "mnutnext") guarded_.push_back(sub->menuAction());
          add(sub, e.entries);
          continue;
        }
        QAction* a = into->addAction(MenuText(e.caption));
        a->setObjectName(name);
        if (!e.shortcut.empty()) {
          a->setShortcut(QKeySequence(QString::fromStdString(e.shortcut)));
          a->setShortcutContext(Qt::WindowShortcut);
        }
        actions_[name] = a;
        // An entry that is not a submenu must carry a command; it is dereferenced without a test.
        const MenuCommand command = *e.command;
        // Entries left out of guarded_ keep working while a command waits for a pick.
        if (!StaysLive(command)) guarded_.push_back(a);
        const QString caption = QString::fromStdString(e.caption);
        connect(a, &QAction::triggered, this, [this, command, caption] {
          // Window commands run directly, outside RunCommand, so its busy check cannot refuse them
          // during a wait. Drawing commands take the guarded way.
          if (const auto* own = std::get_if<WindowCommand>(&command)) {
            RunWindowCommand(*own);
          } else {
            RunGeometryCommand(std::get<GeometryCommand>(command), caption);
          }
        });
      }
    };
    add(menu, m.entries);
  }
}

void GeomWindow::RunWindowCommand(WindowCommand command) {
  switch (command) {
    case WindowCommand::Extents: ViewExtents(); break;
    case WindowCommand::Previous: ViewPrevious(); break;
    case WindowCommand::Redraw: Redraw(); break;
    case WindowCommand::Zoom: ViewZoom(); break;
    case WindowCommand::Help: shell::Help().DisplayTopic(kGeometryHelpContext); break;
    case WindowCommand::Tutorials: shell::Help().DisplayTopic(kTutorialsHelpContext); break;
  }
}

void GeomWindow::RunGeometryCommand(GeometryCommand id, const QString& caption) {
  if (const GeomCommand* command = GeometryCommands().Find(id)) {
    // The import converts the whole DXF file before the drawing shows
    // anything: the wait box stands up whenever it turns the pointer busy.
    const bool waitBox = id == GeometryCommand::ImportDxf;
    RunCommand([this, command, waitBox] {
      // The destructor clears the flag and the box even when the command throws, so a later
      // command that sets the busy pointer does not bring up the wait box.
      struct WaitBoxWhenBusy {
        GeomWindow& window;
        explicit WaitBoxWhenBusy(GeomWindow& w, bool on) : window(w) { window.waitBoxWhenBusy_ = on; }
        ~WaitBoxWhenBusy() {
          window.waitBoxWhenBusy_ = false;
          window.waitBox_.reset();
        }
      } scope(*this, waitBox);
      (*command)(drawing_, *this);
    });
  } else {
    NotAvailable(caption);
  }
}

void GeomWindow::AddRecentEntries() {
  QMenu* file = menuBar()->findChild<QMenu*>(QStringLiteral("mnufile"));
  if (file == nullptr) return;
  for (int i = 0; i <= shell::kRecentFileCount; ++i) {
    // The separator before the entries is member 0 of their control array.
    const QString name = i == 0 ? QStringLiteral("mnurecentfile0")
                                : QString::fromUtf8(ControlName(RecentFileCommand(i)));
    QAction* a = i == 0 ? file->addSeparator() : file->addAction(QString());
    a->setObjectName(name);
    // Hidden until ShowRecentEntries finds a caption for it.
    a->setVisible(false);
    actions_[name] = a;
    if (i == 0) continue;
    guarded_.push_back(a);
    connect(a, &QAction::triggered, this, [this, a] {
      // The path is read when the entry is chosen, since ShowRecentEntries may have changed it
      // after this connection was made. It comes from the data, because the text has its "&" marks
      // doubled.
      const std::string path = a->data().toString().toStdString();
      RunCommand([this, path] { OpenRecentDrawingCommand(drawing_, *this, path); });
    });
  }
}

// Switches entries on and never off: a missing caption leaves its entry as it was. The names count
// from 1 and the captions from 0, so entry 1 takes captions[0].
void GeomWindow::ShowRecentEntries() {
  const shell::RecentMenu& recent = GeomRecentMenu();
  if (recent.separatorVisible) Action(QStringLiteral("mnurecentfile0"))->setVisible(true);
  for (int i = 1; i <= shell::kRecentFileCount; ++i) {
    const auto& caption = recent.captions[static_cast<std::size_t>(i - 1)];
    if (!caption) continue;
    QAction* a = Action(RecentFileCommand(i));
    const QString path = QString::fromStdString(*caption);
    a->setData(path);
    // Doubling keeps a mark in a file name from becoming an access key: "R&D.dxf" is stored as
    // "R&&D.dxf" and shown as "R&D.dxf".
    a->setText(QString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
    a->setVisible(true);
  }
}

// The question runs as a command, so nothing else can start while it is open. If another command
// is already running, RunCommand refuses, the lambda does not run, and the answer stays false,
// which keeps the drawing.
bool GeomWindow::MayDiscard() {
  bool mayGo = false;
  RunCommand([this, &mayGo] { mayGo = MayDiscardDrawing(drawing_, *this); });
  return mayGo;
}

void GeomWindow::BuildToolbar() {
  toolbar_ = addToolBar(QStringLiteral("Tools"));
  toolbar_->setObjectName(QStringLiteral("mcToolBar"));
  toolbar_->setMovable(false);
  toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (const ToolbarKey& k : GeometryToolbar()) {
    // The tooltip also names the button for screen readers; only the picture shows.
    QAction* a = toolbar_->addAction(shell::ToolbarIcon(QString::fromUtf8(k.key)),
                                     QString::fromUtf8(k.tooltip));
    a->setObjectName(QStringLiteral("tb_") + QString::fromUtf8(k.key));
    a->setToolTip(QString::fromUtf8(k.tooltip));
    // A key without a command, the one that opens the Next Block submenu, is guarded as well and
    // goes dead while a command runs.
    if (!(k.command && StaysLive(*k.command))) guarded_.push_back(a);
    const std::optional<MenuCommand> command = k.command;
    connect(a, &QAction::triggered, this, [this, command] { ToolbarKeyPressed(command); });
  }
}

void GeomWindow::ToolbarKeyPressed(const std::optional<MenuCommand>& command) {
  if (!command) {
    // Next tool motion: the Next Block submenu at the mouse.
    if (nextBlockMenu_ != nullptr) nextBlockMenu_->popup(QCursor::pos());
    return;
  }
  // Goes through the menu entry of the same command, so the key obeys that entry's enabled state
  // and needs no handler of its own.
  Trigger(*command);
}

QAction* GeomWindow::Action(const QString& name) const {
  const auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QAction* GeomWindow::Action(GeometryCommand id) const {
  return Action(QString::fromUtf8(ControlName(id)));
}

bool GeomWindow::Trigger(const QString& name) {
  QAction* a = Action(name);
  // True tells the caller that the entry fired; how the command then ended is not reported.
  if (a == nullptr || !a->isEnabled()) return false;
  a->trigger();
  return true;
}

bool GeomWindow::Trigger(const MenuCommand& command) {
  return Trigger(QString::fromUtf8(ControlName(command)));
}

void GeomWindow::NotAvailable(const QString& caption) {
  // Capturing by reference is enough here, because RunCommand calls the function before it
  // returns.
  RunCommand([&] {
    Prompter().Message(shell::NotAvailableMessage(caption.toStdString()), shell::MessageButtons::Ok,
                       shell::MessageIcon::Information);
  });
}

void GeomWindow::SetCommandsEnabled(bool enabled) {
  // Sets every guarded entry alike and remembers no earlier state. An entry that must stay
  // disabled after a command has to be taken out of guarded_, as SetModeCaptions does with the Z
  // axis entry.
  for (QAction* a : guarded_) a->setEnabled(enabled);
}

bool GeomWindow::RunCommand(const std::function<void()>& command) {
  if (commandRunning_) {
    shell::Prompt().Beep();
    return false;
  }
  commandRunning_ = true;
  SetCommandsEnabled(false);
  // Taken before the command starts, so that the dialogs it leaves open can be told from those
  // already on screen.
  const QSet<QWidget*> shownBefore = ShownDialogs();
  // The dialogs of the program a command opens (the drilling parameters of
  // a drilling run) stand in front of this window, not of the main frame.
  const QPointer<QWidget> owner = shell::DialogOwner();
  shell::SetDialogOwner(this);
  try {
    command();
  } catch (...) {
    // The failing path restores the same state before it rethrows; otherwise the entries would
    // stay disabled and later commands would be refused. Dialogs left open are not adopted here.
    shell::SetDialogOwner(owner.data());
    commandRunning_ = false;
    AfterCommand();
    throw;
  }
  // The QPointer yields null if the former owner was destroyed while the command ran.
  shell::SetDialogOwner(owner.data());
  commandRunning_ = false;
  AdoptDialogsShownSince(shownBefore);
  AfterCommand();
  return true;
}

QSet<QWidget*> GeomWindow::ShownDialogs() {
  QSet<QWidget*> shown;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && qobject_cast<QDialog*>(w) != nullptr) shown.insert(w);
  }
  return shown;
}

void GeomWindow::AdoptDialogsShownSince(const QSet<QWidget*>& shownBefore) {
  // A window a command left open (the post-processor after Generate) belongs
  // to this window, so the window system keeps it in front of the drawing.
  for (QWidget* w : ShownDialogs()) {
    // A dialog that already has a parent keeps it.
    if (!shownBefore.contains(w) && w->parentWidget() == nullptr) shell::PlaceOnOwner(w, this);
  }
}

// Runs after every command, failed ones and MayDiscard's question included. The follow-up actions
// are posted with a zero timer, so they start from the event loop once RunCommand and its callers
// have returned.
void GeomWindow::AfterCommand() {
  SetCommandsEnabled(true);
  ShowRecentEntries();
  if (closeAfterCommand_) {
    // Cleared before the close is posted, because closeEvent asks through MayDiscard, which is a
    // command itself and comes back here. A flag still set would post another close.
    closeAfterCommand_ = false;
    QTimer::singleShot(0, this, [this] { close(); });
  }
  if (const std::optional<Machine> machine = std::exchange(switchAfterCommand_, std::nullopt)) {
    QTimer::singleShot(0, this, [m = *machine] { ShowInstance(m); });
  }
  if (exitAfterCommand_) {
    // The program's exit was stopped only for the command to unwind: it goes on
    // now, asking the hooks again (this window's offers to save the drawing).
    QTimer::singleShot(0, qApp, std::exchange(exitAfterCommand_, {}));
  }
}

// Expects a running command. Without one, the exit would stay stored until the next command ends,
// so the exit hook tests CommandRunning() first.
void GeomWindow::ExitAfterCommand(std::function<void()> exit) {
  exitAfterCommand_ = std::move(exit);
  CancelWait();
}

void GeomWindow::CancelWait() {
  // A modeless dialog the command waits on (Drill Selected Points/Arcs) is
  // cancelled like a wait for a pick.
  for (QDialog* d : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    // Modal dialogs are left open; just the visible modeless ones directly under this window are
    // rejected.
    if (d->isVisible() && !d->isModal()) d->reject();
  }
  if (waitLoop_ == nullptr) return;
  // The flag tells AwaitClick to report no pick. quit() merely asks the loop to end, so the
  // command resumes after control has gone back to that loop.
  waitCancelled_ = true;
  view_.PickPending = false;
  waitLoop_->quit();
}

void GeomWindow::Load() {
  SetModeCaptions();
  SetPointer(Pointer::Busy);
  ResetForWindowLoad(drawing_);
  view_.ScrollUpdating = false;
  ResetView(view_);
  // Records the mode this load was made for, so ShowInstance finds no difference afterwards and
  // does not go on to ApplyMachineMode.
  loadedLathe_ = TheChoices().LatheMode ? 1 : 0;
  ShowReadout();
  FitAndRedraw();
  SetCaption();
  LoadRecentGeomFiles();
  ShowRecentEntries();
  ResetPrompt(*this);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect avail = screen->availableGeometry();
    // Three quarters of the free screen area, centred, but not below the minimum size. A free area
    // of 1920 by 1040 at the origin gives 1440 by 780, placed at 240, 130.
    const QSize size(avail.width() * 3 / 4, avail.height() * 3 / 4);
    resize(size.expandedTo(minimumSize()));
    move(avail.x() + (avail.width() - width()) / 2, avail.y() + (avail.height() - height()) / 2);
  }
  SetPointer(Pointer::Restore);
}

void GeomWindow::BringUp() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  // The message boxes stand over the active window: this one from now on,
  // not the frame whose menu or key brought it up.
  QApplication::setActiveWindow(this);
}

void GeomWindow::ApplyMachineMode() {
  SetModeCaptions();
  // Read before loadedLathe_ is overwritten below, because SwitchMachineMode needs both the old
  // and the new machine.
  const bool wasLathe = loadedLathe_ == 1;
  const bool lathe = TheChoices().LatheMode;
  loadedLathe_ = lathe ? 1 : 0;
  shell::lib::SetChecktan(TangencyToleranceForUnits());
  // The drawing keeps its settings; a feed of the other machine is replaced
  // only when the user agrees.
  SwitchMachineMode(drawing_, *this, wasLathe, lathe);
  ShowReadout();
  Redraw();
}

void GeomWindow::SetModeCaptions() {
  const bool lathe = TheChoices().LatheMode;
  if (QAction* a = Action(GeometryCommand::LineHorizontal)) {
    a->setText(lathe ? "&Diameter" : "&Horizontal");
  }
  if (QAction* a = Action(GeometryCommand::LineVertical)) a->setText(lathe ? "S&holder" : "&Vertical");
  if (QAction* a = Action(GeometryCommand::ZAxis)) {
    a->setEnabled(!lathe);
    if (lathe) {
      // Taken off the guarded list, or the next AfterCommand would enable it again in lathe mode.
      // Back in mill mode it is added once; the search prevents a second copy.
      guarded_.erase(std::remove(guarded_.begin(), guarded_.end(), a), guarded_.end());
    } else if (std::find(guarded_.begin(), guarded_.end(), a) == guarded_.end()) {
      guarded_.push_back(a);
    }
  }
}

void GeomWindow::SetCaption() { SetCaption(DocumentCaption(drawing_.State.CurrentFileName)); }

void GeomWindow::SetCaption(const std::string& text) {
  setWindowTitle(QString::fromStdString(text));
}

// Only marks the close. AfterCommand carries it out, so the command that asks for it still
// finishes with its window in place.
void GeomWindow::CloseWindow() { closeAfterCommand_ = true; }

void GeomWindow::Print(const Drawing& drawing, bool gdp) {
  const std::optional<shell::PrintRequest> request = shell::Prompt().PrintDialog(false);
  if (!request) return;
  // The window's commands stay disabled (the job runs as a command); events,
  // user input included, go through so that the box's Cancel is heard.
  shell::Printing::Begin();
  SetPointer(Pointer::Busy);
  QElapsedTimer sincePump;
  sincePump.start();
  // Handed to the print job, and false once the user has cancelled. Events are pumped at most once
  // in 50 ms, but the cancel state is looked at on every call.
  const auto poll = [&sincePump] {
    if (sincePump.elapsed() >= 50) {
      QCoreApplication::processEvents();
      sincePump.restart();
    }
    return !shell::Printing::Cancelled();
  };
  try {
    RunPrintJob(drawing, *request, gdp, *this, poll);
  } catch (...) {
    // A failed job needs the same three steps as a finished one: the printing state, the pointer
    // and the clip bounds are put back before the exception goes on.
    shell::Printing::End();
    SetPointer(Pointer::Restore);
    UpdateClipBounds(view_, picture_->Scale());
    throw;
  }
  shell::Printing::End();
  SetPointer(Pointer::Restore);
  // The screen gets its own clip rectangle back.
  UpdateClipBounds(view_, picture_->Scale());
}

void GeomWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Keeps the layout, and with it the picture's size, as it was before minimising.
  if (isMinimized()) return;
  LayOut();
}

void GeomWindow::LayOut() {
  QWidget* c = centralWidget();
  const int w = c->width(), h = c->height();
  const int panelH = shell::TwipsToPixelsY(kLowerPanelTwips, this);
  const int vw = vscroll_->sizeHint().width();
  const int hh = hscroll_->sizeHint().height();
  // The lower bound of 1 keeps the size positive in a very small window. For a client of 1000 by
  // 700 with a 40 pixel panel and 16 pixel bars, the picture gets 984 by 644, the horizontal bar
  // starts at 644 and the panel at 660.
  picture_->setGeometry(0, 0, std::max(1, w - vw), std::max(1, h - panelH - hh));
  lowerPanel_->setGeometry(0, h - panelH, w, panelH);
  const int promptW = std::max(1, w - shell::TwipsToPixelsX(2200, this));
  prompt_->setGeometry(0, 0, promptW, panelH);
  const int droLeft = promptW + shell::TwipsToPixelsX(200, this);
  dro_->setGeometry(droLeft, 2, std::max(1, w - droLeft - 4), panelH - 4);
  vscroll_->setGeometry(picture_->width(), 0, vw, lowerPanel_->y() - hh);
  hscroll_->setGeometry(0, lowerPanel_->y() - hh, w - vw, hh);
}

void GeomWindow::SetScrollBarsSilently() {
  // setValue signals a change at once and that calls OnScroll, which returns while this flag is
  // up. Without it, resetting the bars would pan the view just fitted and redraw it each time.
  view_.ScrollUpdating = true;
  hscroll_->setValue(0);
  vscroll_->setValue(0);
  view_.ScrollUpdating = false;
}

void GeomWindow::FitAndRedraw() {
  // The fit works with the device size, so the size has to be current first.
  picture_->Scale().deviceWidth = std::max(1, picture_->width());
  picture_->Scale().deviceHeight = std::max(1, picture_->height());
  FitViewOrFallBack(view_, picture_->Scale(), picture_->Scale().deviceWidth,
                    picture_->Scale().deviceHeight, *this);
  SetScrollBarsSilently();
  Redraw();
}

void GeomWindow::OnScroll(bool horizontal, int value) {
  if (view_.ScrollUpdating) return;
  if (horizontal) {
    PanHorizontal(view_, picture_->Scale(), value);
  } else {
    PanVertical(view_, picture_->Scale(), value);
  }
  Redraw();
}

void GeomWindow::Redraw() {
  // DrawAll's callback pumps events, so a second call can arrive during the first. It is dropped,
  // not queued; only a resize is remembered, through refitPending_.
  if (drawing_in_progress_) return;
  PictureScale& sc = picture_->Scale();
  drawing_in_progress_ = true;
  picture_->Image().fill(Qt::white);
  UpdateClipBounds(view_, sc);
  {
    // Lives in its own block, so the painter on the image is closed before the picture is told to
    // repaint.
    PainterTarget target(picture_->Image(), sc);
    const double left = sc.left, right = sc.left + sc.width;
    // World y grows upwards, so the bottom is the top less the height: a top of 100 and a height
    // of 150 give -50.
    const double top = sc.top, bottom = sc.top - sc.height;
    // The axes, straight onto the picture.
    target.SetColor(0);
    target.SetLineStyle(LineStyle::DashDotDot);
    target.Line(static_cast<float>(left), 0, static_cast<float>(right), 0);
    target.Line(0, static_cast<float>(top), 0, static_cast<float>(bottom));
    target.SetLineStyle(LineStyle::Solid);
    target.Flush();
    const bool lathe = TheChoices().LatheMode;
    QPainter& p = target.Painter();
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(8.5);
    p.setFont(f);
    const shell::Rgb blue = shell::PaletteColor(1);
    p.setPen(QColor(blue.red, blue.green, blue.blue));
    const int ascent = QFontMetrics(f).ascent();
    // The letter is drawn only while its axis crosses the view, a twentieth of the width in from
    // the left: with left at -50 and a width of 200 it stands at -40. Qt places text by its
    // baseline, so adding the ascent puts it below the axis.
    if (top > 0 && bottom < 0) {
      const QPointF at = picture_->DeviceAt(left + sc.width / 20, 0);
      p.drawText(at + QPointF(0, ascent), lathe ? "Z" : "X");
    }
    if (left < 0 && right > 0) {
      const QPointF at = picture_->DeviceAt(0, top - sc.height / 20);
      p.drawText(at + QPointF(0, ascent), lathe ? "X" : "Y");
    }
    QElapsedTimer timer;
    timer.start();
    DrawAll(drawing_, target, [&] {
      // About every 15 ms the part drawn so far is flushed and events are handled. User input
      // stays queued, so no click or key can start something in the middle of the drawing.
      if (timer.elapsed() >= 15) {
        target.Flush();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        timer.restart();
      }
    });
  }
  drawing_in_progress_ = false;
  picture_->update();
  if (refitPending_) {
    refitPending_ = false;
    // Posted, so that this call has returned before the image is resized and drawn again.
    QTimer::singleShot(0, this, [this] {
      picture_->ResizeImage();
      FitAndRedraw();
    });
  }
}

void GeomWindow::ViewExtents() {
  WorldWindow& v = view_.ViewWindow;
  ComputeExtents(drawing_, v.XMax, v.YMax, v.XMin, v.YMin);
  FitAndRedraw();
}

void GeomWindow::ViewPrevious() {
  // A swap, so the window being left becomes the previous one.
  std::swap(view_.ViewWindow, view_.PreviousWindow);
  FitAndRedraw();
}

void GeomWindow::ViewZoom() {
  geometry::ViewZoom(*this);
  // OnRelease or OnKey puts the cross back when the outcome says restorePen.
  picture_->setCursor(Qt::SizeAllCursor);
}

void GeomWindow::OnPress(MouseButton button, float x, float y, QPoint global) {
  const EventOutcome out = MousePress(view_, button, x, y);
  if (view_.ZoomMode) picture_->update();
  if (out.showViewMenu && viewMenu_ != nullptr) viewMenu_->popup(global);
}

void GeomWindow::OnMove(float x, float y) {
  // Outside the visible area the readout keeps the last point inside it.
  if (!InsideVisible(view_, x, y)) return;
  readoutAt_ = std::make_pair(x, y);
  ShowReadout();
  if (MouseMove(view_, x, y)) picture_->update();
}

void GeomWindow::ShowReadout() {
  if (!readoutAt_) return;
  dro_->setText(QString::fromStdString(Readout(drawing_.State, readoutAt_->first, readoutAt_->second,
                                               TheChoices().LatheMode, shell::Program().MetricUnits)));
}

void GeomWindow::OnRelease(MouseButton button, float x, float y) {
  // Read first, because MouseRelease gets the view to change and may end the zoom.
  const bool wasZoom = view_.ZoomMode;
  const EventOutcome out = MouseRelease(view_, button, x, y);
  if (out.restorePen) {
    picture_->setCursor(Qt::CrossCursor);
    picture_->update();
    // A zoom made during a wait gives the wait's prompt back.
    if (wasZoom && waitLoop_ != nullptr) {
      SetPrompt(waitPrompt_);
    } else {
      ResetPrompt(*this);
    }
  }
  if (out.zoomed) FitAndRedraw();
  if (out.waitEnded && waitLoop_ != nullptr) {
    // Stored before the loop is told to quit; AwaitClick takes it from here when it resumes.
    waitClick_ = out.click;
    waitLoop_->quit();
  }
}

void GeomWindow::OnKey(int key) {
  const EventOutcome out = KeyPress(view_, key);
  if (out.restorePen) {
    picture_->setCursor(Qt::CrossCursor);
    picture_->update();
    ResetPrompt(*this);
  }
  // No click is stored, and AwaitClick emptied waitClick_ at its start, so a wait ended by a key
  // returns no pick.
  if (out.waitEnded && waitLoop_ != nullptr) waitLoop_->quit();
}

void GeomWindow::keyPressEvent(QKeyEvent* event) {
  // Keys that reach the window instead of the picture are treated the same way; a code of 0 passes
  // the key on to Qt.
  const int code = PictureKeyCode(*event);
  if (code != 0) {
    OnKey(code);
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void GeomWindow::closeEvent(QCloseEvent* event) {
  if (commandRunning_) {
    // The command unwinds first; the close follows.
    closeAfterCommand_ = true;
    CancelWait();
    event->ignore();
    return;
  }
  if (!MayDiscard()) {
    event->ignore();
    return;
  }
  // The object stays, hidden. The flag makes the next ShowInstance load it afresh.
  unloaded_ = true;
  QMainWindow::closeEvent(event);
}

// --- WindowSeam -----------------------------------------------------------

void GeomWindow::SetPrompt(const std::string& text) { prompt_->setText(QString::fromStdString(text)); }

std::string GeomWindow::CurrentPrompt() const { return prompt_->text().toStdString(); }

shell::Prompter& GeomWindow::Prompter() {
  // A message or question of the command stands alone, not over the wait box.
  waitBox_.reset();
  return shell::Prompt();
}

void GeomWindow::SetPointer(Pointer pointer) {
  switch (pointer) {
    case Pointer::Busy:
      // Qt keeps override cursors on a stack, so each Busy needs its own Restore.
      QApplication::setOverrideCursor(Qt::WaitCursor);
      // A second Busy does not open a second box, but one arriving after Prompter() has closed the
      // box brings it back.
      if (waitBoxWhenBusy_ && !waitBox_) waitBox_.emplace();
      break;
    case Pointer::Restore:
      waitBox_.reset();
      if (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
      break;
    case Pointer::CrossHair: picture_->setCursor(Qt::CrossCursor); break;
  }
}

void GeomWindow::DrawEntity(const Entity& entity) {
  // The image already has a painter open on it during a redraw, so the request is dropped.
  // Otherwise the entity is added on top of what the image shows, without clearing it.
  if (drawing_in_progress_) return;
  UpdateClipBounds(view_, picture_->Scale());
  {
    PainterTarget target(picture_->Image(), picture_->Scale());
    geometry::DrawEntity(entity, target);
  }
  picture_->update();
}

void GeomWindow::DrawMotion(const ToolMotion& motion) {
  if (drawing_in_progress_) return;
  UpdateClipBounds(view_, picture_->Scale());
  {
    PainterTarget target(picture_->Image(), picture_->Scale());
    geometry::DrawMotion(motion, target, drawing_.State.ShowTool != 0,
                         drawing_.State.ToolDiameter);
  }
  picture_->update();
}

void GeomWindow::PumpEvents() {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // Lets a long-running caller call this as often as it likes: calls less than 15 ms after the
  // last pump return at once. User input is excluded, so a pump cannot deliver a click.
  if (now - lastPump_ < 15) return;
  lastPump_ = now;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::optional<Click> GeomWindow::AwaitClick() {
  // The caller must have set PickPending beforehand; without it there is nothing to wait for and
  // the result is empty.
  if (waitLoop_ != nullptr || !view_.PickPending) {
    // Never two waits at once.
    view_.PickPending = false;
    return std::nullopt;
  }
  QEventLoop loop;
  // Points to a loop on this stack frame, so it has to be null again before the method returns.
  // Waiting(), CancelWait and the mouse and key handlers go by it.
  waitLoop_ = &loop;
  waitCancelled_ = false;
  waitClick_.reset();
  // Kept so that OnRelease can put it back after a zoom made during the wait.
  waitPrompt_ = CurrentPrompt();
  // Gives the picture the keyboard, so keys reach the wait without a click first.
  picture_->setFocus();
  loop.exec();
  waitLoop_ = nullptr;
  if (waitCancelled_) {
    view_.PickPending = false;
    return std::nullopt;
  }
  // Hands the click over and leaves the member empty for the next wait.
  return std::exchange(waitClick_, std::nullopt);
}

// --- Registration ---------------------------------------------------------

DialogResult GeomWindow::ShowDialog(DialogModel& model) {
  const DialogPresenter* presenter = FindDialogPresenter(model.name);
  if (presenter == nullptr) {
    Prompter().Message(
        shell::NotAvailableMessage(model.caption.empty() ? model.name : model.caption),
        shell::MessageButtons::Ok, shell::MessageIcon::Information);
    // The command sees the same answer as if the user had pressed the dialog's cancel button.
    return {model.cancelButton};
  }
  return (*presenter)(model, this);
}

void RegisterGeometryOpeners() {
  RegisterGeometryDialogs();
  shell::RegisterOpener(shell::EditorCommand::MillGeometry,
                        [] { GeomWindow::ShowInstance(Machine::Mill); });
  shell::RegisterOpener(shell::EditorCommand::LatheGeometry,
                        [] { GeomWindow::ShowInstance(Machine::Lathe); });
  shell::SetGeometryExitHook([] {
    GeomWindow* w = GeomWindow::Instance();
    if (w != nullptr && w->CommandRunning()) {
      // The command unwinds first; the exit goes on by itself after it.
      w->ExitAfterCommand(shell::StoppedExit());
      // False stops the exit for now; the one stored above is posted by AfterCommand.
      return false;
    }
    // A changed drawing is offered for saving, over the window that shows
    // it; Cancel, or a save that did not happen, stops the exit.
    if (w == nullptr) return true;
    // A window closed earlier is hidden and is not brought up; a visible one is raised only when
    // there are changes to ask about.
    if (w->isVisible() && HasUnsavedChanges(w->TheDrawing())) w->BringUp();
    return w->MayDiscard();
  });
}

}  // namespace qbx::geometry

/*
 * Builds the planner's main window and ties its views, menus and resource fields to one shared
 * CalendarLink. The constructor opens the database, builds the pages and connects the link's
 * signals; the first resource is chosen when the window is first shown. Navigation clicks and the
 * Maintenance menu meet in ShowPanel, and menu entries plugged in from outside run through
 * commands_. Edits of a resource stay in the fields until Apply, with shownResource_ holding the
 * record as last read or stored and an enabled Apply button marking text not yet stored. Leaving
 * the page, switching the resource or closing the window passes through OfferPendingChanges.
 */
#include "planner/ui/planner_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "platform/calendar/ui/calendar_dialogs.h"
#include "platform/calendar/ui/calendar_link.h"
#include "platform/calendar/ui/contact_grid.h"
#include "platform/calendar/ui/day_view.h"
#include "platform/calendar/ui/month_view.h"
#include "platform/calendar/ui/resource_combo.h"
#include "platform/calendar/ui/task_list.h"
#include "planner/core/sqlite_store.h"
#include "shell/ui/about_box.h"
#include "planner/ui/nav_bar.h"
#include "shell/ui/prompter.h"

// The pictures are compiled into this static library: their resource must be
// registered before the first use.
static void InitPlannerPictures() { Q_INIT_RESOURCE(pictures); }

namespace qbx::planner {

using calendar::CalendarLink;
using calendar::RecordId;

namespace {
// Positions in panels_, not the page indexes ShowPanel takes: maintenance is 3 here and 10 there.
constexpr int kCalendar = 0, kContacts = 1, kTasks = 2, kMaintenance = 3;
// The background colour of the pictures, which PlannerPicture turns transparent.
const QColor kOlive(128, 128, 0);

QFrame* Panel(const QString& name, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  return panel;
}

// A layout whose widgets touch each other and their owner's edges.
template <typename Layout>
Layout* Flush(Layout* layout) {
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

// A framed bar of a fixed height across its owner, its widgets in a row.
QHBoxLayout* FramedBar(QFrame* bar, int height) {
  bar->setFixedHeight(height);
  bar->setFrameShape(QFrame::StyledPanel);
  return new QHBoxLayout(bar);
}

// Only Yes to a question counts as consent. Information and Warning show their text and return
// true, and a kind without a case returns false.
bool AskThroughPrompter(const QString& text, calendar::AskKind kind) {
  using shell::MessageAnswer;
  using shell::MessageButtons;
  using shell::MessageIcon;
  const QString caption = QString::fromLatin1(kPlannerTitle);
  switch (kind) {
    case calendar::AskKind::Question:
      return shell::Prompt().Message(text, MessageButtons::YesNo, MessageIcon::Question,
                                     caption) == MessageAnswer::Yes;
    case calendar::AskKind::Information:
      shell::Prompt().Message(text, MessageButtons::Ok, MessageIcon::Information, caption);
      return true;
    case calendar::AskKind::Warning:
      shell::Prompt().Message(text, MessageButtons::Ok, MessageIcon::Exclamation, caption);
      return true;
  }
  return false;
}
}  // namespace

QPixmap PlannerPicture(const QString& name) {
  // The initializer of a function's static runs once, on the first call, so the resource is
  // registered before the first lookup below.
  static const bool registered = (InitPlannerPictures(), true);
  (void)registered;
  QPixmap picture(QStringLiteral(":/planner/") + name);
  // Pixels of the mask colour become transparent. An unknown name gives a null pixmap, which is
  // returned as it is.
  if (!picture.isNull()) picture.setMask(picture.createMaskFromColor(kOlive));
  return picture;
}

PlannerWindow::PlannerWindow(const std::filesystem::path& databaseFile, QWidget* parent)
    : QMainWindow(parent), link_(std::make_unique<CalendarLink>()) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("QUILLBEX 2009 P.I.M."));
  link_->SetAsk(AskThroughPrompter);
  // Its messages stand over this window even while another has the focus.
  shell::SetFallbackDialogParent(this);
  link_->SetBeep([] { QApplication::beep(); });
  try {
    auto store = std::make_unique<SqliteStore>(databaseFile);
    // Taken before the move, which leaves store empty. store_ owns the object, while database_
    // serves for the calls that belong to SqliteStore.
    database_ = store.get();
    store_ = std::move(store);
    storeOpen_ = true;
    // Held by another program at open: the views say so until it answers,
    // and whether it can be written is known then.
    if (database_->Ready()) TakeReadOnlyReason(false);
  } catch (const calendar::StoreError& e) {
    storeError_ = QString::fromStdString(e.what()) +
                  QStringLiteral("\r\nThe planner shows no data and stores nothing until this is "
                                 "put right.");
    readOnlyStatus_ = QStringLiteral("No database: nothing is shown or stored.");
    link_->SetReadOnlyReason(
        QStringLiteral("The planner's database is not open: nothing can be stored."));
    // After a failed open an empty store takes the database's place, so the link has a store to
    // read from in either case.
    store_ = std::make_unique<calendar::EmptyStore>();
  }
  // The link gets a plain pointer, so store_ has to stay alive for as long as the link uses it.
  link_->SetStore(store_.get());
  link_->PrintFormats() = calendar::DesignPrintFormats();
  calendar::AddTestPrintFormats(link_->PrintFormats());

  // Header: the current resource.
  auto* central = new QWidget(this);
  auto* outer = Flush(new QVBoxLayout(central));
  auto* header = Panel(QStringLiteral("PanelHeader"), central);
  auto* headerLayout = FramedBar(header, 45);
  auto* labelResource = new QLabel(QStringLiteral("User/Resource :"), header);
  labelResource->setObjectName(QStringLiteral("LabelResource"));
  auto* headerResources = new calendar::ResourceCombo(*link_, header);
  headerResources->setObjectName(QStringLiteral("VpResourceCombo1"));
  labelResource->setBuddy(headerResources);
  headerLayout->addWidget(labelResource);
  headerLayout->addWidget(headerResources);
  headerLayout->addStretch(1);
  outer->addWidget(header);

  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  outer->addLayout(middle, 1);

  navBar_ = new NavBar(central);
  navBar_->setObjectName(QStringLiteral("VpNavBar1"));
  navBar_->setFixedWidth(129);
  const int display = navBar_->AddFolder(QStringLiteral("Display"));
  navBar_->AddItem(display, QStringLiteral("Calendar"), PlannerPicture(QStringLiteral("CALENDAR")));
  navBar_->AddItem(display, QStringLiteral("Contacts"), PlannerPicture(QStringLiteral("ROLODEX")));
  navBar_->AddItem(display, QStringLiteral("Tasks"), PlannerPicture(QStringLiteral("TODOLIST")));
  const int maintenance = navBar_->AddFolder(QStringLiteral("Maintenance"));
  navBar_->AddItem(maintenance, QStringLiteral("Resources"),
                   PlannerPicture(QStringLiteral("PEOPLE")));
  navBar_->SetActiveFolder(0);
  connect(navBar_, &NavBar::itemClicked, this, &PlannerWindow::OnNavItemClicked);
  middle->addWidget(navBar_);

  auto* base = Panel(QStringLiteral("PanelBase"), central);
  auto* baseLayout = Flush(new QVBoxLayout(base));
  auto* strip = Panel(QStringLiteral("PanelFunction"), base);
  auto* stripLayout = FramedBar(strip, 41);
  stripLayout->setContentsMargins(4, 2, 4, 2);
  headerImage_ = new QLabel(strip);
  headerImage_->setObjectName(QStringLiteral("HeaderImage"));
  headerImage_->setFixedSize(32, 32);
  headerTitle_ = new QLabel(strip);
  headerTitle_->setObjectName(QStringLiteral("LabelHeader"));
  QFont titleFont(QStringLiteral("Arial"));
  titleFont.setPixelSize(16);
  titleFont.setBold(true);
  headerTitle_->setFont(titleFont);
  QPalette titlePalette = headerTitle_->palette();
  titlePalette.setColor(QPalette::WindowText, QColor(0x80, 0, 0));  // maroon
  headerTitle_->setPalette(titlePalette);
  stripLayout->addWidget(headerImage_);
  stripLayout->addWidget(headerTitle_, 1);
  baseLayout->addWidget(strip);
  panels_[kCalendar] = BuildCalendarPage();
  panels_[kContacts] = BuildContactsPage();
  panels_[kTasks] = BuildTasksPage();
  panels_[kMaintenance] = BuildMaintenancePage();
  // The builders make their pages as children of this window; here they move into the base frame.
  // They share one layout, and ShowPanel hides them all before it shows one.
  for (QWidget* panel : panels_) {
    panel->setParent(base);
    baseLayout->addWidget(panel, 1);
  }
  middle->addWidget(base, 1);
  setCentralWidget(central);

  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("StatusBar1"));
  setStatusBar(status);
  if (!readOnlyStatus_.isEmpty()) ShowReadOnlyNote();
  // For a database still held by another program, each data change looks again whether it answers.
  // readOnlyKnown_ makes sure the reason is taken, and the user told, once.
  if (database_ != nullptr && !database_->Ready()) {
    connect(link_.get(), &CalendarLink::dataChanged, this, [this] {
      if (readOnlyKnown_ || !database_->Ready()) return;
      TakeReadOnlyReason(true);
      if (!readOnlyStatus_.isEmpty()) ShowReadOnlyNote();
    });
  }

  BuildMenus();
  connect(link_.get(), &CalendarLink::resourceChanged, this, [this] {
    // Going back to the old resource below can raise this signal again; the flag keeps that second
    // round from asking or refilling the fields.
    if (returningToTyped_) return;
    // The link has already switched by now, so the question comes without Cancel.
    if (!OfferPendingChanges(false)) {
      // The typed text could not be stored (the message said why): back to
      // its resource, with the text still in the fields.
      returningToTyped_ = true;
      link_->SetResourceId(shownResourceId_);
      returningToTyped_ = false;
      return;
    }
    ShowResourceData();
  });

  // Opens on the calendar page, centred on the screen.
  ShowPanel(0);
  resize(838, 693);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

PlannerWindow::~PlannerWindow() {
  // The views hold the link: they go first.
  delete takeCentralWidget();
}

// Records whether the database can be written, once it answers. A reason for read-only is worded
// three ways: for the message box, for the status bar and for the link's refusals. With tellNow
// false, as in the constructor, the message waits in storeError_ until the window is first shown.
void PlannerWindow::TakeReadOnlyReason(bool tellNow) {
  // Set even when the database turns out to be writable, as the question is settled then too and
  // the dataChanged handler need not return to it.
  readOnlyKnown_ = true;
  if (database_->ReadOnlyReason().empty()) return;
  const QString file = QString::fromStdString(database_->File().string());
  const QString reason = QString::fromStdString(database_->ReadOnlyReason());
  storeError_ = QStringLiteral("The planner's database \"%1\" cannot be written: %2.\r\n"
                               "The planner shows its data but cannot add, change or delete "
                               "anything until this is put right.")
                    .arg(file, reason);
  readOnlyStatus_ = QStringLiteral("Read-only: %1").arg(reason);
  link_->SetReadOnlyReason(
      QStringLiteral("Nothing can be changed: the planner's database \"%1\" cannot be written: "
                     "%2.")
          .arg(file, reason));
  if (tellNow) link_->Tell(storeError_);
}

void PlannerWindow::ShowReadOnlyNote() {
  // Kept for the whole run: a permanent widget, not a passing message.
  auto* note = statusBar()->findChild<QLabel*>(QStringLiteral("ReadOnlyNote"));
  if (note == nullptr) {
    note = new QLabel(statusBar());
    note->setObjectName(QStringLiteral("ReadOnlyNote"));
    statusBar()->addWidget(note, 1);
  }
  // A second call finds the label by its name and changes its text, so no second note appears.
  note->setText(readOnlyStatus_);
}

// Lays out the day view on the left and the month above a task list on the right, with movable
// splitters between them. The views are given the same link, from which they take the resource and
// date they show.
QWidget* PlannerWindow::BuildCalendarPage() {
  auto* page = Panel(QStringLiteral("PanelCalendar"), this);
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, page);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  splitter->setHandleWidth(8);
  splitter->setOpaqueResize(true);
  layout->addWidget(splitter);

  auto* left = Panel(QStringLiteral("PanelCalSplit1"), splitter);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* dayCount = Panel(QStringLiteral("PanelDayCount"), left);
  auto* dayCountLayout = new QHBoxLayout(dayCount);
  auto* label = new QLabel(QStringLiteral("# Display Days"), dayCount);
  label->setObjectName(QStringLiteral("LabelDayCount"));
  dayCountSlider_ = new QSlider(Qt::Horizontal, dayCount);
  dayCountSlider_->setObjectName(QStringLiteral("TrackBar1"));
  dayCountSlider_->setRange(1, 7);
  dayCountSlider_->setValue(1);
  dayCountSlider_->setTickPosition(QSlider::TicksBelow);
  dayCountSlider_->setTickInterval(1);
  dayCountSlider_->setPageStep(1);
  dayCountLayout->addWidget(label);
  dayCountLayout->addWidget(dayCountSlider_, 1);
  leftLayout->addWidget(dayCount);
  dayView_ = new calendar::DayView(*link_, left);
  leftLayout->addWidget(dayView_, 1);
  // Connected after the slider was set to 1, so that starting value is not sent to the view; later
  // moves send 1 to 7.
  connect(dayCountSlider_, &QSlider::valueChanged, dayView_, &calendar::DayView::SetNumDays);

  auto* right = new QSplitter(Qt::Vertical, splitter);
  right->setObjectName(QStringLiteral("PanelCalSplit2"));
  auto* month = new calendar::MonthView(*link_, right);
  month->setMinimumHeight(120);
  auto* tasks = new calendar::TaskList(*link_, {false, true, 250}, right);
  tasks->setObjectName(QStringLiteral("VpTaskList2"));
  right->addWidget(month);
  right->addWidget(tasks);
  right->setSizes({239, 400});
  splitter->addWidget(left);
  splitter->addWidget(right);
  splitter->setSizes({389, 320});
  // The left side keeps stretch factor 0, so extra width goes to the right side when the window
  // grows.
  splitter->setStretchFactor(1, 1);
  return page;
}

QWidget* PlannerWindow::BuildContactsPage() {
  auto* page = Panel(QStringLiteral("PanelContacts"), this);
  auto* layout = Flush(new QHBoxLayout(page));
  auto* grid = new calendar::ContactGrid(*link_, page);
  layout->addWidget(grid, 1);
  layout->addWidget(new calendar::ContactButtonBar(*grid, page));
  return page;
}

QWidget* PlannerWindow::BuildTasksPage() {
  auto* page = Panel(QStringLiteral("PanelTasks"), this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* tasks = new calendar::TaskList(*link_, {true, false, 250}, page);
  tasks->setObjectName(QStringLiteral("VpTaskList1"));
  layout->addWidget(tasks);
  return page;
}

// Builds the form for one resource. The description and notes can be edited, the number cannot.
// The form does not store what is typed by itself: Apply and Undo both end in
// ApplyOrUndoResourceEdit.
QWidget* PlannerWindow::BuildMaintenancePage() {
  auto* page = Panel(QStringLiteral("PanelMaintResources"), this);
  auto* layout = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Resource"), page);
  auto* pageResources = new calendar::ResourceCombo(*link_, page);
  pageResources->setObjectName(QStringLiteral("VpResourceCombo2"));
  label->setBuddy(pageResources);
  top->addWidget(label);
  top->addWidget(pageResources);
  // Makes a flat button and appends it to the top row, so the order of the calls below is the
  // order on screen.
  auto button = [&](const char* name, const QString& hint, const QString& text) {
    auto* b = new QToolButton(page);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setText(text);
    b->setAutoRaise(true);  // flat
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    top->addWidget(b);
    return b;
  };
  addButton_ = button("BtnAddRes", QStringLiteral("Add New Resource"), QStringLiteral("Add"));
  deleteButton_ =
      button("BtnDelRes", QStringLiteral("Delete Selected Resource"), QStringLiteral("Delete"));
  undoButton_ = button("BtnUndoRes", QStringLiteral("Undo"), QStringLiteral("Undo"));
  applyButton_ = button("BtnApplyRes", QStringLiteral("Apply"), QStringLiteral("Apply"));
  // An enabled Apply button is what the rest of the class reads as typed text waiting, so both
  // buttons have to start disabled.
  undoButton_->setEnabled(false);
  applyButton_->setEnabled(false);
  top->addStretch(1);
  layout->addLayout(top);

  auto* frame = new QFrame(page);
  frame->setObjectName(QStringLiteral("BevelResource"));
  frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* grid = new QGridLayout(frame);
  resourceIdBox_ = new QLineEdit(frame);
  resourceIdBox_->setObjectName(QStringLiteral("EditResID"));
  resourceIdBox_->setReadOnly(true);
  resourceIdBox_->setMaximumWidth(80);
  QPalette idPalette = resourceIdBox_->palette();
  idPalette.setColor(QPalette::Base, Qt::black);
  idPalette.setColor(QPalette::Text, Qt::yellow);
  resourceIdBox_->setPalette(idPalette);
  resourceDescriptionBox_ = new QLineEdit(frame);
  resourceDescriptionBox_->setObjectName(QStringLiteral("EditResDescr"));
  resourceNotesBox_ = new QPlainTextEdit(frame);
  resourceNotesBox_->setObjectName(QStringLiteral("MemoResNotes"));
  grid->addWidget(new QLabel(QStringLiteral("Resource ID: "), frame), 0, 0);
  grid->addWidget(resourceIdBox_, 0, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel(QStringLiteral("Description:"), frame), 1, 0);
  grid->addWidget(resourceDescriptionBox_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Notes:"), frame), 2, 0, Qt::AlignTop);
  grid->addWidget(resourceNotesBox_, 2, 1);
  layout->addWidget(frame, 1);

  connect(addButton_, &QToolButton::clicked, this, &PlannerWindow::AddResource);
  connect(deleteButton_, &QToolButton::clicked, this, &PlannerWindow::DeleteResource);
  connect(undoButton_, &QToolButton::clicked, this, [this] { ApplyOrUndoResourceEdit(false); });
  connect(applyButton_, &QToolButton::clicked, this, [this] { ApplyOrUndoResourceEdit(true); });
  // textChanged also fires when code fills the fields, which is why ShowResourceData turns both
  // buttons off again after setting the texts.
  auto changed = [this] {
    undoButton_->setEnabled(true);
    applyButton_->setEnabled(true);
  };
  connect(resourceDescriptionBox_, &QLineEdit::textChanged, this, changed);
  connect(resourceNotesBox_, &QPlainTextEdit::textChanged, this, changed);
  return page;
}

void PlannerWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  auto item = [this](QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  // Entries of commands plugged in from outside: the entry's name, its
  // caption, and what the message names while nothing is plugged in.
  struct CommandEntry {
    PlannerCommand id;
    const char* name;
    const char* caption;
    const char* what;
  };
  auto commands = [this, item](QMenu* menu, std::initializer_list<CommandEntry> entries) {
    for (const CommandEntry& e : entries) {
      // Copied for the lambda below, because the entry list is gone by the time a menu entry is
      // chosen.
      const PlannerCommand id = e.id;
      const QString what = QString::fromLatin1(e.what);
      connect(item(menu, e.name, QString::fromLatin1(e.caption)), &QAction::triggered, this,
              [this, id, what] { RunCommand(id, what); });
    }
  };
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  commands(file,
           {{PlannerCommand::Print, "mnuFilePrint", "Print...", "Printing"},
            {PlannerCommand::PrintPreview, "mnuFilePrintPreview", "Print Preview...",
             "Print preview"},
            {PlannerCommand::PrintSetup, "mnuFilePrintSetup", "Print Setup...", "Printer setup"},
            {PlannerCommand::ReportSetup, "mnuFileReportSetup", "Report Setup...",
             "Report setup"}});
  file->addSeparator();
  // Exit goes through close(), so closeEvent can still offer typed changes or keep the window
  // open.
  connect(item(file, "mnuFileExit", QStringLiteral("E&xit")), &QAction::triggered, this,
          &QWidget::close);

  QMenu* maint = bar->addMenu(QStringLiteral("&Maintenance"));
  maint->setObjectName(QStringLiteral("mnuMaint"));
  connect(item(maint, "mnuMaintResources", QStringLiteral("&Resources")), &QAction::triggered,
          this, [this] {
            ShowPanel(10);
            // ShowPanel does not ask or refuse for page 10, so the bar can follow without a check.
            // SetActiveFolder emits no itemClicked, so the page is not shown a second time.
            navBar_->SetActiveFolder(1);
          });
  maint->addSeparator();
  commands(maint, {{PlannerCommand::EditPrintFormats, "mnuFileEditPrintFormats",
                    "Edit Print Formats...", "The print format editor"},
                   {PlannerCommand::LoadPrintFormats, "mnuFileLoadPrintFormats",
                    "Load  Print Formats...", "Loading print formats"}});
  maint->addSeparator();
  connect(item(maint, "Import1", QStringLiteral("Import ..")), &QAction::triggered, this, [] {
    shell::Prompt().Message(
        QStringLiteral("Import Function not complete at this time\r\n"
                       "Please see %1 for updates.")
            .arg(QString::fromLatin1(shell::AboutBox::kHomePage)),
        shell::MessageButtons::Ok, shell::MessageIcon::Information,
        QString::fromLatin1(kPlannerTitle));
  });

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  commands(help, {{PlannerCommand::HelpContents, "Contents1", "&Contents", "Help"},
                  {PlannerCommand::HelpIndex, "SearchForHelpOn1", "Search For Help On ...",
                   "Help"}});
  help->addSeparator();
  commands(help, {{PlannerCommand::About, "mnuHelpAbout", "&About", "The about box"}});
}

void PlannerWindow::SetCommand(PlannerCommand id, std::function<void()> command) {
  // One function per command: a later call replaces the earlier one.
  commands_[id] = std::move(command);
}

void PlannerWindow::RunCommand(PlannerCommand id, const QString& what) {
  // A command that was not set and one set to an empty function end alike in the message below,
  // for example "Printing is not available yet."
  if (auto it = commands_.find(id); it != commands_.end() && it->second) {
    it->second();
    return;
  }
  link_->Tell(what + QStringLiteral(" is not available yet."), calendar::AskKind::Information);
}

// Turns folder and row into the page index of ShowPanel: rows 0 to 2 of Display stay as they are,
// and Resources, row 0 of the Maintenance folder, becomes 10. Clicks in other folders are ignored.
void PlannerWindow::OnNavItemClicked(int folder, int index) {
  if (folder == 0) {
    ShowPanel(index);
  } else if (folder == 1) {
    ShowPanel(index + 10);
  }
}

void PlannerWindow::ShowPanel(int index) {
  // The pages by the index the navigation bar and the Maintenance menu use.
  struct Page {
    int index;
    int panel;
    const char* picture;
    const char* title;
  };
  static constexpr Page kPages[] = {
      {0, kCalendar, "CALENDAR", "Calendar"},
      {1, kContacts, "ROLODEX", "Contacts"},
      {2, kTasks, "TODOLIST", "Task List"},
      {10, kMaintenance, "PEOPLE", "Resource Maintenance"},
  };
  // Leaving the resource fields with typed text asks first; showing them
  // again over themselves keeps the text as it is.
  const bool onResources = !panels_[kMaintenance]->isHidden();
  const bool pending = onResources && applyButton_->isEnabled();
  // Asked before a panel is hidden, so Cancel or an Apply that stores nothing leaves the window as
  // it was.
  if (pending && index != 10 && !OfferPendingChanges(true)) return;
  for (QWidget* panel : panels_) panel->hide();
  const Page* page = std::find_if(std::begin(kPages), std::end(kPages),
                                  [index](const Page& p) { return p.index == index; });
  if (page == std::end(kPages)) return;  // no panel; the title stays
  panels_[page->panel]->show();
  if (page->panel == kMaintenance) {
    // Set on each visit to the page, not when the button is made.
    addButton_->setIcon(QIcon(PlannerPicture(QStringLiteral("VPPLUS"))));
    if (pending) {
      // the typed text stays, Undo and Apply with it
    } else if (link_->CurrentResource()) {
      ShowResourceData();
    } else {
      SetFieldsEnabled(false);
    }
  }
  const QString picture = QString::fromLatin1(page->picture);
  const QString title = QString::fromLatin1(page->title);
  // The picture has transparent parts, so it is painted over a strip filled with the button
  // colour.
  QPixmap strip(32, 32);
  strip.fill(palette().color(QPalette::Button));
  {
    // The inner block ends the painter before the strip is handed to the label; a pixmap should
    // not be copied while it is being painted on.
    QPainter p(&strip);
    p.drawPixmap(0, 0, PlannerPicture(picture));
  }
  headerImage_->setPixmap(strip);
  headerPicture_ = picture;
  headerTitle_->setText(title);
}

QString PlannerWindow::HeaderTitle() const { return headerTitle_->text(); }

// Greys the description and notes by colour as well as by state. The colours come from the
// window's palette and not the field's, which was changed by the last call, so enabling brings
// back the normal background.
void PlannerWindow::SetFieldsEnabled(bool enabled) {
  for (QWidget* field : {static_cast<QWidget*>(resourceDescriptionBox_),
                         static_cast<QWidget*>(resourceNotesBox_)}) {
    field->setEnabled(enabled);
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, enabled ? palette().color(QPalette::Base)
                                         : palette().color(QPalette::Button));
    field->setPalette(pal);
  }
}

// Tells the caller whether it may go on. True means that nothing was waiting, that no resource is
// shown, or that the text was stored or undone; false means Cancel, or an Apply that did not
// store.
bool PlannerWindow::OfferPendingChanges(bool canCancel) {
  if (!applyButton_->isEnabled() || shownResourceId_ == calendar::kNoRecord) return true;
  const QString question =
      QStringLiteral("The description or notes of resource %1 were changed but not applied.\r\n"
                     "Apply the changes now?")
          .arg(shownResourceId_);
  // canCancel is false where the step has already happened, as on a change of resource, and then
  // Yes and No are the choices.
  const auto answer = shell::Prompt().Message(
      question, canCancel ? shell::MessageButtons::YesNoCancel : shell::MessageButtons::YesNo,
      shell::MessageIcon::Question, QString::fromLatin1(kPlannerTitle));
  if (answer == shell::MessageAnswer::Cancel) return false;
  // Yes is the Apply button and No the Undo button. An Apply that stores
  // nothing keeps the typed text.
  return ApplyOrUndoResourceEdit(answer == shell::MessageAnswer::Yes);
}

void PlannerWindow::closeEvent(QCloseEvent* event) {
  // False comes from Cancel or from an Apply that failed; ignoring the event keeps the window open
  // with the text still in the fields.
  if (!OfferPendingChanges(true)) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

// Fills the fields from the link's current resource and remembers that record as the starting
// point for Apply and Delete. Typed text is overwritten, so the question about it has to come
// before this call.
void PlannerWindow::ShowResourceData() {
  // Resources that cannot be read now are not taken for none: the fields
  // keep what they show.
  if (link_->ResourceId() != calendar::kNoRecord && !link_->Resources()) return;
  const auto current = link_->CurrentResource();
  // Without a current resource the id becomes kNoRecord and the record an empty one, which makes
  // OfferPendingChanges and Apply return at once.
  shownResourceId_ = current ? current->id : calendar::kNoRecord;
  shownResource_ = current.value_or(calendar::Resource{});
  if (const auto resource = current) {
    SetFieldsEnabled(true);
    resourceIdBox_->setText(QString::number(resource->id));
    resourceDescriptionBox_->setText(calendar::ToQString(resource->description));
    resourceNotesBox_->setPlainText(calendar::ToQString(resource->notes));
  } else {
    SetFieldsEnabled(false);
    resourceIdBox_->clear();
    resourceDescriptionBox_->clear();
    resourceNotesBox_->clear();
  }
  // Has to follow the calls that set the texts, since their textChanged signals have just enabled
  // both buttons.
  undoButton_->setEnabled(false);
  applyButton_->setEnabled(false);
}

void PlannerWindow::AddResource() {
  if (!link_->RequireWritable()) return;
  // The number is taken when OK stores it, so that another planner adding
  // a resource meanwhile takes nothing this one could not store.
  calendar::ResourceDialog dialog(*link_, calendar::Resource{}, this);
  // Written inside the store step, so it holds the new number once the dialog has been accepted
  // and kNoRecord until then.
  RecordId id = calendar::kNoRecord;
  dialog.SetStoreStep([&] {
    return link_->Change(
        [&](calendar::CalendarStore& store) { id = store.AddResource(dialog.Result()); });
  });
  if (dialog.exec() != QDialog::Accepted) return;
  // This can set off the resourceChanged handler, which offers typed text of the resource shown
  // before and goes back to that one if it cannot be stored.
  link_->SetResourceId(id);
  // Unless typed text of another resource kept that one current.
  if (link_->ResourceId() == id) ShowResourceData();
}

void PlannerWindow::DeleteResource() {
  const RecordId id = link_->ResourceId();
  // With no resource chosen, or one that can no longer be read, there is nothing to delete.
  if (id == calendar::kNoRecord || !link_->CurrentResource()) return;
  // The resource as this window shows it: a change made meanwhile by another
  // planner refuses the purge.
  const calendar::Resource asRead =
      shownResourceId_ == id ? shownResource_ : *link_->CurrentResource();
  // Checked before the question, so nobody confirms a deletion that could not be stored.
  if (!link_->RequireWritable()) return;
  if (!link_->Ask(QStringLiteral("This will permanently delete the resource and all of its "
                                 "Event, Contact and Task data.\r\nAre you sure?"))) {
    return;
  }
  if (link_->Change([&](calendar::CalendarStore& store) { store.PurgeResource(asRead); })) {
    // Has to come before the id changes: with Apply still enabled, the resourceChanged handler
    // would offer to store text for the resource just deleted.
    applyButton_->setEnabled(false);  // its typed changes go with it
    link_->SetResourceId(calendar::kNoRecord);
  }
  // Runs after a refused purge as well, and the fields then show the current resource as it is
  // read now.
  ShowResourceData();
}

// Ends an edit by storing it or dropping it, and returns true when nothing is left waiting. Both
// buttons go off at the start, and the two paths that fail to store turn them on again, so that a
// failed Apply still counts as pending.
bool PlannerWindow::ApplyOrUndoResourceEdit(bool apply) {
  undoButton_->setEnabled(false);
  applyButton_->setEnabled(false);
  if (!apply) {
    // Undo reads the current resource through the link instead of restoring shownResource_. When
    // the link has already moved on to another resource, the fields therefore fill with the new
    // one.
    ShowResourceData();
    return true;
  }
  if (shownResourceId_ == calendar::kNoRecord) return true;
  if (!link_->RequireWritable()) {
    undoButton_->setEnabled(true);
    applyButton_->setEnabled(true);
    return false;
  }
  // The store gets two records, the one last read and the edited one. If the notes went from "A"
  // to "B", asRead holds "A" and changed holds "B"; what the form does not edit is the same in
  // both.
  const calendar::Resource asRead = shownResource_;
  calendar::Resource changed = asRead;
  changed.description = calendar::FromQString(resourceDescriptionBox_->text());
  changed.notes = calendar::FromQString(resourceNotesBox_->toPlainText());
  const auto invalid = calendar::Validate(changed);
  if (invalid) link_->Tell(calendar::ToQString(invalid->message));
  // An invalid record stops at the first operand, so Change is not called for it.
  if (invalid || !link_->Change([&](calendar::CalendarStore& store) {
        store.UpdateResource(asRead, changed);
      })) {
    // Not stored: the fields keep the typed text, ready for another Apply.
    undoButton_->setEnabled(true);
    applyButton_->setEnabled(true);
    if (invalid) resourceDescriptionBox_->setFocus();
    return false;
  }
  // What is stored now is what the next Apply changes.
  shownResource_ = changed;
  return true;
}

void PlannerWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Show events come again, for instance after the window was hidden, but the start work must run
  // once.
  if (!shown_) {
    shown_ = true;
    OnFirstShown();
  }
}

// Tells what went wrong when the database was opened, then chooses a resource. The fields are
// loaded in any case: with no resource chosen, this empties and disables them.
void PlannerWindow::OnFirstShown() {
  if (!storeError_.isEmpty()) link_->Tell(storeError_);
  SelectFirstResource();
  ShowResourceData();
}

// Chooses the first resource if none is current. It is called directly at the start and, while the
// resources cannot be read, again by each dataChanged.
void PlannerWindow::SelectFirstResource() {
  const auto resources = link_->Resources();
  if (!resources) {
    // Not readable now (another program holds the database): chosen once
    // the views have read it again.
    if (!waitingForResources_) {
      // Keeps repeated failures from connecting the signal again, as each further connection would
      // add one more call per change.
      waitingForResources_ = true;
      connect(link_.get(), &CalendarLink::dataChanged, this, &PlannerWindow::SelectFirstResource);
    }
    return;
  }
  if (waitingForResources_) {
    waitingForResources_ = false;
    // One successful read ends the waiting, even when the list is empty, so later data changes no
    // longer choose a resource here.
    disconnect(link_.get(), &CalendarLink::dataChanged, this, &PlannerWindow::SelectFirstResource);
  }
  // A resource chosen while waiting is kept, and front() is not reached for an empty list.
  if (!resources->empty() && link_->ResourceId() == calendar::kNoRecord) {
    link_->SetResourceId(resources->front().id);
  }
}

}  // namespace qbx::planner

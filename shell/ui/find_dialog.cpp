/*
 * Holds the Find dialog and the search behind it. The dialog's controls write the find text,
 * direction and case rule into the program state, and FindInActiveEditor hands that state to
 * FindNextMatch, so Find Next still works after the dialog has gone. The Find button and Find Next
 * both end in FindInActiveEditor, which selects the match or reports that there is none. g_find
 * refers to the current dialog, which Instance makes when needed and closeEvent lets go.
 */
#include "shell/ui/find_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <optional>
#include <string_view>

#include "shell/core/find_text.h"
#include "shell/core/program_state.h"
#include "shell/ui/clear_of_text.h"
#include "shell/ui/editor_text.h"
#include "shell/ui/editor_window_host.h"
#include "shell/ui/editor_window.h"
#include "shell/ui/prompter.h"
#include "shell/ui/twips.h"
#include "shell/ui/wait_box.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::shell {

namespace {

// A QPointer, so it also turns null by itself when the frame that owns the dialog destroys it.
QPointer<FindDialog> g_find;

// The find text is kept as UTF-8, so any character typed survives.
QString FindTextOfProgram() { return QString::fromUtf8(Program().FindText); }

// FindTextSet is raised for an empty text too, which Cancel can store when the box is empty.
void SetFindTextOfProgram(const QString& text) {
  Program().FindText = text.toUtf8().toStdString();
  Program().FindTextSet = true;
}

// A search runs through about a gigabyte a second: only a text this long may
// keep it busy for long enough to need the wait box.
constexpr std::size_t kLongSearchBytes = 16 * kLongTextBytes;

// A toolbar button passes no window, so null falls back to the active one. The answer is still
// null when no editor window is open.
EditorWindow* TargetWindow(EditorWindowHost& host, EditorWindow* window) {
  return window != nullptr ? window : host.ActiveDocument();
}

}  // namespace

FindDialog::FindDialog(EditorWindowHost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("frmFind"));
  setWindowTitle(QStringLiteral("Find"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // close() therefore ends the dialog's life, and the next Instance call builds a new one with
  // fresh controls.
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);
  setModal(false);
  {
    QFont f = font();
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
  }

  auto* caption = new QLabel(QStringLiteral("Fi&nd What:"), this);
  caption->setObjectName(QStringLiteral("Label1"));
  text1_ = new QLineEdit(this);
  text1_->setObjectName(QStringLiteral("Text1"));
  caption->setBuddy(text1_);

  chkCase_ = new QCheckBox(QStringLiteral("Match &Case"), this);
  chkCase_->setObjectName(QStringLiteral("chkCase"));

  auto* frame = new QGroupBox(QStringLiteral("Direction"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  up_ = new QRadioButton(QStringLiteral("&Up"), frame);
  up_->setObjectName(QStringLiteral("optDirection_0"));
  down_ = new QRadioButton(QStringLiteral("&Down"), frame);
  down_->setObjectName(QStringLiteral("optDirection_1"));
  auto* directions = new QButtonGroup(this);
  // The ids are the values stored in FindDirection: 0 for up, 1 for down.
  directions->addButton(up_, 0);
  directions->addButton(down_, 1);
  auto* frameLayout = new QHBoxLayout(frame);
  frameLayout->addWidget(up_);
  frameLayout->addWidget(down_);

  cmdFind_ = DefaultButton(this, QStringLiteral("&Find"), QStringLiteral("cmdFind"));
  auto* cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("cmdcancel"));

  auto* grid = new QGridLayout;
  grid->addWidget(caption, 0, 0);
  grid->addWidget(text1_, 0, 1);
  grid->addWidget(chkCase_, 1, 0);
  grid->addWidget(frame, 1, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdFind_);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);

  // Creation: "Down", case cleared, nothing to find yet.
  down_->setChecked(true);
  // setChecked does not emit idClicked, so the direction is written to the program by hand to
  // agree with the button chosen above.
  cmdFind_->setEnabled(false);
  Program().FindDirection = 1;

  // textChanged also fires for setText, so the text that ShowFindDialog puts in enables the button
  // as typing does.
  connect(text1_, &QLineEdit::textChanged, this,
          [this](const QString& text) { cmdFind_->setEnabled(!text.isEmpty()); });
  connect(chkCase_, &QCheckBox::clicked, this,
          [](bool checked) { Program().FindMatchCase = checked; });
  connect(directions, &QButtonGroup::idClicked, this,
          [](int id) { Program().FindDirection = static_cast<int16_t>(id); });
  connect(cmdFind_, &QPushButton::clicked, this, &FindDialog::FindClicked);
  connect(cancel, &QPushButton::clicked, this, &FindDialog::CancelClicked);

  SetFixedSizeTwips(this, kWidthTwips, kHeightTwips);
  // The place is counted from the corner of the screen the parent is on. A twip is 1/1440 inch, so
  // at 96 dpi the offsets of 1800 and 2820 twips are 120 and 188 pixels.
  QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  const QPoint origin = screen != nullptr ? screen->geometry().topLeft() : QPoint();
  move(origin + QPoint(TwipsToPixelsX(kLeftTwips, this), TwipsToPixelsY(kTopTwips, this)));
}

FindDialog::~FindDialog() = default;

FindDialog* FindDialog::Existing() { return g_find.data(); }

// host matters only when a dialog has to be made; an existing one keeps the host it was built
// with.
FindDialog* FindDialog::Instance(EditorWindowHost& host) {
  if (g_find.isNull()) g_find = new FindDialog(host, host.FrameWindow());
  return g_find.data();
}

// Cancel's close() arrives here as well. g_find is let go at once because WA_DeleteOnClose deletes
// the dialog later, from the event loop; a Find command in between would otherwise get the dialog
// that is about to vanish.
void FindDialog::closeEvent(QCloseEvent* event) {
  // Not QDialog's own handling, which would press Cancel: the close box
  // leaves the find text and case rule as they were.
  if (g_find == this) g_find = nullptr;
  event->accept();
}

void FindDialog::FindClicked() {
  if (text1_->text().isEmpty()) return;
  SetFindTextOfProgram(text1_->text());
  FindInActiveEditor(host_);
}

// Finishes with close(), not reject(): reject() is overridden to call this slot, so the two would
// call each other without end.
void FindDialog::CancelClicked() {
  SetFindTextOfProgram(text1_->text());
  Program().FindMatchCase = chkCase_->isChecked();
  close();
}

void ShowFindDialog(EditorWindowHost& host, EditorWindow* window) {
  window = TargetWindow(host, window);
  const QString selected = window != nullptr ? window->SelectedText() : QString();
  FindDialog* dialog = FindDialog::Instance(host);
  dialog->Text1()->setText(selected.isEmpty() ? FindTextOfProgram() : selected);
  Program().FindFirstTime = true;
  // show() does nothing for a dialog that is already up; raise() and activateWindow() bring that
  // one forward.
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

// window serves only to fill the dialog; the search itself runs in the host's active window.
void FindNextCommand(EditorWindowHost& host, EditorWindow* window) {
  if (!Program().FindText.empty()) {
    FindInActiveEditor(host);
  } else {
    ShowFindDialog(host, window);
  }
}

void FindInActiveEditor(EditorWindowHost& host) {
  EditorWindow* window = host.ActiveDocument();
  if (window == nullptr) return;
  EditorText& box = window->Editor();
  FindOutcome out;
  {
    // The inner scope ends the wait before the match is selected or the message is shown.
    std::optional<Wait> wait;
    if (static_cast<std::size_t>(box.Length()) >= kLongSearchBytes) wait.emplace();
    out = FindNextMatch(box.Text(), box.SelectionStart(), Program());
  }
  if (out.found) {
    const auto start = static_cast<std::int64_t>(out.start);
    // The end lies just past the match: 3 bytes found at 10 give Select(10, 13).
    const std::int64_t end = start + static_cast<std::int64_t>(out.length);
    box.Select(start, end);
    // Like any editor's Find, the dialog steps off the line it found.
    if (FindDialog* dialog = FindDialog::Existing(); dialog != nullptr && dialog->isVisible()) {
      MoveClearOf(dialog, FoundLineRect(box, start, end));
    }
    return;
  }
  Prompt().Message(QString::fromUtf8(CannotFindMessage(Program().FindText)), MessageButtons::Ok,
                   MessageIcon::None, QString::fromLatin1(kProgramTitle));
}

// Only raises the dialog and does not activate it, so the editor that has just taken the focus
// keeps the keyboard.
void RaiseFindDialog() {
  if (FindDialog* dialog = FindDialog::Existing(); dialog != nullptr && dialog->isVisible()) {
    dialog->raise();
  }
}

}  // namespace qbx::shell

/*
 * Runs the macro window: a list of names on one side, the text of the selected macro on the other,
 * both filled from the machine library by position. Four members tie the slots together: machine_
 * names the section read and written, list1_ gives the macro's number, text1_ holds its text and
 * pending_ marks an entry not stored yet. Storing takes its text from text1_, so a pending entry
 * has to be stored before text1_ is loaded with something else or machine_ changes. Slots that
 * move to another macro or machine therefore call StorePending first. ShowNcCodeMacros is the way
 * in from the menu and has a machine chosen, where there is one, before the dialog is made.
 */
#include "ncpost/ui/nc_macros_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

#include <string>
#include <vector>

#include "shell/core/command_registry.h"
#include "shell/core/macro_expansion.h"
#include "shell/core/program_state.h"
#include "ncpost/core/machine_library.h"
#include "shell/ui/editor_text.h"
#include "ncpost/ui/machine_library_start.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/editor_window.h"
#include "shell/ui/line_breaks.h"
#include "ncpost/ui/machine_picker.h"
#include "shell/ui/prompter.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_owner.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::ncpost {

using namespace shell;  // the shell's windows, prompter and program state

namespace {

// A QPointer turns null by itself when the dialog is destroyed, so Existing() never hands out a
// dangling pointer.
QPointer<NcMacrosDialog> g_dialog;

// Client area in twips: the form's width less its borders; tall enough for
// the lower row of buttons, which reaches below what the outer height less a
// caption bar would leave.
constexpr int kClientWidthTwips = NcMacrosDialog::kWidthTwips - 30;
// The lower buttons start at 4668 and are 336 high, so they end at 5004; another 120 below them
// gives 5124.
constexpr int kClientHeightTwips = 4668 + 336 + 120;

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Characters outside Latin-1 do not survive this conversion, so a macro typed with them reads back
// differently.
std::string ToLatin1(const QString& text) { return text.toLatin1().toStdString(); }

constexpr const char* kNoMachineLabel = "No machine defined";
constexpr const char* kNoMachineNote =
    "Macros are kept per machine. Define a machine first with Options > NC-Code Setup, "
    "then choose it with Select.";

}  // namespace

NcMacrosDialog::NcMacrosDialog(QWidget* parent) : DialogBase(parent) {
  setObjectName(QStringLiteral("MacroInsert"));
  setWindowTitle(QStringLiteral("NC-Code Macros"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(false);
  SetHelpContext(kHelpContext);
  // An open macros dialog never keeps the program running.
  setAttribute(Qt::WA_QuitOnClose, false);
  ApplyToolDialogLook(this);

  auto* machineFrame = shell::NamedFrame(this, QStringLiteral("Current Machine"),
                                         QStringLiteral("FrameMachine"));
  PlaceTwips(machineFrame, 1536, 156, 2892, 648);
  label1_ = new QLabel(machineFrame);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setAlignment(Qt::AlignCenter);
  PlaceTwips(label1_, 120, 264, 2652, 300);

  auto* select = shell::NamedButton(this, QStringLiteral("&Select"), QStringLiteral("Bselect"));
  PlaceTwips(select, 5112, 324, 1128, 408);

  auto* macrosFrame = shell::NamedFrame(this, QStringLiteral("Defined Macros"),
                                        QStringLiteral("FrameMacros"));
  PlaceTwips(macrosFrame, 252, 912, 3216, 3048);
  list1_ = new QListWidget(macrosFrame);
  list1_->setObjectName(QStringLiteral("List1"));
  list1_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Positions count from the parent frame, not the dialog: with the frame at 252, 912 the list
  // starts at 384, 1176. The note below uses the same rectangle so that it covers the list
  // exactly.
  PlaceTwips(list1_, 132, 264, 2952, 2370);
  // Over the empty list while there is no machine to keep macros for.
  noMachineNote_ = new QLabel(QString::fromLatin1(kNoMachineNote), macrosFrame);
  noMachineNote_->setObjectName(QStringLiteral("NoMachineNote"));
  noMachineNote_->setWordWrap(true);
  noMachineNote_->setAlignment(Qt::AlignCenter);
  noMachineNote_->setMargin(8);
  // Mouse events go to the list beneath as if the note were not there.
  noMachineNote_->setAttribute(Qt::WA_TransparentForMouseEvents);
  PlaceTwips(noMachineNote_, 132, 264, 2952, 2370);

  auto* contentsFrame = shell::NamedFrame(this, QStringLiteral("Contents"), QStringLiteral("FrameContents"));
  PlaceTwips(contentsFrame, 3828, 912, 3216, 3048);
  text1_ = new QPlainTextEdit(contentsFrame);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PlaceTwips(text1_, 120, 276, 2964, 2664);

  auto* add = shell::NamedButton(this, QStringLiteral("A&dd"), QStringLiteral("Badd"));
  PlaceTwips(add, 480, 4116, 960, 336);
  auto* save = shell::NamedButton(this, QStringLiteral("S&ave"), QStringLiteral("Bsave"));
  PlaceTwips(save, 2124, 4116, 960, 336);
  auto* remove = shell::NamedButton(this, QStringLiteral("Delete"), QStringLiteral("Bdelete"));
  PlaceTwips(remove, 480, 4668, 960, 336);
  auto* rename = shell::NamedButton(this, QStringLiteral("&Edit"), QStringLiteral("Bedit"));
  PlaceTwips(rename, 2124, 4668, 960, 336);
  auto* ok = shell::NamedButton(this, QStringLiteral("&Ok"), QStringLiteral("Bok"));
  PlaceTwips(ok, 3960, 4344, 840, 444);
  auto* cancel = shell::NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Bcancel"));
  PlaceTwips(cancel, 5064, 4344, 840, 444);
  auto* help = shell::NamedButton(this, QStringLiteral("&Help"), QStringLiteral("Bhelp"));
  PlaceTwips(help, 6156, 4344, 840, 444);

  connect(select, &QPushButton::clicked, this, &NcMacrosDialog::SelectMachine);
  connect(add, &QPushButton::clicked, this, &NcMacrosDialog::AddMacro);
  connect(save, &QPushButton::clicked, this, &NcMacrosDialog::SaveMacro);
  connect(remove, &QPushButton::clicked, this, &NcMacrosDialog::DeleteMacro);
  connect(rename, &QPushButton::clicked, this, &NcMacrosDialog::RenameMacro);
  connect(ok, &QPushButton::clicked, this, &NcMacrosDialog::InsertMacro);
  connect(cancel, &QPushButton::clicked, this, &DialogBase::Cancel);
  connect(help, &QPushButton::clicked, this, &DialogBase::HelpRequested);
  connect(list1_, &QListWidget::itemSelectionChanged, this, &NcMacrosDialog::SelectionChanged);

  setFixedSize(TwipsToPixels(kClientWidthTwips, kClientHeightTwips, this));

  // Set before the two calls below, which both read machine_. FollowMachine later compares against
  // this value to decide whether the list is out of date.
  machine_ = Program().CurrentMachine;
  ShowMachine();
  LoadMacroList();
}

void NcMacrosDialog::ShowMachine() {
  const bool haveMachine = !machine_.empty();
  label1_->setText(haveMachine ? Latin1(machine_) : QString::fromLatin1(kNoMachineLabel));
  noMachineNote_->setVisible(!haveMachine);
  // Without a machine nothing could be stored: no button offers to.
  for (const char* name : {"Badd", "Bsave", "Bdelete", "Bedit"}) {
    // The buttons are found by the object names given in the constructor. A name changed in one
    // place only would be skipped here without any error, and that button would stay enabled.
    if (auto* button = findChild<QPushButton*>(QString::fromLatin1(name))) button->setEnabled(haveMachine);
  }
}

NcMacrosDialog* NcMacrosDialog::Existing() { return g_dialog.data(); }

int NcMacrosDialog::PendingPosition() const {
  // Rows count from 0 and macros from 1, so a pending entry in row 3 is reported as 4 and 0 is
  // free to mean none.
  return pending_ != nullptr ? list1_->row(pending_) + 1 : 0;
}

int NcMacrosDialog::SelectedRow() const {
  QListWidgetItem* item = list1_->currentItem();
  // The current item can remain current after it was deselected, so both conditions are needed; -1
  // stands for no selection.
  return item != nullptr && item->isSelected() ? list1_->row(item) : -1;
}

QString NcMacrosDialog::ContentsText() const { return RawPlainText(*text1_->document()); }

void NcMacrosDialog::LoadMacroList() {
  // Filling the list selects nothing and leaves Text1 alone.
  const QSignalBlocker blocker(list1_);
  // Clearing deletes the items, which would leave pending_ pointing at freed memory, so it is
  // reset at once. A pending macro is lost here unless the caller stored it first, as
  // SelectMachine and FollowMachine do.
  list1_->clear();
  pending_ = nullptr;
  for (const std::string& name : ncpost::ReadMacroNames(machine_)) list1_->addItem(Latin1(name));
  list1_->setCurrentRow(-1);
}

void NcMacrosDialog::LoadMacroLines() {
  text1_->clear();
  const int row = SelectedRow();
  if (row < 0) return;
  // The library numbers macros from 1, so row 0 reads macro 1.
  text1_->setPlainText(WithLfLineBreaks(Latin1(ncpost::ReadMacroText(machine_, row + 1))));
}

void NcMacrosDialog::SelectionChanged() {
  // The order matters: Text1 still holds the pending macro's text at this point, and
  // LoadMacroLines clears it.
  StorePending();
  LoadMacroLines();
}

void NcMacrosDialog::StorePending() {
  // Takes the row of the pending entry, not the selected one: when this runs from
  // SelectionChanged, the selection has already moved on.
  if (pending_ != nullptr) StoreMacroAt(list1_->row(pending_));
}

void NcMacrosDialog::StoreMacroAt(int row) {
  // The row check also covers the -1 that SelectedRow gives, so SaveMacro can pass its result on
  // unchecked.
  if (machine_.empty() || row < 0 || row >= list1_->count()) return;
  // Text1 holds LF line breaks; the stored form splits at CR.
  QString text = ContentsText();
  // For example, "G0", LF, "G1" becomes "G0", CR, LF, "G1".
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  // With no machine (chosen from an empty machine list) nothing is stored.
  ncpost::SaveMacro(machine_, row + 1, ToLatin1(list1_->item(row)->text()), ToLatin1(text));
  // Cleared whichever row was stored. This is right because a pending entry stays the selected one
  // until the selection changes, and that change stores it.
  pending_ = nullptr;
}

void NcMacrosDialog::AddMacro() {
  if (machine_.empty()) return;
  const std::optional<QString> name = Prompt().Input(
      QStringLiteral("Enter a New Macro Name"), QStringLiteral("NC-Code macros"),
      QStringLiteral("New Macro"));
  if (!name) return;  // Cancel adds nothing
  list1_->addItem(*name);
  // The selection signal runs SelectionChanged within this call. pending_ must still name the
  // earlier entry then; were it set to the new one already, the new macro would be stored at once
  // with the old text.
  list1_->setCurrentRow(list1_->count() - 1);  // stores an earlier pending macro
  text1_->clear();
  pending_ = list1_->item(list1_->count() - 1);
}

void NcMacrosDialog::SaveMacro() { StoreMacroAt(SelectedRow()); }

void NcMacrosDialog::DeleteMacro() {
  const int row = SelectedRow();
  if (row < 0) return;
  const MessageAnswer answer =
      Prompt().Message(QStringLiteral("Delete Current Macro ?"), MessageButtons::YesNo,
                       MessageIcon::Question, QString::fromLatin1(kProgramTitle), MessageAnswer::No);
  if (answer != MessageAnswer::Yes) return;
  QListWidgetItem* item = list1_->item(row);
  // A pending macro has nothing stored: the shift stops at its number.
  ncpost::DeleteMacro(machine_, row + 1, list1_->count());
  // Compared before the item is deleted below; a pending_ left in place would make the next
  // StorePending use a dead item.
  if (pending_ == item) pending_ = nullptr;
  {
    // Removing the selected item would otherwise select a neighbour and load its lines through
    // SelectionChanged. takeItem hands the item over to the caller, hence the delete.
    const QSignalBlocker blocker(list1_);
    delete list1_->takeItem(row);
    list1_->setCurrentRow(-1);
    list1_->clearSelection();
  }
  text1_->clear();
}

void NcMacrosDialog::RenameMacro() {
  const int row = SelectedRow();
  if (row < 0) return;
  QListWidgetItem* item = list1_->item(row);
  const std::optional<QString> name = Prompt().Input(
      QStringLiteral("New Macro Description"), QStringLiteral("NC-Code Macros"), item->text());
  if (!name) return;  // Cancel keeps the name, and the contents as they are
  item->setText(*name);
  // Selected again: a pending macro is stored, and Text1 shows the stored
  // lines (edits not saved are dropped), which are stored under the new name.
  SelectionChanged();
  StoreMacroAt(row);
}

void NcMacrosDialog::SelectMachine() {
  // Runs before the picker, while machine_ still names the machine the macro was made for. The
  // macro stays stored even when the picker is then cancelled.
  StorePending();
  if (ncpost::ListPickerMachines().empty()) {
    Prompt().Message(QString::fromLatin1(kNoMachineNote), MessageButtons::Ok, MessageIcon::Information,
                     QStringLiteral("NC-Code Macros"));
    return;
  }
  // A cancelled picker changes nothing in the dialog. After a choice the list is read again even
  // if the same machine was picked.
  if (MachinePicker::Choose()) {
    machine_ = Program().CurrentMachine;
    ShowMachine();
    LoadMacroList();
  }
}

void NcMacrosDialog::InsertMacro() {
  StorePending();
  MainFrame* frame = MainFrame::Current();
  // Guarded because the editor window may be destroyed while the questions are asked or the dialog
  // closes; the pointer is tested again before the insertion.
  QPointer<EditorWindow> target = frame != nullptr ? frame->ActiveDocument() : nullptr;
  // With no editor window there is nowhere to insert: no questions either.
  QString text;
  if (target != nullptr) {
    // The function is called for each value needed. A cancelled question is passed on as no value,
    // which stays distinct from an empty answer.
    const std::u16string expanded = ExpandPlaceholders(
        ContentsText().toStdU16String(), [](const std::u16string& prompt) {
          const std::optional<QString> answer =
              Prompt().Input(QString::fromStdU16String(prompt),
                             QString::fromLatin1(kPlaceholderCaption),
                             QString::fromLatin1(kPlaceholderDefault));
          return answer ? std::optional<std::u16string>(answer->toStdU16String()) : std::nullopt;
        });
    text = QString::fromStdU16String(expanded);
  }
  // The expanded text is a local copy by now, so the insertion needs nothing more from the dialog.
  Ok();
  if (target.isNull()) return;
  ReplaceSelection(target->Editor(), text);
}

void NcMacrosDialog::FollowMachine() {
  // With the machine unchanged, the list, the text and a pending macro are left as they were when
  // the dialog was hidden.
  if (machine_ == Program().CurrentMachine) return;
  StorePending();  // under the machine it was made for
  machine_ = Program().CurrentMachine;
  ShowMachine();
  LoadMacroList();
}

void NcMacrosDialog::ShowDialog() {
  FollowMachine();
  show();
  raise();
  activateWindow();
}

void ShowNcCodeMacros() {
  // The picker only when there is a machine to pick; without one the dialog
  // says how to define one.
  EnsureMachineLibrary();
  // Choosing comes before the dialog is made because its constructor takes over CurrentMachine. A
  // cancelled picker ends the command without showing the dialog.
  if (Program().CurrentMachine.empty() && !ncpost::ListPickerMachines().empty()) {
    if (!MachinePicker::Choose()) return;
  }
  SingleOwnedWindow(g_dialog).ShowDialog();
}

void RegisterMacroOpeners() {
  RegisterOpener(EditorCommand::NcCodeMacros, [] { ShowNcCodeMacros(); });
}

}  // namespace qbx::ncpost

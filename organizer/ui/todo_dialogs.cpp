#include "organizer/ui/todo_dialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/dbf/ui/table_text.h"
#include "platform/format/dates.h"
#include "shell/ui/line_breaks.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/prompter.h"

namespace qbx::organizer {

namespace {

// Text the table cannot hold would come out empty here, without a message. AcceptDialog therefore
// tests the same strings first and calls this only once they have passed.
std::string ToBytes(const QString& text) {
  return dbf::ui::ToTableBytes(text).value_or(std::string());
}

}  // namespace

TodoItemDialog::TodoItemDialog(QWidget* parent) : shell::DialogBase(parent) {
  setObjectName(QStringLiteral("Edtodo"));
  setWindowTitle(QStringLiteral("Edit Todo Item"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("Frame1"));
  desc_ = new QLineEdit(frame);
  desc_->setObjectName(QStringLiteral("Desc"));
  desc_->setMaxLength(80);
  priority_ = new QLineEdit(QStringLiteral("1"), frame);
  priority_->setObjectName(QStringLiteral("Priority"));
  duedate_ = new QLineEdit(frame);
  duedate_->setObjectName(QStringLiteral("Duedate"));
  // Blanks not filled in are left out of text(), so an untouched date box reads as "--" and not as
  // an empty string.
  duedate_->setInputMask(QStringLiteral("99-99-99;_"));
  auto* hint = new QLabel(QStringLiteral("Press + For Next Date Press -  For Previous Date"), frame);
  hint->setWordWrap(true);
  auto* grid = new QGridLayout(frame);
  grid->addWidget(new QLabel(QStringLiteral("Description"), frame), 0, 0, 1, 3);
  grid->addWidget(desc_, 1, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Priority"), frame), 2, 0);
  grid->addWidget(new QLabel(QStringLiteral("Due Date"), frame), 2, 1);
  grid->addWidget(priority_, 3, 0);
  grid->addWidget(duedate_, 3, 1);
  grid->addWidget(hint, 3, 2);

  auto* notesFrame = new QGroupBox(QStringLiteral("Notes"), this);
  notesFrame->setObjectName(QStringLiteral("Frame2"));
  notes_ = new QPlainTextEdit(notesFrame);
  notes_->setObjectName(QStringLiteral("Notes"));
  notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  (new QVBoxLayout(notesFrame))->addWidget(notes_);

  done_ = new QCheckBox(QStringLiteral("Completed"), this);
  done_->setObjectName(QStringLiteral("Bdone"));
  auto* ok = shell::NamedButton(this, QStringLiteral("&Ok"), QStringLiteral("Bok"));
  auto* cancel = shell::NamedButton(this, QStringLiteral("C&ancel"), QStringLiteral("Bcancel"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TodoItemDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &TodoItemDialog::Cancel);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(done_);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(notesFrame);
  layout->addLayout(buttons);

  // Only these two boxes are watched: the date for its + and - keys, the priority for losing the
  // focus.
  duedate_->installEventFilter(this);
  priority_->installEventFilter(this);
}

void TodoItemDialog::Load(const TodoItem& item) {
  duedate_->setText(QString::fromStdString(TodoDateText(item.dueDay)));
  // An item without a priority shows an empty box, not a zero.
  priority_->setText(item.priority ? QString::fromStdString(PriorityText(*item.priority)) : QString());
  done_->setChecked(item.complete);
  desc_->setText(dbf::ui::FromTableBytes(item.desc));
  // The edit box works with LF breaks while the item carries CR LF; AcceptDialog converts them
  // back. Both directions must stay paired, or an item that was only opened and accepted would
  // come back changed.
  notes_->setPlainText(shell::WithLfLineBreaks(dbf::ui::FromTableBytes(item.notes)));
}

// Replaces the typed text with the priority as it will be stored, so the user sees the rounding
// before it is written.
void TodoItemDialog::RoundPriority() {
  priority_->setText(QString::fromStdString(
      PriorityText(FloorPriority(priority_->text().toStdString()))));
}

bool TodoItemDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == duedate_ && event->type() == QEvent::KeyPress) {
    const QString key = static_cast<QKeyEvent*>(event)->text();
    // The minus sign is also the separator in the date mask, so the key must be caught before the
    // box handles it. A date that cannot be stepped stays as typed and beeps.
    if (key == QLatin1String("+") || key == QLatin1String("-")) {
      auto stepped = StepDueDate(duedate_->text().toStdString(), key == QLatin1String("+") ? 1 : -1,
                                 format::Today().year);
      if (stepped)
        duedate_->setText(QString::fromStdString(*stepped));
      else
        shell::Prompt().Beep();
      return true;  // the key itself types nothing
    }
  }
  // The event is not swallowed: the box still needs it to finish losing the focus.
  if (watched == priority_ && event->type() == QEvent::FocusOut) RoundPriority();
  return shell::DialogBase::eventFilter(watched, event);
}

bool TodoItemDialog::AcceptDialog() {
  // Enter presses the default button without moving the focus, so the rounding on FocusOut may not
  // have run yet.
  RoundPriority();
  const double priority = FloorPriority(priority_->text().toStdString());
  if (!PriorityFits(priority)) {
    shell::Prompt().Message(QStringLiteral("The priority must lie between -999999999 and 9999999999"));
    priority_->setFocus();
    return false;
  }
  // Today's year goes along as the reference for reading the box, the same one the + and - keys
  // use.
  const auto [valid, day] = ReadDueDateBox(duedate_->text().toStdString(), format::Today().year);
  if (!valid) {
    shell::Prompt().Message(QStringLiteral("Invalid date"));
    duedate_->setFocus();
    return false;
  }
  // The notes are tested in their CR LF form, exactly as they are converted below, so that check
  // and conversion cannot disagree.
  for (auto [box, field] : {std::pair<QString, const char*>{desc_->text(), "Desc"},
                            {shell::WithCrLfLineBreaks(notes_->toPlainText()), "Notes"}}) {
    QString refused;
    if (!dbf::ui::ToTableBytes(box, &refused)) {
      shell::Prompt().Message(dbf::ui::RefusedCharacterMessage(refused, QString::fromLatin1(field)));
      return false;
    }
  }
  result_ = TodoItem{day, priority, done_->isChecked(), ToBytes(desc_->text()),
                     ToBytes(shell::WithCrLfLineBreaks(notes_->toPlainText()))};
  // The writer runs before the dialog closes, so its answer can still hold it open. Without a
  // writer, Ok succeeds as soon as the checks pass.
  return !writer_ || writer_(result_);
}

PrintTodoDialog::PrintTodoDialog(QWidget* parent) : shell::DialogBase(parent) {
  setObjectName(QStringLiteral("Printtodo"));
  setWindowTitle(QStringLiteral("Print Todo List"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* frame = new QGroupBox(QStringLiteral("What to Print"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  all_ = new QRadioButton(QStringLiteral("All Todo Items"), frame);
  all_->setObjectName(QStringLiteral("Ball"));
  one_ = new QRadioButton(QStringLiteral("Current Todo Item"), frame);
  one_->setObjectName(QStringLiteral("Bone"));
  // The two buttons share a parent, which makes them exclusive: checking one clears the other, and
  // AllItems needs to look at one of them only.
  all_->setChecked(true);
  auto* options = new QVBoxLayout(frame);
  options->addWidget(all_);
  options->addWidget(one_);
  auto* ok = shell::NamedButton(this, QStringLiteral("&Ok"), QStringLiteral("Bok"));
  auto* cancel = shell::NamedButton(this, QStringLiteral("C&ancel"), QStringLiteral("Bcancel"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &PrintTodoDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &PrintTodoDialog::Cancel);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(buttons);
}

bool PrintTodoDialog::AllItems() const { return all_->isChecked(); }

}  // namespace qbx::organizer

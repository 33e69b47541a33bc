#include "shell/ui/nc_text_box.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintillabase.h>

#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>
#include <optional>

#include "shell/ui/wait_box.h"

namespace qbx::shell {

NcTextBox::NcTextBox(QWidget* parent) : PlainTextBox(Encoding::Latin1, parent) {
  // The keys of Undo and Redo come to keyPressEvent, which runs this box's
  // own Undo and Redo.
  for (const auto command : {QsciCommand::Undo, QsciCommand::Redo}) {
    if (QsciCommand* c = standardCommands()->find(command)) {
      c->setKey(0);
      c->setAlternateKey(0);
    }
  }
}

std::int64_t NcTextBox::Length() const { return SendScintilla(SCI_GETLENGTH); }

std::int64_t NcTextBox::LineCount() const { return SendScintilla(SCI_GETLINECOUNT); }

std::int64_t NcTextBox::LineOf(std::int64_t pos) const {
  return SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
}

std::int64_t NcTextBox::LineStart(std::int64_t line) const {
  return SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

void NcTextBox::Select(std::int64_t start, std::int64_t end) {
  const std::int64_t length = Length();
  start = std::clamp<std::int64_t>(start, 0, length);
  end = std::clamp<std::int64_t>(end, 0, length);
  SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), static_cast<long>(end));
}

void NcTextBox::Replace(std::int64_t start, std::int64_t end, std::string_view bytes) {
  const std::int64_t length = Length();
  start = std::clamp<std::int64_t>(start, 0, length);
  end = std::clamp<std::int64_t>(end, start, length);
  if (end - start >= kLongEdit || static_cast<std::int64_t>(bytes.size()) >= kLongEdit) {
    if (historyHoldsLongEdit_) SendScintilla(SCI_EMPTYUNDOBUFFER);
    historyHoldsLongEdit_ = true;
  }
  MakeRoomForReplace(static_cast<long>(end - start), bytes.size());
  EditQuietly([&] {
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), static_cast<long>(end));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()),
                  bytes.empty() ? "" : bytes.data());
  });
  const std::int64_t caret = start + static_cast<std::int64_t>(bytes.size());
  SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(caret));
}

void NcTextBox::BeginUndoStep() { SendScintilla(SCI_BEGINUNDOACTION); }

void NcTextBox::EndUndoStep() { SendScintilla(SCI_ENDUNDOACTION); }

void NcTextBox::Undo() { UndoStep(SCI_UNDO); }

void NcTextBox::Redo() { UndoStep(SCI_REDO); }

void NcTextBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Undo)) {
    Undo();
  } else if (event->matches(QKeySequence::Redo)) {
    Redo();
  } else {
    PlainTextBox::keyPressEvent(event);
    return;
  }
  event->accept();
}

void NcTextBox::UndoStep(unsigned int message) {
  // Undoing or redoing on a long text (a renumbering, say) may keep the box
  // busy as long as the edit did: the wait box shows, as it did for the edit,
  // until the text is shown again.
  std::optional<Wait> wait;
  if (static_cast<std::size_t>(Length()) >= kLongTextBytes) wait.emplace();
  const std::int64_t caret = SelectionEnd();
  const std::int64_t line = LineOf(caret);
  const std::int64_t column = caret - LineStart(line);
  const long firstShown = SendScintilla(SCI_GETFIRSTVISIBLELINE);
  const bool wasLong = EditQuietly([&] { SendScintilla(message); }).longestChange >= kLongEdit;
  if (wasLong) {
    GoToLineColumn(*this, line, column);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(firstShown));
  }
  if (wait) viewport()->repaint();
}

bool NcTextBox::CanRedo() const { return SendScintilla(SCI_CANREDO) != 0; }

QRect NcTextBox::PositionRect(std::int64_t pos) const {
  const auto p = static_cast<unsigned long>(std::clamp<std::int64_t>(pos, 0, Length()));
  const int x = static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(p)));
  const int y = static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(p)));
  const int height = static_cast<int>(SendScintilla(SCI_TEXTHEIGHT, static_cast<unsigned long>(LineOf(pos))));
  const int width = std::max(1, static_cast<int>(SendScintilla(SCI_TEXTWIDTH, 0UL, "M")));
  const QRect local(x, y, width, height);
  if (!viewport()->rect().intersects(local)) return {};
  return QRect(viewport()->mapToGlobal(local.topLeft()), local.size());
}

void NcTextBox::Load(std::string_view bytes) {
  SetBytes(bytes);
  historyHoldsLongEdit_ = false;
}

}  // namespace qbx::shell
